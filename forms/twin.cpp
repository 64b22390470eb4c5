/*
 * Reads an open window's accessibility interfaces into a tree of Nodes, and carries out the
 * pupil's actions through those same interfaces. describe starts at the window's interface.
 * describeChildren gathers each level's children and sorts them by where they lie in the window.
 * describeControl turns each child into a Node, drops what offers nothing, and lets unnamed or
 * unknown containers pass their children up in their place. The action functions work through the
 * control's action and text interfaces, as assistive technology would; focus and close work on the
 * widget itself.
 */
#include "forms/twin.h"

#include "forms/layout.h"
#include "forms/verdict.h"
#include "forms/window.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

namespace forms::twin {
namespace {

QAccessibleInterface* accessible(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

// Where a control lies in its window, for the reading order.
QPoint placeInWindow(const QWidget& control) {
    return control.mapTo(control.window(), QPoint(0, 0));
}

// Declared ahead because describeControl and describeChildren call each other.
void describeChildren(QAccessibleInterface& parent, std::vector<Node>& into);

// The node of a control, or none for what offers a pupil nothing (an empty label, an icon, a
// hidden control): then its children, if any, stand in its place.
void describeControl(QAccessibleInterface& control, std::vector<Node>& into) {
    auto* widget = qobject_cast<QWidget*>(control.object());
    // An interface with no widget behind it, or an invisible one, is left out together with
    // everything under it.
    if (!widget || control.state().invisible)
        return;
    // Text is the fallback role, which the cases below overwrite; the name is read once here for
    // every role.
    Node node{.role = Role::Text, .control = widget, .name = control.text(QAccessible::Name)};
    switch (control.role()) {
    case QAccessible::PushButton:
        node.role = Role::Button;
        break;
    case QAccessible::StaticText:
        if (node.name.isEmpty())
            return;
        // A label becomes an ActionButton only when its action interface offers Press; otherwise
        // it stays plain Text.
        if (control.actionInterface() && control.actionInterface()->actionNames().contains(
                                             QAccessibleActionInterface::pressAction()))
            node.role = Role::ActionButton;
        break;
    case QAccessible::EditableText:
        node.role = Role::TextInput;
        break;
    case QAccessible::ComboBox:
        node.role = Role::Select;
        for (int i = 0; i < control.childCount(); ++i) {
            QAccessibleInterface* entry = control.child(i);
            if (entry && entry->role() == QAccessible::ListItem) {
                // Only list items are counted, so the index is the size of entries just before
                // this one is added. For example, with children [item a, scroll bar, selected item
                // b], picked is 1.
                if (entry->state().selected)
                    node.picked = int(node.entries.size());
                node.entries << entry->text(QAccessible::Name);
            }
        }
        break;
    case QAccessible::Grouping:
        if (node.name.isEmpty())
            return describeChildren(control, into); // a frame of no name only holds its controls
        node.role = Role::Group;
        describeChildren(control, node.children);
        break;
    default:
        // Any other role, the window's own client area among them, adds no node of its own; its
        // children join the parent's list in its place.
        return describeChildren(control, into);
    }
    if (node.role == Role::TextInput || node.role == Role::Select) {
        node.value = control.text(QAccessible::Value);
        node.description = control.text(QAccessible::Description);
        // Read from the recorded verdict, not from the text colour.
        node.invalid = verdictOf(*widget) == Verdict::Wrong;
        node.readOnly = control.state().readOnly;
        if (QAccessibleTextInterface* text = control.textInterface();
            node.role == Role::TextInput && text) {
            // The anchor is the end of the selection that the cursor is not at. For a selection
            // 2..5 with the cursor at 2, the anchor is 5; with no selection, both equal the
            // cursor.
            node.cursor = node.anchor = text->cursorPosition();
            int start = 0, end = 0;
            if (text->selectionCount() > 0)
                text->selection(0, &start, &end);
            if (start != end)
                node.anchor = node.cursor == start ? end : start;
        }
    }
    into.push_back(std::move(node));
}

void describeChildren(QAccessibleInterface& parent, std::vector<Node>& into) {
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < parent.childCount(); ++i)
        if (QAccessibleInterface* child = parent.child(i))
            children.push_back(child);
    // Top to bottom, then left to right, as a pupil reads the window.
    const auto place = [](QAccessibleInterface* child) {
        auto* widget = qobject_cast<QWidget*>(child->object());
        // Children with no widget sort as (0, 0), ahead of the rest; stable_sort keeps the
        // interface's own order for equal places.
        const QPoint at = widget ? placeInWindow(*widget) : QPoint();
        return std::pair(at.y(), at.x());
    };
    std::stable_sort(
        children.begin(), children.end(),
        [&](QAccessibleInterface* a, QAccessibleInterface* b) { return place(a) < place(b); });
    for (QAccessibleInterface* child : children)
        describeControl(*child, into);
}

} // namespace

bool hasTwin(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && window.isVisible() && type != Qt::Popup && type != Qt::ToolTip;
}

Node describe(QWidget& window) {
    QAccessibleInterface* self = accessible(window);
    // A message box's interface reports AlertMessage, which makes it an Alert rather than a
    // Window.
    Node node{.role = self->role() == QAccessible::AlertMessage ? Role::Alert : Role::Window,
              .control = &window,
              .name = self->text(QAccessible::Name)};
    describeChildren(*self, node.children);
    return node;
}

void press(QWidget& control) {
    // A control without an action interface does nothing here.
    if (QAccessibleActionInterface* actions = accessible(control)->actionInterface())
        actions->doAction(QAccessibleActionInterface::pressAction());
}

// As a mouse click in the drop-down list picks it: the entry's own Press.
void pick(QWidget& roleBox, int entry) {
    QAccessibleInterface* box = accessible(roleBox);
    // Entries are counted among list items only, matching describeControl's picked numbering; an
    // entry out of range does nothing.
    for (int i = 0, seen = 0; i < box->childCount(); ++i) {
        QAccessibleInterface* child = box->child(i);
        if (!child || child->role() != QAccessible::ListItem)
            continue;
        if (seen++ == entry && child->actionInterface())
            return child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
}

void type(QWidget& box, const QString& text) {
    QAccessibleInterface* field = accessible(box);
    if (field->state().readOnly || !field->editableTextInterface() ||
        field->text(QAccessible::Value) == text)
        return;
    // Replaces from 0 to the character count, which is the whole text.
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(), text);
}

void select(QWidget& box, int anchor, int cursor) {
    QAccessibleTextInterface* text = accessible(box)->textInterface();
    if (!text)
        return;
    // Positions are kept within 0 to the text's length; with 4 characters, an anchor of 9 becomes
    // 4.
    anchor = std::clamp(anchor, 0, text->characterCount());
    cursor = std::clamp(cursor, 0, text->characterCount());
    if (anchor == cursor)
        text->setCursorPosition(cursor);
    else // from the anchor to the cursor: a selection made backwards keeps its cursor first
        text->setSelection(0, anchor, cursor);
}

void focus(QWidget& control) {
    bringForward(*control.window());
    // A window is brought forward but not given focus itself.
    if (control.isWindow())
        return;
    control.setFocus(Qt::OtherFocusReason);
}

void close(QWidget& window) {
    window.close();
}

} // namespace forms::twin
