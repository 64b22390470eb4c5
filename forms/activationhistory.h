// The order in which the program's windows last had the keyboard, for a platform with no window
// manager to give it back: in the browser's page, once the active window closes, the window that
// was active before it takes the keyboard again, as on a desktop. A window that is gone leaves
// the history with it, so that a pupil opening and closing windows all morning grows nothing.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace forms {

class ActivationHistory : public QObject {
public:
    // Follows every window of the application from now on, until `parent` goes.
    explicit ActivationHistory(QObject* parent);

    // The windows remembered, the one active last at the end.
    const QList<QPointer<QWidget>>& remembered() const { return recent_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void giveBackTheKeyboard();
    void forget(QObject* gone);

    QList<QPointer<QWidget>> recent_;
};

} // namespace forms
