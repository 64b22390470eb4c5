// The few services the windows' handlers use on their controls: a role box's entries and
// selection index, and a text box's text.
#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace forms {

// Combo box services: append an entry without changing the selection; the selection index
// (-1 for none) as the 16-bit signed number the handlers compare.
void addItem(QComboBox& box, std::string_view text);
qint16 listIndex(const QComboBox& box);

// The whole text of a text box, in UTF-8.
std::string text(const QLineEdit& box);

} // namespace forms
