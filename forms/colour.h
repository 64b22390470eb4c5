// Colours in the forms layer: an RGB colour or one of the desktop's own, and the text and
// background colours of a widget, which stay bound to the desktop's palette where a desktop
// colour is given: a dark theme switched on while the program runs reaches them, RGB colours
// stay as they are.
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>
#include <utility>

class QWidget;

namespace forms {

// An RGB colour, or one of the desktop's colours. A desktop colour is never assumed: it is read
// from the application palette when it is applied, and again whenever the desktop's palette
// changes while the program runs.
class Colour {
public:
    static constexpr Colour rgb(int red, int green, int blue) { return {red, green, blue}; }
    static constexpr Colour windowText() { return Colour{Desktop::WindowText}; }
    static constexpr Colour windowBackground() { return Colour{Desktop::WindowBackground}; }
    static constexpr Colour buttonFace() { return Colour{Desktop::ButtonFace}; }
    static constexpr Colour buttonText() { return Colour{Desktop::ButtonText}; }

    // The colour as the desktop's palette has it now.
    QColor resolved() const;
    constexpr bool isWindowText() const { return desktop_ == Desktop::WindowText; }
    constexpr bool operator==(const Colour&) const = default;

private:
    enum class Desktop : unsigned char {
        None,
        WindowText,
        WindowBackground,
        ButtonFace,
        ButtonText
    };
    constexpr explicit Colour(Desktop desktop)
        : desktop_(desktop) {}
    constexpr Colour(int red, int green, int blue)
        : red_(red)
        , green_(green)
        , blue_(blue) {}
    Desktop desktop_ = Desktop::None;
    int red_ = 0, green_ = 0, blue_ = 0;
};

// Gives the widget's colour roles these colours, in every colour group. Desktop colours are
// kept bound: a change of the desktop's palette while the program runs reaches them; RGB
// colours stay as they are. A role set again takes its new colour.
void tint(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, Colour>> roles);

// Sets the colour a text or combo box draws its text in, and tells assistive technology the
// colour in words ("testo verde", "testo rosso"); text and selection stay as they are.
void setForeColour(QWidget& box, Colour colour);

} // namespace forms
