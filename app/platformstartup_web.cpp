// Start-up in the browser's page: the factor every window is drawn at there, the room the
// windows need, the page's own keyboard for the boxes, and the page told when the program has
// ended.
#include "app/platformstartup.h"
#include "app/windowtable.h"

#include <QApplication>
#include <QByteArray>

#include <emscripten/val.h>

#include <algorithm>
#include <cmath>

namespace app::platform {
namespace {

// The page the program runs in, in the browser, and the factor every window is drawn at there.
//
// Where a finger can point (a tablet, an interactive board, a phone, also with a mouse beside
// it), every window is enlarged by one factor, as far as the widest and the tallest window allow
// on the page, so that a finger hits what a mouse hits and the back row can read; with a mouse
// alone the windows keep their drawn-up size, and the browser's own zoom enlarges them. Qt takes
// the factor once, before the application object exists: a page turned or resized later keeps
// the factor it started with.
//
// The page is told how much room the windows need at their drawn-up size, so that it can ask
// for a wider page (a phone turned on its side) where they do not fit.
class Page {
public:
    Page()
        : window_(emscripten::val::global("window")) {}

    void tellTheRoomTheWindowsNeed(QSize room) const {
        using emscripten::val;
        val detail = val::object();
        detail.set(PAGINA_LARGHEZZA, room.width());
        detail.set(PAGINA_ALTEZZA, room.height());
        val options = val::object();
        options.set("detail", detail);
        window_.call<bool>("dispatchEvent",
                           val::global("CustomEvent").new_(val(PAGINA_MISURE), options));
    }

    // A program in a page never ends by itself: once its last window has closed, the page
    // says so in its own words.
    void tellTheProgramHasEnded() const {
        using emscripten::val;
        window_.call<bool>("dispatchEvent", val::global("Event").new_(val(PAGINA_FINITO)));
    }

    bool fingerCanPoint() const {
        return window_
            .call<emscripten::val>("matchMedia",
                                   emscripten::val("(any-pointer: coarse)"))["matches"]
            .as<bool>();
    }

    QSizeF size() const {
        return {window_["innerWidth"].as<double>(), window_["innerHeight"].as<double>()};
    }

private:
    emscripten::val window_;
};

// The frame the browser's platform draws round a window at any factor (4-pixel borders and an
// 18-pixel title bar), and a few pixels more: Qt places a window at whole pixels of its own,
// which at a factor of, say, 1.53 fall a pixel or two from the page's.
constexpr QSize frame{2 * 4 + 4, 18 + 3 * 4 + 4};

void drawWindowsForThePage() {
    QSize largest; // as wide as the widest window, as tall as the tallest
    for (const KindEntry& entry : windowKinds)
        largest = largest.expandedTo(forms::clientSize(*entry.layout));
    const Page page;
    page.tellTheRoomTheWindowsNeed(largest + frame);
    if (!page.fingerCanPoint())
        return;
    const QSizeF room = page.size() - QSizeF(frame);
    const double factor =
        std::floor(std::min(room.width() / largest.width(), room.height() / largest.height()) *
                   100) /
        100;
    if (factor > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

} // namespace

// The page is the one platform there is.
std::optional<Platforms> platformsOfTheSession() {
    return std::nullopt;
}

void beforeTheApplication() {
    drawWindowsForThePage();
    // Qt's browser platform would give the boxes a text input of its own for a touch screen's
    // keyboard, on some systems only; the forms layer's twin of every window gives every system
    // one, its boxes' own.
    qputenv("QT_IM_MODULE", "none");
}

struct WhileTheApplicationIsMade::Guard {};
WhileTheApplicationIsMade::WhileTheApplicationIsMade() = default;
WhileTheApplicationIsMade::~WhileTheApplicationIsMade() = default;
bool WhileTheApplicationIsMade::isAboutWhatIsLeftUnmade(const QString&) const {
    return false;
}

// A program in a page never ends by itself: once its last window has closed, the page says so.
void afterTheApplication(QApplication& application) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [] { Page().tellTheProgramHasEnded(); });
}

} // namespace app::platform
