// The program in a page as a pupil meets it: its windows found on the canvas by where the
// desktop's rule puts them and by their colours, clicked, typed into and closed. What the test
// knows of the windows (captions, sizes, places, colours, answers) comes from the program's
// own layouts and content (e2e_places).
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { Page, near } from "./browser.mjs";

export const places = JSON.parse(readFileSync(process.env.ESERCIZIARIO_WEB_PLACES, "utf8"));

// Where no window is, the canvas shows Qt's screen: dark grey.
export const screenColour = [51, 51, 51];
export const black = [0, 0, 0];

const same = (a, b) => near(a, b, 8);
// Qt's screen is one flat colour; text anti-aliased on a window comes near it only by chance.
const isScreen = (pixel) => near(pixel, screenColour, 1);

// The bounding box of everything on the canvas that is not Qt's bare screen.
export function drawnArea(picture) {
  let left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (let y = 0; y < picture.height; y += 1)
    for (let x = 0; x < picture.width; x += 1)
      if (!isScreen(picture.at(x, y))) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
  return right < 0 ? null : { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

// True when `client` is a window's client area drawn in `background`: its outermost rows and
// columns of pixels are the background at their corners and middles (the layouts keep controls
// off the window's edges), and the pixels just outside them are the window's frame.
export function isClientArea(picture, client, background) {
  const { x, y, w, h } = client;
  const right = x + w - 1, bottom = y + h - 1, midX = x + Math.floor(w / 2), midY = y + Math.floor(h / 2);
  const edge = [[x, y], [right, y], [x, bottom], [right, bottom], [midX, y], [midX, bottom], [x, midY], [right, midY]];
  const frame = [[x - 1, midY], [right + 1, midY], [midX, y - 1], [midX, bottom + 1]];
  return edge.every(([px, py]) => same(picture.at(px, py), background)) &&
         frame.every(([px, py]) => !same(picture.at(px, py), background));
}

// The colour of the text drawn inside `box` (a rectangle in the window's client area): the pixel
// farthest from the box's background, which is the colour most of its pixels have.
export function inkIn(picture, client, box, scale) {
  const area = { x: client.x + Math.round((box[0] + 3) * scale), y: client.y + Math.round((box[1] + 3) * scale),
                 w: Math.round((box[2] - 6) * scale), h: Math.round((box[3] - 6) * scale) };
  const counts = new Map();
  for (let y = area.y; y < area.y + area.h; y += 1)
    for (let x = area.x; x < area.x + area.w; x += 1) {
      const key = picture.at(x, y).join(",");
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(",").map(Number);
  // Nothing written: no pixel stands out from the background.
  let ink = null, farthest = 60;
  for (let y = area.y; y < area.y + area.h; y += 1)
    for (let x = area.x; x < area.x + area.w; x += 1) {
      const pixel = picture.at(x, y);
      const distance = pixel.reduce((sum, channel, i) => sum + Math.abs(channel - background[i]), 0);
      if (distance > farthest) {
        farthest = distance;
        ink = pixel;
      }
    }
  return ink;
}

export function inksAre(picture, client, boxes, colours, scale) {
  return boxes.every((box, i) => near(inkIn(picture, client, box, scale) || [-1, -1, -1], colours[i]));
}

// Where to click a sentence in the menu: at the right end of its label, which the sentence
// windows opened below the menu leave uncovered.
export function sentenceAt(i) {
  const label = places.menu.sentenceLabels[i];
  return [label[0] + label[2] - 8, label[1] + label[3] / 2];
}

// The open drop-down list under a role box: its top, and the height of a row measured from the
// lines of text of its entries; null while it is not shown.
function listBelow(picture, client, box, scale) {
  const left = client.x + Math.round(box[0] * scale) + 3, width = Math.round(40 * scale);
  const top = client.y + Math.round((box[1] + box[3]) * scale) + 1;
  const tops = [];
  let inText = false;
  for (let y = top; y < Math.min(picture.height, top + Math.round(130 * scale)); y += 1) {
    let dark = false;
    for (let x = left; x < left + width && !dark; x += 1)
      dark = picture.at(x, y).reduce((sum, channel) => sum + channel, 0) < 200;
    if (dark && !inText)
      tops.push(y);
    inText = dark;
  }
  if (tops.length < 8)
    return null;
  const gaps = tops.slice(1).map((y, i) => y - tops[i]).sort((a, b) => a - b);
  return { x: left + width / 2, top, rowHeight: gaps[Math.floor(gaps.length / 2)] };
}

export class ProgramOnThePage extends Page {
  // A new page at `url`, showing the welcome box; on `device` (puppeteer's emulation: a
  // viewport with touch, a user agent) every click is a tap of a finger.
  static async open(browser, url, options = {}) {
    const page = await browser.newPage();
    const program = new ProgramOnThePage(page);
    program.scale = 1;
    program.touch = Boolean(options.device && options.device.viewport.hasTouch);
    if (options.device)
      await program.emulate(options.device, options.platform);
    else
      await page.setViewport(options.viewport || { width: 1280, height: 800 });
    await page.goto(url);
    program.viewport = page.viewport();
    program.welcome = await program.waitForWelcomeBox();
    return program;
  }

  // Puppeteer's emulation of a device, and the system it reports (navigator.platform), which
  // Qt reads to know how an on-screen keyboard reaches it.
  async emulate(device, platform) {
    await this.page.emulate(device);
    if (platform)
      await (await this.session()).send("Emulation.setUserAgentOverride", { userAgent: device.userAgent, platform });
  }

  // The welcome box, alone on the canvas once the page shows it: its frame.
  async waitForWelcomeBox() {
    await this.page.waitForSelector("#schermo:not(.nascosto)", { timeout: 30000 });
    let box = null;
    await this.waitForPicture((picture) => {
      box = drawnArea(picture);
      return box && box.w > 100 && box.h > 60 && box.w < picture.width && this.isOneWindow(picture, box);
    });
    return box;
  }

  // True when all of `area` is drawn: one window, not several with the screen between them (a
  // few of a window's text pixels may match the screen's colour by chance).
  isOneWindow(picture, area) {
    let samples = 0, screen = 0;
    for (let y = area.y; y < area.y + area.h; y += 4)
      for (let x = area.x; x < area.x + area.w; x += 4) {
        samples += 1;
        if (isScreen(picture.at(x, y)))
          screen += 1;
      }
    return screen <= samples / 100;
  }

  // A point inside the message box's OK button: it stands under the text, in the middle of
  // the box's width; found from below by its bottom edge.
  okButton(picture, box) {
    const x = box.x + Math.floor(box.w / 2);
    const face = picture.at(x, box.y + box.h - 8);
    let y = box.y + box.h - 8;
    while (y > box.y && near(picture.at(x, y), face, 40))
      y -= 1;
    return { x, y: y - 4 };
  }

  // The close box in the title bar of the window whose frame is `frame`: the title bar's
  // rightmost square.
  closeBox(frame) {
    const title = this.frame.top - 2 * this.frame.left;
    return { x: frame.x + frame.w - this.frame.left - Math.round(title / 2),
             y: frame.y + this.frame.left + Math.round(title / 2) };
  }

  // The frame drawn round the window whose client area is `client`.
  frameOf(client) {
    return { x: client.x - this.frame.left, y: client.y - this.frame.top,
             w: client.w + 2 * this.frame.left, h: client.h + this.frame.top + this.frame.left };
  }

  // The client area the next window opened gets, by the desktop's rule: one title bar down and
  // to the right of the last, starting over at the page's top-left corner when it would leave
  // the page. Form1, the first, is where the rule starts.
  placeNext(window) {
    const size = this.sizeOf(window);
    const framed = { w: size.w + 2 * this.frame.left, h: size.h + this.frame.top + this.frame.left };
    if (this.next.x + framed.w > this.viewport.width || this.next.y + framed.h > this.viewport.height)
      this.next = { x: 0, y: 0 };
    const client = { x: this.next.x + this.frame.left, y: this.next.y + this.frame.top, w: size.w, h: size.h };
    this.next = { x: this.next.x + this.frame.top, y: this.next.y + this.frame.top };
    return client;
  }

  // A window's client size on this page: its drawn-up size at the program's scale.
  sizeOf(window) {
    return { w: Math.round(window.size[0] * this.scale), h: Math.round(window.size[1] * this.scale) };
  }

  // The colour of what the layouts leave to the desktop: the welcome box's face.
  desktopFace(picture) {
    return picture.at(this.welcome.x + 10, this.welcome.y + this.welcome.h - 10);
  }

  // Waits until the window `window` shows with its client area at `client`; the picture. At a
  // factor that is not whole, Qt places and sizes a window at whole pixels of its own, so a
  // few pixels' play is allowed in its place and one in its size; `client` becomes the client
  // area found.
  async waitForWindow(window, client) {
    const whole = this.scale === 1;
    const play = whole ? [0] : [0, -1, 1, -2, 2, -3, 3];
    const size = whole ? [0] : [0, -1, 1];
    let found = null;
    const picture = await this.waitForPicture((shown) => {
      for (const dx of play)
        for (const dy of play)
          for (const dw of size)
            for (const dh of size) {
              const candidate = { x: client.x + dx, y: client.y + dy, w: client.w + dw, h: client.h + dh };
              if (isClientArea(shown, candidate, window.background || this.face)) {
                found = candidate;
                return true;
              }
            }
      return false;
    });
    Object.assign(client, found);
    return picture;
  }

  // Dismisses the welcome box as `how` says (its OK, a key, its close box, or a screen reader
  // pressing its OK), and returns Form1's client area once it shows;
  // from it the program's scale and the frame round its windows are measured.
  async dismissWelcome(how) {
    const picture = await this.picture();
    this.face = this.desktopFace(picture);
    if (how === "ok") {
      const ok = this.okButton(picture, this.welcome);
      await this.click(ok.x, ok.y);
    } else if (how === "close-box") {
      await this.click(this.welcome.x + this.welcome.w - 13, this.welcome.y + 13);
    } else if (how === "screen-reader") {
      await this.activate("button", "OK");
    } else {
      await this.pressNamed(how);
    }
    let main = null;
    const shown = await this.waitForPicture((picture) => (main = greenArea(picture)) !== null);
    // The frame round Form1, the first window: from its client area out to the screen (or the
    // page's edge), leftwards for the border, upwards for the title bar.
    let left = main.x, top = main.y;
    while (left > 0 && !isScreen(shown.at(left - 1, main.y + 5)))
      left -= 1;
    while (top > 0 && !isScreen(shown.at(main.x + 5, top - 1)))
      top -= 1;
    this.frame = { left: main.x - left, top: main.y - top };
    this.scale = (main.w / places.main.size[0] + main.h / places.main.size[1]) / 2;
    this.next = { x: left + this.frame.top, y: top + this.frame.top };
    this.main = main;
    return main;
  }

  // A click of the mouse, or on a touch screen a tap of a finger.
  async click(x, y) {
    if (this.touch)
      await this.page.touchscreen.tap(x, y);
    else
      await super.click(x, y);
  }

  // A point of a window's client area, given in the program's own pixels at scale 1, or the
  // middle of a control's rectangle there.
  async clickIn(client, place) {
    const [x, y] = place.length === 4 ? [place[0] + place[2] / 2, place[1] + place[3] / 2] : place;
    await this.click(client.x + Math.round(x * this.scale), client.y + Math.round(y * this.scale));
  }

  // Clicks into the empty box `box` of a window, and waits until its cursor shows that it has
  // the keyboard: keys sent sooner may go nowhere.
  async clickInto(client, box) {
    await this.clickIn(client, [box[0] + 20, box[1] + box[3] / 2]);
    await this.waitForPicture((shown) => inkIn(shown, client, box, this.scale) !== null);
  }

  // Opens `window` with a click at `point` of the window whose client area is `from`; its
  // client area once it shows where the desktop's rule puts it.
  async openBy(from, point, window) {
    await this.clickIn(from, point);
    const client = this.placeNext(window);
    await this.waitForWindow(window, client);
    return client;
  }

  // Picks the entry at `index` (among the first ten) in the role box `box` of the sentence
  // window at `client`, by opening its list and clicking the entry; returns once it has closed.
  async pickByList(client, box, index) {
    await this.clickIn(client, [box[0] + box[2] + 10, box[1] + box[3] / 2]);
    let list;
    await this.waitForPicture((shown) => (list = listBelow(shown, client, box, this.scale)) !== null);
    await this.click(list.x, list.top + Math.round(list.rowHeight * (index + 0.5)));
    // The list closes on the pick; a tap sent while it is still open would land on it.
    await this.waitForPicture((shown) => listBelow(shown, client, box, this.scale) === null);
  }

  // Waits until the list under the role box `box` is open, and, given an `index`, shows that
  // entry highlighted, as a pupil looks for it before pressing Enter.
  async waitForList(client, box, index) {
    const left = client.x + Math.round(box[0] * this.scale) + 3;
    await this.waitForPicture((shown) => {
      const list = listBelow(shown, client, box, this.scale);
      if (!list || index === undefined)
        return list !== null;
      const [red, green, blue] = shown.at(left, list.top + Math.round(list.rowHeight * (index + 0.5)));
      return blue > red + 60 && blue > green + 20;
    });
  }

  // Waits until no list is open under the role box `box`.
  async waitForListClosed(client, box) {
    await this.waitForPicture((shown) => listBelow(shown, client, box, this.scale) === null);
  }

  // A picture of the window at `client` with its frame, or of the welcome box, into `folder`.
  async save(folder, name, client) {
    mkdirSync(folder, { recursive: true });
    const frame = client ? this.frameOf(client) : this.welcome;
    // Within the page as it is: a picture beyond it would resize the page, and the program's
    // windows with it.
    await this.page.screenshot({ path: join(folder, name + ".png"), captureBeyondViewport: false,
                                 clip: { x: frame.x, y: frame.y, width: frame.w, height: frame.h } });
  }

  // Waits until the button at `area` of the window at `client` has the keyboard: it shows the
  // dotted frame of the focus (keys sent sooner may go nowhere).
  async waitForFocusOn(client, area) {
    const from = client.x + Math.round((area[0] + 8) * this.scale);
    const to = client.x + Math.round((area[0] + area[2] - 8) * this.scale);
    const rows = [2, 3, 4, 5].map((inset) => client.y + Math.round((area[1] + inset) * this.scale));
    await this.waitForPicture((shown) => {
      const face = shown.at(client.x + Math.round((area[0] + area[2] / 2) * this.scale),
                            client.y + Math.round((area[1] + area[3] - 6) * this.scale));
      return rows.some((y) => {
        let marks = 0, plain = 0;
        for (let x = from; x < to; x += 1)
          if (near(shown.at(x, y), face, 60))
            plain += 1;
          else
            marks += 1;
        return marks > (to - from) / 4 && plain > (to - from) / 4;
      });
    });
  }

  // A picture of the whole page into `folder`.
  async savePage(folder, name) {
    mkdirSync(folder, { recursive: true });
    await this.page.screenshot({ path: join(folder, name + ".png") });
  }

  // Letters as an on-screen keyboard gives them: inserted into the page's focused text input,
  // one key at a time, with no key event.
  async typeOnScreen(text) {
    const session = await this.session();
    for (const letter of text)
      await session.send("Input.insertText", { text: letter });
  }

  // The page as a screen reader meets it: its accessibility tree, with every node's role, name,
  // value, description and state.
  async accessibilityTree() {
    return this.page.accessibility.snapshot();
  }

  // The node of the accessibility tree with this role and name; null if there is none.
  async accessible(role, name) {
    const find = (node) => (node.role === role && node.name === name ? node : (node.children || []).map(find).find(Boolean) || null);
    return find(await this.accessibilityTree());
  }

  // The name of the node that has the page's focus, as a screen reader hears it.
  async focusedName() {
    const find = (node) => (node.focused ? node : (node.children || []).map(find).find(Boolean) || null);
    return (find(await this.accessibilityTree()) || {}).name ?? null;
  }

  // What the program says of its open windows now, from its own accessibility model (not the
  // twin): for each its caption, whether it is a box or active, its frame on the page, and its
  // controls with their values, selections, picks, verdicts and rectangles on the page.
  async windowsAsTheProgramSays() {
    return this.page.evaluate(() => {
      const asked = new CustomEvent("eserciziario-descrivi", { detail: {} });
      window.dispatchEvent(asked);
      return asked.detail.finestre === undefined ? null : JSON.parse(asked.detail.finestre);
    });
  }

  // The text box named `name` as the program has it: its value, cursor and selection's anchor.
  async programsBox(name) {
    for (const window of (await this.windowsAsTheProgramSays()) || [])
      for (const control of window.controlli)
        if (control.nome === name)
          return { value: control.valore, cursor: control.cursore, anchor: control.ancora, area: control.rettangolo };
    return null;
  }

  // The element a screen reader finds by role and name, once it is there.
  async twin(role, name) {
    return this.page.waitForSelector(`aria/${name}[role="${role}"]`, { timeout: 20000 });
  }

  // A screen reader's activation of a button: a click on it, with no pointer and no key.
  async activate(role, name) {
    await (await this.twin(role, name)).evaluate((element) => element.click());
  }

  // A screen reader's choice of an option of a combo box, by its place in the list.
  async choose(name, index) {
    await (await this.twin("combobox", name)).evaluate((select, chosen) => {
      select.selectedIndex = chosen;
      select.dispatchEvent(new Event("input", { bubbles: true }));
      select.dispatchEvent(new Event("change", { bubbles: true }));
    }, index);
  }

  async pressNamed(name, modifiers = []) {
    const keys = {
      Enter: { key: "Enter", code: "Enter", windowsKeyCode: 13, text: "\r" },
      Space: { key: " ", code: "Space", windowsKeyCode: 32, text: " " },
      Escape: { key: "Escape", code: "Escape", windowsKeyCode: 27 },
      Tab: { key: "Tab", code: "Tab", windowsKeyCode: 9 },
      Backspace: { key: "Backspace", code: "Backspace", windowsKeyCode: 8 },
      ArrowDown: { key: "ArrowDown", code: "ArrowDown", windowsKeyCode: 40 },
      ArrowUp: { key: "ArrowUp", code: "ArrowUp", windowsKeyCode: 38 },
      F5: { key: "F5", code: "F5", windowsKeyCode: 116 },
      r: { key: "r", code: "KeyR", windowsKeyCode: 82 },
    };
    await this.press(keys[name].key, { ...keys[name], modifiers });
  }
}

// Form1's client area, pure green, as the first window on the page.
function greenArea(picture) {
  let left = -1, top = -1;
  for (let y = 0; y < Math.min(picture.height, 200) && top < 0; y += 1)
    for (let x = 0; x < Math.min(picture.width, 200); x += 1)
      if (same(picture.at(x, y), places.main.background)) {
        left = x;
        top = y;
        break;
      }
  if (top < 0)
    return null;
  let right = left, bottom = top;
  while (same(picture.at(right + 1, top), places.main.background))
    right += 1;
  while (same(picture.at(left, bottom + 1), places.main.background))
    bottom += 1;
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

