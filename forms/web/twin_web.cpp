#include "forms/web/twin_web.h"

#include "forms/twin.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace forms {
namespace {

using emscripten::val;
using twin::Node;
using twin::Role;

std::string utf8(const QString& text) {
    return text.toStdString();
}

bool truthy(const val& value) {
    return !value.isUndefined() && !value.isNull() && value.as<bool>();
}

// Laid out on the page but never seen: screen readers and the keyboard reach it, the eye does
// not, and it paints nothing on the canvas, which lies above it.
constexpr char visuallyHidden[] =
    "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;"
    "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap";

// The elements of a control's twin: the element itself, and the one that holds its description;
// for a text box, the selection last put in it, so that the page's own moves of it (an on-screen
// keyboard's caret gestures) are told from the program's, which it echoes.
struct Twin {
    val element = val::undefined();
    val description = val::undefined();
    int anchor = -1;
    int cursor = -1;
};

// True when two twins differ only in what a control shows now (texts, picks, colours), which
// is updated in place; otherwise the window's twin is made anew.
bool sameShape(const Node& a, const Node& b) {
    if (a.role != b.role || a.control != b.control || a.name != b.name || a.entries != b.entries ||
        a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!sameShape(a.children[i], b.children[i]))
            return false;
    return true;
}

// The node of `control` in a window's twin; none if it has no node.
const Node* find(const Node& in, const QWidget* control) {
    if (in.control == control)
        return &in;
    for (const Node& child : in.children)
        if (const Node* found = find(child, control))
            return found;
    return nullptr;
}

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
    struct Shown {
        QPointer<QWidget> window;
        Node node;
        val element;
        // The numbers in its elements' data-gemello and data-chiudi, and the controls they name.
        std::vector<std::pair<int, const QWidget*>> numbers;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void postSync();

    val element(const char* tag) const;
    using Numbers = std::vector<std::pair<int, const QWidget*>>;
    val make(const Node& node, Numbers& numbers);
    int number(QWidget* control, Numbers& numbers);
    void show(const Node& now, const Node* before);
    void showSelection(Twin& twin, const Node& node);
    void followThePagesSelection();
    void forget(const Shown& shown);
    QWidget* controlOf(val element) const;
    void mirrorFocus();
    void forwardKey(val event);
    bool programShown() const;
    void describeForThePage(val event) const;

    val document_ = val::global("document");
    val canvas_ = val::undefined();
    val root_ = val::undefined();
    std::vector<Shown> windows_; // in the order they opened
    std::map<const QWidget*, Twin> twins_;
    std::map<int, QPointer<QWidget>> controls_; // by the number in an element's data-gemello
    int lastNumber_ = 0;
    bool syncPosted_ = false;
    bool syncing_ = false;
    bool mirroring_ = false;
    // The text input where an on-screen keyboard is composing a letter; once it is gone (its window
    // closed mid-letter, with no end to the composition), no other input is held by it.
    val composingIn_ = val::null();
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

PageTwin::PageTwin()
    : QObject(QCoreApplication::instance()) {
    // The canvas Qt draws on: the screen reader hears the twin, not it; it takes no focus, so
    // that a tap on it never raises a touch screen's keyboard (Qt makes it editable), and a
    // press on it leaves the page's focus where the program's focus puts it.
    canvas_ = document_.call<val>("querySelector", std::string("canvas"));
    canvas_.set("contentEditable", std::string("false"));
    canvas_.call<void>("removeAttribute", std::string("tabindex"));
    canvas_.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
    canvas_.call<void>("blur");

    root_ = element("div");
    root_.set("id", std::string("gemello"));
    root_.call<void>("setAttribute", std::string("style"), std::string(visuallyHidden));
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

val PageTwin::element(const char* tag) const {
    return document_.call<val>("createElement", std::string(tag));
}

// A number for a control, by which an element names it.
int PageTwin::number(QWidget* control, Numbers& numbers) {
    controls_[++lastNumber_] = control;
    numbers.emplace_back(lastNumber_, control);
    return lastNumber_;
}

// Made anew, with the number of each control it stands for in data-gemello.
val PageTwin::make(const Node& node, Numbers& numbers) {
    const auto attribute = [](val& of, const char* name, const QString& value) {
        of.call<void>("setAttribute", std::string(name), utf8(value));
    };
    const auto tagged = [&](const char* tag) {
        val made = element(tag);
        attribute(made, "data-gemello", QString::number(number(node.control, numbers)));
        twins_[node.control].element = made;
        return made;
    };

    switch (node.role) {
    case Role::Window:
    case Role::Alert: {
        val dialog = tagged("div");
        const bool alert = node.role == Role::Alert;
        attribute(dialog, "role", alert ? "alertdialog" : "dialog");
        attribute(dialog, "aria-modal", alert ? "true" : "false");
        attribute(dialog, "aria-label", node.name);
        attribute(dialog, "tabindex", "-1");
        QStringList texts; // what a box says
        for (const Node& child : node.children) {
            val made = make(child, numbers);
            if (alert && child.role == Role::Text) {
                texts << QStringLiteral("gemello-testo-%1").arg(++lastNumber_);
                attribute(made, "id", texts.last());
            }
            dialog.call<void>("appendChild", made);
        }
        if (alert)
            attribute(dialog, "aria-describedby", texts.join(u' '));
        // Closing, as the window's close box does; not reached by Tab, which stays on the
        // window's own controls.
        val close = element("button");
        attribute(close, "type", "button");
        attribute(close, "tabindex", "-1");
        attribute(close, "data-chiudi", QString::number(number(node.control, numbers)));
        close.set("textContent", utf8(QStringLiteral("Chiudi ") + node.name));
        dialog.call<void>("appendChild", close);
        return dialog;
    }
    case Role::Group: {
        val group = element("div");
        attribute(group, "role", "group");
        attribute(group, "aria-label", node.name);
        for (const Node& child : node.children)
            group.call<void>("appendChild", make(child, numbers));
        return group;
    }
    case Role::Text: {
        val text = element("p");
        text.set("textContent", utf8(node.name));
        return text;
    }
    case Role::Button:
    case Role::ActionButton: {
        val button = tagged("button");
        attribute(button, "type", "button");
        button.set("textContent", utf8(node.name));
        // A label that answers a click: a screen reader presses it, the keyboard does not
        // reach it (the sentence menu opens nothing from the keyboard).
        if (node.role == Role::ActionButton)
            attribute(button, "tabindex", "-1");
        return button;
    }
    case Role::TextInput:
    case Role::Select: {
        val holder = element("span");
        val box = tagged(node.role == Role::TextInput ? "input" : "select");
        attribute(box, "aria-label", node.name);
        val description = element("span");
        const QString descriptionId = QStringLiteral("gemello-descrizione-%1").arg(++lastNumber_);
        attribute(description, "id", descriptionId);
        description.set("hidden", true);
        attribute(box, "aria-describedby", descriptionId);
        twins_[node.control].description = description;
        if (node.role == Role::TextInput) {
            attribute(box, "type", "text");
            // Answers are typed as they are: no word guessed, no capital added.
            for (const char* off : {"autocomplete", "autocorrect", "autocapitalize"})
                attribute(box, off, "off");
            attribute(box, "spellcheck", "false");
            // Large enough that a phone does not zoom the page to it.
            box["style"].set("fontSize", std::string("16px"));
        } else {
            for (const QString& entry : node.entries) {
                val option = element("option");
                option.set("textContent", utf8(entry));
                box.call<void>("appendChild", option);
            }
        }
        holder.call<void>("appendChild", box);
        holder.call<void>("appendChild", description);
        return holder;
    }
    }
    return element("span");
}

// What each control shows now, in the elements of its twin. `before` is what they showed, when
// the twin was not made anew: a selection is put in a text input only when the program moved it,
// never over the page's own, which the program then follows.
void PageTwin::show(const Node& node, const Node* before) {
    for (std::size_t i = 0; i < node.children.size(); ++i)
        show(node.children[i], before ? &before->children[i] : nullptr);
    if (node.role != Role::TextInput && node.role != Role::Select)
        return;
    Twin& twin = twins_[node.control];
    val box = twin.element;
    twin.description.set("textContent", utf8(node.description));
    if (node.invalid)
        box.call<void>("setAttribute", std::string("aria-invalid"), std::string("true"));
    else
        box.call<void>("removeAttribute", std::string("aria-invalid"));
    if (node.role == Role::Select) {
        if (box["selectedIndex"].as<int>() != node.picked)
            box.set("selectedIndex", node.picked);
        return;
    }
    box.set("readOnly", node.readOnly);
    // Never under the pupil's fingers while a touch screen's keyboard composes a letter.
    if (box.strictlyEquals(composingIn_))
        return;
    bool moved = !before || before->cursor != node.cursor || before->anchor != node.anchor;
    if (QString::fromStdString(box["value"].as<std::string>()) != node.value) {
        box.set("value", utf8(node.value));
        moved = true; // a new value puts the page's caret at its end
    }
    if (moved)
        showSelection(twin, node);
}

// The program's selection in a text box, in its twin input while that has the page's focus (an
// input without it keeps no caret that anybody sees).
void PageTwin::showSelection(Twin& twin, const Node& node) {
    if (!twin.element.strictlyEquals(document_["activeElement"]))
        return;
    twin.anchor = node.anchor;
    twin.cursor = node.cursor;
    twin.element.call<void>("setSelectionRange", std::min(node.anchor, node.cursor),
                            std::max(node.anchor, node.cursor),
                            std::string(node.cursor < node.anchor ? "backward" : "forward"));
}

// A selection the page made in the focused twin input (an on-screen keyboard's caret gestures,
// a phone's selection handles), in the program's box; not the program's own, echoed back.
void PageTwin::followThePagesSelection() {
    const val box = document_["activeElement"];
    QWidget* control = box.isNull() ? nullptr : controlOf(box);
    if (!control || box["tagName"].as<std::string>() != "INPUT" || box.strictlyEquals(composingIn_))
        return;
    Twin& twin = twins_[control];
    const int start = box["selectionStart"].as<int>(), end = box["selectionEnd"].as<int>();
    const bool backward = box["selectionDirection"].as<std::string>() == "backward";
    const int anchor = backward ? end : start, cursor = backward ? start : end;
    if (anchor == twin.anchor && cursor == twin.cursor)
        return;
    twin.anchor = anchor;
    twin.cursor = cursor;
    twin::select(*control, anchor, cursor);
}

// The bookkeeping of a window's twin, once it is gone or made anew.
void PageTwin::forget(const Shown& shown) {
    for (const auto& [number, control] : shown.numbers) {
        controls_.erase(number);
        twins_.erase(control);
    }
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
    std::vector<val> gone;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->window && std::find(open.begin(), open.end(), it->window) != open.end()) {
            ++it;
            continue;
        }
        forget(*it);
        gone.push_back(it->element);
        it = windows_.erase(it);
    }
    for (val& element : gone)
        element.call<void>("remove");
    for (QWidget* window : open) {
        Node now = twin::describe(*window);
        auto shown = std::find_if(windows_.begin(), windows_.end(),
                                  [window](const Shown& shown) { return shown.window == window; });
        if (shown != windows_.end() && shown->node == now)
            continue;
        bool madeAnew = true;
        if (shown == windows_.end()) {
            windows_.push_back({window, now, val::undefined(), {}});
            shown = std::prev(windows_.end());
            shown->element = make(now, shown->numbers);
            root_.call<void>("appendChild", shown->element);
        } else if (!sameShape(shown->node, now)) {
            forget(*shown);
            shown->numbers.clear();
            val element = make(now, shown->numbers);
            shown->element.call<void>("replaceWith", element);
            shown->element = element;
        } else {
            madeAnew = false;
        }
        show(now, madeAnew ? nullptr : &shown->node);
        shown->node = std::move(now);
    }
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
// that lands a moment later), the twin follows.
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

QWidget* PageTwin::controlOf(val of) const {
    const val tagged = of.call<val>("closest", std::string("[data-gemello],[data-chiudi]"));
    if (tagged.isNull())
        return nullptr;
    const val number = tagged.call<val>("getAttribute", std::string("data-gemello"));
    const std::string text =
        (number.isNull() ? tagged.call<val>("getAttribute", std::string("data-chiudi")) : number)
            .as<std::string>();
    const auto found = controls_.find(std::stoi(text));
    return found == controls_.end() ? nullptr : found->second.data();
}

// The page's focus on the twin of the control that has the program's focus, or of its active
// window when no control has it; a text input just focused shows the program's selection, not
// the one the browser gives it.
void PageTwin::mirrorFocus() {
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* target = focused ? focused : QApplication::activeWindow();
    const auto twin = target ? twins_.find(target) : twins_.end();
    if (twin == twins_.end())
        return;
    if (!twin->second.element.strictlyEquals(document_["activeElement"])) {
        val options = val::object();
        options.set("preventScroll", true);
        mirroring_ = true;
        twin->second.element.call<void>("focus", options);
        mirroring_ = false;
        twin->second.anchor = -1;
    }
    if (twin->second.anchor != -1)
        return;
    for (const Shown& shown : windows_)
        if (shown.window == target->window())
            if (const Node* node = find(shown.node, target); node && node->role == Role::TextInput)
                showSelection(twin->second, *node);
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
    if (windows_.empty() || !programShown())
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

// What the program says of its open windows now, afresh from its accessibility model and not
// from the twin, with where each window and control lies on the page: the page's tests hold the
// twin to it (a window event "eserciziario-descrivi" gets it in its detail, as JSON text), and
// the memory the program holds.
void PageTwin::describeForThePage(val event) const {
    const auto quoted = [](const QString& text) {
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
    };
    const qreal factor = [] {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        return windows.isEmpty() ? 1.0
                                 : windows.front()->devicePixelRatio() /
                                       val::global("devicePixelRatio").as<double>();
    }();
    const auto onThePage = [factor](const QRect& rect) {
        const QRectF page(QPointF(rect.topLeft()) * factor, QSizeF(rect.size()) * factor);
        return QStringLiteral("[%1,%2,%3,%4]")
            .arg(page.x())
            .arg(page.y())
            .arg(page.width())
            .arg(page.height());
    };
    QStringList windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!twin::hasTwin(*window))
            continue;
        QStringList controls;
        const std::function<void(const Node&)> add = [&](const Node& node) {
            for (const Node& child : node.children)
                add(child);
            if (node.role == Role::Window || node.role == Role::Alert || !node.control)
                return;
            const QRect rect(node.control->mapToGlobal(QPoint(0, 0)), node.control->size());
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
        const Node node = twin::describe(*window);
        add(node);
        windows << QStringLiteral("{\"id\":%7,\"nome\":%1,\"avviso\":%2,\"attiva\":%3,"
                                  "\"cornice\":%4,\"interno\":%5,\"controlli\":[%6]}")
                       .arg(quoted(node.name), node.role == Role::Alert ? "true" : "false",
                            window == QApplication::activeWindow() ? "true" : "false",
                            onThePage(window->frameGeometry()), onThePage(window->geometry()),
                            controls.join(u','), QString::number(quintptr(window)));
    }
    event["detail"].set("finestre", utf8(u'[' + windows.join(u',') + u']'));
    // And how much memory the program holds: its whole linear memory, which never shrinks.
    event["detail"].set("memoria", double(__builtin_wasm_memory_size(0)) * 65536);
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
        return describeForThePage(event);
    } else if (type == "selectionchange") {
        if (!mirroring_)
            followThePagesSelection();
        return;
    } else if (type == "compositionstart") {
        composingIn_ = target;
        return;
    } else if (type == "compositionend") {
        composingIn_ = val::null();
    }
    if (type == "focusin" && mirroring_)
        return;
    QWidget* control = controlOf(target);
    if (control && type == "focusin") {
        twins_[control].anchor = -1; // the program's selection, once it has the focus
        twin::focus(*control);
    } else if (control && type == "click") {
        if (truthy(target.call<val>("hasAttribute", std::string("data-chiudi"))))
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
