// A window built from its layout: one builder (Window's constructor) turns a Layout into Qt
// widgets whose objectName is the control's layout name; a window's handlers find their controls
// by those names and answer clicks of command buttons and labels.
#pragma once

#include "forms/layout.h"

#include <QWidget>

#include <functional>
#include <string_view>

namespace forms {

// A top-level window built from a layout. Subclasses add their handlers and, where the window
// has one, a load step.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const Layout& layout);

    // Runs once each time the window is built, before it is shown.
    virtual void load() {}

    template <class Widget> Widget& control(std::string_view name) const {
        auto* found = findChild<Widget*>(qtText(name));
        if (!found)
            missingControl(name);
        return *found;
    }

    // Calls `handler` on a click of the named command button or label.
    void onClick(std::string_view controlName, std::function<void()> handler);
};

// Brings a top-level window to the front and makes it the active one, restored first if it was
// minimised: what opening an open kind does, and what a screen reader's focus there does.
void bringForward(QWidget& window);

} // namespace forms
