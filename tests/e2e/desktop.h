// Drives the real program on a real desktop, as a pupil would: windows found by title, keys,
// clicks, and what the screen shows read back as images. Each desktop (an X server with a
// window manager, a Wayland compositor natively or through XWayland) runs privately, on a free
// display, and ends with its object; needs no display of its own.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace e2e {

// A window on a desktop: an X window id, or a compositor's container id.
using WindowId = qulonglong;

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual bool isReady() const = 0;
    // What the program under test starts with to show its windows here.
    virtual QProcessEnvironment environment() const = 0;

    // The visible top-level windows of `pid`.
    virtual QList<WindowId> windows(qint64 pid) const = 0;
    // The window whose title matches `title` exactly, among the visible windows of `pid`.
    std::optional<WindowId> window(qint64 pid, const QString& title) const;
    virtual QString title(WindowId window) const = 0;
    // The client area, in pixels of the screen.
    virtual QSize clientSize(WindowId window) const = 0;
    // The window with the keyboard focus, if any.
    virtual std::optional<WindowId> focusedWindow() const = 0;
    // True when the window keeps its own size and place instead of being tiled.
    virtual bool isFloating(WindowId window) const = 0;

    // Activates the window, then sends the keys (xdotool key names, "alt+F4" for a chord) or
    // types the text.
    virtual void keys(WindowId window, const QStringList& keys) const = 0;
    // Sends the keys to whichever window has the keyboard, as a pupil types on without
    // clicking first.
    virtual void pressKeys(const QStringList& keys) const = 0;
    virtual void type(WindowId window, const QString& text) const = 0;
    // Brings the window to the front and clicks the left button at a point of its client area,
    // given in the program's own pixels (at scale 1).
    virtual void click(WindowId window, QPoint point) const = 0;
    // Closes the window as a pupil does, with the desktop's close shortcut or button.
    virtual void close(WindowId window) const = 0;

    // The window's client area as it is on screen, its device pixel ratio set to the program's
    // scale; with `withFrame`, the desktop's frame and title bar too.
    virtual QImage grab(WindowId window, bool withFrame = false) const = 0;

    // The factor the program draws at here: QT_SCALE_FACTOR times the X resources' Xft.dpi over
    // 96, both from this process's environment (ESERCIZIARIO_E2E_XFT_DPI).
    double scale() const { return scale_; }

protected:
    Desktop();

private:
    double scale_;
};

// The desktop named "x11", "wayland" (the program on the compositor natively), "xwayland" (the
// program through the compositor's X server) or "wayland-session" (the program left to choose,
// as in a desktop session offering both); without a name, the one ESERCIZIARIO_E2E_DESKTOP
// names, "x11" by default.
std::unique_ptr<Desktop> openDesktop(const QString& named);
std::unique_ptr<Desktop> openDesktop();

// A wait on the program, in milliseconds: `ms` where it runs natively, times the factor
// ESERCIZIARIO_E2E_SLOWNESS names where it runs slower, as under emulation.
int patience(int ms);

// Polls `ready` until it holds or `timeoutMs` pass. The desktops answer from other processes,
// so there is no signal to wait on.
bool waitFor(const std::function<bool()>& ready, int timeoutMs = 15000);
// Ends a helper process: politely, then for good.
void stop(QProcess& process);

// Starts the program under test on `process`: the one built beside the tests (`built`), or the
// command line in ESERCIZIARIO_E2E_COMMAND, such as the Windows build under Wine.
void startProgram(QProcess& process, const QString& built);
// True when that command runs the program under Wine. Wine 8 leaves the X focus of a managed
// window to the window manager: a window the program activates itself gets the keyboard from
// Wine, but the window manager never reports it focused.
bool programRunsUnderWine();

// The program under test on a desktop: started as the suite starts it, its windows found by
// title, all of them closed as a pupil closes them. Ended, if still running, with the object.
class ProgramOnScreen {
public:
    ProgramOnScreen(const Desktop& desktop, QString built);
    ~ProgramOnScreen();
    ProgramOnScreen(const ProgramOnScreen&) = delete;
    ProgramOnScreen& operator=(const ProgramOnScreen&) = delete;

    // A setting of the program's environment for the next start.
    void setEnvironment(const QString& name, const QString& value) {
        settings_.insert(name, value);
    }
    bool start();
    // The program's window titled `title` once it is shown, or 0 after ten seconds.
    WindowId waitForWindow(const QString& title) const;
    // Starts the program and answers the welcome box with `dismissal` keys; returns Form1, or 0.
    WindowId startToMainWindow(const QStringList& dismissal = {"Escape"});
    int windowCount() const;
    // Closes every window with the close shortcut; the exit code once the program has ended by
    // itself, or -1 when it was killed by a signal or is still running after ten seconds.
    int closeAllAndWaitForExit();
    const QProcess& process() const { return process_; }

private:
    const Desktop& desktop_;
    QString built_;
    QProcessEnvironment settings_;
    QProcess process_;
};

// The colour text is drawn in inside `area`: the pixel farthest from the box's `background`.
// Anti-aliased strokes only approach it, so compare it with `near`. Invalid when the area holds
// nothing but background.
QColor ink(const QImage& image, const QRect& area, const QColor& background = Qt::white);
// True when every channel of the two colours differs by at most `tolerance`.
bool near(const QColor& a, const QColor& b, int tolerance = 48);
// The colour most pixels of the area have: in a box holding a line of text, its background.
QColor background(const QImage& image, const QRect& area);
// A point or an area given in the program's pixels, on an image at its device pixel ratio.
QColor pixelAt(const QImage& image, QPoint point);
QRect inPixelsOf(const QImage& image, const QRect& area);
// True when the text inside each box (clear of its border; boxes in the program's pixels, the
// image at its device pixel ratio) is drawn in its expected colour, against whatever background
// the box has; warns which box is not.
bool inksAre(const QImage& screen, const QList<QRect>& boxes, const QList<QColor>& expected);

} // namespace e2e
