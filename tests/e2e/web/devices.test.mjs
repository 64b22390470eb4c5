// The program on tablets, an interactive board and phones, emulated in the real browser with a
// touch screen: touch events, not mouse events, and the sizes those devices give a page. Every
// window enlarged by one factor, proportions kept and text sharp; the windows placed by the
// desktop's rule; everything done by finger, letters from an on-screen keyboard included; a
// page turned keeps everything the pupil did and every window on it; an upright phone asks to
// be turned. Screenshots of each size go to ESERCIZIARIO_WEB_SCREENSHOTS.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, test } from "node:test";
import { onlyWhere } from "./browser.mjs";
import { inksAre, isClientArea, places, ProgramOnThePage, sentenceAt } from "./program.mjs";
import { siteInABrowser } from "./suite.mjs";

const screenshots = process.env.ESERCIZIARIO_WEB_SCREENSHOTS;
const { main, menu, sentence, verbs } = places;

const android = (model, phone) =>
  `Mozilla/5.0 (Linux; Android 13; ${model}) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 ${phone ? "Mobile " : ""}Safari/537.36`;
const screen = (width, height, deviceScaleFactor, isMobile) =>
  ({ width, height, deviceScaleFactor, isMobile, hasTouch: true, isLandscape: width > height });

// Each device, and the least factor its windows must be enlarged by. An Android keyboard on the
// screen inserts letters into the page's focused text input; Windows' touch keyboard sends them
// as key events.
const devices = {
  "tablet": { device: { viewport: screen(1024, 768, 2, true), userAgent: android("SM-X200", false) }, least: 1.4 },
  "tablet-upright": { device: { viewport: screen(768, 1024, 2, true), userAgent: android("SM-X200", false) }, least: 1 },
  // A touch screen with a Windows PC behind it: a desktop browser, whose pointer is coarse.
  "board": { device: { viewport: screen(1920, 1080, 1, false),
                       userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36" },
             platform: "Win32", least: 2 },
  "phone": { device: { viewport: screen(844, 390, 3, true), userAgent: android("Pixel 7", true) }, least: 1 },
};

const suite = siteInABrowser();
const opened = [];

afterEach(async () => {
  for (const program of opened.splice(0)) {
    assert.deepEqual(program.errors, [], "errors in the page");
    await program.page.close();
  }
});

async function open(name) {
  const { device, platform } = devices[name];
  const program = await ProgramOnThePage.open(suite.browser, suite.site.origin + "/", { device, platform });
  program.keysFromTheScreen = platform === "Win32";
  opened.push(program);
  return program;
}

// Opens the verb window and the first sentence from Form1, answers one item and one role, and
// verifies both; the client areas.
async function doBothExercises(program, form1) {
  const verbsWindow = await program.openBy(form1, main.verbsButton, verbs);
  // Tapped, an answer box takes the on-screen keyboard: the page's text input gets the focus,
  // and the letters the keyboard inserts reach the box.
  await program.clickIn(verbsWindow, [verbs.answerBoxes[0][0] + 20, verbs.answerBoxes[0][1] + 10]);
  await program.page.waitForFunction(() => document.activeElement instanceof HTMLInputElement);
  if (program.keysFromTheScreen)
    await program.type(verbs.infinitives[0]);
  else
    await program.typeOnScreen(verbs.infinitives[0]);
  await program.clickIn(verbsWindow, verbs.verify);
  await program.waitForPicture((shown) => inksAre(shown, verbsWindow, [verbs.answerBoxes[0]], [verbs.right], program.scale));

  // Form1 is under the verb window: a tap on its title bar brings it forward.
  await program.click(form1.x + 40, form1.y - 12);
  const menuWindow = await program.openBy(form1, main.analysisButton, menu);
  const first = await program.openBy(menuWindow, sentenceAt(0), sentence);
  await program.pickByList(first, sentence.roleBoxes[0], sentence.firstSetKeys[0]);
  await program.pickByList(first, sentence.roleBoxes[1], 0);
  await program.clickIn(first, sentence.verify);
  await program.waitForPicture((shown) => inksAre(shown, first, sentence.roleBoxes.slice(0, 2),
                                                  [sentence.right, sentence.wrong], program.scale));
  return { verbsWindow, menuWindow, first };
}

describe("on a touch screen", onlyWhere("emulateDevices", "no touch device can be emulated (touch screen, pixel ratio, coarse pointer); engines.test.mjs taps"), () => {
  for (const name of ["tablet", "tablet-upright", "board", "phone"]) {
    test(`${name}: windows enlarged alike and sharp, everything done by finger`, async () => {
      const program = await open(name);
      const form1 = await program.dismissWelcome("ok");
      const page = program.viewport;
      // One factor for every window, the layout's proportions kept, as far as the widest
      // window allows on the page.
      assert.ok(Math.abs(form1.w / main.size[0] - form1.h / main.size[1]) < 0.01, "proportions kept");
      assert.ok(program.scale >= devices[name].least, `enlarged ${program.scale.toFixed(2)} times`);
      assert.ok(program.frameOf({ x: 0, y: 0, ...program.sizeOf(menu) }).w <= page.width, "the widest window fits");
      // Sharp: the canvas has a pixel of its own for every pixel of the screen.
      const canvas = await program.page.$eval("#schermo", (shown) =>
        [shown.width, shown.clientWidth * devicePixelRatio]);
      assert.equal(canvas[0], canvas[1]);

      const { first } = await doBothExercises(program, form1);
      if (screenshots)
        await program.savePage(screenshots, name);

      // Reset by finger.
      await program.clickIn(first, sentence.reset);
      await program.waitForPicture((shown) => inksAre(shown, first, sentence.roleBoxes.slice(0, 2),
                                                      [sentence.afterReset, sentence.afterReset], program.scale));
      // A drag on its title bar moves a window, everything in it kept.
      const before = program.frameOf(first);
      const session = await program.session();
      const from = { x: before.x + 40, y: before.y + 12 };
      await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
      for (let step = 1; step <= 10; step += 1)
        await session.send("Input.dispatchTouchEvent",
                           { type: "touchMove", touchPoints: [{ x: from.x + 3 * step, y: from.y + 4 * step }] });
      await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      const moved = { ...first, x: first.x + 30, y: first.y + 40 };
      const shown = await program.waitForWindow(sentence, moved);
      assert.ok(inksAre(shown, moved, sentence.roleBoxes.slice(0, 2), [sentence.afterReset, sentence.afterReset], program.scale),
                "moved with its picks");
      // A tap on its close box closes a window.
      const close = program.closeBox(program.frameOf(moved));
      await program.click(close.x, close.y);
      await program.waitForPicture((picture) => !isClientArea(picture, moved, program.face));
    });
  }

  test("a tablet turned keeps every answer and verdict, and every window on the page", async () => {
    const program = await open("tablet");
    const form1 = await program.dismissWelcome("ok");
    const windows = await doBothExercises(program, form1);
    const upright = devices["tablet-upright"].device;
    await program.page.emulate(upright);
    program.viewport = upright.viewport;
    // Each window moves in as far as the narrower page allows, title bar first.
    const onThePage = (client) => {
      const frame = program.frameOf(client);
      const x = Math.min(Math.max(frame.x, 0), Math.max(0, upright.viewport.width - frame.w));
      const y = Math.min(Math.max(frame.y, 0), Math.max(0, upright.viewport.height - frame.h));
      return { ...client, x: x + program.frame.left, y: y + program.frame.top };
    };
    const first = onThePage(windows.first);
    const shown = await program.waitForWindow(sentence, first);
    assert.ok(inksAre(shown, first, sentence.roleBoxes.slice(0, 2), [sentence.right, sentence.wrong], program.scale),
              "the verdicts are kept");
    for (const client of [windows.menuWindow, form1, windows.verbsWindow]) {
      const frame = program.frameOf(onThePage(client));
      assert.ok(frame.x >= 0 && frame.y >= 0 && frame.x + 40 <= upright.viewport.width, "title bar on the page");
    }
    // Turned back, nothing is lost either.
    await program.page.emulate(devices.tablet.device);
    assert.ok(inksAre(await program.picture(), first, sentence.roleBoxes.slice(0, 2),
                      [sentence.right, sentence.wrong], program.scale));
  });

  test("an upright phone is asked to be turned; turned, the program starts for the wider page", async () => {
    const page = await suite.browser.newPage();
    try {
      const upright = { ...devices.phone.device, viewport: screen(390, 844, 3, true) };
      await page.emulate(upright);
      await page.goto(suite.site.origin + "/");
      await page.waitForSelector("#stretto", { visible: true, timeout: 30000 });
      assert.match(await page.$eval("#stretto", (notice) => notice.innerText), /Girare il telefono/);
      if (screenshots) {
        mkdirSync(screenshots, { recursive: true });
        await page.screenshot({ path: join(screenshots, "phone-upright.png") });
      }
      await Promise.all([page.waitForNavigation(), page.emulate(devices.phone.device)]);
      const program = new ProgramOnThePage(page);
      program.viewport = devices.phone.device.viewport;
      program.touch = true;
      program.welcome = await program.waitForWelcomeBox();
      const form1 = await program.dismissWelcome("ok");
      assert.ok(program.scale > 1, "enlarged for the sideways phone");
      assert.ok(form1);
    } finally {
      await page.close();
    }
  });
});
