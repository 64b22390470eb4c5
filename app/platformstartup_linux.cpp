// Start-up in a Linux session, X11 or Wayland: the platforms to try from the displays the session
// names, no desktop bus started on the program's behalf, a UTF-8 locale, and no runtime folder
// made where the session has none.
#include "app/platformstartup.h"

#include <QFileInfo>
#include <QStringList>

#include <clocale>
#include <langinfo.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace app::platform {
namespace {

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
}

bool processTableAtProc() {
    struct statfs table;
    return statfs("/proc", &table) == 0 && table.f_type == PROC_SUPER_MAGIC;
}

} // namespace

// Where a session offers both, native Wayland comes first: every window rule holds there too,
// bringing an open window forward included (through the compositor's activation protocol).
// X11, through XWayland on such a desktop, is the fallback when Wayland does not answer or Qt's
// Wayland plugin (qt6-wayland, recommended by the package) is not installed.
std::optional<Platforms> platformsOfTheSession() {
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
    return Platforms{list.join(';'), tried.join(", ")};
}

void beforeTheApplication() {
    keepTheBusFromBeingStarted();
    askForAUtf8Locale();
}

// Qt looks for "flatpak-info" in the session's runtime folder (XDG_RUNTIME_DIR) while it picks
// its platform theme, to learn whether it runs in a Flatpak sandbox. In a session without that
// folder (ssh -X, su, a plain xinit) Qt would make one of its own in the temporary folder and say
// so on standard error. Flatpak always sets XDG_RUNTIME_DIR, so there the answer is known to be
// no. While the application object is made, the temporary folder Qt falls back on is /proc, where
// no folder can be made, not even by root: Qt makes nothing, finds nothing, and its lines about
// it are dropped. Only where /proc is the kernel's process table (it is in every Linux session).
struct WhileTheApplicationIsMade::Guard {
    const bool active = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && processTableAtProc();
    const bool hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
};

WhileTheApplicationIsMade::WhileTheApplicationIsMade()
    : guard_(std::make_unique<Guard>()) {
    if (guard_->active)
        qputenv("TMPDIR", "/proc");
}

WhileTheApplicationIsMade::~WhileTheApplicationIsMade() {
    if (!guard_->active)
        return;
    if (guard_->hadTemporaryFolder)
        qputenv("TMPDIR", guard_->temporaryFolder);
    else
        qunsetenv("TMPDIR");
}

bool WhileTheApplicationIsMade::isAboutWhatIsLeftUnmade(const QString& message) const {
    return guard_->active && message.startsWith(QLatin1String("QStandardPaths: "));
}

void afterTheApplication(QApplication&) {
}

} // namespace app::platform
