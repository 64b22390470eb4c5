#include "swaysession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <unistd.h>

namespace e2e {
namespace {

// One output at its scale, and an activation request that follows the pupil's click or key brings
// the window forward, as GNOME and KDE Plasma grant it (sway's default only marks it urgent). A
// window the compositor scales itself (an X window through XWayland) is scaled pixel by pixel,
// so that the colours the program draws are the colours on the screen: wlroots 0.18 (Debian 13)
// would blend them with their neighbours, which wlroots 0.15 (Debian 12) did not. The exec line
// publishes the X display sway keeps for XWayland.
constexpr char config[] =
    R"(output HEADLESS-1 resolution 1920x1080 position 0 0 scale %1 scale_filter nearest
focus_on_window_activation focus
exec sh -c 'printf %s "$DISPLAY" > "$XDG_RUNTIME_DIR/x-display.tmp" && mv "$XDG_RUNTIME_DIR/x-display.tmp" "$XDG_RUNTIME_DIR/x-display"'
)";

constexpr uid_t nobody = 65534;

QRect rectOf(const QJsonValue& value) {
    const QJsonObject rect = value.toObject();
    return {rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt()};
}

void collectViews(const QJsonObject& node, QList<QJsonObject>& views) {
    if (node["pid"].toInt() > 0)
        views << node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node[children].toArray())
            collectViews(child.toObject(), views);
}

// xdotool's key names and chords ("alt+F4") as wtype arguments.
QStringList wtypeKeys(const QStringList& keys) {
    QStringList arguments;
    for (const QString& key : keys) {
        QStringList parts = key.split('+');
        const QString last = parts.takeLast();
        for (const QString& modifier : parts)
            arguments << "-M" << modifier;
        arguments << "-k" << last;
        for (const QString& modifier : parts)
            arguments << "-m" << modifier;
    }
    return arguments;
}

QStringList asNobody(const QStringList& command) {
    const QString id = QString::number(nobody);
    return QStringList{"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"} + command;
}

} // namespace

bool SwaySession::grantXWaylandTo(const QString& user) const {
    QProcessEnvironment environment = toolEnvironment();
    environment.insert("DISPLAY", xDisplay_);
    QProcess process;
    process.setProcessEnvironment(environment);
    QStringList command = asNobody({"xhost", "+si:localuser:" + user});
    process.start(command.takeFirst(), command);
    return process.waitForFinished(15000) && process.exitCode() == 0;
}

SwaySession::SwaySession(Program program)
    : program_(program)
    , outputScale_(qEnvironmentVariable("ESERCIZIARIO_E2E_OUTPUT_SCALE", "1").toDouble()) {
    const bool asRoot = geteuid() == 0;
    // XWayland admits only the user sway runs as; the program is the test's own user, as in
    // a session where desktop and program are one user's.
    ready_ = compositorRuntime_.isValid() && programRuntime_.isValid() && startCompositor(asRoot) &&
             awaitSockets() && (!asRoot || grantXWaylandTo("root")) && lendPointer();
}

bool SwaySession::startCompositor(bool asRoot) {
    const QString runtime = compositorRuntime_.path();
    QFile configFile(QDir(runtime).filePath("config"));
    if (!configFile.open(QIODevice::WriteOnly) ||
        configFile.write(QString(config).arg(outputScale_).toUtf8()) < 0)
        return false;
    configFile.close();
    if (asRoot &&
        (chown(QFile::encodeName(runtime).constData(), nobody, nobody) != 0 ||
         chown(QFile::encodeName(configFile.fileName()).constData(), nobody, nobody) != 0))
        return false;

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", runtime);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    compositor_.setProcessEnvironment(environment);
    compositor_.setStandardOutputFile(QProcess::nullDevice());
    compositor_.setStandardErrorFile(QProcess::nullDevice());
    QStringList command{"sway", "-c", configFile.fileName()};
    if (asRoot)
        command = asNobody(command);
    compositor_.start(command.takeFirst(), command);
    return compositor_.waitForStarted();
}

// The Wayland socket, the IPC socket and the published X display, once sway has made them.
bool SwaySession::awaitSockets() {
    const QDir runtime(compositorRuntime_.path());
    if (!waitFor([&] {
            for (const QString& name :
                 runtime.entryList({"wayland-*", "sway-ipc.*"}, QDir::System)) {
                if (name.startsWith("wayland-") && !name.endsWith(".lock"))
                    waylandSocket_ = runtime.filePath(name);
                else if (name.startsWith("sway-ipc."))
                    ipcSocket_ = runtime.filePath(name);
            }
            return !waylandSocket_.isEmpty() && !ipcSocket_.isEmpty() &&
                   runtime.exists("x-display");
        }))
        return false;
    QFile published(runtime.filePath("x-display"));
    if (!published.open(QIODevice::ReadOnly))
        return false;
    xDisplay_ = QString::fromLatin1(published.readAll()).trimmed();
    return !xDisplay_.isEmpty();
}

// A seat with no pointer offers the program none, and the cursor's clicks would reach nobody:
// the helper lends it a virtual one.
bool SwaySession::lendPointer() {
    pointer_.setProcessEnvironment(toolEnvironment());
    pointer_.start(ESERCIZIARIO_VIRTUAL_POINTER, QStringList{});
    return pointer_.waitForStarted() && waitFor([this] {
               pointer_.waitForReadyRead(100);
               return pointer_.canReadLine();
           }) &&
           pointer_.readLine().trimmed() == "ready";
}

SwaySession::~SwaySession() {
    pointer_.closeWriteChannel();
    stop(pointer_);
    stop(compositor_);
}

QProcessEnvironment SwaySession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", programRuntime_.path());
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DISPLAY", waylandSocket_);
    environment.insert("DISPLAY", xDisplay_);
    switch (program_) {
    case Program::Wayland:
        environment.insert("QT_QPA_PLATFORM", "wayland");
        break;
    case Program::XWayland:
        environment.insert("QT_QPA_PLATFORM", "xcb");
        break;
    case Program::OwnChoice:
        environment.remove("QT_QPA_PLATFORM");
        break;
    }
    return environment;
}

QProcessEnvironment SwaySession::toolEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", compositorRuntime_.path());
    environment.insert("WAYLAND_DISPLAY", waylandSocket_);
    environment.insert("SWAYSOCK", ipcSocket_);
    environment.remove("DISPLAY");
    return environment;
}

QByteArray SwaySession::run(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QList<QJsonObject> SwaySession::views() const {
    QList<QJsonObject> found;
    collectViews(QJsonDocument::fromJson(run("swaymsg", {"-r", "-t", "get_tree"})).object(), found);
    return found;
}

QJsonObject SwaySession::view(WindowId window) const {
    for (const QJsonObject& candidate : views())
        if (WindowId(candidate["id"].toInteger()) == window)
            return candidate;
    return {};
}

QList<WindowId> SwaySession::windows(qint64 pid) const {
    QList<WindowId> found;
    for (const QJsonObject& candidate : views())
        if (candidate["pid"].toInteger() == pid && candidate["visible"].toBool())
            found << WindowId(candidate["id"].toInteger());
    return found;
}

QString SwaySession::title(WindowId window) const {
    return view(window)["name"].toString();
}

QSize SwaySession::clientSize(WindowId window) const {
    return rectOf(view(window)["window_rect"]).size();
}

std::optional<WindowId> SwaySession::focusedWindow() const {
    for (const QJsonObject& candidate : views())
        if (candidate["focused"].toBool())
            return WindowId(candidate["id"].toInteger());
    return std::nullopt;
}

bool SwaySession::isFloating(WindowId window) const {
    return view(window)["type"].toString() == "floating_con";
}

QString SwaySession::shell(WindowId window) const {
    return view(window)["shell"].toString();
}

QString SwaySession::expectedShell() const {
    switch (program_) {
    case Program::Wayland:
        return "xdg_shell";
    case Program::XWayland:
        return "xwayland";
    case Program::OwnChoice:
        // The program's own choice on a session that offers both.
        return "xdg_shell";
    }
    return {};
}

// A new window is mapped first with no title bar and given one a moment later, when the
// program and sway have agreed that sway draws it; the window moves down then. Until its title
// bar is there and two readings agree, its place is not final.
void SwaySession::settle(WindowId window) const {
    QJsonObject last;
    waitFor(
        [&] {
            const QJsonObject now = view(window);
            const bool settled = now["border"].toString() != "none" &&
                                 now["rect"] == last["rect"] &&
                                 now["window_rect"] == last["window_rect"];
            last = now;
            return settled;
        },
        patience(3000));
}

// Focusing a floating window also raises it, as a pupil's click on it does.
void SwaySession::focus(WindowId window) const {
    run("swaymsg", {QString("[con_id=%1] focus").arg(window)});
    settle(window);
}

void SwaySession::keys(WindowId window, const QStringList& keys) const {
    focus(window);
    pressKeys(keys);
}

// wtype's new keyboard needs a moment before its first key reaches the focused window: the
// program must take its keymap first, which takes longer where the program runs slower.
QString SwaySession::keymapPause() {
    return QString::number(patience(600));
}

void SwaySession::pressKeys(const QStringList& keys) const {
    run("wtype", QStringList{"-s", keymapPause(), "-d", "30"} + wtypeKeys(keys));
}

// What sway does for its close shortcut or a click on the title bar's close button.
void SwaySession::close(WindowId window) const {
    run("swaymsg", {QString("[con_id=%1] kill").arg(window)});
}

void SwaySession::type(WindowId window, const QString& text) const {
    focus(window);
    run("wtype", {"-s", keymapPause(), "-d", "20", text});
}

void SwaySession::click(WindowId window, QPoint point) const {
    focus(window);
    const QJsonObject clicked = view(window);
    const QPoint origin =
        rectOf(clicked["rect"]).topLeft() + rectOf(clicked["window_rect"]).topLeft();
    const QPoint onScreen = origin + (QPointF(point) * scale()).toPoint();
    // From the desktop's corner first: a window that has opened under a resting cursor gets
    // the pointer only when the cursor moves.
    run("swaymsg", {"seat seat0 cursor set 0 0"});
    run("swaymsg", {QString("seat seat0 cursor set %1 %2").arg(onScreen.x()).arg(onScreen.y())});
    run("swaymsg", {"seat seat0 cursor press button1"});
    run("swaymsg", {"seat seat0 cursor release button1"});
}

QImage SwaySession::grab(WindowId window, bool withFrame) const {
    focus(window);
    const QJsonObject shown = view(window);
    const QRect outer = rectOf(shown["rect"]);
    QRect area = rectOf(shown["window_rect"]).translated(outer.topLeft());
    if (withFrame)
        area = outer.adjusted(0, -rectOf(shown["deco_rect"]).height(), 0, 0);
    QImage image = QImage::fromData(run("grim", {"-g",
                                                 QString("%1,%2 %3x%4")
                                                     .arg(area.x())
                                                     .arg(area.y())
                                                     .arg(area.width())
                                                     .arg(area.height()),
                                                 "-"}),
                                    "PNG");
    image.setDevicePixelRatio(scale() * outputScale_);
    return image;
}

} // namespace e2e
