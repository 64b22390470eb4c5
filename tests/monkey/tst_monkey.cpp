// Random pupils: seeded sequences of clicks, picks, typing, keys and closings against the real
// program in-process, with the program's invariants checked after every event.
//   ESERCIZIARIO_MONKEY_EVENTS  how many events (10000 by default)
//   ESERCIZIARIO_MONKEY_SEED    the seed to replay (a failure prints it with its event trail)
#include "content/roles.h"
#include "content/sentences.h"
#include "content/verbs.h"
#include "forms/look.h"
#include "program.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <deque>
#include <random>

using namespace Qt::StringLiterals;
using app::Kind;
using exercises::SentenceWindow;
using exercises::VerbWindow;
using testsupport::DistinctSystemColours;
using testsupport::textColour;

namespace {

// The sentence windows may show lightGreen, red or black, and the verb windows may show green, red
// or the desktop's window-text colour; these exact values are compared against each box's text
// colour.
const QColor lightGreen(128, 255, 128), green(0, 255, 0), red(255, 0, 0), black(0, 0, 0);

// Builds the string from the view's pointer and length, so the view does not need to end in a null
// character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString nameOf(Kind kind) {
    return fromUtf8(app::entryOf(kind).name);
}

// Everything in a window that verify and reset must leave alone.
struct Contents {
    // findChildren searches recursively, so the edit field inside an editable combo box is also
    // counted among the texts.
    QStringList texts;
    QList<int> selections;
    QList<QStringList> lists;
    // Equality compares all three lists element by element and in order, so a changed text, index
    // or entry in any box makes two snapshots differ.
    bool operator==(const Contents&) const = default;

    static Contents of(const QWidget& window) {
        Contents contents;
        for (const QLineEdit* box : window.findChildren<QLineEdit*>())
            contents.texts << box->text();
        for (const QComboBox* box : window.findChildren<QComboBox*>()) {
            contents.selections << box->currentIndex();
            QStringList list;
            for (int i = 0; i < box->count(); ++i)
                list << box->itemText(i);
            contents.lists << list;
        }
        return contents;
    }
};

// The boxes whose text colour carries a verdict, in order: role boxes or answer boxes.
QList<QWidget*> verdictBoxes(const forms::Window& window) {
    // The list stays empty for a window that is neither kind, and watchNewWindows uses that to
    // leave such windows unhooked.
    QList<QWidget*> boxes;
    if (qobject_cast<const SentenceWindow*>(&window))
        for (std::string_view name : SentenceWindow::roleBoxes)
            boxes << &window.control<QWidget>(name);
    else if (qobject_cast<const VerbWindow*>(&window))
        for (std::string_view name : VerbWindow::answerBoxes)
            boxes << &window.control<QWidget>(name);
    return boxes;
}

QList<QColor> coloursOf(const forms::Window& window) {
    QList<QColor> colours;
    for (const QWidget* box : verdictBoxes(window))
        colours << textColour(*box);
    return colours;
}

class Monkey {
public:
    // Every random choice comes from one mt19937 seeded here, so the same seed and event count
    // repeat the same sequence of choices.
    Monkey(quint32 seed, int events)
        : random_(seed)
        , seed_(seed)
        , events_(events) {}

    // Runs the program again and again until the events are spent; empty when all went well.
    QString run() {
        // Each pass starts a fresh program, so closing every window only ends one run and the
        // remaining events go to the next run.
        while (done_ < events_ && failure_.isEmpty())
            runProgram();
        return failure_;
    }
    QString summary() const {
        return QString("%1 events in %2 runs of the program: %3 verifies, %4 resets")
            .arg(done_)
            .arg(programs_)
            .arg(verifies_)
            .arg(resets_);
    }

private:
    // What a random pupil does, with how often, out of the sum of the weights.
    struct Action {
        // The weights in the table add up to 100, so each weight is the percentage of events that
        // go to its action.
        int weight;
        void (Monkey::*act)(Kind kind, forms::Window& window);
    };
    static const std::array<Action, 9> actions;

    void runProgram() {
        ++programs_;
        // The welcome box is answered by closing it, and the Program constructor opens Form1
        // before returning.
        testsupport::Program program([](QWidget& box) { box.close(); });
        // program_ points at this local Program only until the event loop returns, and it is
        // cleared at the end.
        program_ = &program;
        watchNewWindows();

        // This watchdog is restarted after each event, so it fires after 10 s without an event.
        // That happens when step has stopped rescheduling because no window is open but the loop
        // did not end by itself, or when an event hangs.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            fail("the event loop went on after the last window closed, or hung");
            QApplication::exit(-1);
        });
        // step reschedules itself with a zero-delay timer, so Qt processes pending events between
        // two monkey events. It is captured by reference and stays alive on this stack frame until
        // the loop returns.
        std::function<void()> step = [&] {
            if (openKinds().isEmpty())
                return; // the loop must now end by itself
            // When the events are spent or a check has failed, closing every open window should
            // end the loop. The next step then finds no window open and stops.
            if (done_ >= events_ || !failure_.isEmpty()) {
                for (Kind kind : openKinds())
                    program.window(kind).close();
                return;
            }
            oneEvent();
            watchdog.start(10000);
            QTimer::singleShot(0, step);
        };
        watchdog.start(10000);
        // The helper's own watchdog is set to a day, so in practice only the 10 s watchdog above
        // ends a stuck loop.
        const int exitCode = testsupport::runEventLoop(step, 24 * 3600 * 1000);
        // The watchdog exits with -1, so a hang is reported here as well, but fail keeps only the
        // first message.
        if (exitCode != 0)
            fail(QString("the program ended with exit code %1").arg(exitCode));
        else if (!openKinds().isEmpty())
            fail("the program ended with windows still open");
        program_ = nullptr;
    }

    // Kinds are listed in the order of app::windowKinds, which fixes what oneOf picks for a given
    // seed.
    QList<Kind> openKinds() const {
        QList<Kind> open;
        for (const app::KindEntry& entry : app::windowKinds)
            if (program_->windows.isOpen(entry.kind))
                open << entry.kind;
        return open;
    }

    // Returns a value from 0 to n-1. For n of 0 or 1 it returns 0 without drawing a number, so
    // one-item choices do not advance the generator.
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // The list must not be empty, because below(0) gives 0 and index 0 would not exist.
    template <class T> const T& oneOf(const QList<T>& items) {
        return items[below(int(items.size()))];
    }
    // below(100) yields 0 to 99, so chance(70) is true for 70 of those 100 values and chance(1)
    // only when it yields 0.
    bool chance(int percent) { return below(100) < percent; }

    void note(const QString& event) {
        // Each entry carries the event number it happened at. Only the last 200 are kept, so a
        // failure message shows a bounded trail.
        trail_.push_back(QString("#%1 %2").arg(done_).arg(event));
        if (trail_.size() > 200)
            trail_.pop_front();
    }
    void fail(const QString& what) {
        // Only the first failure is recorded; later checks that also fail cannot overwrite it.
        if (!failure_.isEmpty())
            return;
        QStringList lines{QString("seed %1, event %2 of program run %3: %4")
                              .arg(seed_)
                              .arg(done_)
                              .arg(programs_)
                              .arg(what),
                          "replay with ESERCIZIARIO_MONKEY_SEED=" + QString::number(seed_) +
                              "; the events before it:"};
        for (const QString& event : trail_)
            lines << "  " + event;
        failure_ = lines.join('\n');
    }

    // Verify and reset are judged where they happen, however they were pressed (mouse, Space,
    // Enter): the contents when the button goes down, the colours right after its handler. A
    // click can change a role box before that, when leaving it makes Qt pick a typed entry.
    // A window's first colours are kept as it opens, for the invariants.
    void watchNewWindows() {
        for (Kind kind : openKinds()) {
            forms::Window& window = program_->window(kind);
            // The property makes sure a window object gets one pair of handlers per button, even
            // though this runs after every event.
            if (window.property("monkeyWatched").toBool() || verdictBoxes(window).isEmpty())
                continue;
            window.setProperty("monkeyWatched", true);
            // The colours when the window opens are stored on the window itself, where
            // checkColours reads them back as allowed values.
            window.setProperty("initialColours", QVariant::fromValue(coloursOf(window)));
            const bool sentence = qobject_cast<SentenceWindow*>(&window);
            const std::string_view verifyButton =
                sentence ? SentenceWindow::verifyButton : VerbWindow::verifyButton;
            const std::string_view resetButton =
                sentence ? SentenceWindow::resetButton : VerbWindow::resetButton;
            for (std::string_view name : {verifyButton, resetButton}) {
                auto& button = window.control<QPushButton>(name);
                const bool verify = name == verifyButton;
                // pressed fires before the window's clicked handler, for the mouse and for Space
                // alike, so it captures the state the verdict must be judged against.
                QObject::connect(&button, &QPushButton::pressed, &window, [this, &window] {
                    pressedContents_ = Contents::of(window);
                    pressedColours_ = coloursOf(window);
                });
                // Connected after the window's own handler, so it runs right after it.
                QObject::connect(
                    &button, &QPushButton::clicked, &window, [this, &window, kind, verify] {
                        ++(verify ? verifies_ : resets_);
                        // Reporting through fail and returning skips the colour check, since a
                        // changed selection would make the expected verdicts meaningless.
                        if (Contents::of(window) != pressedContents_)
                            return fail("verify or reset changed a text, a "
                                        "selection or a list in " +
                                        nameOf(kind));
                        if (auto* verbs = qobject_cast<VerbWindow*>(&window))
                            checkVerbVerdicts(*verbs, verify);
                        else
                            checkSentenceVerdicts(static_cast<SentenceWindow&>(window), verify);
                    });
            }
        }
    }

    void oneEvent() {
        // openKinds is not empty here, because step returns before calling oneEvent when no window
        // is open.
        const Kind kind = oneOf(openKinds());
        // roll is in [0, 100) and walks down the weights. For example, roll 30 passes
        // clickAnOpener (30-15=15) and clickAnyControl (15-12=3), then 3 < 13 selects
        // moveInARoleBox.
        int roll = below(totalWeight());
        for (const Action& action : actions) {
            if (roll < action.weight) {
                (this->*action.act)(kind, program_->window(kind));
                break;
            }
            roll -= action.weight;
        }
        ++done_;
        // Windows this event opened are hooked before the invariants are checked, so their first
        // colours are recorded as they first appear.
        watchNewWindows();
        checkInvariants();
    }
    static int totalWeight() {
        int total = 0;
        for (const Action& action : actions)
            total += action.weight;
        return total;
    }

    void clickAnOpener(Kind, forms::Window&) {
        // A kind qualifies when the window holding its opener is open, whether or not the kind
        // itself is already open, so re-opening an open kind is also exercised.
        QList<const app::KindEntry*> usable;
        for (const app::KindEntry& entry : app::windowKinds)
            if (entry.openedBy && program_->windows.isOpen(entry.openedBy->window))
                usable << &entry;
        if (usable.isEmpty())
            return note("no opener is open");
        const app::KindEntry& entry = *oneOf(usable);
        note(QString("open %1 with %2.%3")
                 .arg(nameOf(entry.kind), nameOf(entry.openedBy->window),
                      fromUtf8(entry.openedBy->control)));
        program_->openByClick(entry.kind);
    }

    void clickAnyControl(Kind kind, forms::Window& window) {
        QList<QWidget*> controls;
        // Controls without a name and Qt's internal parts, whose names start with "qt_", are left
        // out.
        for (QWidget* control : window.findChildren<QWidget*>())
            if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_"))
                controls << control;
        QWidget* control = oneOf(controls);
        note(QString("click %1.%2").arg(nameOf(kind), control->objectName()));
        // The click lands at a random point inside the control, not at its centre, so edges and
        // sub-parts get hit too.
        QTest::mouseClick(control, Qt::LeftButton, {},
                          QPoint(below(control->width()), below(control->height())));
    }

    void moveInARoleBox(Kind kind, forms::Window& window) {
        QComboBox* box = someRoleBox(window);
        if (!box)
            return;
        static const QList<Qt::Key> keys{Qt::Key_Down,   Qt::Key_Up,   Qt::Key_PageDown,
                                         Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = oneOf(keys);
        note(QString("key %1 in %2.%3")
                 .arg(QKeySequence(key).toString(), nameOf(kind), box->objectName()));
        box->setFocus();
        // The key goes to the combo box's edit field, the way a typed key reaches an editable
        // combo box.
        QTest::keyClick(box->lineEdit(), key);
    }

    void pickWithTheMouse(Kind kind, forms::Window& window) {
        QComboBox* box = someRoleBox(window);
        if (!box)
            return;
        box->showPopup();
        const int entry = below(box->count());
        note(QString("pick entry %1 with the mouse in %2.%3")
                 .arg(entry)
                 .arg(nameOf(kind), box->objectName()));
        QAbstractItemView* list = box->view();
        const QModelIndex index = list->model()->index(entry, 0);
        // Scrolling first keeps the entry's rectangle inside the viewport, so the click lands on
        // that entry.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        // Closes the list in case the click left it open.
        box->hidePopup();
    }

    void typeIntoABox(Kind kind, forms::Window& window) {
        const QList<QLineEdit*> boxes = window.findChildren<QLineEdit*>();
        if (boxes.isEmpty())
            return;
        QLineEdit* box = oneOf(boxes);
        const QString text = randomText();
        note(QString("type %1 characters into %2.%3")
                 .arg(text.size())
                 .arg(nameOf(kind), box->parentWidget() == &window
                                        ? box->objectName()
                                        : box->parentWidget()->objectName()));
        box->setFocus();
        // Half the time the old text stays, so the new text is added to what is already there.
        if (chance(50))
            box->clear();
        if (text.size() <= 40)
            typeKeys(box, text);
        else
            box->insert(text); // pasted: typing it key by key would take minutes
    }

    void pressAKey(Kind, forms::Window& window) {
        static const QList<Qt::Key> keys{Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return,
                                         Qt::Key_Enter, Qt::Key_Space,   Qt::Key_Escape};
        const Qt::Key key = oneOf(keys);
        // Keys go where a pupil's keyboard would send them: the focused widget, or the window when
        // nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        note(QString("key %1 to %2").arg(QKeySequence(key).toString(), target->objectName()));
        QTest::keyClick(target, key);
    }

    void pressVerifyOrReset(Kind kind, forms::Window& window) {
        const bool sentence = qobject_cast<SentenceWindow*>(&window);
        if (!sentence && !qobject_cast<VerbWindow*>(&window))
            return;
        // Verify is chosen 70 times in 100, and reset otherwise.
        const bool verify = chance(70);
        const std::string_view button =
            sentence ? (verify ? SentenceWindow::verifyButton : SentenceWindow::resetButton)
                     : (verify ? VerbWindow::verifyButton : VerbWindow::resetButton);
        note(QString("press %1.%2").arg(nameOf(kind), fromUtf8(button)));
        // A real mouse click emits pressed and clicked, so the hooks set up in watchNewWindows
        // judge this press.
        QTest::mouseClick(&window.control<QPushButton>(button), Qt::LeftButton);
    }

    void bringToTheFront(Kind kind, forms::Window& window) {
        note("bring " + nameOf(kind) + " to the front");
        window.raise();
        window.activateWindow();
    }

    void closeTheWindow(Kind kind, forms::Window& window) {
        note("close " + nameOf(kind));
        window.close();
    }

    // One key event per character, so accents, emoji and combining marks arrive as typed.
    static void typeKeys(QLineEdit* box, const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A high surrogate followed by another unit is sent as one two-unit event, so an emoji
            // arrives whole. A combining mark is its own unit and goes as its own event.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            // Together with ++i this steps past both units of a pair.
            i += length - 1;
        }
    }

    QComboBox* someRoleBox(forms::Window& window) {
        const QList<QComboBox*> boxes = window.findChildren<QComboBox*>();
        return boxes.isEmpty() ? nullptr : oneOf(boxes);
    }

    QString randomText() {
        // One text in four is a known entry: half the time one of the first four verb infinitives,
        // otherwise one of the 25 role catalogue entries.
        if (chance(25)) {
            // Right answers and catalogue entries, so right verdicts happen too.
            if (chance(50))
                return fromUtf8(content::verbItems[below(4)].infinitive);
            return fromUtf8(content::roleCatalogue[below(25)]);
        }
        static const QString pieces[] = {"abcdefghilmnopqrstuvzABCDEFGHILMNOPQRSTUVZ  '",
                                         u"\u00e0\u00e8\u00e9\u00ec\u00f2\u00f9\u00c8"_s,
                                         u"\U0001F600\U0001F4DA\u2764\uFE0F"_s,
                                         u"a\u0301e\u0300o\u0308"_s, "0123456789.,;:!?-"};
        const QString& pool = pieces[below(5)];
        // One time in a hundred the length is 1000 to 100000 (1000 + 0..99000); otherwise it is 0
        // to 20, and 0 gives an empty text.
        const int length = chance(1) ? 1000 + below(99'001) : below(21);
        QString text;
        text.reserve(length);
        // A pair can push the text one unit past length; for example, length 3 from the emoji pool
        // can end at 4.
        while (text.size() < length) {
            const int at = below(int(pool.size()));
            // Keep surrogate pairs whole.
            if (pool[at].isLowSurrogate())
                continue;
            text += pool[at];
            if (pool[at].isHighSurrogate())
                text += pool[at + 1];
        }
        return text;
    }

    // After every event: one window per open kind, full catalogues, colours a box may show.
    void checkInvariants() {
        // Counts the visible forms::Window top-levels, so a closed window that is still visible,
        // or a second window for one kind, shows up as a mismatch.
        const qsizetype shown = testsupport::openWindows().size();
        if (shown != openKinds().size())
            return fail(QString("%1 windows are open for %2 window kinds")
                            .arg(shown)
                            .arg(openKinds().size()));

        for (Kind kind : openKinds()) {
            forms::Window& window = program_->window(kind);
            if (auto* sentence = qobject_cast<SentenceWindow*>(&window))
                checkSentenceWindow(kind, *sentence);
            else if (qobject_cast<VerbWindow*>(&window))
                checkColours(kind, window, {green, red, DistinctSystemColours::windowText});
            // Stops at the first window that failed, since fail keeps only the first message
            // anyway.
            if (!failure_.isEmpty())
                return;
        }
    }

    // A box shows its first colour or one the handlers set.
    void checkColours(Kind kind, const forms::Window& window, const QList<QColor>& settable) {
        // initial.value(i) gives an invalid colour beyond the stored list, so a box missing from
        // it may only show a settable colour.
        const auto initial = window.property("initialColours").value<QList<QColor>>();
        const QList<QColor> now = coloursOf(window);
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i] != initial.value(i) && !settable.contains(now[i]))
                return fail(
                    QString("%1 box %2 shows %3").arg(nameOf(kind)).arg(i + 1).arg(now[i].name()));
    }

    void checkSentenceWindow(Kind kind, const SentenceWindow& window) {
        for (int row = 1; row <= content::rowCount; ++row) {
            auto& box = window.control<QComboBox>(SentenceWindow::roleBoxes[row - 1]);
            // Every role box must always hold exactly the 25 catalogue entries in catalogue order,
            // whatever was typed or picked.
            if (box.count() != 25)
                return fail(QString("%1.%2 lists %3 entries")
                                .arg(nameOf(kind), box.objectName())
                                .arg(box.count()));
            for (int i = 0; i < 25; ++i)
                if (box.itemText(i) != fromUtf8(content::roleCatalogue[i]))
                    return fail(QString("%1.%2 entry %3 reads %4")
                                    .arg(nameOf(kind), box.objectName())
                                    .arg(i)
                                    .arg(box.itemText(i)));
        }
        checkColours(kind, window, {lightGreen, red, black});
    }

    void checkSentenceVerdicts(const SentenceWindow& window, bool verified) {
        const QList<QColor> now = coloursOf(window);
        for (int row = 1; row <= content::rowCount; ++row) {
            const int selection =
                window.control<QComboBox>(SentenceWindow::roleBoxes[row - 1]).currentIndex();
            const auto verdict = content::judgeRow(window.sentenceSet(), row, selection);
            // A reset always expects black. A verify expects lightGreen for Right and red for
            // Wrong, and any other verdict expects the colour the box had at the press.
            const QColor expected = !verified                            ? black
                                    : verdict == content::Verdict::Right ? lightGreen
                                    : verdict == content::Verdict::Wrong ? red
                                                                         : pressedColours_[row - 1];
            if (now[row - 1] != expected)
                return fail(QString("after %1, row %2 (pick %3) shows %4, not %5")
                                .arg(verified ? "verify" : "reset")
                                .arg(row)
                                .arg(selection)
                                .arg(now[row - 1].name(), expected.name()));
        }
    }

    void checkVerbVerdicts(const VerbWindow& window, bool verified) {
        for (std::size_t item = 0; item < VerbWindow::itemCount; ++item) {
            auto& box = window.control<QLineEdit>(VerbWindow::answerBoxes[item]);
            // toStdString gives UTF-8, so only an exact byte match counts as right; an added space
            // or a decomposed accent makes it wrong.
            const bool right = box.text().toStdString() == content::verbItems[item].infinitive;
            const QColor expected =
                verified ? (right ? green : red) : DistinctSystemColours::windowText;
            if (textColour(box) != expected)
                return fail(QString("after %1, answer %2 (%3 characters) shows %4, not %5")
                                .arg(verified ? "verify" : "reset")
                                .arg(item + 1)
                                .arg(box.text().size())
                                .arg(textColour(box).name(), expected.name()));
        }
    }

    // Seeded once in the constructor and shared by all runs, so each program run continues the
    // same random sequence.
    std::mt19937 random_;
    quint32 seed_;
    int events_;
    // Counts events over all runs. It is the number shown in trail entries and failure messages,
    // and the limit checked against events_.
    int done_ = 0;
    int programs_ = 0;
    int verifies_ = 0, resets_ = 0;
    testsupport::Program* program_ = nullptr;
    // Set by the pressed hook and read by the clicked hook of the same button press.
    Contents pressedContents_;
    QList<QColor> pressedColours_;
    std::deque<QString> trail_;
    QString failure_;
};

// Weights: opening 15, clicking 12, role-box keys 13, mouse picks 10, typing 15, keys 12, verify
// or reset 15, raising 4 and closing 4.
const std::array<Monkey::Action, 9> Monkey::actions{{
    {15, &Monkey::clickAnOpener},
    {12, &Monkey::clickAnyControl},
    {13, &Monkey::moveInARoleBox},
    {10, &Monkey::pickWithTheMouse},
    {15, &Monkey::typeIntoABox},
    {12, &Monkey::pressAKey},
    {15, &Monkey::pressVerifyOrReset},
    {4, &Monkey::bringToTheFront},
    {4, &Monkey::closeTheWindow},
}};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Drops only the offscreen platform's "does not support" warnings. applyLook then sets the
        // program's look on the application, as the program would.
        testsupport::quietOffscreenPlatform();
        forms::applyLook(*qApp);
    }
    // Closed windows are deleted on a later turn of the event loop, so the check retries until
    // they have gone.
    void cleanup() { VERIFY_NO_WINDOW_LEFT(); }
    void randomPupilsBreakNothing();
};

void TestMonkey::randomPupilsBreakNothing() {
    // Kept alive for the whole test, so a verb reset has a window-text colour that is not black
    // and can be told apart.
    const DistinctSystemColours desktop;
    bool ok = false;
    // ok stays false when the variable is unset or not an integer, and then 10000 events are used.
    int events = qEnvironmentVariableIntValue("ESERCIZIARIO_MONKEY_EVENTS", &ok);
    if (!ok)
        events = 10'000;
    const quint32 seed = qEnvironmentVariableIsSet("ESERCIZIARIO_MONKEY_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ESERCIZIARIO_MONKEY_SEED"))
                             : 20261211u;
    Monkey monkey(seed, events);
    const QString failure = monkey.run();
    if (!failure.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure.section('\n', 0, 0)));
    // Reached only when every check passed, because QVERIFY2 returns from the test on failure.
    qInfo("%s, seed %u", qPrintable(monkey.summary()), seed);
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
