// The browser the tests run in, and the page as a pupil meets it: what the canvas shows read
// back as pixels, clicks and taps at points of the page, and keys as a keyboard delivers them.
// ESERCIZIARIO_WEB_ENGINE names the engine, each Debian's own: "chromium" (the default) and
// "firefox" through puppeteer-core (DevTools and WebDriver BiDi), "webkit" (MiniBrowser)
// through its WebDriver (webdriver.mjs), which answers the part of puppeteer's API the tests use.
// Firefox and WebKit need an X display (DISPLAY) for WebGL; `can` says which steps an engine
// cannot do as the tests do them in Chromium, so that a test says so and does what it can.
import { createRequire } from "node:module";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchWebKit } from "./webdriver.mjs";

const require = createRequire(join(resolve(process.env.ESERCIZIARIO_WEB_MODULES), "_"));
const puppeteer = require("puppeteer-core");
const { PNG } = require("pngjs");

export const engine = process.env.ESERCIZIARIO_WEB_ENGINE || "chromium";
export const engineNames = { chromium: "Chromium", firefox: "Firefox ESR", webkit: "WebKitGTK" };
if (!engineNames[engine])
  throw new Error(`unknown ESERCIZIARIO_WEB_ENGINE ${engine}: chromium, firefox or webkit`);

// What only some engines let a test do.
export const can = {
  // DevTools: key events carrying their text, letters inserted with no key event (an on-screen
  // keyboard), touch points moved one by one, a reported platform, the accessibility tree.
  devTools: engine === "chromium",
  // A device's page: its size with touch, a device pixel ratio above 1, a mobile viewport.
  emulateDevices: engine === "chromium",
  // A finger's tap, as touch events (WebKitGTK's driver sends pointer actions as a mouse).
  tap: engine !== "webkit",
  // Requests held or answered by the test, and scripts run before the page's own.
  interceptRequests: engine !== "webkit",
  scriptsBeforeThePage: engine !== "webkit",
  // A page that bypasses the service worker.
  bypassServiceWorker: engine === "chromium",
  // Keys that follow the focus out of the page into the browser's own places and back (Firefox
  // takes WebDriver BiDi's keys in the page alone).
  keysRoundTheBrowser: engine !== "firefox",
  // What a page writes to its console (WebKitGTK's driver gives none; its errors are recorded
  // by the page itself).
  readConsole: engine !== "webkit",
};

// Says in a test's output what the engine cannot do, and what the test does instead.
export function instead(t, what) {
  t.diagnostic(`${engineNames[engine]}: ${what}`);
}

// The options of a test or a group that needs what the engine may not do: where it cannot, the
// test is left out, saying why and where that is proven instead.
export function onlyWhere(ability, why) {
  return { skip: can[ability] ? false : `${engineNames[engine]}: ${why}` };
}

// What a machine without a GPU, and root, need; and no traffic of the browser's own, on a
// machine whose network is closed.
const chromiumFlags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       "--disable-default-apps", "--no-first-run", "--disable-quic",
                       "--disable-features=Translate,MediaRouter,OptimizationHints"];
if (process.getuid && process.getuid() === 0)
  chromiumFlags.push("--no-sandbox");

// Firefox's own traffic (updates, telemetry, safe browsing, captive portal checks) off.
const firefoxPreferences = {
  "app.update.enabled": false, "browser.safebrowsing.malware.enabled": false,
  "browser.safebrowsing.phishing.enabled": false, "datareporting.policy.dataSubmissionEnabled": false,
  "network.captive-portal-service.enabled": false, "network.connectivity-service.enabled": false,
  "toolkit.telemetry.enabled": false, "extensions.update.enabled": false,
};

export async function launch() {
  if (engine !== "chromium" && !process.env.DISPLAY)
    throw new Error(`${engineNames[engine]} needs an X display for WebGL: DISPLAY is not set`);
  if (engine === "webkit")
    return launchWebKit();
  const profile = mkdtempSync(join(tmpdir(), `eserciziario-${engine}-`));
  const browser = engine === "firefox"
    ? await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true,
                               userDataDir: profile, defaultViewport: null, extraPrefsFirefox: firefoxPreferences })
    : await puppeteer.launch({ executablePath: "/usr/bin/chromium", args: chromiumFlags,
                               userDataDir: profile, defaultViewport: null });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// An image of the page, read in the page's CSS pixels: `ratio` screen pixels to each (the
// device pixel ratio), of which the one at its top-left corner stands for it.
export class Picture {
  constructor(png, ratio = 1) {
    this.png = png;
    const decoded = PNG.sync.read(png);
    this.ratio = ratio;
    this.stride = decoded.width;
    this.width = Math.floor(decoded.width / ratio);
    this.height = Math.floor(decoded.height / ratio);
    this.data = decoded.data;
  }
  at(x, y) {
    const i = (Math.round(y * this.ratio) * this.stride + Math.round(x * this.ratio)) * 4;
    return [this.data[i], this.data[i + 1], this.data[i + 2]];
  }
}

export function near(a, b, tolerance = 48) {
  return a.every((channel, i) => Math.abs(channel - b[i]) <= tolerance);
}

// The page open at `url`, with every request, console error and uncaught error recorded.
export class Page {
  static async open(browser, url, { viewport = { width: 1280, height: 800 }, device } = {}) {
    const page = await browser.newPage();
    const self = new Page(page);
    if (device)
      await page.emulate(device);
    else
      await page.setViewport(viewport);
    await page.goto(url);
    return self;
  }

  constructor(page) {
    this.page = page;
    this.requests = [];
    this.errors = [];
    page.on("request", (request) => this.requests.push(request.url()));
    this.said = [];
    page.on("console", (message) => {
      this.said.push(message.text());
      if (message.type() === "error")
        this.errors.push(message.text());
    });
    page.on("pageerror", (error) => this.errors.push(String(error)));
  }

  async picture() {
    const ratio = this.page.viewport().deviceScaleFactor || 1;
    return new Picture(await this.page.screenshot({ type: "png" }), ratio);
  }

  // Polls the page's picture until `holds` is true of it, or `timeoutMs` pass; the last one.
  // When it never holds, the last picture is kept for a look.
  async waitForPicture(holds, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const picture = await this.picture();
      if (holds(picture))
        return picture;
      if (Date.now() > deadline) {
        const kept = join(mkdtempSync(join(tmpdir(), "eserciziario-web-")), "pagina.png");
        writeFileSync(kept, picture.png);
        throw new Error(`the page never showed what was awaited; it showed ${kept}` +
                        (this.said.length ? `; its console said: ${this.said.slice(-5).join(" | ")}` : ""));
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async click(x, y) {
    await this.page.mouse.click(x, y);
  }

  // Keys as a keyboard sends them, with the text they type. In Chromium a DevTools key event
  // each, since a typed text that comes with no key event never reaches the program; elsewhere
  // the key as WebDriver sends it, whose text the browser draws from the key itself.
  // `modifiers` names the keys held: "Alt", "Control", "Shift".
  async press(key, { code = key, text, windowsKeyCode, modifiers = [] } = {}) {
    if (engine === "webkit")
      return this.page.pressKey(key, modifiers);
    if (engine === "firefox") {
      for (const modifier of modifiers)
        await this.page.keyboard.down(modifier);
      await this.page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse())
        await this.page.keyboard.up(modifier);
      return;
    }
    const session = await this.session();
    const held = modifiers.reduce((mask, name) => mask | { Alt: 1, Control: 2, Meta: 4, Shift: 8 }[name], 0);
    const common = { key, code, windowsVirtualKeyCode: windowsKeyCode, modifiers: held };
    await session.send("Input.dispatchKeyEvent",
                       { type: text ? "keyDown" : "rawKeyDown", text, unmodifiedText: text, ...common });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
  }
  // Types `text` key by key, as an Italian keyboard sends each letter: the accented vowels have
  // keys of their own there.
  async type(text) {
    const italian = { "à": ["Quote", 222], "è": ["BracketLeft", 186], "é": ["BracketLeft", 186],
                      "ì": ["Equal", 221], "ò": ["Semicolon", 192], "ù": ["Backslash", 191],
                      " ": ["Space", 32] };
    for (const letter of text) {
      const [code, windowsKeyCode] = italian[letter] ||
        [/[a-z]/i.test(letter) ? "Key" + letter.toUpperCase() : "", letter.toUpperCase().charCodeAt(0)];
      // Through WebDriver the key's value is its letter, which Shift would only change.
      const modifiers = (letter === "é" && engine === "chromium") || /[A-Z]/.test(letter) ? ["Shift"] : [];
      await this.press(letter, { code, text: letter, windowsKeyCode, modifiers });
    }
  }

  async session() {
    if (!can.devTools)
      throw new Error(`${engineNames[engine]} has no DevTools session`);
    if (!this.cdp)
      this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }
}

