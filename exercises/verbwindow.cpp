/*
 * Builds the verb exercise window from a fixed static control table whose prompt labels take their
 * text from content::verbItems. The constructor caches the four answer boxes by name and wires the
 * verify and reset buttons. verify reads each box's current text, judges it against the matching
 * item with content::isRightInfinitive, and marks the box. reset unmarks every box. No state is
 * kept between presses beyond the controls themselves.
 */
#include "exercises/verbwindow.h"
#include "forms/services.h"

#include <QLineEdit>

namespace exercises {
namespace {

using content::verbItems;
using forms::Colour;
using forms::Control;
using enum forms::ControlKind;
using W = VerbWindow;

// This style is shared by all four prompt labels.
constexpr forms::Style transparent{.transparent = true};

// Label1 reaches under Text1; the text box, built after it, covers the overlap.
// clang-format off
constexpr Control verbControls[] = {
    //  kind         name               text                 left   top  width height tab
    {CommandButton, W::verifyButton,    "Verifica Risposte", { 120, 1560, 1455, 375}, 0, {.back = Colour::rgb(0, 0, 192), .graphical = true}},
    {Label,         W::promptLabels[0], verbItems[0].prompt, { 120,  120, 1695, 255}, 1, transparent},
    {TextBox,       W::answerBoxes[0],  "",                  {1080,  120, 2775, 285}, 2, {.fore = Colour::rgb(0, 0, 0)}, {}, "Infinito di Cossi"},
    {Label,         W::promptLabels[1], verbItems[1].prompt, { 120,  480,  975, 255}, 3, transparent},
    {TextBox,       W::answerBoxes[1],  "",                  {1080,  480, 2775, 285}, 4, {}, {}, "Infinito di Andassimo"},
    {Label,         W::promptLabels[2], verbItems[2].prompt, { 120,  840,  975, 255}, 5, transparent},
    {TextBox,       W::answerBoxes[2],  "",                  {1080,  840, 2775, 285}, 6, {}, {}, "Infinito di Uscimmo"},
    {Label,         W::promptLabels[3], verbItems[3].prompt, { 120, 1200,  975, 255}, 7, transparent},
    {TextBox,       W::answerBoxes[3],  "",                  {1080, 1200, 2775, 285}, 8, {}, {}, "Infinito di Andaste"},
    {CommandButton, W::resetButton,     "Reset",             {2280, 1560, 1575, 375}, 9, {.back = Colour::rgb(255, 255, 0), .graphical = true}},
};
// clang-format on

} // namespace

// The layout is a single static object over a static array, so every VerbWindow shares it and its
// span never dangles.
const forms::Layout VerbWindow::layout{"Inserisci il Verbo al modo infinito", 3990, 2100,
                                       Colour::rgb(0, 255, 0), verbControls};

VerbWindow::VerbWindow()
    : forms::Window(layout) {
    // Box i answers verbItems[i]; itemCount is verbItems.size(), so the name array and the pointer
    // array always match the items.
    for (std::size_t i = 0; i < itemCount; ++i)
        answerBoxes_[i] = &control<QLineEdit>(answerBoxes[i]);
    onClick(verifyButton, [this] { verify(); });
    onClick(resetButton, [this] { reset(); });
}

// Items in order, each read, compared and coloured before the next.
void VerbWindow::verify() {
    // The text is read again on every press, so an edited answer is judged afresh.
    for (std::size_t i = 0; i < itemCount; ++i) {
        const bool isRight =
            content::isRightInfinitive(verbItems[i], forms::text(*answerBoxes_[i]));
        forms::markAnswer(*answerBoxes_[i], isRight ? forms::Verdict::Right : forms::Verdict::Wrong,
                          verdictColours);
    }
}

// Here unmarked resolves to the desktop's window-text colour.
void VerbWindow::reset() {
    for (QLineEdit* box : answerBoxes_)
        forms::markAnswer(*box, forms::Verdict::Unmarked, verdictColours);
}

} // namespace exercises
