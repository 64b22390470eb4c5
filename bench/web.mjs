// The browser's benchmark (scripts/web): the site against the floor, a page built the same way
// around Qt's own information box with the welcome title and text, carrying the same font and
// Italian texts. Prints, in one run with alternating repetitions and medians:
// - the transfer of a first visit, as the host sends it (gzip), with brotli beside it: what the
//   page fetched before the welcome text was painted;
// - navigation to the welcome text painted, on a first visit (nothing cached) and on a second
//   (the service worker's copy);
// and the ratios against the floor.
//   node bench/web.mjs SITE FLOOR [REPETITIONS]
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";
import { launch, Picture } from "../tests/e2e/web/browser.mjs";
import { Site } from "../tests/e2e/web/site.mjs";

const [siteFolder, floorFolder, repetitions = "7"] = process.argv.slice(2);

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

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function brotliBytes(folder, path) {
  const file = readFileSync(join(folder, path.endsWith("/") ? path + "index.html" : path));
  return brotliCompressSync(file, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

function transferOf(folder, requests) {
  return {
    gzip: requests.reduce((sum, request) => sum + request.bytes, 0),
    brotli: requests.reduce((sum, request) => sum + brotliBytes(folder, request.path), 0),
    files: requests.map((request) => request.path),
  };
}

const runs = { program: [], floor: [] };
for (let i = 0; i < Number(repetitions); i += 1) {
  runs.program.push(await visit(siteFolder));
  runs.floor.push(await visit(floorFolder));
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
const ms = (value) => value.toFixed(0) + " ms";
const figures = (folder, visits) => ({
  transfer: transferOf(folder, visits[0].transfer),
  first: median(visits.map((run) => run.first.painted)),
  fetched: median(visits.map((run) => run.first.fetched)),
  second: median(visits.map((run) => run.second.painted)),
});
const program = figures(siteFolder, runs.program);
const floor = figures(floorFolder, runs.floor);
const ratio = (a, b) => (a / b).toFixed(2);
console.log(`median of ${repetitions} visits each   program        floor          program/floor`);
console.log(`  first visit, gzip     ${mb(program.transfer.gzip).padEnd(14)} ${mb(floor.transfer.gzip).padEnd(14)} ${ratio(program.transfer.gzip, floor.transfer.gzip)}   (goal <= 1.05; <= 4 MB)`);
console.log(`  first visit, brotli   ${mb(program.transfer.brotli).padEnd(14)} ${mb(floor.transfer.brotli).padEnd(14)} ${ratio(program.transfer.brotli, floor.transfer.brotli)}`);
console.log(`  to the welcome text   ${ms(program.first).padEnd(14)} ${ms(floor.first).padEnd(14)} ${ratio(program.first, floor.first)}   (goal <= 1.05)`);
console.log(`    of which the .wasm fetched ${ms(program.fetched).padEnd(9)} ${ms(floor.fetched).padEnd(14)}`);
console.log(`  second visit          ${ms(program.second).padEnd(14)} ${ms(floor.second).padEnd(14)} ${ratio(program.second, floor.second)}`);
console.log(`  first visit fetched   ${program.transfer.files.join(" ")}`);
