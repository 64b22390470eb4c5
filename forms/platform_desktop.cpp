// The forms layer on a desktop: its window manager places and brings forward new windows, and a
// modal box runs a nested event loop that holds its caller until the pupil dismisses it.
#include "forms/platform.h"

#include "forms/window.h"

namespace forms {

void showModal(std::unique_ptr<QDialog> box) {
    box->exec();
}

void showNewWindow(Window& window) {
    window.show();
    bringForward(window);
}

} // namespace forms
