// What the forms layer does differently on each platform, behind this one interface: how a
// window new on screen is shown, and how a modal box waits for the pupil. The build picks the
// platform's file: platform_desktop.cpp, or web/platform_web.cpp in the browser.
//
// A desktop places a new window itself, and runs a nested event loop for a modal box, so that
// the box holds its caller until the pupil dismisses it. The browser's page has neither: it is
// one screen without a window manager, where the forms layer places new windows as a desktop
// does, cascaded from its top-left corner, keeps them on the page when it is turned or
// resized, and lets a finger move a window by its title bar and close it by its close box as a
// mouse does; and nothing can hold a caller there, so the box returns at once, and a window whose
// load step raised it is shown once the pupil has dismissed it. Either way the pupil meets the
// box first and alone, then the window.
#pragma once

#include <QDialog>

#include <memory>

namespace forms {

class Window;

// Shows `box` modal to the whole program; it is gone once the pupil has dismissed it.
void showModal(std::unique_ptr<QDialog> box);

// Shows a window just built and loaded, active, where the platform puts a new window.
void showNewWindow(Window& window);

} // namespace forms
