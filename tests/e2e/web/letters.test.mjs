// The letters a pupil in a European school may type, drawn by the font the browser build
// carries: the program carries a cut of it (forms/CMakeLists.txt), and a letter the cut lost would
// show as the box of a missing letter. Each letter is typed into the verb window's first answer
// box and the box, once the keyboard has moved on, is read back as pixels.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launch } from "./browser.mjs";
import { inkIn, places, ProgramOnThePage } from "./program.mjs";
import { Site } from "./site.mjs";

let site, browser, program, window;
const { verbs } = places;
const [first, second] = verbs.answerBoxes;

before(async () => {
  site = await new Site(process.env.ESERCIZIARIO_WEB_SITE).start();
  browser = await launch();
  program = await ProgramOnThePage.open(browser, site.origin + "/");
  await program.dismissWelcome("Enter");
  await program.waitForFocusOn(program.main, places.main.verbsButton);
  await program.pressNamed("Space");
  window = program.placeNext(verbs);
  await program.waitForWindow(verbs, window);
  // "Verifica Risposte" has the keyboard; Tab leads to the first box, then to the second.
  await program.waitForFocusOn(window, verbs.verify);
  await program.pressNamed("Tab");
});
after(async () => {
  assert.deepEqual(program.errors, [], "errors in the page");
  await browser.close();
  await site.stop();
});

// The first box's pixels, inside its frame, as one string.
function pixelsOf(picture) {
  const [x, y, w, h] = first.map((v) => Math.round(v * program.scale));
  const rows = [];
  for (let row = y + 2; row < y + h - 2; row += 1)
    for (let column = x + 2; column < x + w - 2; column += 1)
      rows.push(picture.at(window.x + column, window.y + row).join(","));
  return rows.join(" ");
}

// The first box at rest once the keyboard has left it for the second: Tab hands it over, and
// the second box's cursor shows once it has it, in the same picture as the first box without
// its own. `holds` says what the first box must show by then.
async function leaveFirstBox(holds) {
  await program.pressNamed("Tab");
  const picture = await program.waitForPicture((seen) =>
    holds(pixelsOf(seen)) && inkIn(seen, window, second, program.scale) !== null);
  // Back into the first box, which selects all its text: typing or Backspace replaces it.
  await program.pressNamed("Tab", ["Shift"]);
  return pixelsOf(picture);
}

let empty;
// The first box showing `letters` alone; then emptied again, so that each letter is read from
// a box that has changed since the last.
async function shown(letters) {
  await program.type(letters);
  const drawn = await leaveFirstBox((pixels) => pixels !== empty);
  await program.pressNamed("Backspace");
  await leaveFirstBox((pixels) => pixels === empty);
  return drawn;
}

// One letter of each block the font keeps, as a pupil of its language types it.
const kept = [
  ["Basic Latin", "k"], ["Latin-1", "ß"], ["Latin Extended-A (Polish)", "ł"],
  ["Latin Extended-B (Romanian)", "ș"], ["IPA (Azerbaijani)", "ə"],
  ["Latin Extended Additional (Welsh)", "ẁ"], ["Greek", "λ"], ["Greek Extended (ancient Greek)", "ἀ"],
  ["Cyrillic", "ж"], ["Cyrillic Supplement", "ԁ"], ["General Punctuation", "„"], ["Currency", "€"],
  ["Letterlike Symbols", "№"], ["Arrows", "→"], ["Mathematical Operators", "≤"], ["Geometric Shapes", "■"],
];

describe("the font in the browser", () => {
  let missing;
  test("draws a letter missing from it as one box, whichever the letter", async () => {
    empty = await leaveFirstBox(() => true);
    // Chinese is in no cut of the font; Armenian is in the whole font, not in the cut.
    missing = await shown("中");
    assert.notEqual(missing, empty, "the missing letter is drawn as something");
    assert.equal(await shown("ա"), missing, "a letter of a block left out is the same box");
  });

  for (const [block, letter] of kept)
    test(`draws ${letter} (${block})`, async () => {
      const drawn = await shown(letter);
      assert.notEqual(drawn, missing, `${letter} is not the box of a missing letter`);
    });
});
