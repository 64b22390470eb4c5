// What start-up does differently on each platform, behind this one interface; the build picks
// the platform's file: platformstartup_desktop.cpp, or platformstartup_web.cpp in the browser,
// where the program runs in a page that it sizes its windows for and tells when it has ended.
#pragma once

class QApplication;

namespace app::platform {

// Before the application object is made.
void beforeTheApplication();

// Once it is made.
void afterTheApplication(QApplication& application);

} // namespace app::platform
