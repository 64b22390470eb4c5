/*
 * Starts a private Xvfb display with openbox on it, then answers the Desktop queries and drives
 * input by running X clients (xprop, xdotool, import) against that display. Every client is
 * started with environment(), so it sees this session's DISPLAY and no Qt platform or Wayland
 * override. The constructor returns early at any failed step and leaves ready_ false, so callers
 * check isReady before anything else. xdotool prints window ids in decimal, while xprop lists the
 * stacking order in hex.
 */
#include "xsession.h"

namespace e2e {

XSession::XSession() {
    // -displayfd 1: Xvfb picks a free display and writes its number on standard output.
    server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "2560x1600x24",
                           "-nolisten", "tcp"});
    // If Xvfb cannot start, display_ stays empty and ready_ stays false.
    if (!server_.waitForStarted())
        return;
    // The display number is only written once the server is listening, so this polls for a whole
    // line, each attempt waiting up to 100 ms for output.
    if (!waitFor([this] {
            server_.waitForReadyRead(100);
            return server_.canReadLine();
        }))
        return;
    // For an output line "99\n", display_ becomes ":99"; trimmed drops the newline.
    display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();

    // The desktop's font resolution, as KDE and GNOME publish it for a scaled screen.
    if (const QString dpi = qEnvironmentVariable("ESERCIZIARIO_E2E_XFT_DPI"); !dpi.isEmpty())
        run("xprop", {"-root", "-format", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                      "Xft.dpi:\t" + dpi + "\n"});

    // Without this environment openbox would connect to the runner's own display, or to none.
    windowManager_.setProcessEnvironment(environment());
    windowManager_.start("openbox", {"--sm-disable"});
    if (!windowManager_.waitForStarted())
        return;
    // xprop shows "window id" only once openbox has set _NET_SUPPORTING_WM_CHECK on the root
    // window, so ready_ turns true only when the window manager is up before waitFor gives up.
    ready_ = waitFor([this] {
        return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    });
}

XSession::~XSession() {
    stop(windowManager_);
    stop(server_);
}

// Built fresh on each call from the system environment. Removing QT_QPA_PLATFORM and
// WAYLAND_DISPLAY makes a Qt client started here use this X display rather than an offscreen or
// Wayland platform set for the test run.
QProcessEnvironment XSession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

// Waits up to 10 s. A timeout and a nonzero exit code both give an empty string, so callers cannot
// tell a failure from a client that printed nothing. Only standard output is read.
QString XSession::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// xdotool prints one decimal id per line. --all requires every condition, and the name pattern "."
// matches any non-empty title. Empty output, from failure or from no match, gives an empty list.
QList<WindowId> XSession::windows(qint64 pid) const {
    QList<WindowId> found;
    for (const QString& id :
         xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", "."})
             .split('\n', Qt::SkipEmptyParts))
        found << id.toULongLong();
    return found;
}

// Empty for a window that closed after it was found: xdotool then prints nothing.
QString XSession::title(WindowId window) const {
    QString name = xdotool({"getwindowname", QString::number(window)});
    if (name.endsWith('\n'))
        name.chop(1);
    return name;
}

// --shell prints lines such as "WIDTH=800"; mid(6) skips "WIDTH=" and mid(7) skips "HEIGHT=". If
// xdotool fails, neither is set and the default, invalid QSize is returned.
QSize XSession::clientSize(WindowId window) const {
    QSize size;
    for (const QString& line :
         xdotool({"getwindowgeometry", "--shell", QString::number(window)}).split('\n')) {
        if (line.startsWith("WIDTH="))
            size.setWidth(line.mid(6).toInt());
        else if (line.startsWith("HEIGHT="))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
}

// No active window and a failed call both give empty output, reported as nullopt.
std::optional<WindowId> XSession::focusedWindow() const {
    const QString id = xdotool({"getactivewindow"}).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    return id.toULongLong();
}

bool XSession::isStackedAbove(WindowId upper, WindowId lower) const {
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x800005, 0x800006", bottom to top.
    QList<WindowId> stacking;
    // Everything after '#' is the comma-separated id list, read in base 16.
    const QString listed = run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).section('#', 1);
    for (const QString& id : listed.split(',', Qt::SkipEmptyParts))
        stacking << id.trimmed().toULongLong(nullptr, 16);
    // With the list 0x800005, 0x800006, upper 0x800006 sits at index 1, above lower at index 0, so
    // the result is true. A missing window has index -1, which gives false either way.
    const qsizetype below = stacking.indexOf(lower);
    return below >= 0 && stacking.indexOf(upper) > below;
}

void XSession::keys(WindowId window, const QStringList& keys) const {
    // --sync waits until the window is active, so the keys reach it and not the window that had
    // focus before.
    xdotool({"windowactivate", "--sync", QString::number(window)});
    pressKeys(keys);
}

void XSession::pressKeys(const QStringList& keys) const {
    // The keys go to whichever window has focus, 30 ms apart.
    xdotool(QStringList{"key", "--delay", "30"} + keys);
}

void XSession::type(WindowId window, const QString& text) const {
    // Activation and typing run in one xdotool call, in order, with 20 ms between characters.
    xdotool({"windowactivate", "--sync", QString::number(window), "type", "--delay", "20", text});
}

// A pupil clicks on what is in sight: the window is brought to the front first, since another
// window may have opened over it.
void XSession::click(WindowId window, QPoint point) const {
    // The point is scaled by scale(): at scale 2, (10, 20) becomes (20, 40), taken relative to the
    // window by mousemove --window.
    const QPoint onScreen = (QPointF(point) * scale()).toPoint();
    xdotool({"windowactivate", "--sync", QString::number(window), "mousemove", "--window",
             QString::number(window), QString::number(onScreen.x()), QString::number(onScreen.y()),
             "click", "1"});
}

// import writes a PNG to standard output ("png:-"). -frame is put first and includes the window
// manager's decoration. A timeout gives a null image, and the device pixel ratio makes the image's
// logical size match the window's.
QImage XSession::grab(WindowId window, bool withFrame) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    QStringList arguments{"-window", QString::number(window)};
    if (withFrame)
        arguments.prepend("-frame");
    process.start("import", arguments << "png:-");
    if (!process.waitForFinished(10000))
        return {};
    QImage image = QImage::fromData(process.readAllStandardOutput(), "PNG");
    image.setDevicePixelRatio(scale());
    return image;
}

} // namespace e2e
