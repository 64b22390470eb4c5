// The program's windows as the browser's page offers them beyond the canvas Qt draws: to a
// screen reader, to the keyboard, and to a touch screen's own keyboard.
//
// The page holds an accessible twin of every open window (twin.h), plain HTML with ARIA roles,
// visually hidden and changing no pixel of the canvas: a window is a dialog named by its
// caption (a box an alert dialog), its labels text, its buttons buttons, its boxes text inputs
// and selects with the desktop's names, values and descriptions. The page's focus lives on the
// twin of the control that has the program's focus, and follows it; focus, clicks, picks and
// typing on the twin are the pupil's own on the program. Keys pressed there reach the program
// as keys on the canvas would, so the desktop's keyboard road holds; a key the program does not
// take is the page's, but Escape, which closes the active window as no other key can in a page.
// The keys that reload the page are always the browser's; and once no window is left, or while
// a notice of the page stands in the canvas's place, every key is the page's and the twin is out
// of reach. A selection in a text box is the same in the program's box and in its twin input,
// whichever of the two made it.
// A tapped text box puts the page's focus on its text input, so a touch screen's keyboard rises
// and types into it; a tapped button does not. The canvas itself takes no focus and is hidden
// from screen readers.
//
// Its elements are made and updated by twinelements.h; twin_web.cpp is the bridge that keeps
// them, hands the page's events and keys to the program and keeps the focus in step.
#pragma once

namespace forms {

// Starts keeping the twin, once; from the first window shown on.
void keepTheTwinOfEveryWindow();

} // namespace forms
