// The program's look, the same on every system: a style that paints layout colours exactly, a
// pinned font that fits every caption into its fixed box, the Italian locale and Qt's Italian
// texts.
#pragma once

#include <QFont>

class QApplication;

namespace forms {

// The program's look: a style that paints layout colours exactly, a pinned font that fits
// every caption into its fixed box, the Italian locale and Qt's Italian texts.
void applyLook(QApplication& application);
QFont programFont();

} // namespace forms
