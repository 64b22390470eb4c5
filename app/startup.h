// What main() does before and around the event loop, so that the program starts right or says
// why in one line: it makes the session ready as its platform needs (platformstartup.h; in a
// Linux session: the windowing platforms to try from the displays it names, no desktop bus
// started on the program's behalf, a UTF-8 locale), hides the command line from Qt, and turns
// the platform's failures to reach a display, at start or later, into one Italian line on
// standard error and exit code 1, without a core dump; and it makes sure the program ends when
// its last window has closed (in the browser, where a program never ends by itself, the page is told and says so).
#pragma once

#include <memory>

class QApplication;

namespace app {

// Makes the application object on the platforms this session can offer, with none of the
// command line's arguments (the program takes none). Without any display, or when none of them
// answers, it does not return.
std::unique_ptr<QApplication> startApplication(const char* programPath);

// What main() returns once the event loop has ended with `code`. On Wayland it does not
// return: it ends the program at once with `code`.
int endProgram(int code);

} // namespace app
