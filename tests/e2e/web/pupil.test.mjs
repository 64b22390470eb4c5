// A random pupil in the page: a seeded sequence of events against the program in the browser,
// on an emulated desktop, tablet and phone (mouse clicks and taps on the canvas, keys, the
// twin's own actions as a screen reader or a touch screen's keyboard does them, the page
// resized or the tablet turned), with the program's invariants checked after every event: no
// error in the page; each open window has its dialog in the twin and no closed window has one;
// every box of the twin holds what the program's box holds (as the program's own accessibility
// model says, read afresh), and the focused one its selection; one window per kind, a window
// opened again brought forward, a window closed only by the pupil; the end notice exactly when
// the last window has closed, after which the pupil starts again. At the end the page's memory
// (its JavaScript heap and the program's memory) must be within a bound.
//   ESERCIZIARIO_WEB_EVENTS   events on each device (100 by default; scripts/web runs 10,000)
//   ESERCIZIARIO_WEB_SEED     the seed (a failure prints it, with its last events, to replay)
//   ESERCIZIARIO_WEB_DEVICES  the devices, comma-separated (desktop,tablet,phone by default)
import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { onlyWhere } from "./browser.mjs";
import { places, ProgramOnThePage } from "./program.mjs";
import { siteInABrowser } from "./suite.mjs";

const eventCount = Number(process.env.ESERCIZIARIO_WEB_EVENTS || 100);
const seed = Number(process.env.ESERCIZIARIO_WEB_SEED || 20261213);
const { main, menu, sentence, verbs } = places;

const android = (model, phone) =>
  `Mozilla/5.0 (Linux; Android 13; ${model}) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 ${phone ? "Mobile " : ""}Safari/537.36`;
const touchScreen = (width, height, deviceScaleFactor) =>
  ({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true, isLandscape: width > height });
const tablet = { viewport: touchScreen(1024, 768, 2), userAgent: android("SM-X200", false) };
const devices = {
  desktop: {},
  tablet: { device: tablet, turned: { ...tablet, viewport: touchScreen(768, 1024, 2) } },
  phone: { device: { viewport: touchScreen(844, 390, 3), userAgent: android("Pixel 7", true) } },
};

// The room the windows need on the page at their drawn-up size: the widest and the tallest,
// with the frame round them; a desktop page is never made smaller (the page then asks for more).
const room = [main, menu, sentence, verbs].reduce(
  (largest, window) => ({ w: Math.max(largest.w, window.size[0] + 12), h: Math.max(largest.h, window.size[1] + 34) }),
  { w: 0, h: 0 });

// The roles of the program's accessibility model, as its description numbers them.
const TEXT_INPUT = 6, SELECT = 7;

// Which windows open which: a press on the control named opens (or brings forward) the window
// with that caption.
const openers = new Map([["Analisi Logica", menu.title], ["Verbi all'infinito", verbs.title],
                         ...[0, 1, 2, 3].map((i) => [`${i + 1}.`, sentence.title])]);
const opened = (name) => openers.get(name) ?? openers.get(name.split(" ")[0]) ?? null;

// One window per kind: the sentence windows share a caption, and differ by their sentence, as
// their first box shows it when they open (the pupil may type into it later).
const kindAtFirstSight = (window) => window.name === sentence.title ? `${window.name}|${window.boxes[0]?.value}` : window.name;

// How close after an event that may close a window it may actually close: a button pressed by
// the keyboard or by a screen reader acts a moment later (a tenth of a second, as a button
// pressed shows itself down), within a few events or a second, whichever is longer.
const closingEvents = 3, closingMs = 1000;

// Everything the invariants need, read in the page at once: the program's windows as it says
// them, the twin's dialogs and boxes, the focused text input's selection, the notice shown.
function readThePage() {
  const asked = new CustomEvent("eserciziario-descrivi", { detail: {} });
  window.dispatchEvent(asked);
  const said = asked.detail.finestre === undefined ? null : JSON.parse(asked.detail.finestre);
  const program = said && said.map((shown) => ({
    id: shown.id, name: shown.nome, alert: shown.avviso, active: shown.attiva, frame: shown.cornice, client: shown.interno,
    controls: shown.controlli.map((control) => ({ role: control.ruolo, name: control.nome, area: control.rettangolo })),
    boxes: shown.controlli.filter((control) => control.ruolo === 6 || control.ruolo === 7).map((control) => ({
      name: control.nome, value: control.ruolo === 6 ? control.valore : control.scelta, red: control.rosso,
      focused: control.fuoco, anchor: control.ancora, cursor: control.cursore })),
  }));
  const twin = [...document.querySelectorAll("#gemello > [role=dialog], #gemello > [role=alertdialog]")].map((dialog) => ({
    name: dialog.getAttribute("aria-label"),
    boxes: [...dialog.querySelectorAll("input, select")].map((box) => ({
      name: box.getAttribute("aria-label"), value: box.tagName === "SELECT" ? box.selectedIndex : box.value,
      red: box.getAttribute("aria-invalid") === "true" })),
  }));
  const focused = document.activeElement;
  const selection = focused && focused.tagName === "INPUT" && focused.closest("#gemello") ? {
    name: focused.getAttribute("aria-label"),
    anchor: focused.selectionDirection === "backward" ? focused.selectionEnd : focused.selectionStart,
    cursor: focused.selectionDirection === "backward" ? focused.selectionStart : focused.selectionEnd,
  } : null;
  const notice = ["caricamento", "non-adatto", "errore", "guasto", "stretto", "fine"]
    .find((id) => !document.getElementById(id).hidden) ?? null;
  return { program, twin, selection, notice, keyboard: asked.detail.tastiera, listOpen: asked.detail.elencoAperto };
}

// What is wrong with the page as read, after `event`, with the kinds of the windows seen so far
// (by their id) and the ids open before it; empty when nothing is.
function problems(state, kinds, before, event) {
  const found = [];
  if (state.program === null)
    return ["the program does not say what windows it has"];
  const open = state.program.map((window) => kinds.get(window.id) ?? kindAtFirstSight(window));
  if (new Set(open).size !== open.length)
    found.push(`two windows of one kind: ${open.join(", ")}`);
  // Each window's dialog in the twin holds what the window holds, and the twin has no other.
  const dialogs = [...state.twin];
  for (const window of state.program) {
    const boxes = JSON.stringify(window.boxes.map(({ name, value, red }) => ({ name, value, red })));
    const twin = dialogs.findIndex((dialog) => dialog.name === window.name && JSON.stringify(dialog.boxes) === boxes);
    if (twin < 0)
      found.push(`no dialog of the twin holds what ${window.name} holds: ${boxes}`);
    else
      dialogs.splice(twin, 1);
  }
  if (dialogs.length)
    found.push(`the twin has dialogs for no window: ${JSON.stringify(dialogs)}`);
  for (const window of state.program) {
    const focused = window.active && window.boxes.find((box) => box.focused && typeof box.value === "string");
    if (focused && (state.selection?.name !== focused.name || state.selection.anchor !== focused.anchor ||
                    state.selection.cursor !== focused.cursor))
      found.push(`the page's focused input ${JSON.stringify(state.selection)}, the program's ${JSON.stringify(focused)}`);
  }
  // The window drawn active is the one the keys go to.
  const active = state.program.find((window) => window.active);
  if (!state.listOpen && (active?.name ?? "") !== (state.keyboard ?? ""))
    found.push(`the keys go to ${active?.name ?? "no window"}, the page draws ${state.keyboard || "none"} active`);
  const expectedNotice = state.program.length === 0 ? "fine" : null;
  if (state.notice !== expectedNotice)
    found.push(`the page shows ${state.notice ?? "the program"} with ${open.length} windows open`);
  const gone = before.filter((id) => !state.program.some((window) => window.id === id));
  if (gone.length && !event.mayClose)
    found.push(`${gone.map((id) => kinds.get(id)).join(", ")} closed, not by the pupil`);
  if (event.opens && !state.program.some((window) => window.name === event.opens && window.active))
    found.push(`${event.opens} is not open in front`);
  return found;
}

// A small, seeded random number generator (mulberry32), the same on every machine.
function randomNumbers(from) {
  let state = from >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

class RandomPupil {
  constructor(browser, url, name) {
    this.browser = browser;
    this.url = url;
    this.name = name;
    this.setup = devices[name];
    // Each device its own sequence, the same whether it runs alone or after the others.
    this.seed = seed + Object.keys(devices).indexOf(name);
    this.random = randomNumbers(this.seed);
    this.trail = [];
    this.done = 0;
    this.runs = 0;
    this.turned = false;
    this.kinds = new Map(); // the kind of each window seen, by its id
    this.lastClosing = -Infinity; // the last event that may close a window, and when it was
    this.lastClosingAt = -Infinity;
  }

  below(n) { return Math.floor(this.random() * n); }
  oneOf(list) { return list[this.below(list.length)]; }
  chance(percent) { return this.random() * 100 < percent; }
  between(low, high) { return low + this.random() * (high - low); }

  async open() {
    this.program = await ProgramOnThePage.open(this.browser, this.url, { device: this.setup.device });
    this.runs += 1;
  }

  async read() {
    // A frame drawn, and what was posted before it handled: the program has taken the event.
    await this.program.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    return this.program.page.evaluate(readThePage);
  }

  // The memory of the page now, after a collection: its JavaScript heap and the program's.
  async memory() {
    const session = await this.program.session();
    await session.send("HeapProfiler.collectGarbage");
    const { usedSize } = await session.send("Runtime.getHeapUsage");
    const program = await this.program.page.evaluate(() => {
      const asked = new CustomEvent("eserciziario-descrivi", { detail: {} });
      window.dispatchEvent(asked);
      return asked.detail.memoria;
    });
    return { heap: usedSize, program };
  }

  note(what) {
    this.trail.push(`#${this.done} ${what}`);
    if (this.trail.length > 40)
      this.trail.shift();
  }

  failure(what) {
    return new Error(`random pupil on the ${this.name}, seed ${this.seed}, event ${this.done} of run ${this.runs}: ${what}\n` +
                     `replay with ESERCIZIARIO_WEB_SEED=${seed} ESERCIZIARIO_WEB_DEVICES=${this.name}; the events before it:\n  ` +
                     this.trail.join("\n  "));
  }

  // What the page showed when an invariant broke: its windows as the program says them, in
  // front to back order of their activation, and a picture of it kept for a look.
  async scene(state) {
    const kept = join(mkdtempSync(join(tmpdir(), "eserciziario-alunno-")), "pagina.png");
    await this.program.page.screenshot({ path: kept });
    const windows = (state.program || []).map((window) => `${window.name}${window.active ? " (active)" : ""}` +
      ` at ${window.frame.map(Math.round).join(",")}`);
    return `the program's windows: ${windows.join("; ") || "none"}; the keyboard's window: ${JSON.stringify(state.keyboard)}` +
           `${state.listOpen ? ", a drop-down list open" : ""}; the page's notice: ${state.notice ?? "none"}; ` +
           `the page's focus on ${JSON.stringify(state.selection?.name ?? null)}; its picture: ${kept}`;
  }

  // Runs `count` events; throws on the first invariant broken.
  async run(count) {
    let state = await this.read();
    while (this.done < count) {
      const before = (state.program || []).map((window) => window.id);
      const event = await this.oneEvent(state);
      if (event.mayClose) {
        this.lastClosing = this.done;
        this.lastClosingAt = Date.now();
      }
      event.mayClose = this.done - this.lastClosing < closingEvents || Date.now() - this.lastClosingAt < closingMs;
      this.done += 1;
      // Until the page settles, within a limit.
      const deadline = Date.now() + 5000;
      let found;
      for (;;) {
        state = await this.read();
        found = problems(state, this.kinds, before, event);
        if (this.program.errors.length)
          throw this.failure(`errors in the page: ${this.program.errors.join(" | ")}`);
        if (!found.length)
          break;
        if (Date.now() > deadline)
          throw this.failure(`${found.join("; ")}\n${await this.scene(state)}`);
      }
      for (const window of state.program)
        if (!this.kinds.has(window.id))
          this.kinds.set(window.id, kindAtFirstSight(window));
      for (const id of this.kinds.keys())
        if (!state.program.some((window) => window.id === id))
          this.kinds.delete(id);
      if (this.done % 1000 === 0 && this.progress)
        await this.progress(this.done);
      if (state.notice === "fine") {
        this.note("Ricomincia");
        await Promise.all([this.program.page.waitForNavigation(), this.program.page.click("#fine button")]);
        this.runs += 1;
        this.program.welcome = await this.program.waitForWelcomeBox();
        this.kinds.clear();
        state = await this.read();
      }
    }
  }

  async oneEvent(state) {
    const windows = state.program;
    const roll = this.below(100);
    if (roll < 22)
      return this.clickAControl(windows);
    if (roll < 26)
      return this.clickAnywhere(windows);
    if (roll < 28)
      return this.tapACloseBox(windows);
    if (roll < 45)
      return this.pressKeys();
    if (roll < 55)
      return this.pressInTheTwin();
    if (roll < 63)
      return this.pickInTheTwin();
    if (roll < 75)
      return this.typeInTheTwin();
    if (roll < 82)
      return this.focusInTheTwin();
    if (roll < 85)
      return this.closeInTheTwin();
    if (roll < 89)
      return this.changeThePage();
    return this.clickAControl(windows);
  }

  // True when a click at a point may close a window: on a title bar, where a close box may be,
  // or anywhere on a box (its OK).
  mayClose(windows, x, y) {
    return windows.some(({ frame, client, alert }) => x >= frame[0] && x <= frame[0] + frame[2] && y >= frame[1] &&
                                                      (y <= client[1] || (alert && y <= frame[1] + frame[3])));
  }

  // A click or a tap at a point of the page; none at a point off it, where a window may reach
  // but no finger can.
  async clickAt(windows, x, y, what) {
    const viewport = this.program.page.viewport();
    if (x < 0 || y < 0 || x >= viewport.width || y >= viewport.height) {
      this.note(`nothing at ${Math.round(x)},${Math.round(y)} ${what}: off the page`);
      return {};
    }
    const mayClose = this.mayClose(windows, x, y);
    this.note(`${this.program.touch ? "tap" : "click"} at ${Math.round(x)},${Math.round(y)} ${what}`);
    await this.program.click(x, y);
    return { mayClose };
  }

  async clickAControl(windows) {
    const window = this.oneOf(windows);
    const control = this.oneOf(window.controls);
    const [x, y, w, h] = control.area;
    return this.clickAt(windows, x + 2 + this.random() * Math.max(0, w - 4), y + 2 + this.random() * Math.max(0, h - 4),
                        `on ${control.name} of ${window.name}`);
  }

  async clickAnywhere(windows) {
    const viewport = this.program.page.viewport();
    return this.clickAt(windows, this.below(viewport.width), this.below(viewport.height), "anywhere");
  }

  async tapACloseBox(windows) {
    const { frame, client, name } = this.oneOf(windows);
    const border = client[0] - frame[0], title = client[1] - frame[1] - 2 * border;
    const x = frame[0] + frame[2] - border - title / 2, y = frame[1] + border + title / 2;
    return this.clickAt(windows, x, y, `on the close box of ${name}`);
  }

  async pressKeys() {
    const keys = ["Tab", "Tab", "Enter", "Space", "Escape", "ArrowDown", "ArrowUp", "Backspace", "text", "text"];
    const key = this.oneOf(keys);
    if (key === "text") {
      const letters = "abcdeilmnorstuvàèéìòù ";
      const text = Array.from({ length: 1 + this.below(6) }, () => this.oneOf([...letters])).join("");
      this.note(`keys "${text}"`);
      await this.program.type(text);
      return {};
    }
    const shift = key === "Tab" && this.chance(30);
    this.note(`key ${shift ? "Shift+" : ""}${key}`);
    await this.program.pressNamed(key, shift ? ["Shift"] : []);
    return { mayClose: ["Escape", "Enter", "Space"].includes(key) };
  }

  // A random element of the twin matching `selector`, with its name and its dialog's; null if none.
  async twinElement(selector) {
    const elements = await this.program.page.$$(`#gemello ${selector}`);
    if (!elements.length) {
      this.note(`twin: no ${selector} to act on`);
      return null;
    }
    const element = this.oneOf(elements);
    const [name, dialog] = await element.evaluate((shown) =>
      [shown.getAttribute("aria-label") || shown.textContent, shown.closest("[role=dialog], [role=alertdialog]")?.getAttribute("aria-label")]);
    return { element, name, dialog };
  }

  async pressInTheTwin() {
    const found = await this.twinElement("button:not([data-chiudi])");
    if (!found)
      return {};
    this.note(`twin: press ${found.name} in ${found.dialog}`);
    const alert = await found.element.evaluate((button) => {
      const isAlert = button.closest("[role=alertdialog]") !== null;
      button.click();
      return isAlert;
    });
    return { mayClose: alert, opens: opened(found.name) };
  }

  async pickInTheTwin() {
    const found = await this.twinElement("select");
    if (!found)
      return {};
    const index = this.below(25);
    this.note(`twin: pick ${index} in ${found.name} of ${found.dialog}`);
    await found.element.evaluate((select, chosen) => {
      select.selectedIndex = chosen;
      select.dispatchEvent(new Event("input", { bubbles: true }));
      select.dispatchEvent(new Event("change", { bubbles: true }));
    }, index);
    return {};
  }

  // As a touch screen's keyboard types: into the focused input, letters with no key event.
  async typeInTheTwin() {
    const found = await this.twinElement("input");
    if (!found)
      return {};
    const text = Array.from({ length: 1 + this.below(4) }, () => this.oneOf([..."aeiouàèìòù rst"])).join("");
    this.note(`twin: type "${text}" into ${found.name} of ${found.dialog}`);
    await found.element.evaluate((input) => input.focus());
    await this.program.typeOnScreen(text);
    return {};
  }

  async focusInTheTwin() {
    const found = await this.twinElement("button:not([data-chiudi]), input, select, [role=dialog], [role=alertdialog]");
    if (!found)
      return {};
    this.note(`twin: focus ${found.name} in ${found.dialog}`);
    await found.element.evaluate((element) => element.focus());
    return {};
  }

  async closeInTheTwin() {
    const found = await this.twinElement("button[data-chiudi]");
    if (!found)
      return {};
    this.note(`twin: close ${found.dialog}`);
    await found.element.evaluate((button) => button.click());
    return { mayClose: true };
  }

  // A desktop page resized, a tablet turned; a phone stays as it is.
  async changeThePage() {
    const page = this.program.page;
    if (this.name === "desktop") {
      const size = { width: Math.round(this.between(room.w, 1600)), height: Math.round(this.between(room.h, 1000)) };
      this.note(`page resized to ${size.width}×${size.height}`);
      await page.setViewport(size);
    } else if (this.setup.turned) {
      this.turned = !this.turned;
      this.note(this.turned ? "tablet turned upright" : "tablet turned sideways");
      await page.emulate(this.turned ? this.setup.turned : this.setup.device);
    } else {
      this.note("the phone left as it is");
    }
    return {};
  }
}

const suite = siteInABrowser();

// The most the page may hold at the end, set from first runs of 100 events on each device:
// 3.0 MB of heap and 50.0 MB of program's memory (its first size, never grown) at the end.
const memoryBound = { heap: 12 * 1024 * 1024, program: 64 * 1024 * 1024 };

const chosen = (process.env.ESERCIZIARIO_WEB_DEVICES || "desktop,tablet,phone").split(",");
for (const name of chosen) {
  test(`a random pupil on the ${name}: ${eventCount} events, every invariant after each`,
       onlyWhere("emulateDevices", "its devices are emulated through DevTools; engines.test.mjs makes a whole visit"), async () => {
    const pupil = new RandomPupil(suite.browser, suite.site.origin + "/", name);
    await pupil.open();
    const started = Date.now();
    const atStart = await pupil.memory();
    const mb = (bytes) => (bytes / 1024 / 1024).toFixed(1);
    // A long run says how far it is, every thousand events.
    pupil.progress = async (done) => {
      const now = await pupil.memory();
      console.log(`random pupil on the ${name}: ${done} events, ${((Date.now() - started) / 1000).toFixed(0)} s, ` +
                  `JavaScript heap ${mb(now.heap)} MB, program's memory ${mb(now.program)} MB`);
    };
    try {
      await pupil.run(eventCount);
      const atEnd = await pupil.memory();
      console.log(`random pupil on the ${name}: ${eventCount} events, seed ${pupil.seed}, ${pupil.runs} runs of the program, ` +
                  `${((Date.now() - started) / 1000).toFixed(0)} s; JavaScript heap ${mb(atStart.heap)} MB at start, ` +
                  `${mb(atEnd.heap)} MB at end; program's memory ${mb(atStart.program)} MB at start, ${mb(atEnd.program)} MB at end`);
      assert.ok(atEnd.heap <= memoryBound.heap, `JavaScript heap ${mb(atEnd.heap)} MB`);
      assert.ok(atEnd.program <= memoryBound.program, `program's memory ${mb(atEnd.program)} MB`);
    } finally {
      await pupil.program.page.close();
    }
  });
}
