// What start-up does differently on each platform, behind this one interface; the build picks
// the platform's file: platformstartup_linux.cpp (an X11 or Wayland session),
// platformstartup_windows.cpp, or platformstartup_web.cpp in the browser, where the program runs
// in a page that it sizes its windows for and tells when it has ended.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QApplication;

namespace app::platform {

// The windowing platforms to try, left to right (as QT_QPA_PLATFORM lists them), and how they
// are named to the pupil's teacher.
struct Platforms {
    QByteArray list;
    QString tried;
};

// The platforms the session offers, which may be none; nothing where the system has one
// platform of its own and Qt takes it (Windows, the browser).
std::optional<Platforms> platformsOfTheSession();

// Before the application object is made: the session made ready for it.
void beforeTheApplication();

// For as long as the application object is being made: keeps Qt from making, on the session's
// behalf, what the program does not need, and tells which of Qt's messages are about that.
class WhileTheApplicationIsMade {
public:
    WhileTheApplicationIsMade();
    ~WhileTheApplicationIsMade();
    WhileTheApplicationIsMade(const WhileTheApplicationIsMade&) = delete;
    WhileTheApplicationIsMade& operator=(const WhileTheApplicationIsMade&) = delete;

    // True for a message of Qt's about what was left unmade, which nobody needs to read.
    bool isAboutWhatIsLeftUnmade(const QString& message) const;

private:
    struct Guard;
    std::unique_ptr<Guard> guard_;
};

// Once it is made.
void afterTheApplication(QApplication& application);

} // namespace app::platform
