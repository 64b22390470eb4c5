// A private Wayland compositor: sway, headless, on a free socket, with its own X server
// (XWayland) as a Wayland desktop session has. Window facts come from sway's tree, clicks from
// its seat's cursor, keys from wtype's virtual keyboard, images from grim. sway refuses to run
// as root, so under root it runs as the unprivileged "nobody"; the program stays the test's
// own user, as the desktop and the program are one user's in a session.
//
// ESERCIZIARIO_E2E_OUTPUT_SCALE scales the output itself, as GNOME and KDE Plasma scale a
// laptop's screen on Wayland: window facts and clicks stay in the compositor's logical pixels,
// where a window keeps its drawn-up size, and grim's images come at the output's scale.
#pragma once

#include "desktop.h"

#include <QJsonObject>
#include <QTemporaryDir>

namespace e2e {

class SwaySession : public Desktop {
public:
    // How the program under test is started: natively, through XWayland, or left to choose
    // between the two as in a session that offers both.
    enum class Program { Wayland, XWayland, OwnChoice };

    explicit SwaySession(Program program);
    ~SwaySession() override;
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool isReady() const override { return ready_; }
    QProcessEnvironment environment() const override;

    QList<WindowId> windows(qint64 pid) const override;
    QString title(WindowId window) const override;
    QSize clientSize(WindowId window) const override;
    std::optional<WindowId> focusedWindow() const override;
    bool isFloating(WindowId window) const override;
    // How the window reaches the compositor: "xdg_shell" (native) or "xwayland".
    QString shell(WindowId window) const;
    // The shell the program's windows should arrive through, as it is started here.
    QString expectedShell() const;

    void keys(WindowId window, const QStringList& keys) const override;
    void pressKeys(const QStringList& keys) const override;
    void type(WindowId window, const QString& text) const override;
    void click(WindowId window, QPoint point) const override;
    void close(WindowId window) const override;
    QImage grab(WindowId window, bool withFrame = false) const override;

private:
    bool startCompositor(bool asRoot);
    bool awaitSockets();
    bool lendPointer();
    // Runs one of the compositor's tools and returns its standard output; empty when it fails.
    QByteArray run(const QString& tool, const QStringList& arguments) const;
    QProcessEnvironment toolEnvironment() const;
    // The program windows (views) in sway's tree, by container id.
    QList<QJsonObject> views() const;
    QJsonObject view(WindowId window) const;
    void focus(WindowId window) const;
    // How long wtype waits before its first key.
    static QString keymapPause();
    // Lets `user` connect to XWayland: its first client starts it, and only sway's own user
    // may connect.
    bool grantXWaylandTo(const QString& user) const;
    // Waits until sway has placed the window for good.
    void settle(WindowId window) const;

    Program program_;
    double outputScale_;
    QTemporaryDir compositorRuntime_; // sway's XDG_RUNTIME_DIR, owned by the user sway runs as
    QTemporaryDir programRuntime_;    // the program's own
    QProcess compositor_;
    QProcess pointer_;
    QString waylandSocket_, ipcSocket_, xDisplay_;
    bool ready_ = false;
};

} // namespace e2e
