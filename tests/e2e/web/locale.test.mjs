// Qt's locale data in the browser's Qt keeps only C's and Italian's (scripts/web,
// leave_out_qt_resources). What Qt gives those locales (locale/probe.cpp: numbers, dates,
// names of months and days, currency, sizes, lists, quotes) must be, in the browser, what the
// desktop's Qt gives them with the data of every language: the probe is built for the desktop
// here, and its browser build is loaded from the program's build folder beside the site.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { launch, onlyWhere, Page } from "./browser.mjs";
import { Site } from "./site.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const built = process.env.ESERCIZIARIO_WEB_LOCALE_PROBE ||
  join(process.env.ESERCIZIARIO_WEB_SITE, "..", "program", "tests", "e2e", "web", "locale");

let site, browser, work;
before(async () => {
  work = mkdtempSync(join(tmpdir(), "eserciziario-locale-"));
  site = await new Site(built).start();
  browser = await launch();
});
after(async () => {
  await browser.close();
  await site.stop();
  rmSync(work, { recursive: true, force: true });
});

function onTheDesktop() {
  const probe = join(work, "probe");
  execFileSync("sh", ["-c", `g++ -std=c++20 -fPIC -o "${probe}" "${join(here, "locale", "probe.cpp")}" ` +
                            "$(pkg-config --cflags --libs Qt6Core)"]);
  return execFileSync(probe, { encoding: "utf8" }).trimEnd().split("\n");
}

// The probe's lines in the page's console, once it has said its last ("fine").
async function inTheBrowser() {
  const page = await Page.open(browser, site.origin + "/locale_probe.html");
  const deadline = Date.now() + 30000;
  while (!page.said.includes("fine")) {
    assert.ok(Date.now() < deadline, `the probe never ended; it said: ${page.said.slice(-3).join(" | ")}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  // From its first line, past what Qt's loader may say before.
  const said = page.said.slice(0, page.said.indexOf("fine") + 1);
  return said.slice(said.findIndex((line) => line.startsWith("C name: ")));
}

test("Qt gives C and Italian in the browser what it gives them on the desktop",
     onlyWhere("readConsole", "its driver reads no console, where the probe says what Qt gives"), async () => {
  const desktop = onTheDesktop();
  assert.ok(desktop.length > 100 && desktop.some((line) => line.includes("domenica 13 dicembre 2026")));
  assert.deepEqual(await inTheBrowser(), desktop);
});
