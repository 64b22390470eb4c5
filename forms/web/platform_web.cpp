// The forms layer in the browser's page: one screen without a window manager, where new windows
// are placed as a desktop places them and kept on the page, the window active before one that
// closes takes the keyboard back, a finger moves and closes windows, a modal box cannot hold its
// caller, and every open window has an accessible twin in the page.
#include "forms/platform.h"

#include "forms/activationhistory.h"
#include "forms/web/twin_web.h"
#include "forms/window.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWindow>

#include <algorithm>

namespace forms {
namespace {

// The page has no window manager to give the keyboard to another window once the active one
// has closed: the history does, from the first window on.
void followActivations() {
    [[maybe_unused]] static const ActivationHistory* const history =
        new ActivationHistory(QCoreApplication::instance());
}

// The box a load step raised that the pupil has not dismissed yet.
QPointer<QDialog> boxUp;

// Where the frame of the next new window goes.
QPoint nextPlace;

// Puts the frame of `window` at `place`.
void moveFrame(QWidget& window, QPoint place) {
    const QMargins frame = window.windowHandle()->frameMargins();
    window.setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window.size()));
}

// Cascaded as a desktop places new windows: each one title bar down and to the right of the
// last, starting over at the page's top-left corner when it would leave the page, so that its
// title bar is always on the page.
void placeOnThePage(Window& window) {
    window.winId(); // the platform window, which knows the frame it draws
    const QMargins frame = window.windowHandle()->frameMargins();
    const QRect page = window.screen()->availableGeometry();
    if (!page.contains(QRect(nextPlace, window.size().grownBy(frame))))
        nextPlace = page.topLeft();
    moveFrame(window, nextPlace);
    nextPlace += QPoint(frame.top(), frame.top());
}

// Where a window's frame, now at `framed`, goes so that it stays on the page: as far in as the
// page allows, title bar first.
QPoint onThePage(const QRect& framed, const QRect& page) {
    return {std::clamp(framed.x(), page.left(),
                       std::max(page.left(), page.right() + 1 - framed.width())),
            std::clamp(framed.y(), page.top(),
                       std::max(page.top(), page.bottom() + 1 - framed.height()))};
}

// A page turned or made smaller leaves every window on it; nothing in a window changes.
void keepWindowsOnThePage(const QRect& page) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowHandle())
            continue;
        const QRect framed = window->frameGeometry();
        if (const QPoint place = onThePage(framed, page); place != framed.topLeft())
            moveFrame(*window, place);
    }
}

// A finger on a window's frame. The browser's platform moves a window by its title bar and
// closes it by its close box for a mouse only; here a finger does the same: a drag that starts
// on the title bar moves the window, which stays on the page, and a tap on the close box (the
// rightmost square of the title bar) closes it. A touch on the window's controls passes on, and
// reaches them as a click.
class FingerOnTheFrame : public QObject {
public:
    explicit FingerOnTheFrame(Window& window)
        : QObject(&window)
        , window_(window) {
        window.setAttribute(Qt::WA_AcceptTouchEvents);
        window.installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
            return false;
        auto& touch = static_cast<QTouchEvent&>(*event);
        if (type == QEvent::TouchBegin) {
            grabbed_ = touch.points().size() == 1 && touch.points().front().position().y() < 0;
            if (!grabbed_)
                return false; // on a control: Qt turns it into a mouse click
            start_ = touch.points().front().globalPosition();
            startFrame_ = window_.frameGeometry().topLeft();
            moved_ = false;
            bringForward(window_);
        }
        if (!grabbed_)
            return false;
        const QEventPoint& finger = touch.points().front();
        const QPoint shift = (finger.globalPosition() - start_).toPoint();
        moved_ =
            moved_ || shift.manhattanLength() > QGuiApplication::styleHints()->startDragDistance();
        if (moved_) {
            const QRect page = window_.screen()->availableGeometry();
            moveFrame(window_, onThePage(QRect(startFrame_ + shift, window_.frameSize()), page));
        }
        if (type == QEvent::TouchEnd) {
            grabbed_ = false;
            if (!moved_ && closeBox().contains(finger.position().toPoint()))
                window_.close();
        }
        touch.accept();
        return true;
    }

    // In the window's own coordinates: the title bar lies above its client area.
    QRect closeBox() const {
        const QMargins frame = window_.windowHandle()->frameMargins();
        const int title = frame.top() - 2 * frame.left();
        return {window_.width() - title, -frame.top() + frame.left(), title, title};
    }

    Window& window_;
    bool grabbed_ = false;
    bool moved_ = false;
    QPointF start_;
    QPoint startFrame_;
};

} // namespace

void showModal(std::unique_ptr<QDialog> box) {
    followActivations();
    keepTheTwinOfEveryWindow();
    boxUp = box.release();
    QObject::connect(boxUp, &QDialog::finished, boxUp, &QObject::deleteLater);
    boxUp->show();
}

void showNewWindow(Window& window) {
    followActivations();
    keepTheTwinOfEveryWindow();
    [[maybe_unused]] static const QMetaObject::Connection pageWatched =
        QObject::connect(QGuiApplication::primaryScreen(), &QScreen::availableGeometryChanged,
                         &keepWindowsOnThePage);
    // Keeps its drawn-up size: the browser's platform offers to maximise any window, and
    // stretches one that cannot grow.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    new FingerOnTheFrame(window);
    const auto show = [&window] {
        placeOnThePage(window);
        // show() would make it fill the page, as the browser's platform shows every window.
        window.showNormal();
        bringForward(window);
    };
    if (boxUp)
        QObject::connect(boxUp, &QDialog::finished, &window, show);
    else
        show();
}

} // namespace forms
