#include "forms/web/twin_web.h"

#include "forms/twin.h"
#include "forms/web/twinelements.h"
#include "forms/web/windowsdescription.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cctype>
#include <string>
#include <vector>

namespace forms {
namespace {

using emscripten::val;

bool truthy(const val& value) {
    return !value.isUndefined() && !value.isNull() && value.as<bool>();
}

// Laid out on the page but never seen: screen readers and the keyboard reach it, the eye does
// not, and it paints nothing on the canvas, which lies above it.
constexpr char visuallyHidden[] =
    "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;"
    "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap";

// The bridge between the page and the program: it keeps the twin's elements as the windows
// are, turns the page's events on them into the pupil's actions, hands keys to the program,
// and keeps the page's focus where the program's is.
class PageTwin : public QObject {
public:
    PageTwin();

    // The twin as the windows are now, and the page's focus where the program's is.
    void sync();
    // An event of the page: on the twin, a key, a press on the canvas.
    void handle(val event);
    // Out of reach while a notice of the page stands in the canvas's place (the program's end,
    // an error, a page too narrow): neither Tab nor a screen reader finds windows nobody sees.
    void followTheCanvas();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void postSync();
    void followThePagesSelection();
    void mirrorFocus();
    void forwardKey(val event);
    bool programShown() const;

    val document_ = val::global("document");
    val canvas_ = val::undefined();
    val root_ = val::undefined();
    TwinElements elements_;
    bool syncPosted_ = false;
    bool syncing_ = false;
    bool mirroring_ = false;
};

PageTwin* pageTwin = nullptr;

void onPageEvent(val event) {
    if (pageTwin)
        pageTwin->handle(event);
}

// A mutation observer's call: the records and the observer.
void onCanvasChanged(val, val) {
    if (pageTwin)
        pageTwin->followTheCanvas();
}

EMSCRIPTEN_BINDINGS(eserciziario_twin) {
    emscripten::function("eserciziarioGemello", &onPageEvent);
    emscripten::function("eserciziarioSchermo", &onCanvasChanged);
}

val newRoot() {
    val root = val::global("document").call<val>("createElement", std::string("div"));
    root.set("id", std::string("gemello"));
    root.call<void>("setAttribute", std::string("style"), std::string(visuallyHidden));
    return root;
}

PageTwin::PageTwin()
    : QObject(QCoreApplication::instance())
    , root_(newRoot())
    , elements_(root_) {
    // The canvas Qt draws on: the screen reader hears the twin, not it; it takes no focus, so
    // that a tap on it never raises a touch screen's keyboard (Qt makes it editable), and a
    // press on it leaves the page's focus where the program's focus puts it.
    canvas_ = document_.call<val>("querySelector", std::string("canvas"));
    canvas_.set("contentEditable", std::string("false"));
    canvas_.call<void>("removeAttribute", std::string("tabindex"));
    canvas_.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    canvas_.call<void>("blur");
    document_["body"].call<void>("appendChild", root_);

    const val handler = val::module_property("eserciziarioGemello");
    for (const char* type :
         {"click", "input", "change", "focusin", "compositionstart", "compositionend"})
        root_.call<void>("addEventListener", std::string(type), handler);
    for (const char* type : {"keydown", "keyup", "selectionchange"})
        document_.call<void>("addEventListener", std::string(type), handler, true);
    val::global("window").call<void>("addEventListener", std::string("eserciziario-descrivi"),
                                     handler);
    canvas_.call<void>("addEventListener", std::string("mousedown"), handler);
    val watched = val::object();
    watched.set("attributes", true);
    val::global("MutationObserver")
        .new_(val::module_property("eserciziarioSchermo"))
        .call<void>("observe", canvas_, watched);
    followTheCanvas();

    QCoreApplication::instance()->installEventFilter(this);
    // At once, not after the event: a touch screen's keyboard rises only for a focus given
    // while the pupil's tap is being handled.
    connect(qApp, &QApplication::focusChanged, this, [this] { sync(); });
}

// A selection the page made in the focused twin input (an on-screen keyboard's caret gestures,
// a phone's selection handles), in the program's box; not the program's own, echoed back.
void PageTwin::followThePagesSelection() {
    const val box = document_["activeElement"];
    QWidget* control = box.isNull() ? nullptr : elements_.controlOf(box);
    if (!control || box["tagName"].as<std::string>() != "INPUT" || elements_.isComposing(box))
        return;
    const int start = box["selectionStart"].as<int>(), end = box["selectionEnd"].as<int>();
    const bool backward = box["selectionDirection"].as<std::string>() == "backward";
    const int anchor = backward ? end : start, cursor = backward ? start : end;
    if (elements_.takePagesSelection(*control, anchor, cursor))
        twin::select(*control, anchor, cursor);
}

void PageTwin::sync() {
    // The twin's own changes raise events of the page at once (a focus moved, a letter being
    // composed ended by the removal of its input), whose handlers come back here: their sync
    // waits until this one is done.
    if (syncing_)
        return postSync();
    syncing_ = true;
    syncPosted_ = false;
    std::vector<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (twin::hasTwin(*window))
            open.push_back(window);
    elements_.update(open);
    mirrorFocus();
    syncing_ = false;
}

void PageTwin::postSync() {
    if (syncPosted_)
        return;
    syncPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

// After what may have changed a window (the pupil's input, a window shown or closed, a press
// that lands a moment later), the twin follows; where nothing changed, nothing on the page does.
bool PageTwin::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowActivate:
    case QEvent::Timer:
    case QEvent::DeferredDelete:
        postSync();
        break;
    default:
        break;
    }
    return false;
}

// The page's focus on the twin of the control that has the program's focus, or of its active
// window when no control has it.
void PageTwin::mirrorFocus() {
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* target = focused ? focused : QApplication::activeWindow();
    if (!target)
        return;
    // The page's focus moved by the program is no pupil's focus on the twin.
    mirroring_ = true;
    elements_.focus(*target);
    mirroring_ = false;
}

// A key pressed on the twin (or nowhere) reaches the program as on the canvas, where Qt listens:
// the desktop's keyboard road. It is the program's alone, as it would be on a desktop, unless
// the program leaves it and it is one of the browser's own (with Ctrl or Cmd, or a function
// key): no twin control acts on it besides (Qt does not always say that it took a key it did).
// Escape that the program leaves closes the active window. Letters a touch screen's keyboard
// composes come as text instead (the input event).
void PageTwin::forwardKey(val event) {
    const val target = event["target"];
    if (!truthy(root_.call<val>("contains", target)) && !target.strictlyEquals(document_["body"]))
        return; // the page's own notices and their buttons
    // With no window left, or a notice of the page in the program's place (its end, an error,
    // a page too narrow), every key is the page's: Qt would take it for no window at all.
    if (elements_.empty() || !programShown())
        return;
    if (truthy(event["isComposing"]) || event["keyCode"].as<int>() == 229)
        return;
    val init = val::object();
    for (const char* property :
         {"key", "code", "location", "repeat", "ctrlKey", "shiftKey", "altKey", "metaKey"})
        init.set(property, event[property]);
    // WebKitGTK names Tab held with Shift "Unidentified" (GTK's ISO_Left_Tab), which Qt cannot
    // read: the pupil could not go back a control. Its code still says Tab.
    if (event["key"].as<std::string>() == "Unidentified" &&
        event["code"].as<std::string>() == "Tab")
        init.set("key", std::string("Tab"));
    init.set("bubbles", true);
    init.set("cancelable", true);
    const val copy = val::global("KeyboardEvent").new_(event["type"], init);
    const bool taken = !canvas_.call<bool>("dispatchEvent", copy);
    const std::string key = event["key"].as<std::string>();
    const bool command = truthy(event["ctrlKey"]) || truthy(event["metaKey"]);
    const bool functionKey = key.size() > 1 && key[0] == 'F' && std::isdigit(key[1]);
    // Reloading is the browser's, whatever the program makes of the key.
    const bool reload = functionKey || (command && (key == "r" || key == "R"));
    if (!taken && key == "Escape" && event["type"].as<std::string>() == "keydown") {
        if (QWidget* active = QApplication::activeWindow(); active && twin::hasTwin(*active))
            twin::close(*active);
    }
    if (!reload && (taken || !command))
        event.call<void>("preventDefault");
}

void PageTwin::followTheCanvas() {
    const bool shown = programShown();
    if (truthy(root_["inert"]) == !shown)
        return;
    root_.set("inert", !shown);
    if (shown)
        postSync(); // the page's focus back where the program's is
}

// True while the page shows the canvas, not one of its notices in its place.
bool PageTwin::programShown() const {
    return val::global("getComputedStyle")(canvas_)["visibility"].as<std::string>() != "hidden";
}

void PageTwin::handle(val event) {
    const std::string type = event["type"].as<std::string>();
    const val target = event["target"];
    if (type == "keydown" || type == "keyup") {
        forwardKey(event);
    } else if (type == "mousedown") {
        event.call<void>("preventDefault");
        return;
    } else if (type == "eserciziario-descrivi") {
        return describeWindowsForThePage(event);
    } else if (type == "selectionchange") {
        if (!mirroring_)
            followThePagesSelection();
        return;
    } else if (type == "compositionstart") {
        elements_.composingIn(target);
        return;
    } else if (type == "compositionend") {
        elements_.composingIn(val::null());
    }
    if (type == "focusin" && mirroring_)
        return;
    QWidget* control = elements_.controlOf(target);
    if (control && type == "focusin") {
        elements_.showProgramsSelectionNext(*control);
        twin::focus(*control);
    } else if (control && type == "click") {
        if (elements_.closes(target))
            twin::close(*control->window());
        else
            twin::press(*control);
    } else if (control && (type == "input" || type == "change" || type == "compositionend")) {
        if (target["tagName"].as<std::string>() == "SELECT") {
            twin::pick(*control, target["selectedIndex"].as<int>());
        } else {
            twin::type(*control, QString::fromStdString(target["value"].as<std::string>()));
            followThePagesSelection();
        }
    }
    sync();
}

} // namespace

void keepTheTwinOfEveryWindow() {
    if (!pageTwin)
        pageTwin = new PageTwin;
}

} // namespace forms
