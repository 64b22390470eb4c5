// The history of which window last had the keyboard, which the browser's page keeps in place of
// a window manager: the window active before one that closes takes the keyboard back, and a
// window that is gone is forgotten.
#include "testsupport.h"
#include "forms/activationhistory.h"

#include <QTest>

#include <memory>

namespace {

// A plain top-level window, shown and made active.
std::unique_ptr<QWidget> activeWindow(const QString& name) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->resize(120, 80);
    window->show();
    window->activateWindow();
    return window;
}

} // namespace

class TestActivationHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::quietOffscreenPlatform(); }
    void theWindowActiveBeforeTakesTheKeyboardBack();
    void aWindowThatIsGoneIsForgotten();
};

void TestActivationHistory::theWindowActiveBeforeTakesTheKeyboardBack() {
    forms::ActivationHistory history(nullptr);
    auto first = activeWindow("first");
    QTRY_COMPARE(QApplication::activeWindow(), first.get());
    auto second = activeWindow("second");
    QTRY_COMPARE(QApplication::activeWindow(), second.get());
    second->hide();
    QTRY_COMPARE(QApplication::activeWindow(), first.get());
}

// Opened and closed again and again, as a pupil does all morning: nothing is left behind.
void TestActivationHistory::aWindowThatIsGoneIsForgotten() {
    forms::ActivationHistory history(nullptr);
    auto kept = activeWindow("kept");
    QTRY_COMPARE(QApplication::activeWindow(), kept.get());
    for (int i = 0; i < 20; ++i) {
        {
            auto passing = activeWindow(QString("passing %1").arg(i));
            QTRY_COMPARE(QApplication::activeWindow(), passing.get());
        }
        QTRY_COMPARE(QApplication::activeWindow(), kept.get());
    }
    QCOMPARE(history.remembered().size(), 1);
    QCOMPARE(history.remembered().front().data(), kept.get());
}

QTEST_MAIN(TestActivationHistory)
#include "tst_activationhistory.moc"
