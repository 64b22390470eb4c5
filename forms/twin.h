// The accessible twin of a window: what a screen reader is told of an open window, as plain
// data, and the pupil's actions on it, done to the window's controls.
//
// Everything is read from the accessibility interfaces the desktop gives its own assistive
// technology (names, values, descriptions, roles, states), so there is one source for both: a
// window is described as the tree of its controls in reading order (top to bottom, left to
// right), each as what it offers a pupil. The actions are those interfaces' own (a button's or
// a label's Press, an entry's Press, a box's text), plus focus and closing. The browser's page
// builds its HTML twin from this (web/twinelements.h); nothing here knows of a page.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace forms::twin {

enum class Role {
    Window,       // a window of the program
    Alert,        // a message box, modal
    Group,        // a frame with its caption
    Text,         // a label's text
    Button,       // a command button
    ActionButton, // a label that answers a click: pressed by assistive technology, not by keys
    TextInput,    // a text box
    Select,       // a role box: its entries, one of them picked or none
};

struct Node {
    Role role;
    QPointer<QWidget> control; // the window or control it stands for
    QString name;
    QString value{};       // a box's text; a role box's picked entry
    int cursor = 0;        // where a text box's cursor stands in its text
    int anchor = 0;        // where its selection starts, the cursor's other end; the cursor if none
    QString description{}; // a box's text colour, in words
    bool invalid = false;  // a box whose text is red: a wrong answer
    bool readOnly = false;
    QStringList entries{}; // a role box's list
    int picked = -1;       // the index of the picked entry; -1 for none
    std::vector<Node> children{};

    bool operator==(const Node&) const = default;
};

// True for a window that has a twin: an open window of the program, or a box, not a drop-down
// list or a menu.
bool hasTwin(const QWidget& window);

// The twin of an open window.
Node describe(QWidget& window);

// The pupil's actions, each on the control a node stands for.
void press(QWidget& control);                 // a button or a label that answers a click
void pick(QWidget& roleBox, int entry);       // an entry of a role box's list
void type(QWidget& box, const QString& text); // the whole text of a text box, as now typed
// The selection of a text box, from `anchor` to `cursor` (either way round); none when equal.
void select(QWidget& box, int anchor, int cursor);
void focus(QWidget& control); // the keyboard to the control, its window brought forward
void close(QWidget& window);

} // namespace forms::twin
