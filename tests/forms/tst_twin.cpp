// The accessible twin of a window: what it says of the window's controls, read from their
// accessibility interfaces, and the pupil's actions on it, on a fixture window of every control
// kind.
#include "testsupport.h"
#include "forms/colour.h"
#include "forms/layout.h"
#include "forms/window.h"
#include "forms/services.h"
#include "forms/messagebox.h"
#include "forms/twin.h"
#include "forms/verdict.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using forms::Colour;
using forms::Control;
using enum forms::ControlKind;
using forms::twin::Node;
using forms::twin::Role;

namespace {

// Listed out of reading order, as a layout may list them; "Hidden" is never shown.
// clang-format off
constexpr Control fixtureControls[] = {
    //  kind         name       text          left   top  width height tab
    {CommandButton, "Below",   "Sotto",      { 120, 1500, 1500,  375}, 5},
    {Frame,         "Frame1",  "Cornice",    { 120,  120, 1800, 1200}, 0},
    {CommandButton, "Inside",  "Dentro",     { 120,  240, 1500,  375}, 1, {}, "Frame1"},
    {Frame,         "Nameless", "",          {2100,  120, 1800,  600}, 6},
    {CommandButton, "Held",    "Tenuto",     { 120,  120, 1500,  375}, 7, {}, "Nameless"},
    {Label,         "Caption", "Etichetta",  {2100,  840, 1500,  255}, 2},
    {Label,         "Opens",   "Apre",       {2100, 1200, 1500,  255}, 3},
    {Label,         "Empty",   "",           {2100, 1500, 1500,  255}, 8},
    {TextBox,       "Box",     "testo",      {3700,  840, 1500,  285}, 4, {}, {}, "Casella"},
    {ComboBox,      "Roles",   "",           {3700, 1200, 1500,  315}, 9, {}, {}, "Ruolo"},
    {TextBox,       "Hidden",  "",           {3700, 1500, 1500,  285}, 10, {}, {}, "Nascosta"},
};
// clang-format on

constexpr forms::Layout fixtureLayout{"Finestra di prova", 5400, 2100, std::nullopt,
                                      fixtureControls};

class FixtureWindow : public forms::Window {
public:
    FixtureWindow()
        : forms::Window(fixtureLayout) {
        onClick("Opens", [this] { ++opened; });
        control<QWidget>("Hidden").hide();
        for (const char* role : {"Soggetto", "Copula", "Soggetto"})
            forms::addItem(control<QComboBox>("Roles"), role);
    }
    int opened = 0;
};
using OpenFixture = testsupport::OpenWindow<FixtureWindow>;

QString roleName(Role role) {
    switch (role) {
    case Role::Window:
        return "Window";
    case Role::Alert:
        return "Alert";
    case Role::Group:
        return "Group";
    case Role::Text:
        return "Text";
    case Role::Button:
        return "Button";
    case Role::ActionButton:
        return "ActionButton";
    case Role::TextInput:
        return "TextInput";
    case Role::Select:
        return "Select";
    }
    return "?";
}

// A twin as an outline, one node a line, indented by depth: role, name, and for the boxes
// their value, entries, description and verdict.
QString outline(const Node& node, int depth = 0) {
    QString line = QString(depth * 2, u' ') + roleName(node.role) + " \"" + node.name + '"';
    if (node.role == Role::TextInput || node.role == Role::Select)
        line += " = \"" + node.value + "\" (" + node.description + ")" +
                (node.invalid ? " invalid" : "") + (node.readOnly ? " read-only" : "");
    if (node.role == Role::Select)
        line += " [" + node.entries.join(", ") + "] " + QString::number(node.picked);
    QString lines = line + '\n';
    for (const Node& child : node.children)
        lines += outline(child, depth + 1);
    return lines;
}

} // namespace

class TestTwin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::quietOffscreenPlatform(); }
    void cleanup() { VERIFY_NO_WINDOW_LEFT(); }

    void describesAWindowInReadingOrder();
    void boxesCarryTheirTextPickColourAndVerdict();
    void aMessageBoxIsAnAlertWithItsTextAndItsButton();
    void actionsAreThePupilsOwn();
    void focusOnAControlBringsItsWindowForward();
    void aSelectionIsMirroredBothWays_data();
    void aSelectionIsMirroredBothWays();
};

// Top to bottom, then left to right; frames with their caption hold their controls, a frame
// without one only holds them; nothing of an empty label or a hidden box; a label that answers
// a click is a button that only assistive technology presses.
void TestTwin::describesAWindowInReadingOrder() {
    OpenFixture window;
    QCOMPARE(outline(forms::twin::describe(*window)),
             "Window \"Finestra di prova\"\n"
             "  Group \"Cornice\"\n"
             "    Button \"Dentro\"\n"
             "  Button \"Tenuto\"\n"
             "  Text \"Etichetta\"\n"
             "  TextInput \"Casella\" = \"testo\" ()\n"
             "  ActionButton \"Apre\"\n"
             "  Select \"Ruolo\" = \"\" () [Soggetto, Copula, Soggetto] -1\n"
             "  Button \"Sotto\"\n");
    QVERIFY(forms::twin::hasTwin(*window));
}

void TestTwin::boxesCarryTheirTextPickColourAndVerdict() {
    OpenFixture window;
    auto& box = window->control<QLineEdit>("Box");
    auto& roles = window->control<QComboBox>("Roles");
    roles.setCurrentIndex(2);
    constexpr forms::VerdictColours colours{Colour::rgb(128, 255, 128), Colour::rgb(255, 0, 0),
                                            Colour::windowText()};
    forms::markAnswer(box, forms::Verdict::Wrong, colours);
    forms::markAnswer(roles, forms::Verdict::Right, colours);
    box.setReadOnly(true);
    Node twin = forms::twin::describe(*window);
    QCOMPARE(outline(twin.children[3]), "TextInput \"Casella\" = \"testo\" (testo rosso) invalid "
                                        "read-only\n");
    QCOMPARE(outline(twin.children[5]), "Select \"Ruolo\" = \"Soggetto\" (testo verde chiaro) "
                                        "[Soggetto, Copula, Soggetto] 2\n");
    // The verdict says wrong, not the colour: an answer unmarked again is valid, and a box
    // merely drawn in red (as a layout may draw a caption) is not a wrong answer.
    forms::markAnswer(box, forms::Verdict::Unmarked, colours);
    QVERIFY(!forms::twin::describe(*window).children[3].invalid);
    QCOMPARE(forms::twin::describe(*window).children[3].description, "testo nel colore normale");
    forms::setForeColour(box, Colour::rgb(255, 0, 0));
    QVERIFY(!forms::twin::describe(*window).children[3].invalid);
    forms::markAnswer(box, forms::Verdict::Wrong,
                      {Colour::rgb(0, 255, 0), Colour::rgb(0, 0, 255), Colour::windowText()});
    QVERIFY(forms::twin::describe(*window).children[3].invalid);
    QCOMPARE(forms::twin::describe(*window).children[3].description, "testo blu");
}

void TestTwin::aMessageBoxIsAnAlertWithItsTextAndItsButton() {
    QString described;
    testsupport::ModalAnswer answer([&](QWidget& box) {
        QVERIFY(forms::twin::hasTwin(box));
        described = outline(forms::twin::describe(box));
        forms::twin::press(*static_cast<QMessageBox&>(box).button(QMessageBox::Ok));
    });
    forms::messageBox("Un messaggio", "TITOLO");
    QVERIFY(answer.fired());
    QCOMPARE(described, "Alert \"TITOLO\"\n"
                        "  Text \"Un messaggio\"\n"
                        "  Button \"OK\"\n");
}

// Pressing a button or a label, picking an entry, typing, closing: each as the pupil does it.
void TestTwin::actionsAreThePupilsOwn() {
    OpenFixture window;
    QSignalSpy pressed(&window->control<QAbstractButton>("Below"), &QAbstractButton::clicked);
    forms::twin::press(window->control<QWidget>("Below"));
    QTRY_COMPARE(pressed.count(), 1);
    forms::twin::press(window->control<QWidget>("Opens"));
    QCOMPARE(window->opened, 1);

    auto& roles = window->control<QComboBox>("Roles");
    forms::twin::pick(roles, 2); // the second "Soggetto", an entry of its own
    QCOMPARE(forms::listIndex(roles), qint16(2));

    auto& box = window->control<QLineEdit>("Box");
    forms::twin::type(box, "è uscita");
    forms::twin::select(box, 2, 2);
    QCOMPARE(box.text(), "è uscita");
    QCOMPARE(box.cursorPosition(), 2);
    box.setReadOnly(true);
    forms::twin::type(box, "altro");
    QCOMPARE(box.text(), "è uscita");

    forms::twin::close(*window);
    QVERIFY(!window.isOpen());
}

void TestTwin::focusOnAControlBringsItsWindowForward() {
    OpenFixture first;
    OpenFixture second;
    QTRY_COMPARE(QApplication::activeWindow(), &*second);
    auto& box = first->control<QLineEdit>("Box");
    forms::twin::focus(box);
    QTRY_COMPARE(QApplication::activeWindow(), &*first);
    QTRY_COMPARE(QApplication::focusWidget(), &box);
}

// An on-screen keyboard types over what is selected in the box, and its own selection gestures
// reach the box: the selection, and which end of it the cursor is at, go both ways.
void TestTwin::aSelectionIsMirroredBothWays_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    QTest::newRow("forwards") << 2 << 5 << "usc";
    QTest::newRow("backwards") << 5 << 2 << "usc";
    QTest::newRow("none") << 3 << 3 << "";
    QTest::newRow("past the end") << 0 << 99 << "è uscita";
}

void TestTwin::aSelectionIsMirroredBothWays() {
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, selected);
    OpenFixture window;
    auto& box = window->control<QLineEdit>("Box");
    box.setText("è uscita");
    box.selectAll();
    forms::twin::select(box, anchor, cursor);
    QCOMPARE(box.selectedText(), selected);
    QCOMPARE(box.cursorPosition(), std::min(cursor, 8));
    const Node twin = forms::twin::describe(*window).children[3];
    QCOMPARE(twin.cursor, std::min(cursor, 8));
    QCOMPARE(twin.anchor, std::min(anchor, 8));
}

QTEST_MAIN(TestTwin)
#include "tst_twin.moc"
