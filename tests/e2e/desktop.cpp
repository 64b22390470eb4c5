/*
 * Picks the desktop backend named in the environment, starts the program under test on it, and
 * finds the program's windows by polling the desktop for their titles. ProgramOnScreen lays its
 * per-test settings over the desktop's environment before each start. startToMainWindow answers
 * the welcome box before it waits for the main window. patience stretches every wait by the
 * slowness factor. The colour helpers read screenshots: background takes a box's most common
 * colour, ink the pixel farthest from it, near compares within a tolerance, and inksAre applies
 * all three to each box.
 */
#include "desktop.h"

#include "swaysession.h"
#include "xsession.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>

namespace e2e {

// Example: QT_SCALE_FACTOR 1.5 and an Xft.dpi of 192 give 1.5 × 192 / 96 = 3. A value that does
// not parse as a number reads as 0.
Desktop::Desktop()
    : scale_(qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble() *
             qEnvironmentVariable("ESERCIZIARIO_E2E_XFT_DPI", "96").toDouble() / 96) {
}

// Windows are checked in the order windows() lists them, so among several with the same title the
// first one wins.
std::optional<WindowId> Desktop::window(qint64 pid, const QString& name) const {
    for (WindowId id : windows(pid))
        if (title(id) == name)
            return id;
    return std::nullopt;
}

std::unique_ptr<Desktop> openDesktop() {
    return openDesktop(qEnvironmentVariable("ESERCIZIARIO_E2E_DESKTOP", "x11"));
}

// Names are matched exactly, and any other name ends the process through qFatal.
std::unique_ptr<Desktop> openDesktop(const QString& named) {
    if (named == "x11")
        return std::make_unique<XSession>();
    if (named == "wayland")
        return std::make_unique<SwaySession>(SwaySession::Program::Wayland);
    if (named == "xwayland")
        return std::make_unique<SwaySession>(SwaySession::Program::XWayland);
    if (named == "wayland-session")
        return std::make_unique<SwaySession>(SwaySession::Program::OwnChoice);
    qFatal("unknown desktop %s", qPrintable(named));
}

int patience(int ms) {
    // Read once per process. Factors below 1, including an unparsable 0, are raised to 1, so waits
    // are never shortened; a factor of 2.5 turns 10000 ms into 25000.
    static const double slowness =
        qEnvironmentVariable("ESERCIZIARIO_E2E_SLOWNESS", "1").toDouble();
    return int(ms * std::max(slowness, 1.0));
}

bool waitFor(const std::function<bool()>& ready, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // ready is tried before the deadline is checked, so a condition that already holds succeeds
    // even with a timeout of 0. Otherwise it is retried every 20 ms.
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // terminate gets up to 3 seconds, and kill another 3 seconds.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

namespace {

// The command line that ESERCIZIARIO_E2E_COMMAND gives for the program; empty for the built one.
QStringList commandUnderTest() {
    return QProcess::splitCommand(qEnvironmentVariable("ESERCIZIARIO_E2E_COMMAND"));
}

} // namespace

void startProgram(QProcess& process, const QString& built) {
    QStringList command = commandUnderTest();
    if (command.isEmpty())
        command = {built};
    // The first word is the program and the rest are its arguments. With no command set, the built
    // path runs with no arguments.
    process.start(command.takeFirst(), command);
}

bool programRunsUnderWine() {
    const QStringList command = commandUnderTest();
    // Only the file name of the first word counts, so any name starting with "wine" qualifies, in
    // any directory.
    return !command.isEmpty() && QFileInfo(command.first()).fileName().startsWith("wine");
}

ProgramOnScreen::ProgramOnScreen(const Desktop& desktop, QString built)
    : desktop_(desktop)
    , built_(std::move(built)) {
}

ProgramOnScreen::~ProgramOnScreen() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool ProgramOnScreen::start() {
    QProcessEnvironment environment = desktop_.environment();
    // These are inserted after the desktop's variables, so a test setting with the same name
    // replaces the desktop's value.
    for (const QString& name : settings_.keys())
        environment.insert(name, settings_.value(name));
    process_.setProcessEnvironment(environment);
    startProgram(process_, built_);
    return process_.waitForStarted(patience(15000));
}

WindowId ProgramOnScreen::waitForWindow(const QString& title) const {
    std::optional<WindowId> found;
    // The lambda stores each lookup in found, so the last answer outlives the wait; when no window
    // appeared in time, value_or turns it into 0.
    waitFor([&] { return (found = desktop_.window(process_.processId(), title)).has_value(); },
            patience(10000));
    return found.value_or(0);
}

WindowId ProgramOnScreen::startToMainWindow(const QStringList& dismissal) {
    if (!start())
        return 0;
    // The main window is looked for only once the welcome box has been answered. A failed start or
    // a welcome box that never shows returns 0 with no further wait.
    const WindowId welcome = waitForWindow("BENVENUTO");
    if (!welcome)
        return 0;
    desktop_.keys(welcome, dismissal);
    return waitForWindow("Prova Esercizi Zerbalto");
}

int ProgramOnScreen::windowCount() const {
    return int(desktop_.windows(process_.processId()).size());
}

int ProgramOnScreen::closeAllAndWaitForExit() {
    // The window list is taken once, before any close, so windows opened while closing are not
    // closed here.
    for (WindowId id : desktop_.windows(process_.processId()))
        desktop_.close(id);
    if (!process_.waitForFinished(patience(10000)) || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

// Distance is the sum of the channel differences: against white, a pixel of (200, 0, 0) is 55 +
// 255 + 255 = 565 away. Only a strictly larger distance replaces the current pixel, so ties keep
// the first one in row order. An area of pure background leaves the result invalid.
QColor ink(const QImage& image, const QRect& area, const QColor& background) {
    QColor farthest;
    int farthestDistance = 0;
    // Clipping to the image keeps an area that reaches past its edge from reading outside it.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - background.red()) +
                                 std::abs(pixel.green() - background.green()) +
                                 std::abs(pixel.blue() - background.blue());
            if (distance > farthestDistance) {
                farthestDistance = distance;
                farthest = pixel;
            }
        }
    }
    return farthest;
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    // An invalid colour is never near anything, so an ink search that found no text fails here.
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor background(const QImage& image, const QRect& area) {
    // Pixels are counted by their full QRgb value, alpha included. An empty area gives an invalid
    // colour, and among equal counts the winner follows QHash iteration order.
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QColor most;
    int mostCount = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > mostCount) {
            mostCount = count.value();
            most = QColor::fromRgb(count.key());
        }
    }
    return most;
}

QColor pixelAt(const QImage& image, QPoint point) {
    // Example: at a ratio of 2, the point (10, 5) reads the pixel at (20, 10).
    return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
}

QRect inPixelsOf(const QImage& image, const QRect& area) {
    const qreal scale = image.devicePixelRatio();
    // Each corner is scaled and rounded on its own.
    return {(QPointF(area.topLeft()) * scale).toPoint(),
            (QPointF(area.bottomRight()) * scale).toPoint()};
}

bool inksAre(const QImage& screen, const QList<QRect>& boxes, const QList<QColor>& expected) {
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // The box shrinks by 3 program pixels on each side, before scaling, which keeps its border
        // out of both the background count and the ink search. expected is indexed by box, so it
        // needs at least as many colours as there are boxes.
        const QRect onScreen = inPixelsOf(screen, boxes[i].adjusted(3, 3, -3, -3));
        const QColor drawn = ink(screen, onScreen, background(screen, onScreen));
        if (!near(drawn, expected[i])) {
            qWarning("box %d drawn in %s, expected %s", int(i + 1), qPrintable(drawn.name()),
                     qPrintable(expected[i].name()));
            return false;
        }
    }
    return true;
}

} // namespace e2e
