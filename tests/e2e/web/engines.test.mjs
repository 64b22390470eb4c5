// What differs from one browser engine to another (ESERCIZIARIO_WEB_ENGINE: Chromium, Firefox
// ESR, WebKitGTK): a whole visit without a console error or an unhandled promise rejection,
// the clipboard's permission queries that WebKit refuses among them; a finger's taps where the
// engine delivers touch events; and the site's figures for a first visit in this engine (bytes
// fetched, time to the welcome box), printed.
import assert from "node:assert/strict";
import { after, afterEach, before, describe, test } from "node:test";
import { can, engine, engineNames, instead, launch } from "./browser.mjs";
import { inksAre, places, ProgramOnThePage } from "./program.mjs";
import { Site } from "./site.mjs";

const { main, verbs } = places;
let site;
const launched = [];

before(async () => {
  site = await new Site(process.env.ESERCIZIARIO_WEB_SITE).start();
});
after(async () => {
  await site.stop();
});
afterEach(async () => {
  for (const browser of launched.splice(0))
    await browser.close();
});

// A browser with a profile of its own, as on a pupil's first visit.
async function freshBrowser() {
  const browser = await launch();
  launched.push(browser);
  return browser;
}

describe(`in ${engineNames[engine]}`, () => {
  test("a whole visit says no error and leaves no promise rejected unhandled", async () => {
    const program = await ProgramOnThePage.open(await freshBrowser(), site.origin + "/");
    const form1 = await program.dismissWelcome("Enter");
    const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
    await program.clickInto(verbsWindow, verbs.answerBoxes[0]);
    await program.type(verbs.infinitives[0]);
    await program.clickIn(verbsWindow, verbs.verify);
    await program.waitForPicture((shown) => inksAre(shown, verbsWindow, [verbs.answerBoxes[0]], [verbs.right], program.scale));
    // The worker has kept the site: a second visit starts from it.
    await program.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await program.page.reload();
    program.welcome = await program.waitForWelcomeBox();
    await program.dismissWelcome("Escape");
    // Errors come asynchronously: one more look at the page collects the last ones.
    await program.page.evaluate(() => new Promise((settled) => setTimeout(settled, 0)));
    assert.deepEqual(program.errors, [], "errors in the page");
  });

  test("a finger's taps work as clicks: the welcome box's OK, a button, an answer box", async (t) => {
    const program = await ProgramOnThePage.open(await freshBrowser(), site.origin + "/");
    if (can.tap)
      program.touch = true;
    else
      instead(t, "its driver sends a touch pointer as a mouse; the taps below arrive as clicks");
    if (!can.emulateDevices)
      instead(t, "no device emulation: the page keeps a mouse's size and pointer, so the windows are not enlarged");
    const touches = program.page.evaluate(() => {
      window.touchesSeen = 0;
      addEventListener("touchstart", () => (window.touchesSeen += 1), { capture: true });
    });
    await touches;
    const form1 = await program.dismissWelcome("ok");
    const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
    await program.clickInto(verbsWindow, verbs.answerBoxes[0]);
    await program.type(verbs.infinitives[0]);
    await program.clickIn(verbsWindow, verbs.verify);
    await program.waitForPicture((shown) => inksAre(shown, verbsWindow, [verbs.answerBoxes[0]], [verbs.right], program.scale));
    const seen = await program.page.evaluate(() => window.touchesSeen);
    if (can.tap)
      assert.ok(seen >= 4, `touch events reached the page: ${seen}`);
    assert.deepEqual(program.errors, [], "errors in the page");
  });

  test("the site's figures for a first visit", async (t) => {
    const browser = await freshBrowser();
    const from = site.requests.length;
    const started = performance.now();
    const program = await ProgramOnThePage.open(browser, site.origin + "/");
    const welcome = performance.now() - started;
    // The worker's own fetches belong to the first visit too.
    await program.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const visit = site.requests.slice(from);
    const bytes = visit.reduce((sum, request) => sum + request.bytes, 0);
    const figures = `${engineNames[engine]}: first visit ${(bytes / 1e6).toFixed(2)} MB in ${visit.length} requests, ` +
                    `welcome box drawn ${(welcome / 1000).toFixed(2)} s after the link was opened`;
    t.diagnostic(figures);
    assert.ok(bytes > 0);
  });
});
