// The forms layer: building windows from layout tables, the control services, and the opening
// rules of window kinds, on a small fixture layout of every control kind.
#include "testsupport.h"
#include "forms/colour.h"
#include "forms/layout.h"
#include "forms/window.h"
#include "forms/widgets.h"
#include "forms/windowkind.h"
#include "forms/services.h"
#include "forms/messagebox.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using forms::Colour;
using forms::Control;
using enum forms::ControlKind;
using testsupport::DistinctSystemColours;
using testsupport::textColour;

namespace {

// Pure red: the frame's fore colour in the layout, and later the fore colour set on the combo box,
// so it can be checked that both survive a desktop palette change.
constexpr Colour red = Colour::rgb(255, 0, 0);
// Pure blue, the back colour of both buttons; only the graphical one, "Inside", is expected to
// show it.
constexpr Colour blue = Colour::rgb(0, 0, 255);

// clang-format off
constexpr Control fixtureControls[] = {
    //  kind         name       text           left   top  width height tab
    {Frame,         "Frame1",  "Cornice",     { 120,  120, 3000, 1500}, 0, {.fore = red}},
    {CommandButton, "Inside",  "Dentro",      { 120,  240, 1500,  375}, 4, {.back = blue, .graphical = true}, "Frame1"},
    {Label,         "Caption", "Etichetta",   {3300,  120, 1500,  255}, 1},
    {Label,         "Clear",   "Trasparente", {3300, 1500, 1500,  255}, 7, {.transparent = true}},
    {TextBox,       "Box",     "testo",       {3300,  480, 1500,  285}, 3, {}, {}, "Casella"},
    {ComboBox,      "Roles",   "",            {3300,  840, 1500,  315}, 2, {}, {}, "Ruolo"},
    {CommandButton, "Plain",   "Semplice",    {3300, 1200, 1500,  375}, 5, {.back = blue}},
};
// clang-format on

constexpr forms::Layout fixtureLayout{"Finestra di prova", 4950, 1995, Colour::rgb(0, 255, 0),
                                      fixtureControls};

// A window built from the fixture layout whose static counters record how often it was
// constructed, loaded and clicked, so a test can tell whether opening built a new window or reused
// the old one.
class FixtureWindow : public forms::Window {
public:
    FixtureWindow()
        : forms::Window(fixtureLayout) {
        // Counted at construction, apart from load, so "built" and "loads" can differ when an open
        // window is only reused.
        ++built;
        // A button and a label share one counter, so a test that expects exactly one click must
        // press only one of them.
        onClick("Plain", [] { ++clicks; });
        onClick("Caption", [] { ++clicks; });
    }
    // The text written here, "caricato", differs from the layout's "testo", so the box shows
    // whether load ran on the instance now on screen.
    void load() override {
        ++loads;
        control<QLineEdit>("Box").setText("caricato");
    }
    // Static, so the counts outlive each window's deletion and are shared by every instance;
    // cleanup sets them back to zero after each test function.
    static inline int built = 0, loads = 0, clicks = 0;
};
using OpenFixture = testsupport::OpenWindow<FixtureWindow>;

// Sends the key to whichever widget holds the focus, as a real keyboard would, rather than to a
// widget the test names.
void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    // On failure QVERIFY records it and returns from this helper, so no key is sent when nothing
    // has the focus.
    QVERIFY(focused);
    QTest::keyClick(focused, key, modifiers);
}

} // namespace

// QtTest runs each private slot as a test function and calls cleanup after every one, data-driven
// rows included.
class TestForms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::quietOffscreenPlatform(); }
    void cleanup();

    void builderPlacesControlsInPixels_data();
    void builderPlacesControlsInPixels();
    void layoutPlacesAreInTheWindowsClientArea();
    void builtWindowHasCaptionClientSizeAndTexts();
    void unsetPropertiesTakeTheKindDefaults();
    void layoutColoursAreExact();
    void tabOrderFollowsTabIndexSkippingLabelsAndFrames();
    void addItemAppendsWithoutSelecting();
    void typedTextNeverBecomesAnEntry();
    void pickedEntryIsShownFromItsStart();
    void comboBoxKeepsItsNameWithThePickAsValue();
    void textBoxTakesAnyLength();
    void foreColourChangesOnlyTheColour();
    void windowTextColourIsReadFromTheDesktop();
    void desktopColoursFollowALivePaletteChange();
    void focusedButtonIsPressedBySpaceAndEnter_data();
    void focusedButtonIsPressedBySpaceAndEnter();
    void enterInABoxPressesNothing();
    void labelAnswersALeftClickAndTakesNoFocus();
    void labelOffersItsClickToAssistiveTechnology();
    void openingBuildsLoadsAndShowsActive();
    void openingAnOpenWindowOnlyBringsItToTheFront();
    void closingDiscardsAndTheNextOpeningIsFresh();
    void openingRightAfterClosingBuildsAgain();
    void openingRestoresAMinimisedWindow();
    void messageBoxReturnsHoweverItIsDismissed_data();
    void messageBoxReturnsHoweverItIsDismissed();
    void eventLoopEndsWhenTheLastWindowCloses();
};

void TestForms::cleanup() {
    VERIFY_NO_WINDOW_LEFT();
    FixtureWindow::built = FixtureWindow::loads = FixtureWindow::clicks = 0;
}

// Each row turns the layout's twips into pixels at 15 to one: Frame1 at (120, 120) sized 3000 by
// 1500 becomes (8, 8) sized 200 by 100.
void TestForms::builderPlacesControlsInPixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("container");
    // 15 twips to a pixel; frame children from the frame's corner.
    QTest::newRow("frame") << "Frame1" << QRect(8, 8, 200, 100) << "";
    // Inside's (120, 240) is measured from the frame, so it becomes (8, 16), and its parent widget
    // is the frame itself.
    QTest::newRow("button-in-frame") << "Inside" << QRect(8, 16, 100, 25) << "Frame1";
    // Heights alone differ by kind: 255 twips give 17 pixels for the label, 285 give 19 for the
    // box, 315 give 21 for the combo box, 375 give 25 for a button.
    QTest::newRow("label") << "Caption" << QRect(220, 8, 100, 17) << "";
    QTest::newRow("text-box") << "Box" << QRect(220, 32, 100, 19) << "";
    QTest::newRow("combo-box") << "Roles" << QRect(220, 56, 100, 21) << "";
    QTest::newRow("button") << "Plain" << QRect(220, 80, 100, 25) << "";
}

void TestForms::builderPlacesControlsInPixels() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, container);

    FixtureWindow window;
    auto* widget = window.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // An empty container name stands for a control whose parent widget has no object name, as a
    // control placed straight on the window has here.
    QCOMPARE(widget->parentWidget()->objectName(), container);
}

// The same rectangles the builder gives the widgets, for tools that only read a layout.
void TestForms::layoutPlacesAreInTheWindowsClientArea() {
    FixtureWindow window;
    for (const Control& control : fixtureControls) {
        const QWidget& widget = window.control<QWidget>(control.name);
        // The widget's corner is mapped into window coordinates, so for a frame child the frame's
        // own offset is added before comparing with place().
        QCOMPARE(forms::place(fixtureLayout, control.name),
                 QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()));
    }
    // Frame1 at (8, 8) plus Inside's own (8, 16) gives (16, 24).
    QCOMPARE(forms::place(fixtureLayout, "Inside"), QRect(16, 24, 100, 25));
    QCOMPARE(forms::clientSize(fixtureLayout), window.size());
}

void TestForms::builtWindowHasCaptionClientSizeAndTexts() {
    FixtureWindow window;
    QCOMPARE(window.windowTitle(), "Finestra di prova");
    // 4950 by 1995 twips divided by 15 gives 330 by 133 pixels.
    QCOMPARE(window.size(), QSize(330, 133));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 255, 0));
    // Without auto-fill the palette's Window colour would be set but never painted behind the
    // controls.
    QVERIFY(window.autoFillBackground());
    QCOMPARE(window.control<QLineEdit>("Box").text(), "testo");
    QCOMPARE(window.control<QLineEdit>("Box").accessibleName(), "Casella");
    QCOMPARE(window.control<QGroupBox>("Frame1").title(), "Cornice");
}

void TestForms::unsetPropertiesTakeTheKindDefaults() {
    // Built before the window, so the window is made under these desktop colours.
    const DistinctSystemColours desktop;
    FixtureWindow window;

    auto& label = window.control<QLabel>("Caption");
    // A label with no colours of its own takes the desktop's button text on button face.
    QCOMPARE(label.palette().color(QPalette::WindowText), desktop.buttonText);
    QCOMPARE(label.palette().color(QPalette::Window), desktop.buttonFace);
    QVERIFY(label.autoFillBackground());
    // The transparent label paints no background, so whatever lies behind it shows through.
    QVERIFY(!window.control<QLabel>("Clear").autoFillBackground());

    for (const char* name : {"Box", "Roles"}) {
        auto& box = window.control<QWidget>(name);
        // Text boxes and combo boxes take the window text and window background instead of the
        // button colours.
        QCOMPARE(box.palette().color(QPalette::Text), desktop.windowText);
        QCOMPARE(box.palette().color(QPalette::Base), desktop.windowBackground);
    }
    // A back colour shows on a button only in graphical style.
    auto& plain = window.control<QPushButton>("Plain");
    QCOMPARE(plain.palette().color(QPalette::Button), desktop.buttonFace);
    QCOMPARE(plain.palette().color(QPalette::ButtonText), desktop.buttonText);
    QCOMPARE(window.control<QPushButton>("Inside").palette().color(QPalette::Button),
             QColor(0, 0, 255));
    // The frame's back stays button face even though its fore colour is set to red in the layout.
    QCOMPARE(window.control<QGroupBox>("Frame1").palette().color(QPalette::Window),
             desktop.buttonFace);

    auto& combo = window.control<QComboBox>("Roles");
    // Editable, yet empty, with no current entry until one is picked.
    QVERIFY(combo.isEditable());
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    // Neither default nor auto-default, so Enter in a box has no button to press.
    QVERIFY(!plain.isDefault() && !plain.autoDefault());
}

// Rendered pixels, not only palette entries: a style could tint what it is given.
void TestForms::layoutColoursAreExact() {
    // Pins a named style for this test, so the pixel check does not depend on the platform's
    // default style.
    const testsupport::ScopedStyle style("Windows");
    FixtureWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The grab covers the whole window, so points inside controls must be mapped into window
    // coordinates.
    const QImage image = window.grab().toImage();
    // (2, 2) lies left of and above Frame1, which starts at (8, 8), so only the window's green
    // background is there.
    QCOMPARE(image.pixelColor(2, 2), QColor(0, 255, 0));
    auto& inside = window.control<QPushButton>("Inside");
    // A point 6 pixels in from the button's left edge at half its height, mapped into the window's
    // image.
    const QPoint centre = inside.mapTo(&window, QPoint(6, inside.height() / 2));
    QCOMPARE(image.pixelColor(centre), QColor(0, 0, 255));
}

void TestForms::tabOrderFollowsTabIndexSkippingLabelsAndFrames() {
    const OpenFixture window;
    // Tab moves the focus only inside an active window.
    QVERIFY(QTest::qWaitForWindowActive(&*window));

    // Tab indexes: Roles 2, Box 3, Inside 4, Plain 5; Frame1, Caption and Clear cannot focus.
    const QStringList expected = {"Roles", "Box", "Inside", "Plain", "Roles"};
    // Five names for four stops: the last one checks that Tab from Plain wraps round to Roles.
    for (const QString& name : expected) {
        QVERIFY(testsupport::focusOwner());
        QCOMPARE(testsupport::focusOwner()->objectName(), name);
        sendKey(Qt::Key_Tab);
    }
}

void TestForms::addItemAppendsWithoutSelecting() {
    FixtureWindow window;
    auto& box = window.control<QComboBox>("Roles");
    for (const char* entry : {"primo", "secondo", "primo"})
        forms::addItem(box, entry);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(2), "primo");
    // -1 means nothing is picked; appending never picks an entry.
    QCOMPARE(forms::listIndex(box), qint16(-1));
    QCOMPARE(box.currentText(), QString());

    box.setCurrentIndex(1);
    forms::addItem(box, "terzo");
    // Appending after a pick leaves the picked index at 1.
    QCOMPARE(forms::listIndex(box), qint16(1));
    QCOMPARE(box.itemText(3), "terzo");
}

void TestForms::typedTextNeverBecomesAnEntry() {
    const OpenFixture window;
    auto& box = window->control<QComboBox>("Roles");
    forms::addItem(box, "Soggetto");
    box.setFocus();
    QTest::keyClicks(box.lineEdit(), "Altro");
    // An editable QComboBox inserts typed text on Return by default; a count still at 1 shows the
    // typed text was not added.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    QCOMPARE(box.count(), 1);
    QCOMPARE(forms::listIndex(box), qint16(-1));
}

void TestForms::pickedEntryIsShownFromItsStart() {
    FixtureWindow window;
    window.show();
    auto& box = window.control<QComboBox>("Roles");
    forms::addItem(box, "Complemento Predicativo dell'Oggetto");
    box.setCurrentIndex(0);
    // A cursor at 0 keeps the start of a long entry in view rather than its end.
    QCOMPARE(box.lineEdit()->cursorPosition(), 0);
}

// As assistive technology sees a combo box: its own name whatever is picked, the pick as its
// value and as its one selected entry; an entry's Press action picks it, as a click would.
void TestForms::comboBoxKeepsItsNameWithThePickAsValue() {
    FixtureWindow window;
    auto& box = window.control<QComboBox>("Roles");
    for (const char* entry : {"Soggetto", "Copula", "Soggetto"})
        forms::addItem(box, entry);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    // Collects the names of every child marked selected; the edit field is among the children but
    // never counts as a picked entry.
    const auto selectedEntries = [accessible] {
        QStringList selected;
        for (int i = 0; i < accessible->childCount(); ++i)
            if (accessible->child(i)->state().selected)
                selected << accessible->child(i)->text(QAccessible::Name);
        return selected;
    };
    QCOMPARE(accessible->text(QAccessible::Name), "Ruolo");
    QCOMPARE(accessible->text(QAccessible::Value), QString());
    QCOMPARE(selectedEntries(), QStringList());

    box.setCurrentIndex(1);
    QCOMPARE(accessible->text(QAccessible::Name), "Ruolo");
    QCOMPARE(accessible->text(QAccessible::Value), "Copula");
    QCOMPARE(selectedEntries(), QStringList{"Copula"});

    // The edit field, then the three entries; the second "Soggetto" is an entry of its own.
    QCOMPARE(accessible->childCount(), 4);
    // Child 0 is the edit field, so entry n of the list is child n + 1.
    QCOMPARE(accessible->child(0)->object(), box.lineEdit());
    QAccessibleInterface* lastEntry = accessible->child(3);
    QCOMPARE(lastEntry->role(), QAccessible::ListItem);
    QCOMPARE(accessible->indexOfChild(lastEntry), 3);
    QVERIFY(lastEntry->actionInterface());
    // Pressing child 3 picks list index 2, the entry one below it because of the edit field.
    lastEntry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(forms::listIndex(box), qint16(2));
    QCOMPARE(accessible->text(QAccessible::Name), "Ruolo");
    QCOMPARE(accessible->text(QAccessible::Value), "Soggetto");
}

void TestForms::textBoxTakesAnyLength() {
    FixtureWindow window;
    auto& box = window.control<QLineEdit>("Box");
    // 100,000 characters is more than a QLineEdit accepts by default, so the text box must allow a
    // longer text.
    const QString longText(100'000, u'a');
    box.setText(longText);
    QCOMPARE(box.text(), longText);
    // forms::text gives the same text back as a std::string.
    QCOMPARE(forms::text(box), longText.toStdString());
}

void TestForms::foreColourChangesOnlyTheColour() {
    FixtureWindow window;
    auto& box = window.control<QLineEdit>("Box");
    auto& combo = window.control<QComboBox>("Roles");
    forms::addItem(combo, "Soggetto");
    combo.setCurrentIndex(0);

    // Only the text colour changes: the box's text, the combo's pick and the Base colour all stay
    // as they were.
    forms::setForeColour(box, Colour::rgb(128, 255, 128));
    forms::setForeColour(combo, red);
    QCOMPARE(textColour(box), QColor(128, 255, 128));
    QCOMPARE(textColour(combo), QColor(255, 0, 0));
    // The combo's inner edit field takes the colour too, since that is where the picked text is
    // drawn.
    QCOMPARE(textColour(*combo.lineEdit()), QColor(255, 0, 0));
    QCOMPARE(box.text(), "testo");
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.currentText(), "Soggetto");
    QCOMPARE(box.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

void TestForms::windowTextColourIsReadFromTheDesktop() {
    const DistinctSystemColours desktop;
    FixtureWindow window;
    auto& box = window.control<QLineEdit>("Box");
    forms::setForeColour(box, red);
    // windowText is not a fixed RGB value: it follows the desktop, and replaces the red set just
    // before.
    forms::setForeColour(box, Colour::windowText());
    QCOMPARE(textColour(box), desktop.windowText);
    QCOMPARE(Colour::windowText().resolved(), desktop.windowText);
}

// The desktop changes its palette (a dark theme switched on) while the window is open.
void TestForms::desktopColoursFollowALivePaletteChange() {
    FixtureWindow window;
    auto& box = window.control<QLineEdit>("Box");
    auto& combo = window.control<QComboBox>("Roles");
    forms::setForeColour(box, Colour::windowText());
    forms::setForeColour(combo, red);

    // Built after the window, so the desktop colours change while the window is already open.
    const DistinctSystemColours desktop;
    auto& label = window.control<QLabel>("Caption");
    QCOMPARE(label.palette().color(QPalette::WindowText), desktop.buttonText);
    QCOMPARE(label.palette().color(QPalette::Window), desktop.buttonFace);
    auto& plain = window.control<QPushButton>("Plain");
    QCOMPARE(plain.palette().color(QPalette::Button), desktop.buttonFace);
    QCOMPARE(plain.palette().color(QPalette::ButtonText), desktop.buttonText);
    QCOMPARE(box.palette().color(QPalette::Base), desktop.windowBackground);
    QCOMPARE(textColour(box), desktop.windowText);
    QCOMPARE(window.control<QGroupBox>("Frame1").palette().color(QPalette::Window),
             desktop.buttonFace);

    // What the layout or a verdict set stays exactly as set.
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 255, 0));
    // Frame1's red comes from the layout and is not replaced by the new desktop colours.
    QCOMPARE(window.control<QGroupBox>("Frame1").palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(window.control<QPushButton>("Inside").palette().color(QPalette::Button),
             QColor(0, 0, 255));
    // A fore colour set through setForeColour is kept exactly, in the combo and in its edit field
    // alike.
    QCOMPARE(textColour(combo), QColor(255, 0, 0));
    QCOMPARE(textColour(*combo.lineEdit()), QColor(255, 0, 0));
}

void TestForms::focusedButtonIsPressedBySpaceAndEnter_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("enter") << Qt::Key_Enter << Qt::KeyboardModifiers();
    // As a real keypad sends it.
    QTest::newRow("keypad-enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestForms::focusedButtonIsPressedBySpaceAndEnter() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const OpenFixture window;
    auto& plain = window->control<QPushButton>("Plain");
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    plain.setFocus();
    // Polled, since the focus may move only once its events have been handled.
    QTRY_COMPARE(QApplication::focusWidget(), &plain);
    sendKey(key, modifiers);
    // One click, counted by Plain's handler, for each of the four rows.
    QCOMPARE(FixtureWindow::clicks, 1);
}

void TestForms::enterInABoxPressesNothing() {
    const OpenFixture window;
    auto& box = window->control<QLineEdit>("Box");
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    box.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &box);
    sendKey(Qt::Key_Return);
    // Neither Return nor keypad Enter in a box reaches a button, because none is a default button.
    sendKey(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(FixtureWindow::clicks, 0);
}

void TestForms::labelAnswersALeftClickAndTakesNoFocus() {
    FixtureWindow window;
    window.show();
    auto& label = window.control<forms::ClickableLabel>("Caption");
    // No focus, which is also why Tab passes over the labels.
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    QSignalSpy clicked(&label, &forms::ClickableLabel::clicked);
    // A right click does not emit clicked.
    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(FixtureWindow::clicks, 1);
    // Pressed on the label, released elsewhere: no click.
    QTest::mousePress(&label, Qt::LeftButton);
    // Released at (-5, -5), outside the label, so it does not count as a click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(clicked.count(), 1);
}

// Read as its text; pressed through its action only where a click on it does something.
void TestForms::labelOffersItsClickToAssistiveTechnology() {
    FixtureWindow window;
    QAccessibleInterface* caption =
        QAccessible::queryAccessibleInterface(&window.control<QWidget>("Caption"));
    QAccessibleInterface* clear =
        QAccessible::queryAccessibleInterface(&window.control<QWidget>("Clear"));
    // Both labels offer an action interface, even one that has no actions.
    QVERIFY(caption && caption->actionInterface() && clear && clear->actionInterface());
    QCOMPARE(caption->text(QAccessible::Name), "Etichetta");
    QCOMPARE(clear->text(QAccessible::Name), "Trasparente");
    QCOMPARE(caption->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    // Clear has no click handler, so it lists no actions, and pressing it leaves the count at the
    // single press on Caption.
    QCOMPARE(clear->actionInterface()->actionNames(), QStringList());
    caption->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    clear->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(FixtureWindow::clicks, 1);
}

void TestForms::openingBuildsLoadsAndShowsActive() {
    // The factory runs only when the kind opens, so nothing is built before open().
    forms::WindowKind kind([] { return std::make_unique<FixtureWindow>(); });
    QVERIFY(!kind.isOpen());
    QCOMPARE(FixtureWindow::built, 0);
    kind.open();
    auto* window = kind.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(FixtureWindow::built, 1);
    QCOMPARE(FixtureWindow::loads, 1);
    QCOMPARE(window->control<QLineEdit>("Box").text(), "caricato");
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::activeWindow(), window);
    // Opened top-level and not modal, and deleted when closed, so a closed window never lingers as
    // an open one.
    QCOMPARE(window->parentWidget(), nullptr);
    QVERIFY(!window->isModal());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
}

void TestForms::openingAnOpenWindowOnlyBringsItToTheFront() {
    // Not const, because openAgain is called on it later.
    OpenFixture fixture;
    forms::Window* window = &*fixture;
    window->control<QLineEdit>("Box").setText("scritto dall'alunno");
    const OpenFixture other;
    QVERIFY(QTest::qWaitForWindowActive(&*other));

    fixture.openAgain();
    QCOMPARE(&*fixture, window);
    // Two builds and two loads come from the two fixtures; the second opening of the first added
    // neither.
    QCOMPARE(FixtureWindow::built, 2);
    QCOMPARE(FixtureWindow::loads, 2);
    // What the pupil typed survives, since the same window was only brought forward.
    QCOMPARE(window->control<QLineEdit>("Box").text(), "scritto dall'alunno");
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QVERIFY(other.isOpen());
}

void TestForms::closingDiscardsAndTheNextOpeningIsFresh() {
    forms::WindowKind kind([] { return std::make_unique<FixtureWindow>(); });
    kind.open();
    // A QPointer becomes null once the window is deleted.
    QPointer<forms::Window> first = kind.window();
    first->control<QLineEdit>("Box").setText("perso");
    QVERIFY(first->close());
    QVERIFY(!kind.isOpen());
    // The kind lets go of the window at once, even though its deletion is still pending.
    QCOMPARE(kind.window(), nullptr);
    // Polled, so the deferred deletion can run in the event loop.
    QTRY_VERIFY(first.isNull());

    kind.open();
    QCOMPARE(FixtureWindow::built, 2);
    QCOMPARE(FixtureWindow::loads, 2);
    // The fresh instance shows load's text, not the "perso" typed into the one before.
    QCOMPARE(kind.window()->control<QLineEdit>("Box").text(), "caricato");
}

// The closed window is only deleted later; the opening must not mistake it for an open one.
void TestForms::openingRightAfterClosingBuildsAgain() {
    OpenFixture fixture;
    forms::Window* first = &*fixture;
    // No events are handled between the close and the next opening, so the old window still exists
    // when openAgain runs.
    first->close();
    fixture.openAgain();
    QVERIFY(fixture.isOpen());
    QVERIFY(&*fixture != first);
    // Two builds: the closed window and its replacement.
    QCOMPARE(FixtureWindow::built, 2);
}

void TestForms::openingRestoresAMinimisedWindow() {
    OpenFixture fixture;
    fixture->showMinimized();
    QVERIFY(fixture->isMinimized());
    fixture.openAgain();
    QVERIFY(!fixture->isMinimized());
    // Restoring reuses the window, so load has still run only once.
    QCOMPARE(FixtureWindow::loads, 1);
}

void TestForms::messageBoxReturnsHoweverItIsDismissed_data() {
    // Rows, one for each way of dismissing the box, come from testsupport.
    testsupport::addDismissalRows();
}

void TestForms::messageBoxReturnsHoweverItIsDismissed() {
    QFETCH(testsupport::Dismiss, dismiss);
    QString text;
    QImage icon;
    QList<QAbstractButton*> buttons;
    Qt::WindowModality modality{};
    // Runs while the modal box is up; everything is copied out before dismiss, after which the box
    // is gone.
    testsupport::ModalAnswer answer([&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        text = box.text();
        icon = box.iconPixmap().toImage();
        buttons = box.buttons();
        modality = box.windowModality();
        dismiss(box);
    });
    forms::messageBox("Un messaggio <b>semplice</b>", "TITOLO");
    QVERIFY(answer.fired());
    QCOMPARE(answer.title(), "TITOLO");
    QCOMPARE(text, "Un messaggio <b>semplice</b>");
    // Its own information icon, drawn rather than searched for in the desktop's themes.
    QCOMPARE(icon, forms::informationIcon(icon.devicePixelRatio()).toImage());
    // The logical size, the pixel size divided by the ratio, is 32 by 32.
    QCOMPARE(icon.size() / icon.devicePixelRatio(), QSize(32, 32));
    QCOMPARE(buttons.size(), 1);
    // Application-modal, so every other window waits until the box is dismissed.
    QCOMPARE(modality, Qt::ApplicationModal);
}

void TestForms::eventLoopEndsWhenTheLastWindowCloses() {
    forms::WindowKind first([] { return std::make_unique<FixtureWindow>(); });
    forms::WindowKind second([] { return std::make_unique<FixtureWindow>(); });
    bool runningAfterFirstClose = false;
    const int exitCode = testsupport::runEventLoop([&] {
        first.open();
        second.open();
        first.window()->close();
        // The timer can fire only if the loop is still running after the first window closed;
        // closing the second then ends the loop.
        QTimer::singleShot(0, [&] {
            runningAfterFirstClose = true;
            second.window()->close();
        });
    });
    // The loop ended on its own with exit code 0.
    QCOMPARE(exitCode, 0);
    QVERIFY(runningAfterFirstClose);
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
