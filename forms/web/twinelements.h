// The twin's elements on the page: each open window's dialog, made from the window's
// description (twin.h) and updated in place while only what its controls show changes, and the
// way back from an element to the control it stands for.
//
// Each element that stands for a control carries a number in data-gemello (data-chiudi for a
// dialog's close button), by which an event of the page finds the control; ids that tie a box to
// its description are numbered apart. A text input also keeps the selection last put in it, so
// that the program's selection is put there only when the program moved it, never over one the
// page made itself (an on-screen keyboard's caret gestures), and never while a touch screen's
// keyboard is composing a letter in it. Which window is open, which control has the focus and
// what the page's events mean are the bridge's (twin_web.cpp); nothing here listens to the page.
#pragma once

#include "forms/twin.h"

#include <QPointer>
#include <QWidget>

#include <emscripten/val.h>

#include <map>
#include <utility>
#include <vector>

namespace forms {

class TwinElements {
public:
    // The dialogs go into `root`, in the order their windows opened.
    explicit TwinElements(emscripten::val root);

    // The dialogs as the windows in `open` are now: those of windows gone removed, the others
    // made, updated in place, or made anew where their controls changed.
    void update(const std::vector<QWidget*>& open);
    bool empty() const { return windows_.empty(); }

    // The control that `element`, or the nearest element round it, stands for; null if none.
    QWidget* controlOf(const emscripten::val& element) const;
    // True for a dialog's close button.
    bool closes(const emscripten::val& element) const;

    // The page's focus on the element of `control`, if it has one (false if not); a text input
    // just focused shows the program's selection, not the one the browser gives it.
    bool focus(const QWidget& control);
    // The program's selection goes into the text input of `control` when it next has the focus.
    void showProgramsSelectionNext(const QWidget& control);
    // A selection the page made in the text input of `control`: true when it is not the one
    // last put there, the program's echoed back.
    bool takePagesSelection(const QWidget& control, int anchor, int cursor);

    // A touch screen's keyboard is composing a letter in `input` (null: no longer): no value or
    // selection is put there meanwhile.
    void composingIn(const emscripten::val& input) { composingIn_ = input; }
    bool isComposing(const emscripten::val& input) const {
        return input.strictlyEquals(composingIn_);
    }

private:
    using Numbers = std::vector<std::pair<int, const QWidget*>>;
    // The elements of a control's twin, and for a text box the selection last put in it.
    struct Elements {
        emscripten::val element = emscripten::val::undefined();
        emscripten::val description = emscripten::val::undefined();
        int anchor = -1;
        int cursor = -1;
    };
    struct Dialog {
        QPointer<QWidget> window;
        twin::Node node;
        emscripten::val element;
        Numbers numbers; // those in its elements, and the controls they name
    };

    emscripten::val create(const char* tag) const;
    emscripten::val make(const twin::Node& node, Numbers& numbers);
    int number(QWidget* control, Numbers& numbers);
    QString newId(const char* kind);
    void show(const twin::Node& now, const twin::Node* before);
    void showSelection(Elements& elements, const twin::Node& node);
    void forget(const Dialog& dialog);

    emscripten::val document_ = emscripten::val::global("document");
    emscripten::val root_;
    std::vector<Dialog> windows_; // in the order they opened
    std::map<const QWidget*, Elements> elements_;
    std::map<int, QPointer<QWidget>> controls_; // by the number in data-gemello or data-chiudi
    int lastNumber_ = 0;
    int lastId_ = 0;
    emscripten::val composingIn_ = emscripten::val::null();
};

} // namespace forms
