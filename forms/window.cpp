/*
 * Turns a Layout into a window of Qt widgets and offers the lookups that its handlers use. The
 * Window constructor walks layout.controls in order and lets make pick a builder by ControlKind.
 * It parents each widget to the window or to its container, found by object name, and then chains
 * the tab order by tabIndex. place and clientSize answer geometry from the layout alone, with no
 * built window. missingControl ends the program whenever a named control cannot be found.
 */
#include "forms/window.h"
#include "forms/colour.h"
#include "forms/layout.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace forms {
namespace {

// A transparent label leaves autoFillBackground off, so its parent's colour shows through. Both
// colours fall back to the system button colours when the layout sets none.
QWidget* makeLabel(const Control& control, QWidget* parent) {
    auto* label = new ClickableLabel(qtText(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(!control.style.transparent);
    tint(*label, {{QPalette::WindowText, control.style.fore.value_or(Colour::buttonText())},
                  {QPalette::Window, control.style.back.value_or(Colour::buttonFace())}});
    return label;
}

QWidget* makeFrame(const Control& control, QWidget* parent) {
    auto* frame = new QGroupBox(qtText(control.text), parent);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setAutoFillBackground(true);
    // Styles draw a group box title in either of the two text roles.
    const Colour caption = control.style.fore.value_or(Colour::buttonText());
    tint(*frame, {{QPalette::WindowText, caption},
                  {QPalette::Text, caption},
                  {QPalette::Window, control.style.back.value_or(Colour::buttonFace())}});
    return frame;
}

QWidget* makeCommandButton(const Control& control, QWidget* parent) {
    auto* button = new CommandButton(qtText(control.text), parent);
    // The button is neither auto-default nor default, so Enter reaches it only through
    // CommandButton's own key handling, never as a window's default.
    button->setAutoDefault(false);
    button->setDefault(false);
    // Only a graphical-style button takes the layout's back colour; any other button keeps the
    // system button face.
    const Colour face = control.style.graphical ? control.style.back.value_or(Colour::buttonFace())
                                                : Colour::buttonFace();
    tint(*button, {{QPalette::Button, face},
                   {QPalette::ButtonText, control.style.fore.value_or(Colour::buttonText())}});
    return button;
}

QWidget* makeTextBox(const Control& control, QWidget* parent) {
    auto* box = new QLineEdit(qtText(control.text), parent);
    // Lifts QLineEdit's default limit of 32767 characters, so no text from the layout or the user
    // is cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    // Shows a long initial text from its start instead of from its end.
    box->setCursorPosition(0);
    tint(*box, {{QPalette::Text, control.style.fore.value_or(Colour::windowText())},
                {QPalette::Base, control.style.back.value_or(Colour::windowBackground())}});
    return box;
}

QWidget* makeComboBox(const Control& control, QWidget* parent) {
    auto* box = new ComboBox(parent);
    box->setEditable(true);
    // Typed text must never become a list entry: the list is the catalogue.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(qtText(control.text));
    // Show a picked entry from its start: long entries differ only at their tails.
    QObject::connect(box, &QComboBox::currentIndexChanged, box,
                     [box] { box->lineEdit()->setCursorPosition(0); });
    tint(*box, {{QPalette::Text, control.style.fore.value_or(Colour::windowText())},
                {QPalette::Base, control.style.back.value_or(Colour::windowBackground())}});
    return box;
}

// Every ControlKind returns from inside the switch, which is why the line after it is marked
// unreachable.
QWidget* make(const Control& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::Label:
        return makeLabel(control, parent);
    case ControlKind::Frame:
        return makeFrame(control, parent);
    case ControlKind::CommandButton:
        return makeCommandButton(control, parent);
    case ControlKind::TextBox:
        return makeTextBox(control, parent);
    case ControlKind::ComboBox:
        return makeComboBox(control, parent);
    }
    Q_UNREACHABLE();
}

// Labels and frames stay out of the tab chain; every other kind joins it.
bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Label && kind != ControlKind::Frame;
}

// The classic algorithms rather than std::ranges, which the browser build's C++ library
// (Emscripten's libc++ 13) lacks.
const Control* find(const Layout& layout, std::string_view name) {
    // A linear search: when two controls share a name, the first one in the layout wins.
    const auto found =
        std::find_if(layout.controls.begin(), layout.controls.end(),
                     [name](const Control& control) { return control.name == name; });
    return found == layout.controls.end() ? nullptr : &*found;
}

} // namespace

void missingControl(std::string_view name) {
    // qFatal ends the program, so no caller ever goes on with a missing control.
    qFatal("forms: no control named %.*s", int(name.size()), name.data());
}

QSize clientSize(const Layout& layout) {
    return {pixels(layout.clientWidth), pixels(layout.clientHeight)};
}

// A control's place is relative to its container, so the offsets are summed up the container
// chain. For example, a button at (8,16) in a frame at (8,8) ends up at (16,24) in the window.
QRect place(const Layout& layout, std::string_view name) {
    const Control* control = find(layout, name);
    if (!control)
        missingControl(name);
    const QRect own = pixels(control->place);
    return control->container.empty() ? own
                                      : own.translated(place(layout, control->container).topLeft());
}

Window::Window(const Layout& layout) {
    setWindowTitle(qtText(layout.caption));
    setFixedSize(clientSize(layout));
    setAutoFillBackground(true);
    tint(*this, {{QPalette::Window, layout.back.value_or(Colour::buttonFace())},
                 {QPalette::WindowText, Colour::buttonText()}});

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const Control& control : layout.controls) {
        // The container is looked up among widgets already built. So a container must come before
        // its controls in layout.controls, or missingControl stops the program.
        QWidget* container =
            control.container.empty() ? this : &this->control<QWidget>(control.container);
        QWidget* widget = make(control, container);
        widget->setObjectName(qtText(control.name));
        widget->setGeometry(pixels(control.place));
        if (!control.accessibleName.empty())
            widget->setAccessibleName(qtText(control.accessibleName));
        if (takesFocus(control.kind))
            tabOrder.emplace_back(control.tabIndex, widget);
    }

    // std::sort is not stable, so controls that share a tabIndex end up in an unspecified order
    // among themselves.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links each widget to the next in tabIndex order; Tab from the last one wraps back to the
    // first, as the main-window test checks.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // Remembered until the window is first activated.
    if (!tabOrder.empty())
        tabOrder.front().second->setFocus();
}

void bringForward(QWidget& window) {
    // Clears only the minimised bit, so a window that was maximised comes back maximised.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

void Window::onClick(std::string_view controlName, std::function<void()> handler) {
    const QString name = qtText(controlName);
    // Buttons are tried first, then clickable labels; a name that matches neither is treated as a
    // missing control.
    if (auto* button = findChild<QAbstractButton*>(name))
        connect(button, &QAbstractButton::clicked, this, handler);
    else if (auto* label = findChild<ClickableLabel*>(name))
        connect(label, &ClickableLabel::clicked, this, handler);
    else
        missingControl(controlName);
}

} // namespace forms
