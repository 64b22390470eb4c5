#include "app/startup.h"
#include "app/platformstartup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace app {
namespace {

// The program's start-up: the platforms it tries, and Qt's messages while the application
// object is made. Qt's message handler is a plain function, so the one start-up is reached
// through `startup`, from the choice of platforms until the program ends (the display can go
// away at any time).
class Startup {
public:
    std::unique_ptr<QApplication> start(const char* programPath);
    [[noreturn]] void fail(const char* reason) const;

private:
    void choosePlatforms();
    std::unique_ptr<QApplication> makeApplication(const char* programPath);
    void passOnHeldBack();
    static void handleMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& message);

    platform::Platforms platforms_;
    QtMessageHandler previousHandler_ = nullptr;
    // While the application object is made: what the platform leaves unmade, and the platform's
    // complaints, held back until it is known whether it starts.
    const platform::WhileTheApplicationIsMade* making_ = nullptr;
    std::vector<std::pair<QtMsgType, QString>> heldBack_;
};

Startup startup;

// QT_QPA_PLATFORM, where it is set, is tried as it is; otherwise the platforms the session
// offers, where the program picks them.
void Startup::choosePlatforms() {
    const std::optional<platform::Platforms> ofTheSession = platform::platformsOfTheSession();
    if (const QByteArray chosen = qgetenv("QT_QPA_PLATFORM"); !chosen.isEmpty())
        platforms_ = {
            chosen,
            QString("la piattaforma «%1» di QT_QPA_PLATFORM").arg(QString::fromLocal8Bit(chosen))};
    else if (ofTheSession)
        platforms_ = *ofTheSession;
    else
        platforms_ = {{}, QStringLiteral("il desktop")};
    if (!ofTheSession)
        return;
    if (platforms_.list.isEmpty())
        fail(nullptr);
    qputenv("QT_QPA_PLATFORM", platforms_.list);
}

// While the platform starts, its complaints are held back: either it starts, and they are
// passed on as usual, or it does not, and the one line says it all.
std::unique_ptr<QApplication> Startup::makeApplication(const char* programPath) {
    // Qt keeps argc and argv for the life of the application object.
    static int argumentCount = 1;
    static char* arguments[] = {const_cast<char*>(programPath), nullptr};
    previousHandler_ = qInstallMessageHandler(handleMessage);
    const platform::WhileTheApplicationIsMade making;
    making_ = &making;
    auto application = std::make_unique<QApplication>(argumentCount, arguments);
    making_ = nullptr;
    return application;
}

void Startup::passOnHeldBack() {
    for (const auto& [type, message] : heldBack_)
        previousHandler_(type, QMessageLogContext(), message);
    heldBack_.clear();
}

void Startup::handleMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    const bool starting = startup.making_ != nullptr;
    if (type == QtFatalMsg && starting)
        startup.fail(nullptr);
    // The platforms' own words when the display goes away; they would exit with them.
    if (message.startsWith("The X11 connection broke") ||
        message.startsWith("The Wayland connection broke"))
        startup.fail("lo schermo non risponde più: il programma si chiude.");
    if (starting) {
        if (!startup.making_->isAboutWhatIsLeftUnmade(message))
            startup.heldBack_.emplace_back(type, message);
        return;
    }
    startup.previousHandler_(type, context, message);
}

std::unique_ptr<QApplication> Startup::start(const char* programPath) {
    choosePlatforms();
    platform::beforeTheApplication();
    std::unique_ptr<QApplication> application = makeApplication(programPath);
    passOnHeldBack();
    platform::afterTheApplication(*application);
    return application;
}

void Startup::fail(const char* reason) const {
    QString line;
    if (reason)
        line = QString("eserciziario: ") + reason;
    else if (platforms_.tried.isEmpty())
        line = "eserciziario: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non "
               "impostati): avviare il programma da una sessione grafica.";
    else
        line = QString("eserciziario: nessuno schermo risponde (provato: %1): avviare il "
                       "programma da una sessione grafica.")
                   .arg(platforms_.tried);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // At once: the platform may be half made, and nothing the program holds needs saving.
    std::_Exit(1);
}

} // namespace

void failToReachDisplay(const char* reason) {
    startup.fail(reason);
}

std::unique_ptr<QApplication> startApplication(const char* programPath) {
    return startup.start(programPath);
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
