// WebKitGTK (Debian's MiniBrowser, the engine of Safari) driven through its W3C WebDriver,
// WebKitWebDriver, over node's own fetch: puppeteer cannot drive it. It answers the part of
// puppeteer's Browser and Page the tests use (pages, navigation, scripts, pictures, pointer
// and key actions), each page a window of one MiniBrowser. What its driver cannot do (requests held by the
// test, scripts before the page's own, DevTools) throws, saying so.
//
// The driver has no console of the page to offer: each new document gets, as soon as it exists
// and long before the program starts, a recorder of console errors, uncaught errors and
// unhandled promise rejections, which every step of the test collects.
import { execFileSync, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const require = createRequire(join(resolve(process.env.ESERCIZIARIO_WEB_MODULES), "_"));
const { PNG } = require("pngjs");

const element = "element-6066-11e4-a52e-4f735466cecf";

// WebDriver's codes for the keys that type no letter.
export const webDriverKeys = {
  Enter: "\uE007", Escape: "\uE00C", Tab: "\uE004", Backspace: "\uE003", ArrowDown: "\uE015",
  ArrowUp: "\uE013", ArrowLeft: "\uE012", ArrowRight: "\uE014", Shift: "\uE008", Control: "\uE009",
  Alt: "\uE00A", Meta: "\uE03D", F5: "\uE035",
};

function miniBrowser() {
  const listed = execFileSync("dpkg", ["-L", "libwebkit2gtk-4.1-0"], { encoding: "utf8" });
  const found = listed.split("\n").find((path) => path.endsWith("/MiniBrowser"));
  if (!found)
    throw new Error("libwebkit2gtk-4.1-0 ships no MiniBrowser");
  return found;
}

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// A WebKitWebDriver, ready once it answers its status.
async function startDriver() {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  driver.stderr.on("data", (data) => (said += data));
  const exited = new Promise((done) => driver.on("exit", done));
  const address = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      await call(address, "GET", "/status");
      break;
    } catch (error) {
      if (Date.now() > deadline || driver.exitCode !== null) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not start: ${said || error.message}`);
      }
      await new Promise((done) => setTimeout(done, 50));
    }
  }
  return { address, stop: async () => {
    driver.kill();
    await exited;
  } };
}

async function call(address, method, path, body) {
  const response = await fetch(address + path, {
    method, headers: { "Content-Type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (answer.value && answer.value.error)
    throw new Error(`WebKitWebDriver: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}

export async function launchWebKit() {
  return new WebKitBrowser(miniBrowser());
}

// One MiniBrowser, with one profile, as a pupil's browser: each page is a window of it, so
// that pages share what the browser keeps (the service worker, its caches). The driver acts on
// one window at a time: every command goes to its page's window, one after another.
class WebKitBrowser {
  constructor(binary) {
    this.binary = binary;
    this.pages = new Set();
    this.queue = Promise.resolve();
    this.started = null;
    this.current = null;
  }

  // The session, started with the first page. Navigation returns at once, so that the page's
  // recorder goes in before the page's scripts get far.
  start() {
    this.started ??= (async () => {
      this.driver = await startDriver();
      const session = await call(this.driver.address, "POST", "/session", { capabilities: { alwaysMatch: {
        pageLoadStrategy: "none",
        "webkitgtk:browserOptions": { binary: this.binary, args: ["--automation"] },
      } } });
      this.path = `/session/${session.sessionId}`;
      // The first window stays empty, so that closing every page never ends the session.
      this.home = this.current = await call(this.driver.address, "GET", this.path + "/window");
    })();
    return this.started;
  }

  // `command` alone on the driver, with the window `handle` current.
  inWindow(handle, command) {
    const turn = this.queue.then(async () => {
      if (this.current !== handle) {
        await call(this.driver.address, "POST", this.path + "/window", { handle });
        this.current = handle;
      }
      return command((method, path, body) => call(this.driver.address, method, this.path + path, body));
    });
    this.queue = turn.catch(() => {});
    return turn;
  }

  async newPage() {
    await this.start();
    // Opened from the empty window: the driver opens a window only from a current one.
    const { handle } = await this.inWindow(this.home, (send) => send("POST", "/window/new", { type: "window" }));
    const page = new WebKitPage(this, handle);
    this.pages.add(page);
    return page;
  }

  async version() {
    return "WebKitGTK";
  }

  async close() {
    for (const page of [...this.pages])
      await page.close();
    if (this.started) {
      await this.started;
      await call(this.driver.address, "DELETE", this.path).catch(() => {});
      await this.driver.stop();
    }
  }
}

// Put into every new document: what the page says on its console as an error, and what it
// leaves uncaught, kept until the test collects it.
const recorder = `
  if (!window.__eserciziarioRegistro) {
    const kept = window.__eserciziarioRegistro = [];
    for (const type of ["error", "warn", "log"]) {
      const original = console[type];
      console[type] = function (...parts) {
        kept.push([type, parts.map(String).join(" ")]);
        return original.apply(this, parts);
      };
    }
    // Only the page's own errors: an error a test dispatches itself (a crash acted out) is not one.
    addEventListener("error", (event) => event.isTrusted && kept.push(["pageerror", String(event.error || event.message)]));
    addEventListener("unhandledrejection", (event) => kept.push(["pageerror", "Unhandled Promise Rejection: " + String(event.reason)]));
  }`;

function cannot(what) {
  return () => {
    throw new Error(`WebKitGTK's WebDriver cannot ${what}`);
  };
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.listeners = { console: [], pageerror: [], request: [] };
    this.size = null;
    this.mouse = { click: (x, y) => this.pointer("mouse", x, y) };
    // WebKitGTK's driver sends a touch pointer as a mouse: the page sees mouse events.
    this.touchscreen = { tap: (x, y) => this.pointer("touch", x, y) };
    this.keyboard = { press: (key) => this.pressKey(key, []) };
    this.accessibility = { snapshot: cannot("read the accessibility tree") };
    this.setRequestInterception = cannot("hold or answer the page's requests");
    this.evaluateOnNewDocument = cannot("run a script before the page's own");
    this.emulate = cannot("emulate a device (touch, device pixel ratio)");
    this.createCDPSession = cannot("open a DevTools session");
    this.setBypassServiceWorker = cannot("bypass the service worker");
  }

  call(method, path, body) {
    return this.browser.inWindow(this.handle, (send) => send(method, path, body));
  }

  // Requests are not reported by the driver: the site's own record (site.mjs) has them.
  on(event, listener) {
    this.listeners[event].push(listener);
  }

  // What the page recorded since the last look, handed to the listeners.
  async collect() {
    let kept;
    try {
      kept = await this.call("POST", "/execute/sync",
                             { script: "return window.__eserciziarioRegistro ? window.__eserciziarioRegistro.splice(0) : []", args: [] });
    } catch {
      return; // a document going away
    }
    for (const [type, text] of kept) {
      if (type === "pageerror")
        this.listeners.pageerror.forEach((listener) => listener(new Error(text)));
      else
        this.listeners.console.forEach((listener) => listener({ type: () => type, text: () => text }));
    }
  }

  // The page's own size, as setViewport gave it: the window is grown by what its frame takes.
  async setViewport({ width, height }) {
    await this.call("POST", "/window/rect", { width, height });
    const [innerWidth, innerHeight] = await this.script("return [innerWidth, innerHeight]");
    await this.call("POST", "/window/rect", { width: 2 * width - innerWidth, height: 2 * height - innerHeight });
    const inner = await this.script("return [innerWidth, innerHeight]");
    if (inner[0] !== width || inner[1] !== height)
      throw new Error(`MiniBrowser gave the page ${inner.join("×")}, not ${width}×${height}`);
    this.size = { width, height, deviceScaleFactor: 1 };
  }

  viewport() {
    return this.size;
  }

  async script(body, args = []) {
    return this.call("POST", "/execute/sync", { script: body, args });
  }

  // A new document once the one before has gone: the recorder goes into it at once, then the
  // page loads as far as its load event.
  async newDocument(go) {
    await this.script("window.__eserciziarioVecchia = true").catch(() => {});
    await go();
    await this.until(() => this.script(`
      if (window.__eserciziarioVecchia || document.readyState === "uninitialized") return false;
      ${recorder}
      return true;`), 30000);
    await this.until(() => this.script("return document.readyState === 'complete'"), 30000);
  }

  async goto(url) {
    await this.newDocument(() => this.call("POST", "/url", { url }));
  }

  async reload() {
    await this.newDocument(() => this.call("POST", "/refresh", {}));
  }

  async waitForNavigation() {
    await this.script("window.__eserciziarioVecchia = true");
    await this.until(() => this.script(`
      if (window.__eserciziarioVecchia) return false;
      ${recorder}
      return document.readyState === "complete";`).catch(() => false), 30000);
  }

  async until(holds, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await holds().catch(() => false);
      if (value)
        return value;
      if (Date.now() > deadline)
        throw new Error(`WebKitGTK: waited ${timeoutMs} ms in vain`);
      await new Promise((done) => setTimeout(done, 50));
    }
  }

  // puppeteer's evaluate: a function of the page with its arguments, its promise awaited.
  async evaluate(fn, ...args) {
    const answer = await this.call("POST", "/execute/async", { script: `
      const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error) }));`,
    args });
    await this.collect();
    if ("error" in answer)
      throw new Error(answer.error);
    return answer.value;
  }

  async waitForFunction(fn, options = {}, ...args) {
    return this.until(() => this.evaluate(fn, ...args), options.timeout ?? 30000);
  }

  // An element by CSS selector, once it is there (and seen, with `visible`).
  async waitForSelector(selector, { visible = false, timeout = 30000 } = {}) {
    const found = await this.until(() => this.evaluate((wanted, seen) => {
      const node = document.querySelector(wanted);
      if (!node)
        return false;
      return !seen || (getComputedStyle(node).visibility !== "hidden" && node.getClientRects().length > 0);
    }, selector, visible), timeout);
    return found && this.$(selector);
  }

  async $(selector) {
    const found = await this.call("POST", "/element", { using: "css selector", value: selector });
    return new WebKitElement(this, found);
  }

  async $eval(selector, fn, ...args) {
    return (await this.$(selector)).evaluate(fn, ...args);
  }

  async $$eval(selector, fn, ...args) {
    return this.evaluate(`(wanted, ...rest) => (${fn})(Array.from(document.querySelectorAll(wanted)), ...rest)`,
                         selector, ...args);
  }

  async click(selector) {
    const found = await this.$(selector);
    await this.call("POST", `/element/${found.reference[element]}/click`, {});
  }

  async title() {
    return this.call("GET", "/title");
  }

  async bringToFront() {}

  // A picture of the page, whole or of `clip`.
  async screenshot({ path, clip } = {}) {
    let png = Buffer.from(await this.call("GET", "/screenshot"), "base64");
    await this.collect();
    if (clip) {
      const whole = PNG.sync.read(png);
      const part = new PNG({ width: clip.width, height: clip.height });
      PNG.bitblt(whole, part, clip.x, clip.y, clip.width, clip.height, 0, 0);
      png = PNG.sync.write(part);
    }
    if (path)
      writeFileSync(path, png);
    return png;
  }

  async pointer(kind, x, y) {
    await this.call("POST", "/actions", { actions: [{ type: "pointer", id: kind, parameters: { pointerType: kind }, actions: [
      { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
      { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] }] });
  }

  // A key, with the modifiers held round it.
  async pressKey(key, modifiers) {
    const value = (name) => webDriverKeys[name] || name;
    const down = modifiers.map((name) => ({ type: "keyDown", value: value(name) }));
    const up = [...modifiers].reverse().map((name) => ({ type: "keyUp", value: value(name) }));
    await this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [
      ...down, { type: "keyDown", value: value(key) }, { type: "keyUp", value: value(key) }, ...up] }] });
  }

  async close() {
    if (!this.browser.pages.delete(this))
      return;
    await this.collect();
    await this.call("DELETE", "/window");
    this.browser.current = null;
  }
}

class WebKitElement {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
  }

  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, this.reference, ...args);
  }
}
