// The opening rules of a window kind: at most one window per kind, built and loaded when it is
// not open, only brought to the front when it is, discarded on close; the program ends when its
// last window closes.
#pragma once

#include "forms/window.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace forms {

// One window kind and its single instance.
class WindowKind {
public:
    using Factory = std::function<std::unique_ptr<Window>()>;
    explicit WindowKind(Factory factory);
    ~WindowKind();
    WindowKind(const WindowKind&) = delete;
    WindowKind& operator=(const WindowKind&) = delete;

    // Not open: build from the layout, run the load step, show it active. Open: restore it if
    // minimised and bring it to the front, contents kept and no second load step.
    void open();
    bool isOpen() const;
    Window* window() const; // the open window, or nullptr

private:
    Factory factory_;
    QPointer<Window> window_;
};

} // namespace forms
