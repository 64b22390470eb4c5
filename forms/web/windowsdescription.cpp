/*
 * Builds the JSON text and figures that describe the program's open windows to the page. For each
 * top-level widget that has a twin, twin::describe gives a node tree. controlsOf walks that tree
 * into one object per control. OnThePage turns each window and control rectangle into page CSS
 * pixels, using one factor for the whole description, and quoted escapes names and values.
 * describeWindowsForThePage then puts the windows, the keyboard window, the open drop-down and the
 * memory size into the event's detail.
 */
#include "forms/web/windowsdescription.h"

#include "forms/twin.h"

#include <QApplication>
#include <QStringList>
#include <QWindow>

#include <functional>

namespace forms {
namespace {

using twin::Node;
using twin::Role;

QString quoted(const QString& text) {
    QString json = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            json += u'\\';
        if (c.unicode() < 0x20)
            json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            json += c;
    }
    return json + u'"';
}

// A rectangle in the program's pixels as the page's CSS pixels measure it.
class OnThePage {
public:
    // The factor is the first top-level window's device pixel ratio divided by the browser's
    // devicePixelRatio, and it stays 1 when there is no top-level window. For example, a Qt ratio
    // of 1.5 on a page ratio of 1 gives 1.5.
    OnThePage() {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        if (!windows.isEmpty())
            factor_ = windows.front()->devicePixelRatio() /
                      emscripten::val::global("devicePixelRatio").as<double>();
    }
    QString operator()(const QRect& rect) const {
        // Position and size both scale by the factor: with a factor of 1.5, a rectangle at (10,20)
        // of 100×50 becomes [15,30,150,75].
        const QRectF page(QPointF(rect.topLeft()) * factor_, QSizeF(rect.size()) * factor_);
        return QStringLiteral("[%1,%2,%3,%4]")
            .arg(page.x())
            .arg(page.y())
            .arg(page.width())
            .arg(page.height());
    }

private:
    qreal factor_ = 1.0;
};

QString controlsOf(const Node& window, const OnThePage& onThePage) {
    QStringList controls;
    // A std::function lets the lambda call itself. Children are added before their parent, so a
    // control inside a group box is listed ahead of the box.
    const std::function<void(const Node&)> add = [&](const Node& node) {
        for (const Node& child : node.children)
            add(child);
        // Windows and alert boxes are described at window level, and a node without a widget has
        // no rectangle, so these are skipped; their children are still listed above.
        if (node.role == Role::Window || node.role == Role::Alert || !node.control)
            return;
        // The top-left corner comes from mapToGlobal, so control rectangles share the screen
        // coordinates of the window frames instead of being relative to their parent.
        const QRect rect(node.control->mapToGlobal(QPoint(0, 0)), node.control->size());
        // Each one-argument arg fills the lowest marker still left, and a multi-argument arg fills
        // the next ones in order. So name and value take %2 and %3, and the last three take %8, %9
        // and %10.
        controls << QStringLiteral("{\"ruolo\":%1,\"nome\":%2,\"valore\":%3,\"cursore\":%4,"
                                   "\"ancora\":%5,\"scelta\":%6,\"voci\":%7,\"rosso\":%8,"
                                   "\"fuoco\":%9,\"rettangolo\":%10}")
                        .arg(int(node.role))
                        .arg(quoted(node.name), quoted(node.value))
                        .arg(node.cursor)
                        .arg(node.anchor)
                        .arg(node.picked)
                        .arg(node.entries.size())
                        .arg(node.invalid ? "true" : "false",
                             node.control == QApplication::focusWidget() ? "true" : "false",
                             onThePage(rect));
    };
    add(window);
    return controls.join(u',');
}

} // namespace

void describeWindowsForThePage(emscripten::val event) {
    const OnThePage onThePage;
    QStringList windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!twin::hasTwin(*window))
            continue;
        const Node node = twin::describe(*window);
        // The window's address serves as its id while it stays open. The multi-argument arg fills
        // %1 to %7 in order, so the id, passed last, lands in %7 even though it is written first.
        windows << QStringLiteral("{\"id\":%7,\"nome\":%1,\"avviso\":%2,\"attiva\":%3,"
                                  "\"cornice\":%4,\"interno\":%5,\"controlli\":[%6]}")
                       .arg(quoted(node.name), node.role == Role::Alert ? "true" : "false",
                            window == QApplication::activeWindow() ? "true" : "false",
                            onThePage(window->frameGeometry()), onThePage(window->geometry()),
                            controlsOf(node, onThePage), QString::number(quintptr(window)));
    }
    event["detail"].set("finestre", (u'[' + windows.join(u',') + u']').toStdString());
    // Which window the platform gives the keyboard (the one drawn active), and whether a
    // drop-down list is open: the active window above follows the first only while none is.
    const QWindow* keyboard = QGuiApplication::focusWindow();
    event["detail"].set("tastiera", (keyboard ? keyboard->title() : QString()).toStdString());
    event["detail"].set("elencoAperto", QApplication::activePopupWidget() != nullptr);
    // The program's whole linear memory, which never shrinks.
    event["detail"].set("memoria", double(__builtin_wasm_memory_size(0)) * 65536);
}

} // namespace forms
