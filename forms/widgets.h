// The widgets the builder makes beyond Qt's own: a label that answers a click, a command button
// that Enter presses too, a combo box whose list shows every entry whole. Private to the forms
// layer: its files and its own tests include this header, nothing above them does (a window's
// handlers reach controls as Qt's QLabel, QPushButton and QComboBox).
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace forms {

// A label that answers a mouse click; it never takes the keyboard focus. Assistive technology
// can press it too.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    ClickableLabel(const QString& text, QWidget* parent);
    // True when something is connected to clicked().
    bool answersClicks() const;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A command button that a focused Enter presses as well as Space, without being any window's
// default button.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An editable combo box whose drop-down list is wide enough to show every entry whole; the
// width is measured when the list drops down, not for every entry added. Assistive technology
// hears it by its own name, with the picked entry as its value.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    void showPopup() override;
};

} // namespace forms
