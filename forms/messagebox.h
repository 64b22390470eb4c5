// The program's message box: Qt's information box, modal, with one OK button and the program's
// own drawing of the information icon.
#pragma once

#include <QPixmap>

#include <string_view>

namespace forms {

// The modal information box with one OK button; returns when the pupil dismisses it (in the
// browser, which cannot hold a caller, at once: a window whose load step raised it is shown
// once the pupil has dismissed it).
void messageBox(std::string_view prompt, std::string_view title);
QPixmap informationIcon(qreal devicePixelRatio);

} // namespace forms
