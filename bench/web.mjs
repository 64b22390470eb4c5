// The browser's benchmark (scripts/web): the site against the floor, a page built the same way
// around Qt's own information box with the welcome title and text, carrying the same font and
// Italian texts. Prints, in one run with alternating repetitions and medians:
// - the transfer of a first visit: what the page fetched before the welcome text was painted,
//   with gzip as a host sends it (the site's own .gz beside its large files), with gzip made
//   on the fly (a host that compresses every answer), and with brotli (the site's .br);
// - navigation to the welcome text painted, on a first visit (nothing cached) and on a second
//   (the service worker's copy);
// - a school's first visit: a class of 28 sharing a line of 20 Mbit/s (one pupil's share, 40 ms
//   away), on a tablet four times slower than this machine, and the bytes the whole class
//   fetches; and the page's loading bar there: when it first moved, when it was full (the
//   program compiling), the bytes it counted and how many times it moved;
// and the ratios against the floor. With --floor-on-default-qt, also the transfer of a first
// visit of the same floor built against a Qt with its default configuration, for the record:
// what a Qt program's pupils would fetch without the site's cuts to Qt.
//   node bench/web.mjs [--floor-on-default-qt FOLDER] SITE FLOOR [REPETITIONS] [SCHOOL_REPETITIONS]
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launch, Picture } from "../tests/e2e/web/browser.mjs";
import { Site } from "../tests/e2e/web/site.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: { "floor-on-default-qt": { type: "string" } },
});
const [siteFolder, floorFolder, repetitions = "7", schoolRepetitions = "3"] = positionals;

// A school: 20 Mbit/s for a class of 28, 40 ms of round trip, a cheap tablet's processor.
const school = { pupils: 28, line: 20e6, roundTrip: 40, slowdown: 4 };

// True once the middle of the page, where a message box is centred, shows text: a few glyphs'
// worth of dark pixels, away from the page's own loading notice at the top.
function showsWelcomeText(picture) {
  let dark = 0;
  for (let y = Math.floor(picture.height / 3); y < (2 * picture.height) / 3; y += 1)
    for (let x = Math.floor(picture.width / 4); x < (3 * picture.width) / 4; x += 1) {
      const [r, g, b] = picture.at(x, y);
      if (r + g + b < 150)
        dark += 1;
    }
  return dark >= 40;
}

// Milliseconds from the start of navigation to `url` to the first frame painted after it that
// shows the welcome text, read from the browser's own stream of painted frames.
async function timeToWelcomeAt(page, url) {
  await page.goto("about:blank");
  const session = await page.createCDPSession();
  const frames = [];
  let origin;
  const painted = () => frames.find((frame) => frame.at >= origin && frame.showsText);
  session.on("Page.screencastFrame", (frame) => {
    session.send("Page.screencastFrameAck", { sessionId: frame.sessionId }).catch(() => {});
    frames.push({ at: frame.metadata.timestamp * 1000,
                  showsText: showsWelcomeText(new Picture(Buffer.from(frame.data, "base64"))) });
  });
  await session.send("Page.startScreencast", { format: "png", everyNthFrame: 1 });
  await page.goto(url);
  origin = await page.evaluate(() => performance.timeOrigin);
  const deadline = Date.now() + 60000;
  while (!painted()) {
    if (Date.now() > deadline)
      throw new Error("the welcome text never showed");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await session.send("Page.stopScreencast");
  await session.detach();
  // Where the time went: the program's .wasm fetched (from the network or the service worker).
  const fetched = await page.evaluate(() =>
    Math.max(...performance.getEntriesByType("resource").filter((entry) => entry.name.endsWith(".wasm"))
                                                          .map((entry) => entry.responseEnd)));
  return { painted: painted().at - origin, fetched };
}

// A first visit and a second one of a folder, in a browser of its own with an empty profile.
async function visit(folder) {
  const site = await new Site(folder).start();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const first = await timeToWelcomeAt(page, site.origin + "/");
    const transfer = site.requests.filter((request) => request.status === 200);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const second = await timeToWelcomeAt(page, site.origin + "/");
    return { first, second, transfer };
  } finally {
    await browser.close();
    await site.stop();
  }
}

// The page's loading bar as the pupil sees it: each value it shows, and when.
function recordTheBar() {
  window.barShown = [];
  document.addEventListener("DOMContentLoaded", () => {
    const bar = document.getElementById("scaricamento");
    if (bar)
      new MutationObserver(() => window.barShown.push({ at: performance.now(), value: bar.value, max: bar.max }))
        .observe(bar, { attributes: true, attributeFilter: ["value", "max"] });
  });
}

// A first visit of a folder on a school's line and tablet: milliseconds to the welcome text,
// and the loading bar's moves (milliseconds from the start of navigation).
async function visitFromSchool(folder) {
  const site = await new Site(folder).start();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const share = school.line / school.pupils / 8; // bytes a second
    await page.emulateNetworkConditions({ download: share, upload: share, latency: school.roundTrip });
    await page.emulateCPUThrottling(school.slowdown);
    // Chromium throttles the page's requests, not its service worker's: the worker's copying
    // of the site would fetch it at full speed, and the page then find it in the browser's
    // cache, in some visits and not in others. Without the worker and the cache, the page
    // fetches what it needs over the school's line, every visit alike.
    await page.setBypassServiceWorker(true);
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(recordTheBar);
    const { painted } = await timeToWelcomeAt(page, site.origin + "/");
    const shown = (await page.evaluate(() => window.barShown)).filter((move) => move.value > 0);
    const full = shown.find((move) => move.value >= move.max);
    return { painted, bar: { first: shown[0]?.at ?? NaN, full: full?.at ?? NaN, bytes: full?.max ?? NaN, moves: shown.length } };
  } finally {
    await browser.close();
    await site.stop();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A file of the site as brotli would send it (its own .br where the site has one), as gzip
// would (its own .gz where the site has one) and as gzip made on the fly would. (Chromium asks
// for brotli, so what the test's host sent is the brotli figure.)
function fileOf(folder, path) {
  return join(folder, path.endsWith("/") ? path + "index.html" : path);
}
function brotliBytes(folder, path) {
  try {
    return readFileSync(fileOf(folder, path) + ".br").length;
  } catch {
    return brotliCompressSync(readFileSync(fileOf(folder, path)),
                              { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
}
function gzipBytes(folder, path) {
  try {
    return readFileSync(fileOf(folder, path) + ".gz").length;
  } catch {
    return gzipOnTheFlyBytes(folder, path);
  }
}
function gzipOnTheFlyBytes(folder, path) {
  return gzipSync(readFileSync(fileOf(folder, path)), { level: 9 }).length;
}

function transferOf(folder, requests) {
  const sum = (bytes) => requests.reduce((total, request) => total + bytes(request), 0);
  return {
    gzip: sum((request) => gzipBytes(folder, request.path)),
    gzipOnTheFly: sum((request) => gzipOnTheFlyBytes(folder, request.path)),
    brotli: sum((request) => brotliBytes(folder, request.path)),
    files: requests.map((request) => request.path),
  };
}

const runs = { program: [], floor: [] };
for (let i = 0; i < Number(repetitions); i += 1) {
  runs.program.push(await visit(siteFolder));
  runs.floor.push(await visit(floorFolder));
}
const fromSchool = { program: [], floor: [] };
for (let i = 0; i < Number(schoolRepetitions); i += 1) {
  fromSchool.program.push(await visitFromSchool(siteFolder));
  fromSchool.floor.push(await visitFromSchool(floorFolder));
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
const ms = (value) => value.toFixed(0) + " ms";
const figures = (folder, visits, schoolVisits) => ({
  transfer: transferOf(folder, visits[0].transfer),
  first: median(visits.map((run) => run.first.painted)),
  fetched: median(visits.map((run) => run.first.fetched)),
  second: median(visits.map((run) => run.second.painted)),
  school: median(schoolVisits.map((visit) => visit.painted)),
  bar: Object.fromEntries(["first", "full", "bytes", "moves"].map((key) =>
    [key, median(schoolVisits.map((visit) => visit.bar[key]))])),
});
const program = figures(siteFolder, runs.program, fromSchool.program);
const floor = figures(floorFolder, runs.floor, fromSchool.floor);
const ratio = (a, b) => (a / b).toFixed(2);
const row = (label, a, b, show, goal = "") =>
  console.log(`  ${label.padEnd(30)} ${show(a).padEnd(14)} ${show(b).padEnd(14)} ${ratio(a, b)}${goal && "   " + goal}`);
console.log(`median of ${repetitions} visits each           program        floor          program/floor`);
row("first visit, gzip", program.transfer.gzip, floor.transfer.gzip, mb, "(goal <= 1.05; <= 2.2 MB)");
row("  gzip made on the fly", program.transfer.gzipOnTheFly, floor.transfer.gzipOnTheFly, mb);
row("first visit, brotli", program.transfer.brotli, floor.transfer.brotli, mb, "(goal <= 1.05; <= 1.8 MB)");
row("to the welcome text", program.first, floor.first, ms, "(goal <= 1.05)");
row("  of which the .wasm fetched", program.fetched, floor.fetched, ms);
row("second visit", program.second, floor.second, ms);
console.log(`median of ${schoolRepetitions} visits each, from a school (${school.line / 1e6} Mbit/s for ${school.pupils}, ` +
            `${school.roundTrip} ms away, a processor ${school.slowdown} times slower)`);
row("first visit, to the welcome text", program.school, floor.school, ms, "(goal <= 22 s)");
row("  loading bar first moved", program.bar.first, floor.bar.first, ms);
row("  loading bar full", program.bar.full, floor.bar.full, ms);
row("  loading bar's bytes", program.bar.bytes, floor.bar.bytes, mb);
row("  loading bar's moves", program.bar.moves, floor.bar.moves, String);
row("the class's bytes, gzip", school.pupils * program.transfer.gzip, school.pupils * floor.transfer.gzip, mb);
row("the class's bytes, brotli", school.pupils * program.transfer.brotli, school.pupils * floor.transfer.brotli, mb,
    "(goal <= 51 MB)");
console.log(`  first visit fetched   ${program.transfer.files.join(" ")}`);

if (options["floor-on-default-qt"]) {
  // Its bytes do not change between visits; one visit proves it shows the welcome text.
  const folder = options["floor-on-default-qt"];
  const defaults = transferOf(folder, (await visit(folder)).transfer);
  console.log(`${"for the record".padEnd(33)}${"program".padEnd(15)}floor on Qt's defaults   program/that`);
  row("first visit, gzip", program.transfer.gzip, defaults.gzip, mb);
  row("  gzip made on the fly", program.transfer.gzipOnTheFly, defaults.gzipOnTheFly, mb);
  row("first visit, brotli", program.transfer.brotli, defaults.brotli, mb);
  console.log(`  floor on Qt's defaults fetched   ${defaults.files.join(" ")}`);
}
