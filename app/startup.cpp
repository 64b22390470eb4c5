#include "app/startup.h"
#include "app/platformstartup.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(Q_OS_LINUX)
#include <clocale>
#include <langinfo.h>
#include <linux/magic.h>
#include <sys/vfs.h>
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

// Qt reads and writes text in the locale's character set only where that is UTF-8; from Qt 6.8
// on it switches to a UTF-8 locale itself where it is not (the "C" locale of a session that sets
// none: a bare root, a kiosk launcher, ssh) and says so in four lines on standard error. The
// program names the UTF-8 form of the same locale first, where the session's is not UTF-8, so
// that Qt finds it and has nothing to say.
void askForAUtf8Locale() {
#if defined(Q_OS_LINUX)
    std::setlocale(LC_ALL, "");
    const auto isUtf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0;
    };
    if (isUtf8())
        return;
    QByteArray characters = std::setlocale(LC_CTYPE, nullptr); // "C", "it_IT@euro", ...
    characters.truncate(characters.indexOf('.') >= 0 ? characters.indexOf('.') : characters.size());
    characters.truncate(characters.indexOf('@') >= 0 ? characters.indexOf('@') : characters.size());
    characters += ".UTF-8";
    if (!std::setlocale(LC_CTYPE, characters.constData()))
        characters = "C.UTF-8";
    if (!std::setlocale(LC_CTYPE, characters.constData()))
        return; // no UTF-8 locale at all: Qt says so, as it should
    // LC_ALL, where the session sets it, wins over LC_CTYPE.
    qputenv(qEnvironmentVariableIsSet("LC_ALL") ? "LC_ALL" : "LC_CTYPE", characters);
#endif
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
        askForAUtf8Locale();
    }
    platform::beforeTheApplication();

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
    platform::afterTheApplication(*application);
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
