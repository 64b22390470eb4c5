// The toolkit's floor in the browser: Qt's standard information box with the welcome title and
// text, which is what the program's first window is. It carries the program's font and Qt's
// Italian texts, as the program does (the browser has neither), and the box is shown without a
// nested event loop, which the browser cannot run.
#include "app/mainwindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QResource>
#include <QTranslator>

using forms::qtText;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QResource font(QStringLiteral(":/look/font.ttf"));
    QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), font.size()));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Condensed")));
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral(":/look/qtbase_it.qm")))
        QApplication::installTranslator(&qtTexts);
    QMessageBox box(QMessageBox::Information, qtText(app::MainWindow::welcomeTitle),
                    qtText(app::MainWindow::welcomeText), QMessageBox::Ok);
    box.show();
    return QApplication::exec();
}
