// A window described as data: a Layout is its caption, client size, background and a table of
// Controls placed in twips (1/1440 inch, 15 to a logical pixel), exactly as the windows are
// drawn up. Properties a layout leaves out take the control kind's default desktop colours.
// Tools and tests read from a layout where a control lies without building the window.
#pragma once

#include "forms/colour.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace forms {

// The layouts' texts are UTF-8.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Twips to logical pixels, rounded: the one conversion every window and tool uses.
constexpr int twipsPerPixel = 15;
constexpr int pixels(int twips) {
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

enum class ControlKind { Label, Frame, CommandButton, TextBox, ComboBox };

struct Twips {
    int left, top, width, height;
};

inline QRect pixels(const Twips& place) {
    return {pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height)};
}

// The optional properties of a control; anything left unset takes the kind's default.
struct Style {
    std::optional<Colour> back{};
    std::optional<Colour> fore{};
    bool graphical = false;   // a command button shows its back colour only in this style
    bool transparent = false; // a label lets its container's background show through
};

struct Control {
    ControlKind kind;
    std::string_view name;
    std::string_view text; // caption of labels, frames and buttons; initial text of boxes
    Twips place;           // relative to the client area of the window or of `container`
    int tabIndex;
    Style style{};
    std::string_view container{};      // the frame that holds it; empty for the window itself
    std::string_view accessibleName{}; // for boxes, which have no caption of their own
};

struct Layout {
    std::string_view caption;
    int clientWidth, clientHeight; // twips
    std::optional<Colour> back;
    std::span<const Control> controls;
};

// Ends the program with the name of a control that a window or a layout does not have.
[[noreturn]] void missingControl(std::string_view name);

// The layout's client size, and where its named control lies in the window's client area, in
// logical pixels (a control inside a frame is placed from the frame's corner).
QSize clientSize(const Layout& layout);
QRect place(const Layout& layout, std::string_view name);

} // namespace forms
