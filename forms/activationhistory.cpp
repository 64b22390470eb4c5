#include "forms/activationhistory.h"

#include <QApplication>
#include <QEvent>

namespace forms {

ActivationHistory::ActivationHistory(QObject* parent)
    : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool ActivationHistory::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return false;
    if (event->type() == QEvent::WindowActivate) {
        recent_.removeAll(window);
        recent_.append(window);
        connect(window, &QObject::destroyed, this, &ActivationHistory::forget,
                Qt::UniqueConnection);
    } else if (event->type() == QEvent::Hide) {
        // Once Qt has settled which window, if any, is active now.
        QMetaObject::invokeMethod(this, &ActivationHistory::giveBackTheKeyboard,
                                  Qt::QueuedConnection);
    }
    return false;
}

void ActivationHistory::giveBackTheKeyboard() {
    if (QApplication::activeWindow())
        return;
    for (auto window = recent_.crbegin(); window != recent_.crend(); ++window)
        if (*window && (*window)->isVisible()) {
            (*window)->raise();
            (*window)->activateWindow();
            return;
        }
}

// A widget says it is being destroyed while its pointer here still holds it; a plain object
// says so once the pointer is already empty.
void ActivationHistory::forget(QObject* gone) {
    recent_.removeIf([gone](const QPointer<QWidget>& window) {
        return window.isNull() || window.data() == gone;
    });
}

} // namespace forms
