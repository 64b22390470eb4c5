// The program in a page as a pupil meets it: its windows found on the canvas by where the
// desktop's rule puts them and by their colours, clicked, typed into and closed. What the test
// knows of the windows (captions, sizes, places, colours, answers) comes from the program's
// own layouts and content (e2e_places).
import { readFileSync } from "node:fs";
import { Page, near } from "./browser.mjs";

export const places = JSON.parse(readFileSync(process.env.ESERCIZIARIO_WEB_PLACES, "utf8"));

// Where no window is, the canvas shows Qt's screen: dark grey.
export const screenColour = [51, 51, 51];
export const black = [0, 0, 0];

const same = (a, b) => near(a, b, 8);
// Qt's screen is one flat colour; text anti-aliased on a window comes near it only by chance.
const isScreen = (pixel) => near(pixel, screenColour, 1);

// A rectangle { x, y, w, h } in CSS pixels of the page.
const inside = (r, x, y) => x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;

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

export class ProgramOnThePage extends Page {
  // A new page at `url`, showing the welcome box. `scale` is the factor the program draws its
  // windows at there.
  static async open(browser, url, options = {}) {
    const page = await browser.newPage();
    const program = new ProgramOnThePage(page);
    program.scale = options.scale || 1;
    if (options.device)
      await page.emulate(options.device);
    else
      await page.setViewport(options.viewport || { width: 1280, height: 800 });
    await page.goto(url);
    program.viewport = page.viewport();
    program.welcome = await program.waitForWelcomeBox();
    return program;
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

  // The message box's OK button: under its text, in the box's middle; found by its border,
  // beside its caption.
  okButton(picture, box) {
    const x = box.x + Math.floor(box.w / 2) + Math.round(25 * this.scale);
    let y = box.y + box.h - 6;
    while (y > box.y && !isDark(picture.at(x, y)))
      y -= 1;
    const bottom = y;
    y -= 2;
    while (y > box.y && !isDark(picture.at(x, y)))
      y -= 1;
    return { x: box.x + Math.floor(box.w / 2), y: Math.round((y + bottom) / 2) };
  }

  // The close box in the title bar of the window whose frame is `frame`.
  closeBox(frame) {
    return { x: frame.x + frame.w - 13, y: frame.y + 13 };
  }

  // The frame Qt draws around a window: measured on the first window, whose frame stands at
  // the page's top-left corner.
  frameOf(client, size) {
    return { x: client.x - this.frame.left, y: client.y - this.frame.top,
             w: size.w + 2 * this.frame.left, h: size.h + this.frame.top + this.frame.left };
  }

  // The client area of the `n`th window opened (from 0), by the desktop's rule: each one title
  // bar down and to the right of the last, starting over at the top-left corner when it would
  // leave the page.
  clientOf(n, size) {
    let place = { x: 0, y: 0 };
    for (let i = 0; i < n; i += 1)
      place = { x: place.x + this.frame.top, y: place.y + this.frame.top };
    const frameSize = { w: size.w + 2 * this.frame.left, h: size.h + this.frame.top + this.frame.left };
    if (place.x + frameSize.w > this.viewport.width || place.y + frameSize.h > this.viewport.height)
      throw new Error("clientOf: this window starts over; use the placement the test expects");
    return { x: place.x + this.frame.left, y: place.y + this.frame.top, w: size.w, h: size.h };
  }

  // A window's drawn-up client size on this page.
  sizeOf(window) {
    return { w: Math.round(window.size[0] * this.scale), h: Math.round(window.size[1] * this.scale) };
  }

  // The colour of what the layouts leave to the desktop: the welcome box's face.
  desktopFace(picture) {
    return picture.at(this.welcome.x + 10, this.welcome.y + this.welcome.h - 10);
  }

  // Waits until the window `window` shows with its client area at `client`.
  async waitForWindow(window, client) {
    return this.waitForPicture((picture) => isClientArea(picture, client, window.background || this.face));
  }

  // Dismisses the welcome box as `how` says, and returns Form1's client area once it shows.
  async dismissWelcome(how) {
    const picture = await this.picture();
    this.face = this.desktopFace(picture);
    if (how === "ok") {
      const ok = this.okButton(picture, this.welcome);
      await this.click(ok.x, ok.y);
    } else if (how === "close-box") {
      const close = this.closeBox(this.welcome);
      await this.click(close.x, close.y);
    } else {
      await this.pressNamed(how);
    }
    let main = null;
    await this.waitForPicture((shown) => (main = greenArea(shown)) !== null);
    this.frame = { left: main.x, top: main.y };
    this.main = main;
    return main;
  }

  // A point of a window's client area, given in the program's own pixels at scale 1.
  async clickIn(client, point) {
    await this.click(client.x + Math.round(point[0] * this.scale), client.y + Math.round(point[1] * this.scale));
  }

  // Clicks into the empty box `box` of a window, and waits until its cursor shows that it has
  // the keyboard: keys sent sooner may go nowhere.
  async clickInto(client, box) {
    await this.clickIn(client, [box[0] + 20, box[1] + box[3] / 2]);
    await this.waitForPicture((shown) => inkIn(shown, client, box, this.scale) !== null);
  }

  async pressNamed(name, modifiers = []) {
    const keys = {
      Enter: { key: "Enter", code: "Enter", windowsKeyCode: 13, text: "\r" },
      Space: { key: " ", code: "Space", windowsKeyCode: 32, text: " " },
      Escape: { key: "Escape", code: "Escape", windowsKeyCode: 27 },
      Tab: { key: "Tab", code: "Tab", windowsKeyCode: 9 },
      Backspace: { key: "Backspace", code: "Backspace", windowsKeyCode: 8 },
      ArrowDown: { key: "ArrowDown", code: "ArrowDown", windowsKeyCode: 40 },
    };
    await this.press(keys[name].key, { ...keys[name], modifiers });
  }
}

function isDark(pixel) {
  return pixel[0] + pixel[1] + pixel[2] < 200;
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

export { inside };
