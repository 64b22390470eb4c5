// On Windows there is one desktop, and Qt's own platform for it: the session needs nothing made
// ready, and the program ends when its last window has closed.
#include "app/platformstartup.h"

namespace app::platform {

std::optional<Platforms> platformsOfTheSession() {
    return std::nullopt;
}

void beforeTheApplication() {
}

struct WhileTheApplicationIsMade::Guard {};
WhileTheApplicationIsMade::WhileTheApplicationIsMade() = default;
WhileTheApplicationIsMade::~WhileTheApplicationIsMade() = default;
bool WhileTheApplicationIsMade::isAboutWhatIsLeftUnmade(const QString&) const {
    return false;
}

void afterTheApplication(QApplication&) {
}

} // namespace app::platform
