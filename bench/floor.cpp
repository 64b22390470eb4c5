// The toolkit's floor: the least a Qt Widgets program does to show one window. Built three
// times: a bare window; (FLOOR_WITH_TEXT) a window painting one line of text, the welcome
// text; (FLOOR_INFORMATION_BOX) the standard information box with the welcome title and text,
// which is what the program's first window is.
//
// In the browser only the box is built. There it carries the program's font and Qt's Italian
// texts, as the program does (the browser has neither), and the box is shown without a nested
// event loop, which the browser cannot run.
#include "app/mainwindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QResource>
#include <QTranslator>
#include <QWidget>

namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString text = qtText(app::MainWindow::welcomeText);
#if defined(Q_OS_WASM)
    const QResource font(QStringLiteral(":/look/font.ttf"));
    QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), font.size()));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Condensed")));
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral(":/look/qtbase_it.qm")))
        QApplication::installTranslator(&qtTexts);
    QMessageBox box(QMessageBox::Information, qtText(app::MainWindow::welcomeTitle), text,
                    QMessageBox::Ok);
    box.show();
    return QApplication::exec();
#elif defined(FLOOR_INFORMATION_BOX)
    QMessageBox::information(nullptr, qtText(app::MainWindow::welcomeTitle), text);
    return 0;
#else
#if defined(FLOOR_WITH_TEXT)
    QLabel window(text);
#else
    QWidget window;
    window.resize(340, 142);
    Q_UNUSED(text);
#endif
    window.show();
    return QApplication::exec();
#endif
}
