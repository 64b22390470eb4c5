#include "forms/colour.h"

#include <QApplication>
#include <QWidget>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

namespace forms {
namespace {

// What assistive technology hears of a box's text colour, which may carry a verdict.
QString describe(Colour colour) {
    if (colour.isWindowText())
        return QStringLiteral("testo nel colore normale");
    static const struct {
        QRgb rgb;
        const char* words;
    } named[] = {
        {qRgb(0, 255, 0), "testo verde"}, {qRgb(128, 255, 128), "testo verde chiaro"},
        {qRgb(255, 0, 0), "testo rosso"}, {qRgb(0, 0, 0), "testo nero"},
        {qRgb(0, 0, 255), "testo blu"},   {qRgb(255, 255, 0), "testo giallo"},
    };
    const QColor resolved = colour.resolved();
    for (const auto& [rgb, words] : named)
        if (rgb == resolved.rgb())
            return QString::fromUtf8(words);
    return QStringLiteral("testo di colore %1").arg(resolved.name());
}

// The colours a widget was given, kept beside it, so that the desktop colours among them can
// be read again. Roles never given stay the widget's inheritance.
class Tints : public QObject {
public:
    static Tints* find(const QWidget& widget) {
        for (QObject* child : widget.children())
            if (auto* tints = dynamic_cast<Tints*>(child))
                return tints;
        return nullptr;
    }
    static Tints& of(QWidget& widget) {
        if (Tints* existing = find(widget))
            return *existing;
        return *new Tints(widget);
    }

    void set(QPalette::ColorRole role, Colour colour) {
        const auto same = [role](const auto& tint) { return tint.first == role; };
        if (auto found = std::find_if(roles_.begin(), roles_.end(), same); found != roles_.end())
            found->second = colour;
        else
            roles_.emplace_back(role, colour);
    }

    std::optional<Colour> of(QPalette::ColorRole role) const {
        for (const auto& [given, colour] : roles_)
            if (given == role)
                return colour;
        return std::nullopt;
    }

    void apply() const {
        QPalette palette = widget_.palette();
        for (const auto& [role, colour] : roles_)
            palette.setColor(role, colour.resolved());
        widget_.setPalette(palette);
    }

private:
    explicit Tints(QWidget& widget)
        : QObject(&widget)
        , widget_(widget) {}

    QWidget& widget_;
    std::vector<std::pair<QPalette::ColorRole, Colour>> roles_;
};

// Tints every widget again when the desktop's palette changes (a theme switched while the
// program runs). Qt tells the application object first, with the new palette in place, and
// only then the windows, which pass it on to their controls.
class PaletteWatcher : public QObject {
public:
    static void ensure() {
        static QPointer<PaletteWatcher> watcher;
        if (!watcher)
            watcher = new PaletteWatcher;
    }

private:
    PaletteWatcher()
        : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange &&
            watched == QCoreApplication::instance())
            for (QWidget* widget : QApplication::allWidgets())
                if (const Tints* tints = Tints::find(*widget))
                    tints->apply();
        return false;
    }
};

} // namespace

QColor Colour::resolved() const {
    const auto desktop = [](QPalette::ColorRole role) {
        return QApplication::palette().color(role);
    };
    switch (desktop_) {
    case Desktop::None:
        return QColor(red_, green_, blue_);
    case Desktop::WindowText:
        return desktop(QPalette::WindowText);
    case Desktop::WindowBackground:
        return desktop(QPalette::Base);
    case Desktop::ButtonFace:
        return desktop(QPalette::Button);
    case Desktop::ButtonText:
        return desktop(QPalette::ButtonText);
    }
    Q_UNREACHABLE();
}

void tint(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, Colour>> roles) {
    PaletteWatcher::ensure();
    Tints& tints = Tints::of(widget);
    for (const auto& [role, colour] : roles)
        tints.set(role, colour);
    tints.apply();
}

void setForeColour(QWidget& box, Colour colour) {
    tint(box, {{QPalette::Text, colour}});
    box.setAccessibleDescription(describe(colour));
}

} // namespace forms
