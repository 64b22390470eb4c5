#include "ui/platform.h"

#include "ui/forms.h"

#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace forms {
namespace {

void bringForward(Window& window) {
    window.raise();
    window.activateWindow();
}

} // namespace

#if defined(Q_OS_WASM)

namespace {

// The box a load step raised that the pupil has not dismissed yet.
QPointer<QDialog> boxUp;

// Where the frame of the next new window goes.
QPoint nextPlace;

// Cascaded as a desktop places new windows: each one title bar down and to the right of the
// last, starting over at the page's top-left corner when it would leave the page, so that its
// title bar is always on the page.
void placeOnThePage(Window& window) {
    window.winId(); // the platform window, which knows the frame it draws
    const QMargins frame = window.windowHandle()->frameMargins();
    const QRect page = window.screen()->availableGeometry();
    if (!page.contains(QRect(nextPlace, window.size().grownBy(frame))))
        nextPlace = page.topLeft();
    window.setGeometry(QRect(nextPlace + QPoint(frame.left(), frame.top()), window.size()));
    nextPlace += QPoint(frame.top(), frame.top());
}

} // namespace

void showModal(std::unique_ptr<QDialog> box) {
    boxUp = box.release();
    QObject::connect(boxUp, &QDialog::finished, boxUp, &QObject::deleteLater);
    boxUp->show();
}

void showNewWindow(Window& window) {
    // Keeps its drawn-up size: the browser's platform offers to maximise any window, and
    // stretches one that cannot grow.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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

#else

void showModal(std::unique_ptr<QDialog> box) {
    box->exec();
}

void showNewWindow(Window& window) {
    window.show();
    bringForward(window);
}

#endif

} // namespace forms
