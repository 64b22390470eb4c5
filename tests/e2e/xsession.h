// A private X server (Xvfb) on a free display, with the openbox window manager; input through
// xdotool, images through ImageMagick's import.
#pragma once

#include "desktop.h"

namespace e2e {

class XSession : public Desktop {
public:
    XSession();
    ~XSession() override;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool isReady() const override { return ready_; }
    QString display() const { return display_; }
    QProcessEnvironment environment() const override;

    // Runs an X client on this display and returns its standard output; empty when it fails.
    QString run(const QString& program, const QStringList& arguments) const;
    QString xdotool(const QStringList& arguments) const { return run("xdotool", arguments); }

    QList<WindowId> windows(qint64 pid) const override;
    QString title(WindowId window) const override;
    QSize clientSize(WindowId window) const override;
    std::optional<WindowId> focusedWindow() const override;
    // openbox tiles nothing.
    bool isFloating(WindowId) const override { return true; }
    // True when the window manager stacks `upper` above `lower`.
    bool isStackedAbove(WindowId upper, WindowId lower) const;

    void keys(WindowId window, const QStringList& keys) const override;
    void pressKeys(const QStringList& keys) const override;
    void type(WindowId window, const QString& text) const override;
    void click(WindowId window, QPoint point) const override;
    // With openbox's close shortcut, Alt+F4.
    void close(WindowId window) const override { keys(window, {"alt+F4"}); }
    QImage grab(WindowId window, bool withFrame = false) const override;

private:
    QProcess server_;
    QProcess windowManager_;
    QString display_;
    bool ready_ = false;
};

} // namespace e2e
