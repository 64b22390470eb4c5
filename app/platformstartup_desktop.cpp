// On a desktop the application object needs nothing more: the session is read by start-up
// itself, and the program ends when its last window has closed.
#include "app/platformstartup.h"

namespace app::platform {

void beforeTheApplication() {
}

void afterTheApplication(QApplication&) {
}

} // namespace app::platform
