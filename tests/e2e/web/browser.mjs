// Debian's Chromium, headless, driven through puppeteer-core, and the page as a pupil meets it:
// what the canvas shows read back as pixels, clicks and taps at points of the page, and keys
// as a keyboard delivers them.
import { createRequire } from "node:module";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const require = createRequire(join(resolve(process.env.ESERCIZIARIO_WEB_MODULES), "_"));
const puppeteer = require("puppeteer-core");
const { PNG } = require("pngjs");

// What a machine without a GPU, and root, need; and no traffic of the browser's own, on a
// machine whose network is closed.
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--disable-default-apps", "--no-first-run", "--disable-quic",
               "--disable-features=Translate,MediaRouter,OptimizationHints"];
if (process.getuid && process.getuid() === 0)
  flags.push("--no-sandbox");

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "eserciziario-chromium-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args: flags,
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

  // Keys as a keyboard sends them, with the text they type: a DevTools key event each, since a
  // typed text that comes with no key event never reaches the program.
  // `modifiers` names the keys held: "Alt", "Control", "Shift".
  async press(key, { code = key, text, windowsKeyCode, modifiers = [] } = {}) {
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
      const modifiers = letter === "é" || /[A-Z]/.test(letter) ? ["Shift"] : [];
      await this.press(letter, { code, text: letter, windowsKeyCode, modifiers });
    }
  }

  async session() {
    if (!this.cdp)
      this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }
}
