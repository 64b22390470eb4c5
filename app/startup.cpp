#include "app/startup.h"
#include "app/windowtable.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(Q_OS_LINUX)
#include <linux/magic.h>
#include <sys/vfs.h>
#elif defined(Q_OS_WASM)
#include <emscripten/val.h>
#endif

namespace app {
namespace {

// The platforms to try, in order, and how each is named to the pupil's teacher. Where a
// session offers both, native Wayland comes first: every window rule holds there too, bringing
// an open window forward included (through the compositor's activation protocol). X11, through
// XWayland on such a desktop, is the fallback when Wayland does not answer or Qt's Wayland
// plugin (qt6-wayland, recommended by the package) is not installed.
struct Platforms {
    QByteArray list; // for QT_QPA_PLATFORM, tried left to right
    QString tried;   // in words, for the one line
};

// On Windows there is one desktop, and Qt's own platform for it; so is the browser's page.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_WASM)
constexpr bool sessionOffersPlatforms = true;
#else
constexpr bool sessionOffersPlatforms = false;
#endif

Platforms platformsToTry() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return {
            chosen,
            QString("la piattaforma «%1» di QT_QPA_PLATFORM").arg(QString::fromLocal8Bit(chosen))};
    if (!sessionOffersPlatforms)
        return {{}, QStringLiteral("il desktop")};
    QStringList tried;
    QByteArrayList list;
    if (const QByteArray wayland = qgetenv("WAYLAND_DISPLAY"); !wayland.isEmpty()) {
        list << "wayland";
        tried << QString("Wayland su «%1»").arg(QString::fromLocal8Bit(wayland));
    }
    if (const QByteArray display = qgetenv("DISPLAY"); !display.isEmpty()) {
        list << "xcb";
        tried << QString("X11 su «%1»").arg(QString::fromLocal8Bit(display));
    }
    return {list.join(';'), tried.join(", ")};
}

Platforms platforms;

// libdbus starts a bus daemon of its own (and writes its address into HOME) when a program
// asks for the session bus of a session that has none. Point such a program at a bus that is
// not there instead: Qt then goes on without one.
void keepTheBusFromBeingStarted() {
    if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime + "/bus")).exists())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/eserciziario/no-session-bus");
}

// Qt looks for "flatpak-info" in the session's runtime folder (XDG_RUNTIME_DIR) while it picks
// its platform theme, to learn whether it runs in a Flatpak sandbox. In a session without that
// folder (ssh -X, su, a plain xinit) Qt would make one of its own in the temporary folder and say
// so on standard error. Flatpak always sets XDG_RUNTIME_DIR, so there the answer is known to be
// no. While the application object is made, the temporary folder Qt falls back on is /proc, where
// no folder can be made, not even by root: Qt makes nothing, finds nothing, and its lines about
// it are dropped. Only where /proc is the kernel's process table (it is in every Linux session).
class RuntimeFolderLeftUnmade {
public:
    RuntimeFolderLeftUnmade()
        : active_(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && processTableAtProc())
        , hadTemporaryFolder_(qEnvironmentVariableIsSet("TMPDIR"))
        , temporaryFolder_(qgetenv("TMPDIR")) {
        if (active_)
            qputenv("TMPDIR", "/proc");
    }
    ~RuntimeFolderLeftUnmade() {
        if (!active_)
            return;
        if (hadTemporaryFolder_)
            qputenv("TMPDIR", temporaryFolder_);
        else
            qunsetenv("TMPDIR");
    }
    RuntimeFolderLeftUnmade(const RuntimeFolderLeftUnmade&) = delete;
    RuntimeFolderLeftUnmade& operator=(const RuntimeFolderLeftUnmade&) = delete;

    bool isAbout(const QString& message) const {
        return active_ && message.startsWith(QLatin1String("QStandardPaths: "));
    }

private:
    static bool processTableAtProc() {
#if defined(Q_OS_LINUX)
        struct statfs table;
        return statfs("/proc", &table) == 0 && table.f_type == PROC_SUPER_MAGIC;
#else
        return false;
#endif
    }

    const bool active_;
    const bool hadTemporaryFolder_;
    const QByteArray temporaryFolder_;
};

const RuntimeFolderLeftUnmade* runtimeFolder = nullptr;

#if defined(Q_OS_WASM)
// The page the program runs in, in the browser, and the factor every window is drawn at there.
//
// Where a finger can point (a tablet, an interactive board, a phone, also with a mouse beside
// it), every window is enlarged by one factor, as far as the widest and the tallest window allow
// on the page, so that a finger hits what a mouse hits and the back row can read; with a mouse
// alone the windows keep their drawn-up size, and the browser's own zoom enlarges them. Qt takes
// the factor once, before the application object exists: a page turned or resized later keeps
// the factor it started with.
//
// The page is told how much room the windows need at their drawn-up size, so that it can ask
// for a wider page (a phone turned on its side) where they do not fit.
class Page {
public:
    Page()
        : window_(emscripten::val::global("window")) {}

    void tellTheRoomTheWindowsNeed(QSize room) const {
        using emscripten::val;
        val detail = val::object();
        detail.set("larghezza", room.width());
        detail.set("altezza", room.height());
        val options = val::object();
        options.set("detail", detail);
        window_.call<bool>("dispatchEvent",
                           val::global("CustomEvent").new_(val("eserciziario-misure"), options));
    }

    // A program in a page never ends by itself: once its last window has closed, the page
    // says so in its own words.
    void tellTheProgramHasEnded() const {
        using emscripten::val;
        window_.call<bool>("dispatchEvent", val::global("Event").new_(val("eserciziario-finito")));
    }

    bool fingerCanPoint() const {
        return window_
            .call<emscripten::val>("matchMedia",
                                   emscripten::val("(any-pointer: coarse)"))["matches"]
            .as<bool>();
    }

    QSizeF size() const {
        return {window_["innerWidth"].as<double>(), window_["innerHeight"].as<double>()};
    }

private:
    emscripten::val window_;
};

// The frame the browser's platform draws round a window at any factor (4-pixel borders and an
// 18-pixel title bar), and a few pixels more: Qt places a window at whole pixels of its own,
// which at a factor of, say, 1.53 fall a pixel or two from the page's.
constexpr QSize frame{2 * 4 + 4, 18 + 3 * 4 + 4};

void drawWindowsForThePage() {
    QSize largest; // as wide as the widest window, as tall as the tallest
    for (const KindEntry& entry : windowKinds)
        largest = largest.expandedTo(forms::clientSize(*entry.layout));
    const Page page;
    page.tellTheRoomTheWindowsNeed(largest + frame);
    if (!page.fingerCanPoint())
        return;
    const QSizeF room = page.size() - QSizeF(frame);
    const double factor =
        std::floor(std::min(room.width() / largest.width(), room.height() / largest.height()) *
                   100) /
        100;
    if (factor > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}
#endif

// While the platform starts, its complaints are held back: either it starts, and they are
// passed on as usual, or it does not, and the one line says it all.
QtMessageHandler previousHandler = nullptr;
bool starting = false;
std::vector<std::pair<QtMsgType, QString>> heldBack;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && starting)
        failToReachDisplay(nullptr);
    // The platforms' own words when the display goes away; they would exit with them.
    if (message.startsWith("The X11 connection broke") ||
        message.startsWith("The Wayland connection broke"))
        failToReachDisplay("lo schermo non risponde più: il programma si chiude.");
    if (starting && type != QtFatalMsg) {
        if (!runtimeFolder->isAbout(message))
            heldBack.emplace_back(type, message);
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

void failToReachDisplay(const char* reason) {
    QString line;
    if (reason)
        line = QString("eserciziario: ") + reason;
    else if (platforms.tried.isEmpty())
        line = "eserciziario: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non "
               "impostati): avviare il programma da una sessione grafica.";
    else
        line = QString("eserciziario: nessuno schermo risponde (provato: %1): avviare il "
                       "programma da una sessione grafica.")
                   .arg(platforms.tried);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // At once: the platform may be half made, and nothing the program holds needs saving.
    std::_Exit(1);
}

std::unique_ptr<QApplication> startApplication(const char* programPath) {
    platforms = platformsToTry();
    if (sessionOffersPlatforms) {
        if (platforms.list.isEmpty())
            failToReachDisplay(nullptr);
        qputenv("QT_QPA_PLATFORM", platforms.list);
        keepTheBusFromBeingStarted();
    }
#if defined(Q_OS_WASM)
    drawWindowsForThePage();
#endif

    // Qt keeps argc and argv for the life of the application object.
    static int argumentCount = 1;
    static char* arguments[] = {const_cast<char*>(programPath), nullptr};
    previousHandler = qInstallMessageHandler(handleMessage);
    std::unique_ptr<QApplication> application;
    {
        const RuntimeFolderLeftUnmade leftUnmade;
        runtimeFolder = &leftUnmade;
        starting = true;
        application = std::make_unique<QApplication>(argumentCount, arguments);
        starting = false;
        runtimeFolder = nullptr;
    }
    for (const auto& [type, message] : heldBack)
        previousHandler(type, QMessageLogContext(), message);
    heldBack.clear();
#if defined(Q_OS_WASM)
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(application.get(), &QGuiApplication::lastWindowClosed,
                     [] { Page().tellTheProgramHasEnded(); });
#endif
    return application;
}

// Qt 6.4's Wayland plugin can hang while it disconnects from the compositor: its event thread
// waits for a read that never comes, and the program, its windows all closed, never ends. The
// program holds nothing to save, so on Wayland it skips that goodbye.
int endProgram(int code) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

} // namespace app
