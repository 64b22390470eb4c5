// The program for every pupil in the page: a screen reader finds every window, control, value
// and verdict in the accessibility tree (the twin the forms layer keeps of every window) and
// does both exercises there, the canvas showing the same; an audit with axe-core finds nothing
// against WCAG 2.1 A and AA in any state of the page; the keyboard alone does both exercises
// and closes every window; and a tablet's own keyboard types into the box tapped, on ChromeOS
// and Linux too, while a tapped button raises none.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, test } from "node:test";
import { onlyWhere } from "./browser.mjs";
import { inksAre, places, ProgramOnThePage, sentenceAt } from "./program.mjs";
import { siteInABrowser } from "./suite.mjs";

const axeSource = readFileSync(join(process.env.ESERCIZIARIO_WEB_MODULES, "axe-core", "axe.min.js"), "utf8");
const { main, menu, sentence, verbs } = places;
const roleBoxes = sentence.roleBoxes.slice(0, 4);
const keys = sentence.firstSetKeys;
// The second "Complemento Oggetto" of the catalogue, judged as the first.
const secondComplementoOggetto = sentence.catalogue.lastIndexOf(sentence.catalogue[keys[2]]);
// The verb boxes by the names a screen reader gives them, and what the test answers there.
const answers = [["Infinito di Cossi", verbs.infinitives[0]], ["Infinito di Andassimo", "andrà"],
                 ["Infinito di Uscimmo", verbs.infinitives[2]], ["Infinito di Andaste", verbs.infinitives[3]]];

const suite = siteInABrowser();
const opened = [];

afterEach(async () => {
  for (const program of opened.splice(0)) {
    assert.deepEqual(program.errors, [], "errors in the page");
    await program.page.close();
  }
});

async function open(options) {
  const program = await ProgramOnThePage.open(suite.browser, suite.site.origin + "/", options);
  opened.push(program);
  return program;
}

// What the screen reader hears of the boxes named: their values, descriptions and verdicts.
async function heard(program, role, names) {
  return Promise.all(names.map(async (name) => {
    const node = await program.accessible(role, name);
    return { value: node.value, description: node.description, invalid: node.invalid === "true" };
  }));
}

// Waits until the boxes named are described in these words.
async function waitForDescriptions(program, role, names, words) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const now = (await heard(program, role, names)).map((box) => box.description);
    if (JSON.stringify(now) === JSON.stringify(words))
      return;
    if (Date.now() > deadline)
      assert.deepEqual(now, words, "the verdicts a screen reader hears");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The violations axe-core finds on the page as it is, against WCAG 2.1 A and AA.
async function violations(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() =>
    axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } }));
  return result.violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.html).join(" | ")}`);
}

describe("for a screen reader", onlyWhere("devTools", "Chromium's accessibility tree is read through DevTools; Firefox's is read through AT-SPI by screenreader_firefox.py"), () => {
  test("both exercises through the accessibility tree alone, the canvas showing the same", async () => {
    const program = await open();
    // The welcome box: an alert with its text, its OK focused.
    const box = await program.accessible("alertdialog", places.welcome.title);
    assert.equal(box?.description, places.welcome.text);
    assert.equal(await program.focusedName(), "OK");
    await program.dismissWelcome("screen-reader");
    assert.ok(await program.accessible("dialog", main.title), "Form1 is a dialog named by its caption");
    assert.equal(await program.focusedName(), "Verbi all'infinito");

    // The first sentence, opened from the menu as a screen reader presses its label.
    await program.activate("button", "Analisi Logica");
    await program.waitForWindow(menu, program.placeNext(menu));
    await program.activate("button", "1. La capra divora le foglie delle piante");
    const first = program.placeNext(sentence);
    await program.waitForWindow(sentence, first);
    const rows = [1, 2, 3, 4].map((row) => `Funzione logica della parte ${row}`);
    const picks = [keys[0], 2, secondComplementoOggetto, keys[3]];
    for (const [i, name] of rows.entries())
      await program.choose(name, picks[i]);
    await program.activate("button", "Verifica risposte");
    await waitForDescriptions(program, "combobox", rows,
                              ["testo verde chiaro", "testo rosso", "testo verde chiaro", "testo verde chiaro"]);
    const roles = await heard(program, "combobox", rows);
    assert.deepEqual(roles.map((box) => box.value), picks.map((pick) => sentence.catalogue[pick]));
    assert.deepEqual(roles.map((box) => box.invalid), [false, true, false, false], "only the red one is wrong");
    await program.waitForPicture((shown) => inksAre(shown, first, roleBoxes,
                                                    [sentence.right, sentence.wrong, sentence.right, sentence.right], program.scale));

    // The verbs, typed into each box the screen reader moves to; its window comes forward.
    await program.activate("button", "Verbi all'infinito");
    const verbsWindow = program.placeNext(verbs);
    await program.waitForWindow(verbs, verbsWindow);
    for (const [name, answer] of answers) {
      await (await program.twin("textbox", name)).focus();
      await program.type(answer);
    }
    await program.activate("button", "Verifica Risposte");
    const names = answers.map(([name]) => name);
    await waitForDescriptions(program, "textbox", names, ["testo verde", "testo rosso", "testo verde", "testo verde"]);
    const boxes = await heard(program, "textbox", names);
    assert.deepEqual(boxes.map((box) => box.value), answers.map(([, answer]) => answer));
    assert.deepEqual(boxes.map((box) => box.invalid), [false, true, false, false]);
    await program.waitForPicture((shown) => inksAre(shown, verbsWindow, verbs.answerBoxes,
                                                    [verbs.right, verbs.wrong, verbs.right, verbs.right], program.scale));

    // A control of a window behind brings it forward, where the pupil sees the focus.
    await (await program.twin("textbox", "Parte 1 della frase")).focus();
    await program.waitForWindow(sentence, first);
    assert.equal(await program.focusedName(), "Parte 1 della frase");
    // Every window closes from its twin.
    for (const caption of [sentence.title, verbs.title, menu.title, main.title])
      await program.activate("button", `Chiudi ${caption}`);
    await program.page.waitForSelector("#fine", { visible: true });
  });

  test("the sentences of the menu are pressed by a screen reader, never reached by Tab or keys", async () => {
    const program = await open();
    const form1 = await program.dismissWelcome("Enter");
    await program.openBy(form1, main.analysisButton, menu);
    const sentenceButtons = await program.page.$$eval(`[role=dialog][aria-label="${menu.title}"] button`, (buttons) =>
      buttons.map((button) => [button.textContent, button.tabIndex]).filter(([name]) => !name.startsWith("Chiudi")));
    assert.equal(sentenceButtons.length, 4);
    assert.ok(sentenceButtons.every(([, tabIndex]) => tabIndex === -1), "out of the Tab order");
    // Focused by a screen reader's own navigation, Enter and Space open nothing.
    await (await program.twin("button", sentenceButtons[0][0])).focus();
    await program.pressNamed("Enter");
    await program.pressNamed("Space");
    await program.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
    assert.equal(await program.accessible("dialog", sentence.title), null);
  });

  test("axe-core finds no violation of WCAG 2.1 A and AA in any state of the page", async () => {
    const found = {};
    // Loading: the program held back, in a browser that keeps nothing of the site yet.
    {
      const context = await suite.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setRequestInterception(true);
      let release;
      const held = new Promise((resolve) => (release = resolve));
      page.on("request", async (request) => {
        if (request.url().endsWith(".wasm"))
          await held;
        await request.continue();
      });
      await page.goto(suite.site.origin + "/", { waitUntil: "domcontentloaded" });
      await page.waitForSelector("#caricamento", { visible: true });
      found.loading = await violations(page);
      release();
      await context.close();
    }
    const program = await open();
    found.welcome = await violations(program.page);
    const form1 = await program.dismissWelcome("Enter");
    found.form1 = await violations(program.page);
    const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
    found.verbs = await violations(program.page);
    await program.clickIn(verbsWindow, verbs.verify);
    await waitForDescriptions(program, "textbox", answers.map(([name]) => name), Array(4).fill("testo rosso"));
    found["verbs, verdicts shown"] = await violations(program.page);
    await program.click(form1.x + 60, form1.y - 12);
    const menuWindow = await program.openBy(form1, main.analysisButton, menu);
    found.menu = await violations(program.page);
    for (const [i, kind] of ["primo", "secondo", "terzoo", "quarto"].entries()) {
      const client = await program.openBy(menuWindow, sentenceAt(i), sentence);
      found[kind] = await violations(program.page);
      if (i === 0) {
        await program.clickIn(client, sentence.verify);
        await waitForDescriptions(program, "combobox", [1, 2, 3, 4].map((row) => `Funzione logica della parte ${row}`),
                                  Array(4).fill("testo rosso"));
        found["primo, verdicts shown"] = await violations(program.page);
      }
    }
    for (const caption of [sentence.title, sentence.title, sentence.title, sentence.title, menu.title, verbs.title, main.title])
      await program.activate("button", `Chiudi ${caption}`);
    await program.page.waitForSelector("#fine", { visible: true });
    found.end = await violations(program.page);
    // The notices: a browser without WebAssembly, a program that cannot start, one that stopped
    // because of an error, a page too narrow. (The page's own CSP refuses an injected script;
    // axe-core's text is evaluated in the page instead.)
    const notices = [
      ["not-suited", "#non-adatto", (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; })],
      ["not started", "#errore", (page) => page.setRequestInterception(true).then(() =>
        page.on("request", (request) => (request.url().endsWith(".wasm") ? request.abort() : request.continue())))],
      ["stopped", "#guasto", null],
      ["too narrow", "#stretto", (page) => page.setViewport({ width: 390, height: 844 })],
    ];
    for (const [state, notice, prepare] of notices) {
      const context = await suite.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      if (prepare)
        await prepare(page);
      await page.goto(suite.site.origin + "/");
      if (state === "stopped") {
        await page.waitForSelector("#schermo:not(.nascosto)");
        await page.evaluate(() => window.dispatchEvent(new ErrorEvent("error", { error: new WebAssembly.RuntimeError("prova") })));
      }
      await page.waitForSelector(notice, { visible: true, timeout: 30000 });
      found[state] = await violations(page);
      await context.close();
    }
    // The teacher's guide beside the program.
    {
      const page = await suite.browser.newPage();
      await page.goto(suite.site.origin + "/aiuto.html");
      found["the teacher's guide"] = await violations(page);
      await page.close();
    }
    const failing = Object.entries(found).filter(([, list]) => list.length);
    assert.deepEqual(failing, [], "states with violations");
  });
});

describe("with the keyboard alone", onlyWhere("devTools", "Chromium's accessibility tree is read through DevTools; Firefox's is read through AT-SPI by screenreader_firefox.py; site.test.mjs does the keyboard road"), () => {
  test("both exercises, every window closed, the screen reader hearing where the focus is", async () => {
    const program = await open();
    await program.dismissWelcome("Enter");
    await program.waitForFocusOn(program.main, main.verbsButton);
    assert.equal(await program.focusedName(), "Verbi all'infinito");
    await program.pressNamed("Space");
    const verbsWindow = program.placeNext(verbs);
    await program.waitForWindow(verbs, verbsWindow);
    for (const [name, answer] of answers) {
      await program.pressNamed("Tab");
      assert.equal(await program.focusedName(), name);
      await program.type(answer);
    }
    // Past "Reset" to "Verifica Risposte", and Enter presses it.
    await program.pressNamed("Tab");
    await program.pressNamed("Tab");
    assert.equal(await program.focusedName(), "Verifica Risposte");
    await program.pressNamed("Enter");
    await program.waitForPicture((shown) => inksAre(shown, verbsWindow, verbs.answerBoxes,
                                                    [verbs.right, verbs.wrong, verbs.right, verbs.right], program.scale));
    // Escape closes the window; Form1 comes back with its focus.
    await program.pressNamed("Escape");
    await program.page.waitForFunction(() => document.querySelectorAll("#gemello [role=dialog]").length === 1);
    assert.equal(await program.focusedName(), "Verbi all'infinito");
    await program.pressNamed("Tab");
    await program.pressNamed("Space");
    const menuWindow = program.placeNext(menu);
    await program.waitForWindow(menu, menuWindow);
    // The menu is made for the mouse, on the desktop too: one click opens the sentence.
    await program.clickIn(menuWindow, sentenceAt(0));
    const first = program.placeNext(sentence);
    await program.waitForWindow(sentence, first);
    // From the first chunk, eight Tabs reach the first role box. Row 1: the list, where the
    // first entry is the current one, accepted. Row 2: a role typed. Row 3: the list again,
    // down to the second "Complemento Oggetto". Row 4: a wrong role, typed. As a pupil does,
    // each key on a list waits until the list shows.
    for (let i = 0; i < 8; i += 1)
      await program.pressNamed("Tab");
    assert.equal(await program.focusedName(), "Funzione logica della parte 1");
    await program.pressNamed("ArrowDown", ["Alt"]);
    await program.waitForList(first, roleBoxes[0]);
    await program.pressNamed("Enter");
    await program.waitForListClosed(first, roleBoxes[0]);
    await program.pressNamed("Tab");
    await program.type(sentence.catalogue[keys[1]]);
    await program.pressNamed("Tab");
    await program.pressNamed("ArrowDown", ["Alt"]);
    await program.waitForList(first, roleBoxes[2]);
    for (let i = 0; i < secondComplementoOggetto; i += 1)
      await program.pressNamed("ArrowDown");
    await program.waitForList(first, roleBoxes[2], secondComplementoOggetto);
    await program.pressNamed("Enter");
    await program.waitForListClosed(first, roleBoxes[2]);
    await program.pressNamed("Tab");
    await program.type("Copula");
    // On to "Verifica risposte" past rows 5 to 8, and Enter.
    for (let i = 0; i < 5; i += 1)
      await program.pressNamed("Tab");
    assert.equal(await program.focusedName(), "Verifica risposte");
    await program.pressNamed("Enter");
    await program.waitForPicture((shown) => inksAre(shown, first, roleBoxes,
                                                    [sentence.right, sentence.right, sentence.right, sentence.wrong], program.scale));
    // Every window closed with Escape, the last ending the program.
    for (let open = 3; open > 0; open -= 1) {
      await program.pressNamed("Escape");
      await program.page.waitForFunction((left) => document.querySelectorAll("#gemello [role=dialog]").length === left, {}, open - 1);
    }
    await program.page.waitForSelector("#fine", { visible: true });
  });
});

describe("the browser's own keys", () => {
  // The keys that reload the page, as the page's last listener sees them: whether anybody kept
  // them from the browser; then the test keeps the page from reloading. Where the page keeps a
  // key from the program (a notice in its place), the key goes no further than the window, and
  // the window's own listeners are the last to see it.
  async function watchReloadKeys(program) {
    await program.page.evaluate(() => {
      window.reloadKeysPrevented = [];
      const reloads = (event) => event.isTrusted && (event.key === "F5" || (event.ctrlKey && event.key === "r"));
      const record = (event) => {
        window.reloadKeysPrevented.push(event.defaultPrevented);
        event.preventDefault();
      };
      window.addEventListener("keydown", (event) => {
        if (reloads(event) && event.cancelBubble)
          record(event);
      }, true);
      window.addEventListener("keydown", (event) => {
        if (reloads(event))
          record(event);
      });
    });
    return async () => {
      await program.pressNamed("F5");
      await program.pressNamed("r", ["Control"]);
      return program.page.evaluate(() => window.reloadKeysPrevented.splice(0));
    };
  }

  // Once a notice stands in the program's place, its windows gone (the end) or not (a crash),
  // with the notice's button.
  const ends = {
    "the last window closed": [async (program) => {
      await program.pressNamed("Escape");
    }, "#fine", "Ricomincia"],
    "a crash": [async (program) => {
      await program.page.evaluate(() =>
        window.dispatchEvent(new ErrorEvent("error", { error: new WebAssembly.RuntimeError("prova") })));
    }, "#guasto", "Riprova"],
  };
  for (const [end, [bring, notice, button]] of Object.entries(ends)) {
    test(`reload keys always reach the browser, and after ${end} Tab reaches the notice's button`, async () => {
      const program = await open();
      const reloadKeysPrevented = await watchReloadKeys(program);
      await program.dismissWelcome("Enter");
      assert.deepEqual(await reloadKeysPrevented(), [false, false], "with the program's windows open");
      await bring(program);
      await program.page.waitForSelector(notice, { visible: true });
      assert.deepEqual(await reloadKeysPrevented(), [false, false], `after ${end}`);
      // From the page's body, where a click on the notice's text leaves the focus.
      await program.page.click(`${notice} p`);
      assert.equal(await program.page.evaluate(() => document.activeElement === document.body), true);
      await program.pressNamed("Tab");
      assert.equal(await program.page.evaluate(() => document.activeElement.textContent), button);
    });
  }
});

describe("an on-screen keyboard and the box it types into agree",
         onlyWhere("devTools", "no on-screen keyboard's letters or compositions can be sent without a key"), () => {
  const [boxName] = answers[0];

  // Waits until the program's box holds `holds`; the box as it is then.
  async function waitForBox(program, holds, what) {
    const deadline = Date.now() + 10000;
    for (;;) {
      const box = await program.programsBox(boxName);
      if (holds(box))
        return box;
      if (Date.now() > deadline)
        assert.fail(`${what}: the program's box is ${JSON.stringify(box)}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  // The selection of the page's focused text input, as [anchor, cursor].
  const pagesSelection = (program) => program.page.evaluate(() => {
    const input = document.activeElement;
    return input.selectionDirection === "backward" ? [input.selectionEnd, input.selectionStart]
                                                   : [input.selectionStart, input.selectionEnd];
  });

  // The verb window open, "andare" typed into its first box, which has the keyboard.
  async function typedInto(program) {
    const form1 = await program.dismissWelcome("Enter");
    const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
    await program.clickInto(verbsWindow, verbs.answerBoxes[0]);
    await program.page.waitForFunction((name) => document.activeElement.getAttribute("aria-label") === name, {}, boxName);
    await program.type("andare");
    await waitForBox(program, (box) => box.value === "andare" && box.cursor === 6, "typed");
    return verbsWindow;
  }

  test("a word selected in the box is typed over", async () => {
    const program = await open();
    const verbsWindow = await typedInto(program);
    // The mouse drawn across the word selects it, on the canvas.
    const box = verbs.answerBoxes[0];
    const y = verbsWindow.y + Math.round((box[1] + box[3] / 2) * program.scale);
    await program.page.mouse.move(verbsWindow.x + Math.round((box[0] + 2) * program.scale), y);
    await program.page.mouse.down();
    for (const step of [20, 40, 60, 80])
      await program.page.mouse.move(verbsWindow.x + Math.round((box[0] + step) * program.scale), y);
    await program.page.mouse.up();
    const selected = await waitForBox(program, (shown) => shown.anchor !== shown.cursor, "selected");
    await program.page.waitForFunction(([anchor, cursor]) => {
      const input = document.activeElement;
      return Math.min(input.selectionStart, input.selectionEnd) === Math.min(anchor, cursor) &&
             Math.max(input.selectionStart, input.selectionEnd) === Math.max(anchor, cursor);
    }, { timeout: 5000 }, [selected.anchor, selected.cursor]).catch(async () =>
      assert.deepEqual(await pagesSelection(program), [selected.anchor, selected.cursor], "the selection in the page"));
    await program.typeOnScreen("x");
    await waitForBox(program, (shown) => shown.value === "x", "typed over");
  });

  test("the keyboard's own caret moves reach the box, and stay through the cursor's blinking", async () => {
    const program = await open();
    const verbsWindow = await typedInto(program);
    // As a keyboard's caret gesture moves it: in the page, with no key and no text.
    await program.page.evaluate(() => document.activeElement.setSelectionRange(2, 2));
    await waitForBox(program, (shown) => shown.cursor === 2 && shown.anchor === 2, "the caret moved in the page");
    // Twice the canvas's cursor blinks, each a timer of the program's.
    const area = verbs.answerBoxes[0];
    const looks = (picture) => {
      const pixels = [];
      for (let y = area[1] + 2; y < area[1] + area[3] - 2; y += 1)
        for (let x = area[0] + 2; x < area[0] + area[2] - 2; x += 1)
          pixels.push(picture.at(verbsWindow.x + Math.round(x * program.scale), verbsWindow.y + Math.round(y * program.scale)).join());
      return pixels.join(";");
    };
    let last = null, changes = -1;
    await program.waitForPicture((picture) => {
      const now = looks(picture);
      changes += now !== last ? 1 : 0;
      last = now;
      return changes >= 2;
    });
    assert.deepEqual(await pagesSelection(program), [2, 2], "the page's caret where the keyboard put it");
    await program.typeOnScreen("x");
    await waitForBox(program, (shown) => shown.value === "anxdare" && shown.cursor === 3, "typed at the caret");
  });

  test("a letter being composed when its window closes holds no other box", async () => {
    const program = await open();
    await typedInto(program);
    const session = await program.session();
    await session.send("Input.imeSetComposition", { text: "e", selectionStart: 1, selectionEnd: 1 });
    await program.activate("button", `Chiudi ${verbs.title}`);
    await program.page.waitForFunction(() => document.querySelectorAll("#gemello [role=dialog]").length === 1);
    // The verb window again, a new one: keys typed into its box show in the page.
    await program.waitForFocusOn(program.main, main.verbsButton);
    await program.pressNamed("Space");
    const verbsWindow = program.placeNext(verbs);
    await program.waitForWindow(verbs, verbsWindow);
    await program.clickInto(verbsWindow, verbs.answerBoxes[0]);
    await program.page.waitForFunction((name) => document.activeElement.getAttribute("aria-label") === name, {}, boxName);
    await program.type("uscire");
    await waitForBox(program, (shown) => shown.value === "uscire", "typed in the new window");
    await program.page.waitForFunction(() => document.activeElement.value === "uscire", { timeout: 10000 });
  });
});

describe("on a touch screen with its own keyboard",
         onlyWhere("emulateDevices", "no touch device or on-screen keyboard can be emulated; engines.test.mjs taps"), () => {
  const chrome = "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36";
  const tablet = { width: 1366, height: 768, deviceScaleFactor: 1.5, isMobile: false, hasTouch: true, isLandscape: true };
  const devices = {
    "a ChromeOS tablet": { viewport: tablet, userAgent: `Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) ${chrome}` },
    "a Linux tablet": { viewport: tablet, userAgent: `Mozilla/5.0 (X11; Linux x86_64) ${chrome}` },
  };
  const editableFocused = (page) => page.evaluate(() => {
    const focused = document.activeElement;
    return focused.isContentEditable || ["INPUT", "TEXTAREA"].includes(focused.tagName) ? focused.getAttribute("aria-label") || focused.tagName : null;
  });
  for (const [name, device] of Object.entries(devices)) {
    test(`${name}: a tapped answer box takes the keyboard's letters, a tapped button raises none`, async () => {
      const program = await open({ device, platform: "Linux x86_64" });
      const form1 = await program.dismissWelcome("ok");
      assert.equal(await editableFocused(program.page), null, "after a tap on OK");
      const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
      assert.equal(await editableFocused(program.page), null, "after a tap on a button");
      for (const [i, [boxName, answer]] of answers.entries()) {
        await program.clickIn(verbsWindow, [verbs.answerBoxes[i][0] + 20, verbs.answerBoxes[i][1] + 10]);
        await program.page.waitForFunction((expected) => document.activeElement.getAttribute("aria-label") === expected, {}, boxName);
        await program.typeOnScreen(answer);
      }
      await program.clickIn(verbsWindow, verbs.verify);
      assert.equal(await editableFocused(program.page), null, "after a tap on Verifica Risposte");
      await program.waitForPicture((shown) => inksAre(shown, verbsWindow, verbs.answerBoxes,
                                                      [verbs.right, verbs.wrong, verbs.right, verbs.right], program.scale));
      const boxes = await heard(program, "textbox", answers.map(([boxName]) => boxName));
      assert.deepEqual(boxes.map((box) => box.value), answers.map(([, answer]) => answer), "the letters as composed");
    });
  }
});
