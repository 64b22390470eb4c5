// The program in a real browser (Debian's Chromium, headless), from the site served on
// 127.0.0.1 as a static host serves it, judged from the canvas's pixels and the page's DOM: the
// welcome box first and alone, every window at its drawn-up size where a desktop would place
// it, the window rules, both exercises by mouse and keyboard with the verdict colours, the end
// of the program, offline visits, browsers that cannot run it, and privacy (publishing.test.mjs
// has what happens as a new version is published).
// Screenshots of every window go to ESERCIZIARIO_WEB_SCREENSHOTS.
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { join } from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import { can, instead, launch, near, onlyWhere } from "./browser.mjs";
import { focused, takesTheKeyboard } from "./notices.mjs";
import { black, drawnArea, inkIn, inksAre, isClientArea, places, ProgramOnThePage, sentenceAt } from "./program.mjs";
import { Site } from "./site.mjs";

const siteFolder = process.env.ESERCIZIARIO_WEB_SITE;
const screenshots = process.env.ESERCIZIARIO_WEB_SCREENSHOTS;

let site, browser;
const opened = [];

before(async () => {
  site = await new Site(siteFolder).start();
  browser = await launch();
});
after(async () => {
  await browser.close();
  await site.stop();
});

async function open(options) {
  const program = await ProgramOnThePage.open(browser, site.origin + "/", options);
  opened.push(program);
  return program;
}

// Every page asked for its own site's files only, and said no error.
afterEach(async () => {
  for (const program of opened.splice(0)) {
    const elsewhere = program.requests.filter((url) => !url.startsWith(site.origin + "/"));
    assert.deepEqual(elsewhere, [], "requests that left the site");
    assert.deepEqual(program.errors, [], "errors in the page");
    await program.page.close();
  }
});

const { main, menu, sentence, verbs } = places;
const roleBoxes = sentence.roleBoxes.slice(0, 4);

async function save(program, name, client) {
  if (screenshots)
    await program.save(screenshots, name, client);
}

describe("the welcome box", () => {
  for (const how of ["ok", "Enter", "Space", "Escape", "close-box"]) {
    test(`comes first and alone, and ${how} leads to Form1`, async () => {
      const program = await open();
      const picture = await program.picture();
      // Alone: all that is drawn on the canvas is one window, centred.
      const box = program.welcome;
      assert.deepEqual(drawnArea(picture), box);
      assert.ok(Math.abs(box.x + box.w / 2 - program.viewport.width / 2) <= 2, "the box is centred");
      if (how === "ok")
        await save(program, "welcome");
      // Dismissed however, it leads to Form1 alone.
      const form1 = await program.dismissWelcome(how);
      assert.deepEqual([form1.w, form1.h], main.size, "Form1 at its drawn-up size");
      assert.ok(form1.x < 10 && form1.y < 40, "Form1 where a desktop puts the first window");
      assert.ok(!isClientArea(await program.picture(), program.welcome, program.face), "the box is gone");
    });
  }
});

describe("the windows", () => {
  test("open cascaded at their drawn-up sizes, one per kind, and come forward as they were", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Enter");
    await save(program, "main", form1);
    // Form1's first button has the focus: Space presses it.
    await program.waitForFocusOn(program.main, main.verbsButton);
    await program.pressNamed("Space");
    const verbsWindow = program.placeNext(verbs);
    await program.waitForWindow(verbs, verbsWindow);
    await program.clickInto(verbsWindow, verbs.answerBoxes[0]);
    await program.type("cuocere");
    await program.clickIn(verbsWindow, verbs.verify);
    await program.waitForPicture((shown) => inksAre(shown, verbsWindow, [verbs.answerBoxes[0]], [verbs.right], program.scale));

    // The verb window covers Form1's buttons: its title bar brings Form1 forward first.
    await program.click(form1.x + 60, form1.y - 12);
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    await save(program, "menu", menuWindow);
    const kinds = ["primo", "secondo", "terzoo", "quarto"];
    const sentenceWindows = [];
    for (let i = 0; i < kinds.length; i += 1) {
      const client = await program.openBy(menuWindow, sentenceAt(i), sentence);
      sentenceWindows.push(client);
      if (i > 0)
        await save(program, kinds[i], client);
    }
    // Each title bar is on the page, one title bar down and to the right of the last.
    for (const client of [form1, verbsWindow, menuWindow, ...sentenceWindows])
      assert.ok(client.y - program.frame.top >= 0, "title bar on the page");

    // A second click on a sentence brings its window, half hidden under the later ones,
    // forward whole; no second window comes.
    const face = program.face;
    assert.ok(!isClientArea(await program.picture(), sentenceWindows[0], face));
    await program.clickIn(menuWindow, sentenceAt(0));
    await program.waitForWindow(sentence, sentenceWindows[0]);
    // Form1 is under the menu: its title bar brings it forward; a second click on "Verbi
    // all'infinito" brings the verb window forward, with its answer and verdict.
    assert.ok(!isClientArea(await program.picture(), verbsWindow, verbs.background));
    await program.click(form1.x + 60, form1.y - 12);
    await program.clickIn(form1, main.verbsButton);
    const shown = await program.waitForWindow(verbs, verbsWindow);
    assert.ok(inksAre(shown, verbsWindow, [verbs.answerBoxes[0]], [verbs.right], program.scale));
    // Every window kind once: nothing else was drawn past the last sentence window.
    const last = program.frameOf(sentenceWindows[3]), menuFrame = program.frameOf(menuWindow);
    const drawn = drawnArea(shown);
    assert.deepEqual([drawn.x + drawn.w, drawn.y + drawn.h],
                     [Math.max(last.x + last.w, menuFrame.x + menuFrame.w), last.y + last.h]);
  });

  test("start over at the top when the next would leave the page", async () => {
    const program = await open({ viewport: { width: 800, height: 350 } });
    const form1 = await program.dismissWelcome("Enter");
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    // Two sentence windows fit below the menu; the third would leave the page, and starts
    // over at the top-left corner; the fourth goes one title bar down from there.
    const expected = [0, 1, 2, 3].map(() => program.placeNext(sentence));
    assert.deepEqual([expected[2].x, expected[2].y], [program.frame.left, program.frame.top]);
    for (let i = 0; i < 4; i += 1) {
      await program.clickIn(menuWindow, sentenceAt(i));
      await program.waitForWindow(sentence, expected[i]);
    }
  });

  test("close when the pupil closes them; Form1 closed first leaves the others working", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Enter");
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    const close = program.closeBox(program.frameOf(form1));
    await program.click(close.x, close.y);
    await program.waitForPicture((shown) => !isClientArea(shown, form1, main.background));
    const first = await program.openBy(menuWindow, sentenceAt(0), sentence);
    await program.pickByList(first, roleBoxes[0], sentence.firstSetKeys[0]);
    await program.clickIn(first, sentence.verify);
    await program.waitForPicture((shown) => inksAre(shown, first, [roleBoxes[0]], [sentence.right], program.scale));
    // Closed, then opened again: afresh, nothing picked.
    const closeFirst = program.closeBox(program.frameOf(first));
    await program.click(closeFirst.x, closeFirst.y);
    await program.waitForPicture((shown) => !isClientArea(shown, first, program.face));
    await program.clickIn(menuWindow, sentenceAt(0));
    const again = program.placeNext(sentence);
    const shown = await program.waitForWindow(sentence, again);
    assert.equal(inkIn(shown, again, roleBoxes[0], program.scale), null, "the role box is empty again");
  });
});

describe("the exercises", () => {
  test("logical analysis by mouse and keyboard: exact verdicts, the second Complemento Oggetto right, reset", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Escape");
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    const first = await program.openBy(menuWindow, sentenceAt(0), sentence);
    const keys = sentence.firstSetKeys;
    // By mouse from the list: row 1 right, row 2 wrong, row 3 the second "Complemento
    // Oggetto", which reads as the key's entry. Row 4 with the keyboard, once its cursor shows
    // that it has the focus: Down steps through the list, from no entry to entry 0 and on.
    const secondComplementoOggetto = sentence.catalogue.lastIndexOf(sentence.catalogue[keys[2]]);
    assert.notEqual(secondComplementoOggetto, keys[2]);
    await program.pickByList(first, roleBoxes[0], keys[0]);
    await program.pickByList(first, roleBoxes[1], 2);
    await program.pickByList(first, roleBoxes[2], secondComplementoOggetto);
    await program.clickInto(first, roleBoxes[3]);
    for (let i = 0; i <= keys[3]; i += 1)
      await program.pressNamed("ArrowDown");
    await program.clickIn(first, sentence.verify);
    const verdicts = [sentence.right, sentence.wrong, sentence.right, sentence.right];
    await program.waitForPicture((shown) => inksAre(shown, first, roleBoxes, verdicts, program.scale));
    await save(program, "primo", first);
    await program.clickIn(first, sentence.reset);
    await program.waitForPicture((shown) => inksAre(shown, first, roleBoxes, Array(4).fill(sentence.afterReset), program.scale));
  });

  test("infinitives with the keyboard alone: Tab order, Space and Enter on buttons, accented letters", async () => {
    const program = await open();
    await program.dismissWelcome("Enter");
    // Form1's first button has the focus; Space presses it.
    await program.waitForFocusOn(program.main, main.verbsButton);
    await program.pressNamed("Space");
    const window = program.placeNext(verbs);
    await program.waitForWindow(verbs, window);
    // The verify button comes first in the verb window's tab order, then the four boxes.
    await program.waitForFocusOn(window, verbs.verify);
    const answers = [verbs.infinitives[0], "andavamo", verbs.infinitives[2]];
    for (const answer of answers) {
      await program.pressNamed("Tab");
      await program.type(answer);
    }
    // Each accented letter is one letter: typed and rubbed out, it leaves the answer whole.
    await program.pressNamed("Tab");
    const last = verbs.infinitives[3];
    await program.type(last.slice(0, -1));
    for (const letter of "àèéìòù") {
      await program.type(letter);
      await program.pressNamed("Backspace");
    }
    await program.type(last.slice(-1));
    // On past "Reset" and round to "Verifica Risposte"; Enter presses it.
    await program.pressNamed("Tab");
    await program.pressNamed("Tab");
    await program.pressNamed("Enter");
    const verdicts = [verbs.right, verbs.wrong, verbs.right, verbs.right];
    await program.waitForPicture((shown) => inksAre(shown, window, verbs.answerBoxes, verdicts, program.scale));
    await save(program, "verbs", window);
    // Back to "Reset"; Space presses it.
    await program.pressNamed("Tab", ["Shift"]);
    await program.pressNamed("Space");
    await program.waitForPicture((shown) => inksAre(shown, window, verbs.answerBoxes, Array(4).fill(black), program.scale));
  });

  test("accented letters typed arrive as the program itself writes them", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Enter");
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    // The second sentence's fourth chunk is "dignità", the fourth's second "è uscita a
    // comprare": typed into an empty chunk box of the same size, they must look the same.
    for (const [sentenceIndex, row, typed] of [[1, 3, "dignità"], [3, 1, "è uscita a comprare"]]) {
      const client = await program.openBy(menuWindow, sentenceAt(sentenceIndex), sentence);
      const chunk = sentence.chunkBoxes[row], empty = sentence.chunkBoxes[6];
      await program.clickInto(client, empty);
      await program.type(typed);
      // On to the next box, so that no cursor blinks in this one.
      await program.clickInto(client, sentence.chunkBoxes[7]);
      await program.waitForPicture((shown) => crop(shown, client, empty, program.scale).join("\n") ===
                                              crop(shown, client, chunk, program.scale).join("\n"));
    }
  });
});

function crop(picture, client, box, scale) {
  const rows = [];
  for (let y = 2; y < Math.round(box[3] * scale) - 2; y += 1) {
    const row = [];
    for (let x = 2; x < Math.round(box[2] * scale) - 2; x += 1)
      row.push(picture.at(client.x + Math.round(box[0] * scale) + x, client.y + Math.round(box[1] * scale) + y).join(","));
    rows.push(row.join(" "));
  }
  return rows;
}

describe("the end", () => {
  test("once the last window has closed, the page says so and starts again on request", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Enter");
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    for (const [client, window] of [[menuWindow, menu], [form1, main]]) {
      const close = program.closeBox(program.frameOf(client));
      await program.click(close.x, close.y);
    }
    await program.page.waitForSelector("#fine", { visible: true });
    assert.match(await program.page.$eval("#fine", (notice) => notice.textContent), /Eserciziario è terminato/);
    assert.equal(await program.page.$eval("#schermo", (canvas) => getComputedStyle(canvas).visibility), "hidden");
    await Promise.all([program.page.waitForNavigation(), program.page.click("#fine button")]);
    program.welcome = await program.waitForWelcomeBox();
  });

  test("with the keyboard alone: the notice takes the focus on Ricomincia, Tab comes back to it, Enter starts again", async (t) => {
    const program = await open();
    await program.dismissWelcome("Enter");
    await program.waitForFocusOn(program.main, main.verbsButton);
    await program.pressNamed("Escape");
    await takesTheKeyboard(program.page, "fine", "Ricomincia", /Eserciziario è terminato/);
    if (!can.keysRoundTheBrowser) {
      await program.pressNamed("Tab");
      assert.equal(await program.page.evaluate(() => document.hasFocus()), false, "Tab leaves the page");
      instead(t, "Tab leaves the page for the toolbar, where WebDriver's keys do not follow; the way round to " +
                 "Ricomincia and Enter on it are taken with real keys in screenreader_firefox.py");
      return;
    }
    // Tab leaves the button for the browser's own places and comes round to it again.
    let back = false;
    for (let i = 0; i < 4 && !back; i += 1) {
      await program.pressNamed("Tab");
      back = (await focused(program.page)).text === "Ricomincia";
    }
    assert.ok(back, "Tab reaches Ricomincia again");
    await Promise.all([program.page.waitForNavigation(), program.pressNamed("Enter")]);
    program.welcome = await program.waitForWelcomeBox();
  });
});

describe("the site", () => {
  test("keeps nothing but its own files: no cookies, no storage", async () => {
    const program = await open();
    await program.dismissWelcome("Enter");
    const kept = await program.page.evaluate(async () => ({
      cookies: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: (await indexedDB.databases()).length,
      caches: await navigator.serviceWorker.ready.then(() => caches.keys()),
    }));
    assert.deepEqual({ ...kept, caches: kept.caches.length }, { cookies: "", local: 0, session: 0, databases: 0, caches: 1 });
    assert.equal(kept.caches[0].split(" ").slice(0, 2).join(" "), `eserciziario ${site.origin}/`);
    // What the page fetches besides the site's own files is never kept.
    const listed = await program.page.evaluate(async (name) => {
      await fetch("licenze/GPL-3.0.txt");
      return (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname);
    }, kept.caches[0]);
    assert.ok(!listed.includes("/licenze/GPL-3.0.txt") && listed.includes("/eserciziario.wasm"), `kept: ${listed}`);
  });

  test("works offline after the first visit", async () => {
    const program = await open();
    await program.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await site.stop();
    try {
      await program.page.reload();
      program.welcome = await program.waitForWelcomeBox();
      const form1 = await program.dismissWelcome("Enter");
      await program.waitForFocusOn(program.main, main.verbsButton);
      await program.pressNamed("Space");
      const window = program.placeNext(verbs);
      await program.waitForWindow(verbs, window);
      await program.clickInto(window, verbs.answerBoxes[0]);
      await program.type(verbs.infinitives[0]);
      await program.clickIn(window, verbs.verify);
      await program.waitForPicture((shown) => inksAre(shown, window, [verbs.answerBoxes[0]], [verbs.right], program.scale));
      assert.ok(form1);
    } finally {
      await site.restart();
    }
  });

  test("says so in Italian while it loads", onlyWhere("interceptRequests", "its driver cannot hold the program's request"), async () => {
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => (release = resolve));
    page.on("request", async (request) => {
      if (request.url().endsWith(".wasm"))
        await held;
      await request.continue();
    });
    await page.goto(site.origin + "/", { waitUntil: "domcontentloaded" });
    try {
      assert.match(await page.$eval("#caricamento", (notice) => notice.innerText), /Eserciziario si sta caricando/);
    } finally {
      release();
      await page.close();
    }
  });

  test("shows the program's download as a bar of bytes received of the total, as they arrive on a school's line",
       onlyWhere("devTools", "its driver cannot slow the line to a school's"), async () => {
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1280, height: 800 });
      // A class of 28 on 20 Mbit/s, 40 ms away, as the benchmark's school; the page fetches
      // the program itself, as on a first visit.
      await page.setBypassServiceWorker(true);
      await page.setCacheEnabled(false);
      const share = 20e6 / 28 / 8;
      await page.emulateNetworkConditions({ download: share, upload: share, latency: 40 });
      await page.goto(site.origin + "/", { waitUntil: "domcontentloaded" });
      const total = ["eserciziario.js", "eserciziario.wasm"]
        .reduce((sum, file) => sum + statSync(join(siteFolder, file)).size, 0);
      const shownTotal = new Intl.NumberFormat("it-IT", { minimumFractionDigits: 1, maximumFractionDigits: 1 })
        .format(total / 1e6) + " MB";
      const bar = () => page.evaluate(() => {
        const progress = document.getElementById("scaricamento");
        return progress && { value: progress.value, max: progress.max,
                             text: document.getElementById("scaricamento-testo").textContent };
      });
      // Read as the bytes come, until they are all in.
      const seen = [];
      await page.waitForFunction(() => {
        const progress = document.getElementById("scaricamento");
        return progress && progress.value > 0;
      }, { timeout: 30000 });
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const find = (node) => (node.role === "progressbar" ? node : (node.children || []).map(find).find(Boolean));
      assert.equal(find(tree)?.name, "Scaricamento di Eserciziario", "the bar's accessible name");
      for (let now = await bar(); now.value < now.max; now = await bar()) {
        if (now.value !== seen.at(-1)?.value)
          seen.push(now);
        if (screenshots && now.value >= now.max / 2 && !seen.saved) {
          await page.screenshot({ path: join(screenshots, "caricamento.png") });
          seen.saved = true;
        }
        await page.waitForFunction((last) => document.getElementById("scaricamento").value !== last,
                                   { timeout: 30000, polling: 100 }, now.value);
      }
      const during = seen.filter((now) => now.value > 0 && now.value < now.max);
      assert.ok(during.length >= 5, `the bar moved ${during.length} times`);
      for (const [i, now] of during.entries()) {
        assert.equal(now.max, total, "the total is the program's bytes");
        assert.ok(i === 0 || now.value > during[i - 1].value, "only forward");
        assert.match(now.text, new RegExp(`^Scaricati \\d+,\\d MB di ${shownTotal}$`));
      }
      // Downloaded, the program compiles and starts.
      await page.waitForFunction(() => /^Scaricato tutto \(.* MB\): ora si prepara\.$/.test(
        document.getElementById("scaricamento-testo").textContent), { timeout: 5000 });
      const program = new ProgramOnThePage(page);
      program.viewport = page.viewport();
      await page.emulateNetworkConditions(null);
      program.welcome = await program.waitForWelcomeBox();
    } finally {
      await page.close();
    }
  });

  // A site on a host of its own, so that no worker of the site's other tests answers for it.
  async function visitAnotherHost(prepare) {
    const other = await new Site(siteFolder).start();
    const page = await browser.newPage();
    prepare(other);
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(other.origin + "/");
    return { page, close: async () => { await page.close(); await other.stop(); } };
  }

  for (const [what, prepare] of [
    ["the program's .js is missing", (host) => host.missing.add("/eserciziario.js")],
    ["the program's .wasm is missing", (host) => host.missing.add("/eserciziario.wasm")],
    ["Qt's loader is missing", (host) => host.missing.add("/qtloader.js")],
  ]) {
    test(`where ${what}, says in Italian that it could not start, with Riprova`, async () => {
      const { page, close } = await visitAnotherHost(prepare);
      try {
        await takesTheKeyboard(page, "errore", "Riprova", /non è riuscito a partire/);
        assert.equal(await page.$eval("#caricamento", (notice) => notice.hidden), true, "the loading notice is gone");
      } finally {
        await close();
      }
    });
  }

  test("starts without its offline copy where the page may not even ask for a service worker",
       onlyWhere("scriptsBeforeThePage", "its driver cannot change the page before it starts"), async () => {
    const page = await browser.newPage();
    const program = new ProgramOnThePage(page);
    try {
      // As in a sandboxed frame.
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, "serviceWorker", {
          get() { throw new DOMException("Access denied", "SecurityError"); },
        });
      });
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(site.origin + "/");
      program.viewport = page.viewport();
      program.welcome = await program.waitForWelcomeBox();
      assert.deepEqual(program.errors, []);
    } finally {
      await page.close();
    }
  });

  for (const [missing, hide] of [
    ["WebAssembly", () => { delete window.WebAssembly; }],
    ["WebGL", () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
      };
    }],
  ]) {
    test(`says in Italian that a browser without ${missing} cannot open it`,
         onlyWhere("scriptsBeforeThePage", `its driver cannot take ${missing} away before the page starts`), async () => {
      const page = await browser.newPage();
      try {
        await page.evaluateOnNewDocument(hide);
        await page.goto(site.origin + "/");
        await page.waitForSelector("#non-adatto", { visible: true });
        assert.match(await page.$eval("#non-adatto", (notice) => notice.innerText), /servono WebAssembly e WebGL/);
      } finally {
        await page.close();
      }
    });
  }
});
