#include "forms/web/twinelements.h"

#include <QStringList>

#include <algorithm>
#include <string>

namespace forms {
namespace {

using emscripten::val;
using twin::Node;
using twin::Role;

std::string utf8(const QString& text) {
    return text.toStdString();
}

void setAttribute(val& of, const char* name, const QString& value) {
    of.call<void>("setAttribute", std::string(name), utf8(value));
}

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

} // namespace

TwinElements::TwinElements(val root)
    : root_(std::move(root)) {
}

val TwinElements::create(const char* tag) const {
    return document_.call<val>("createElement", std::string(tag));
}

// A number for a control, by which an element names it.
int TwinElements::number(QWidget* control, Numbers& numbers) {
    controls_[++lastNumber_] = control;
    numbers.emplace_back(lastNumber_, control);
    return lastNumber_;
}

// An id for an element that another one points at.
QString TwinElements::newId(const char* kind) {
    return QStringLiteral("gemello-%1-%2").arg(QLatin1String(kind)).arg(++lastId_);
}

// Made anew, with the number of each control it stands for in data-gemello.
val TwinElements::make(const Node& node, Numbers& numbers) {
    const auto tagged = [&](const char* tag) {
        val made = create(tag);
        setAttribute(made, "data-gemello", QString::number(number(node.control, numbers)));
        elements_[node.control].element = made;
        return made;
    };

    switch (node.role) {
    case Role::Window:
    case Role::Alert: {
        val dialog = tagged("div");
        const bool alert = node.role == Role::Alert;
        setAttribute(dialog, "role", alert ? "alertdialog" : "dialog");
        setAttribute(dialog, "aria-modal", alert ? "true" : "false");
        setAttribute(dialog, "aria-label", node.name);
        setAttribute(dialog, "tabindex", "-1");
        QStringList texts; // what a box says
        for (const Node& child : node.children) {
            val made = make(child, numbers);
            if (alert && child.role == Role::Text) {
                texts << newId("testo");
                setAttribute(made, "id", texts.last());
            }
            dialog.call<void>("appendChild", made);
        }
        if (alert)
            setAttribute(dialog, "aria-describedby", texts.join(u' '));
        // Closing, as the window's close box does; not reached by Tab, which stays on the
        // window's own controls.
        val close = create("button");
        setAttribute(close, "type", "button");
        setAttribute(close, "tabindex", "-1");
        setAttribute(close, "data-chiudi", QString::number(number(node.control, numbers)));
        close.set("textContent", utf8(QStringLiteral("Chiudi ") + node.name));
        dialog.call<void>("appendChild", close);
        return dialog;
    }
    case Role::Group: {
        val group = create("div");
        setAttribute(group, "role", "group");
        setAttribute(group, "aria-label", node.name);
        for (const Node& child : node.children)
            group.call<void>("appendChild", make(child, numbers));
        return group;
    }
    case Role::Text: {
        val text = create("p");
        text.set("textContent", utf8(node.name));
        return text;
    }
    case Role::Button:
    case Role::ActionButton: {
        val button = tagged("button");
        setAttribute(button, "type", "button");
        button.set("textContent", utf8(node.name));
        // A label that answers a click: a screen reader presses it, the keyboard does not
        // reach it (the sentence menu opens nothing from the keyboard).
        if (node.role == Role::ActionButton)
            setAttribute(button, "tabindex", "-1");
        return button;
    }
    case Role::TextInput:
    case Role::Select: {
        val holder = create("span");
        val box = tagged(node.role == Role::TextInput ? "input" : "select");
        setAttribute(box, "aria-label", node.name);
        val description = create("span");
        const QString descriptionId = newId("descrizione");
        setAttribute(description, "id", descriptionId);
        description.set("hidden", true);
        setAttribute(box, "aria-describedby", descriptionId);
        elements_[node.control].description = description;
        if (node.role == Role::TextInput) {
            setAttribute(box, "type", "text");
            // Answers are typed as they are: no word guessed, no capital added.
            for (const char* off : {"autocomplete", "autocorrect", "autocapitalize"})
                setAttribute(box, off, "off");
            setAttribute(box, "spellcheck", "false");
            // Large enough that a phone does not zoom the page to it.
            box["style"].set("fontSize", std::string("16px"));
        } else {
            for (const QString& entry : node.entries) {
                val option = create("option");
                option.set("textContent", utf8(entry));
                box.call<void>("appendChild", option);
            }
        }
        holder.call<void>("appendChild", box);
        holder.call<void>("appendChild", description);
        return holder;
    }
    }
    return create("span");
}

// What each control shows now, in the elements of its twin. `before` is what they showed, when
// the twin was not made anew: a selection is put in a text input only when the program moved it,
// never over the page's own, which the program then follows.
void TwinElements::show(const Node& node, const Node* before) {
    for (std::size_t i = 0; i < node.children.size(); ++i)
        show(node.children[i], before ? &before->children[i] : nullptr);
    if (node.role != Role::TextInput && node.role != Role::Select)
        return;
    Elements& elements = elements_[node.control];
    val box = elements.element;
    elements.description.set("textContent", utf8(node.description));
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
    if (isComposing(box))
        return;
    bool moved = !before || before->cursor != node.cursor || before->anchor != node.anchor;
    if (QString::fromStdString(box["value"].as<std::string>()) != node.value) {
        box.set("value", utf8(node.value));
        moved = true; // a new value puts the page's caret at its end
    }
    if (moved)
        showSelection(elements, node);
}

// The program's selection in a text box, in its twin input while that has the page's focus (an
// input without it keeps no caret that anybody sees).
void TwinElements::showSelection(Elements& elements, const Node& node) {
    if (!elements.element.strictlyEquals(document_["activeElement"]))
        return;
    elements.anchor = node.anchor;
    elements.cursor = node.cursor;
    elements.element.call<void>("setSelectionRange", std::min(node.anchor, node.cursor),
                                std::max(node.anchor, node.cursor),
                                std::string(node.cursor < node.anchor ? "backward" : "forward"));
}

// The bookkeeping of a window's twin, once it is gone or made anew.
void TwinElements::forget(const Dialog& dialog) {
    for (const auto& [number, control] : dialog.numbers) {
        controls_.erase(number);
        elements_.erase(control);
    }
}

void TwinElements::update(const std::vector<QWidget*>& open) {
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
    // Removed once the bookkeeping is done: a removal raises events of the page at once (a
    // focus lost, a letter being composed ended).
    for (val& element : gone)
        element.call<void>("remove");
    for (QWidget* window : open) {
        Node now = twin::describe(*window);
        auto shown = std::find_if(windows_.begin(), windows_.end(), [window](const Dialog& dialog) {
            return dialog.window == window;
        });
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
}

QWidget* TwinElements::controlOf(const val& of) const {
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

bool TwinElements::closes(const val& element) const {
    return element.call<bool>("hasAttribute", std::string("data-chiudi"));
}

bool TwinElements::focus(const QWidget& control) {
    const auto found = elements_.find(&control);
    if (found == elements_.end())
        return false;
    Elements& elements = found->second;
    if (!elements.element.strictlyEquals(document_["activeElement"])) {
        val options = val::object();
        options.set("preventScroll", true);
        elements.element.call<void>("focus", options);
        elements.anchor = -1;
    }
    if (elements.anchor != -1)
        return true;
    for (const Dialog& dialog : windows_)
        if (dialog.window == control.window())
            if (const Node* node = find(dialog.node, &control);
                node && node->role == Role::TextInput)
                showSelection(elements, *node);
    return true;
}

void TwinElements::showProgramsSelectionNext(const QWidget& control) {
    if (const auto found = elements_.find(&control); found != elements_.end())
        found->second.anchor = -1;
}

bool TwinElements::takePagesSelection(const QWidget& control, int anchor, int cursor) {
    const auto found = elements_.find(&control);
    if (found == elements_.end())
        return false;
    Elements& elements = found->second;
    if (anchor == elements.anchor && cursor == elements.cursor)
        return false;
    elements.anchor = anchor;
    elements.cursor = cursor;
    return true;
}

} // namespace forms
