// The built program on a real desktop, driven with the keyboard and the mouse and judged from
// the pixels on screen and from its exit code. The same road runs on every desktop the suite
// knows (ESERCIZIARIO_E2E_DESKTOP) and at the scale factors of the environment.
#include "desktop.h"
#include "places.h"
#include "swaysession.h"
#include "xsession.h"

#include <QTest>

namespace places = e2e::places;
using e2e::WindowId;

namespace {

const QColor lightGreen(128, 255, 128), green(0, 255, 0), red(255, 0, 0), black(0, 0, 0);

const QList<QRect> roleBoxes = places::firstRoleBoxes();
const QList<QRect> answerBoxes = places::answerBoxes();
using e2e::inksAre;

const QString mainTitle = "Prova Esercizi Zerbalto";
const QString menuTitle = "Analisi logica";
const QString sentenceTitle = "Prima frase";
const QString verbsTitle = "Inserisci il Verbo al modo infinito";

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void welcomeBoxIsTheFirstAndOnlyWindow_data();
    void welcomeBoxIsTheFirstAndOnlyWindow();
    void everyWindowFloatsAtItsDrawnUpSize();
    void logicalAnalysisFromStartToVerdict();
    void verbsAreJudgedExactly();
    void closingTheMainWindowFirstKeepsTheProgramRunning();
    void aSecondClickNeverMakesASecondWindow();
    void aSecondClickBringsTheOpenWindowForwardAsItWas();
    void windowsReachTheCompositorThroughTheExpectedPlatform();
    void aDarkThemeReachesOnlyWhatTheLayoutsLeaveToTheDesktop();

private:
    // The window's client size here, for a window drawn up at `size`: the program's scale
    // rounds each side to a whole pixel.
    void verifyDrawnUpSize(WindowId window, QSize size) const;
    // Clicks `place` in `window` and returns the window titled `title` once it shows, or 0.
    WindowId clickToOpen(WindowId window, QPoint place, const QString& title) const;
    // Opens the verb window from the main window and types the answers into its first boxes, as
    // a pupil does; the verb window, or 0.
    WindowId openVerbsAndAnswer(WindowId main, const QStringList& answers) const;
    // Waits until a click in `from` has brought the open `window` forward. The window gets the
    // focus (Wine's window manager never reports it: see programRunsUnderWine); an X window
    // manager also raises it, while sway leaves an activated window where it is stacked.
    void verifyBroughtForward(WindowId window, WindowId from) const;

    std::unique_ptr<e2e::Desktop> desktop_;
    std::unique_ptr<e2e::ProgramOnScreen> program_;
};

void TestEndToEnd::initTestCase() {
    desktop_ = e2e::openDesktop();
    QVERIFY2(desktop_->isReady(), "the desktop did not start");
}

void TestEndToEnd::init() {
    program_ =
        std::make_unique<e2e::ProgramOnScreen>(*desktop_, QStringLiteral(ESERCIZIARIO_BINARY));
}

void TestEndToEnd::cleanup() {
    program_.reset();
}

void TestEndToEnd::verifyDrawnUpSize(WindowId window, QSize size) const {
    const QSize shown = desktop_->clientSize(window);
    const QSizeF expected = QSizeF(size) * desktop_->scale();
    if (std::abs(shown.width() - expected.width()) > 1 ||
        std::abs(shown.height() - expected.height()) > 1)
        QFAIL(qPrintable(QString("%1 is %2×%3, drawn up at %4×%5 times %6")
                             .arg(desktop_->title(window))
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(size.width())
                             .arg(size.height())
                             .arg(desktop_->scale())));
    QVERIFY2(desktop_->isFloating(window), qPrintable(desktop_->title(window) + " is tiled"));
}

// The welcome box is answered with a key, the desktop's close shortcut, or a click on OK.
WindowId TestEndToEnd::clickToOpen(WindowId window, QPoint place, const QString& title) const {
    desktop_->click(window, place);
    return program_->waitForWindow(title);
}

WindowId TestEndToEnd::openVerbsAndAnswer(WindowId main, const QStringList& answers) const {
    const WindowId verbs = clickToOpen(main, places::verbsButton(), verbsTitle);
    if (!verbs)
        return 0;
    for (int item = 1; item <= answers.size(); ++item) {
        desktop_->click(verbs, places::answerBox(item).center());
        desktop_->type(verbs, answers[item - 1]);
    }
    return verbs;
}

void TestEndToEnd::verifyBroughtForward(WindowId window, WindowId from) const {
    if (!e2e::programRunsUnderWine())
        QTRY_COMPARE_WITH_TIMEOUT(desktop_->focusedWindow(), std::optional<WindowId>(window),
                                  e2e::patience(5000));
    if (const auto* x = dynamic_cast<const e2e::XSession*>(desktop_.get()))
        QTRY_VERIFY_WITH_TIMEOUT(x->isStackedAbove(window, from), e2e::patience(5000));
}

void TestEndToEnd::welcomeBoxIsTheFirstAndOnlyWindow_data() {
    QTest::addColumn<QString>("dismissal");
    QTest::newRow("escape") << "Escape";
    QTest::newRow("enter") << "Return";
    QTest::newRow("space") << "space";
    QTest::newRow("close-shortcut") << "close";
    QTest::newRow("ok-button") << "OK";
}

void TestEndToEnd::welcomeBoxIsTheFirstAndOnlyWindow() {
    QFETCH(QString, dismissal);
    QVERIFY(program_->start());
    const WindowId welcome = program_->waitForWindow("BENVENUTO");
    QVERIFY(welcome);
    QCOMPARE(program_->windowCount(), 1);
    QVERIFY(desktop_->isFloating(welcome));

    if (dismissal == "OK") {
        // The OK button sits centred at the bottom of the box.
        const QSizeF size = QSizeF(desktop_->clientSize(welcome)) / desktop_->scale();
        desktop_->click(welcome, QPointF(size.width() / 2, size.height() - 20).toPoint());
    } else if (dismissal == "close") {
        desktop_->close(welcome);
    } else {
        desktop_->keys(welcome, {dismissal});
    }
    const WindowId main = program_->waitForWindow(mainTitle);
    QVERIFY(main);
    verifyDrawnUpSize(main, places::mainWindowSize());
    QCOMPARE(program_->windowCount(), 1);
    // The focus is on "Verbi all'infinito": Space opens the verb window.
    desktop_->keys(main, {"space"});
    QVERIFY(program_->waitForWindow(verbsTitle));

    desktop_->close(program_->waitForWindow(verbsTitle));
    QTRY_COMPARE(program_->windowCount(), 1);
    desktop_->close(main);
    QTRY_COMPARE_WITH_TIMEOUT(program_->process().state(), QProcess::NotRunning,
                              e2e::patience(10000));
    QCOMPARE(program_->process().exitCode(), 0);
}

void TestEndToEnd::everyWindowFloatsAtItsDrawnUpSize() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId menu = clickToOpen(main, places::analysisButton(), menuTitle);
    QVERIFY(menu);
    verifyDrawnUpSize(menu, places::menuSize());
    const WindowId sentence = clickToOpen(menu, places::sentence(4), sentenceTitle);
    QVERIFY(sentence);
    verifyDrawnUpSize(sentence, places::sentenceWindowSize());
    const WindowId verbs = clickToOpen(main, places::verbsButton(), verbsTitle);
    QVERIFY(verbs);
    verifyDrawnUpSize(verbs, places::verbWindowSize());
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

void TestEndToEnd::logicalAnalysisFromStartToVerdict() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId menu = clickToOpen(main, places::analysisButton(), menuTitle);
    QVERIFY(menu);
    const WindowId first = clickToOpen(menu, places::sentence(1), sentenceTitle);
    QVERIFY(first);

    // From Text1, Tab eight times to Combo1; Down from no pick lands on entry 0. Row 3 picks the
    // second "Complemento Oggetto" (entry 6); row 2 a wrong role.
    QStringList picks(8, "Tab");
    picks << "Down"; // row 1: 0 Soggetto
    picks << "Tab"
          << "Down"
          << "Down"
          << "Down"; // row 2: 2 Predicato Nominale
    picks << "Tab";  // row 3: 6
    for (int i = 0; i <= 6; ++i)
        picks << "Down";
    picks << "Tab"; // row 4: 13
    for (int i = 0; i <= 13; ++i)
        picks << "Down";
    desktop_->keys(first, picks);
    desktop_->click(first, places::sentenceVerify());

    const QList<QColor> verdicts{lightGreen, red, lightGreen, lightGreen};
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(first), roleBoxes, verdicts),
                             e2e::patience(5000));

    desktop_->click(first, places::sentenceReset());
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(first), roleBoxes, QList<QColor>(4, black)),
                             e2e::patience(5000));
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

void TestEndToEnd::verbsAreJudgedExactly() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId verbs = openVerbsAndAnswer(main, {"cuocere", "Andare", "uscire", "andare"});
    QVERIFY(verbs);
    desktop_->click(verbs, places::verbVerify());

    const QList<QColor> verdicts{green, red, green, green};
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(verbs), answerBoxes, verdicts),
                             e2e::patience(5000));

    // The desktop's window-text colour is black under the light palettes of these desktops.
    desktop_->click(verbs, places::verbReset());
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(verbs), answerBoxes, QList<QColor>(4, black)),
                             e2e::patience(5000));
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

void TestEndToEnd::closingTheMainWindowFirstKeepsTheProgramRunning() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId menu = clickToOpen(main, places::analysisButton(), menuTitle);
    QVERIFY(menu);
    desktop_->close(main);
    QTRY_COMPARE(program_->windowCount(), 1);
    QCOMPARE(program_->process().state(), QProcess::Running);

    const WindowId second = clickToOpen(menu, places::sentence(2), sentenceTitle);
    QVERIFY(second);
    desktop_->close(menu);
    QTRY_COMPARE(program_->windowCount(), 1);
    QCOMPARE(program_->process().state(), QProcess::Running);
    desktop_->close(second);
    QTRY_COMPARE_WITH_TIMEOUT(program_->process().state(), QProcess::NotRunning,
                              e2e::patience(10000));
    QCOMPARE(program_->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_->process().exitCode(), 0);
}

void TestEndToEnd::aSecondClickNeverMakesASecondWindow() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId verbs = clickToOpen(main, places::verbsButton(), verbsTitle);
    QVERIFY(verbs);
    const WindowId menu = clickToOpen(main, places::analysisButton(), menuTitle);
    QVERIFY(menu);
    const WindowId sentence = clickToOpen(menu, places::sentence(1), sentenceTitle);
    QVERIFY(sentence);

    // Each second click is made once the first has shown its window, as a pupil sees it: a
    // window still opening could cover the next button.
    const struct {
        WindowId from;
        QPoint place;
        WindowId opened;
    } secondClicks[] = {{main, places::verbsButton(), verbs},
                        {main, places::analysisButton(), menu},
                        {menu, places::sentence(1), sentence}};
    for (const auto& [from, place, opened] : secondClicks) {
        desktop_->click(from, place);
        verifyBroughtForward(opened, from);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(program_->windowCount(), 4);
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

void TestEndToEnd::aSecondClickBringsTheOpenWindowForwardAsItWas() {
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    const WindowId verbs = openVerbsAndAnswer(main, {"cuocere"});
    QVERIFY(verbs);
    desktop_->click(verbs, places::verbVerify());
    const QList<QColor> firstRight{green};
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(verbs), {places::answerBox(1)}, firstRight),
                             e2e::patience(5000));

    // The pupil goes back to the main window and asks for the verbs again.
    desktop_->click(main, places::verbsButton());
    verifyBroughtForward(verbs, main);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(program_->windowCount(), 2);
    QVERIFY(inksAre(desktop_->grab(verbs), {places::answerBox(1)}, firstRight));

    // The pupil's next keys reach it: Shift+Tab goes from "Verifica Risposte", just pressed,
    // round to "Reset", and Space presses it.
    desktop_->pressKeys({"shift+Tab", "space"});
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(verbs), {places::answerBox(1)}, {black}),
                             e2e::patience(5000));
    QCOMPARE(program_->windowCount(), 2);
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

void TestEndToEnd::windowsReachTheCompositorThroughTheExpectedPlatform() {
    const auto* compositor = dynamic_cast<const e2e::SwaySession*>(desktop_.get());
    if (!compositor)
        QSKIP("an X desktop offers one platform");
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    QCOMPARE(compositor->shell(main), compositor->expectedShell());
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

// A dark desktop theme, as GNOME hands it to Qt programs through the GTK platform theme: what
// the layouts leave to the desktop turns dark, what they set keeps its colour.
void TestEndToEnd::aDarkThemeReachesOnlyWhatTheLayoutsLeaveToTheDesktop() {
    if (qEnvironmentVariableIsSet("ESERCIZIARIO_E2E_COMMAND"))
        QSKIP("the GTK platform theme belongs to the Linux build");
    program_->setEnvironment("QT_QPA_PLATFORMTHEME", "gtk3");
    program_->setEnvironment("GTK_THEME", "Adwaita:dark");
    const WindowId main = program_->startToMainWindow();
    QVERIFY(main);
    // Text1 is black by its layout; Text2 takes the desktop's colours.
    const WindowId verbs = openVerbsAndAnswer(main, {"cuocere", "x"});
    QVERIFY(verbs);
    QImage shown = desktop_->grab(verbs);
    const QRect text2 = e2e::inPixelsOf(shown, places::answerBox(2).adjusted(3, 3, -3, -3));
    const QColor base = e2e::background(shown, text2);
    QVERIFY2(base.lightness() < 100, qPrintable(base.name()));
    QTRY_VERIFY_WITH_TIMEOUT(
        inksAre(shown = desktop_->grab(verbs), {places::answerBox(1)}, {black}),
        e2e::patience(5000));
    const QColor lightText = e2e::ink(shown, text2, base);
    QVERIFY2(lightText.lightness() > 180, qPrintable(lightText.name()));
    QCOMPARE(e2e::pixelAt(shown, {2, 2}), green);
    // Button faces above their captions.
    QCOMPARE(e2e::pixelAt(shown, places::verbVerify() - QPoint(0, 8)), QColor(0, 0, 192));
    QCOMPARE(e2e::pixelAt(shown, places::verbReset() - QPoint(0, 8)), QColor(255, 255, 0));

    desktop_->click(verbs, places::verbVerify());
    QTRY_VERIFY_WITH_TIMEOUT(inksAre(desktop_->grab(verbs), answerBoxes.mid(0, 2), {green, red}),
                             e2e::patience(5000));
    desktop_->click(verbs, places::verbReset());
    QTRY_VERIFY_WITH_TIMEOUT(
        inksAre(desktop_->grab(verbs), answerBoxes.mid(0, 2), {lightText, lightText}),
        e2e::patience(5000));

    // The first sentence's first role box is black by its layout; the others are the desktop's.
    const WindowId menu = clickToOpen(main, places::analysisButton(), menuTitle);
    QVERIFY(menu);
    const WindowId first = clickToOpen(menu, places::sentence(1), sentenceTitle);
    QVERIFY(first);
    desktop_->keys(first, QStringList(8, "Tab") << "Down"
                                                << "Tab"
                                                << "Down");
    QTRY_VERIFY_WITH_TIMEOUT(
        inksAre(desktop_->grab(first), roleBoxes.mid(0, 2), {black, lightText}),
        e2e::patience(5000));
    QCOMPARE(program_->closeAllAndWaitForExit(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
