// What the program says of its open windows, for the page's tests: afresh from its
// accessibility model (twin.h) and not from the twin's elements, with where each window and
// control lies on the page, and the memory the program holds. A window event
// "eserciziario-descrivi" gets it in its detail ("finestre", as JSON text; "memoria", in bytes;
// "tastiera", the caption of the window the platform gives the keyboard; "elencoAperto", true
// while a drop-down list is open),
// so that a test can hold the twin, the canvas and the program to one another.
#pragma once

#include <emscripten/val.h>

namespace forms {

// Fills the detail of an "eserciziario-descrivi" event.
void describeWindowsForThePage(emscripten::val event);

} // namespace forms
