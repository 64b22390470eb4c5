// What every browser test file starts from: the built site served on 127.0.0.1 and a browser of
// the engine under test, started before the file's first test and closed after its last.
import { after, before } from "node:test";
import { launch } from "./browser.mjs";
import { Site } from "./site.mjs";

// The site and the browser, in its fields `site` and `browser` once the file's tests run.
export function siteInABrowser() {
  const suite = {};
  before(async () => {
    suite.site = await new Site(process.env.ESERCIZIARIO_WEB_SITE).start();
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser.close();
    await suite.site.stop();
  });
  return suite;
}
