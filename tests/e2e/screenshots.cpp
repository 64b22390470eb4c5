// Renders every window of the real program to PNG files, as a pupil sees them on a desktop:
//   e2e_screenshots PROGRAM FOLDER
// QT_SCALE_FACTOR in the environment passes on to the program (clicks are scaled to match);
// ESERCIZIARIO_E2E_DESKTOP chooses the desktop, as for the end-to-end tests.
#include "desktop.h"
#include "places.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <cstdio>

namespace {

// True of a window not painted yet: one colour all over.
bool isFlat(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return false;
    return true;
}

struct Shooter {
    e2e::Desktop& session;
    QProcess& program;
    QString folder;

    e2e::WindowId window(const QString& title) const {
        QDeadlineTimer deadline(e2e::patience(10000));
        while (!deadline.hasExpired()) {
            if (auto found = session.window(program.processId(), title))
                return *found;
            QThread::msleep(50);
        }
        qFatal("no window titled %s", qPrintable(title));
    }
    void click(e2e::WindowId id, QPoint place) const { session.click(id, place); }
    // Once the program has painted the window (a window not painted yet is one flat colour,
    // black on Xvfb; slow under emulation) and it has stopped changing: two grabs in a row agree.
    void save(e2e::WindowId id, const QString& name) const {
        const QString path = QDir(folder).filePath(name + ".png");
        QDeadlineTimer painting(e2e::patience(10000));
        while (!painting.hasExpired() && isFlat(session.grab(id)))
            QThread::msleep(50);
        QImage shown = session.grab(id, true);
        QDeadlineTimer deadline(e2e::patience(3000));
        for (QImage again; !deadline.hasExpired() && (again = session.grab(id, true)) != shown;)
            shown = again;
        if (!shown.save(path))
            qFatal("cannot write %s", qPrintable(path));
        std::printf("%s\n", qPrintable(path));
    }
};

QStringList downs(int count) {
    return QStringList(count, "Down");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FOLDER\n", argv[0]);
        return 2;
    }
    QDir().mkpath(argv[2]);
    const std::unique_ptr<e2e::Desktop> desktop = e2e::openDesktop();
    e2e::Desktop& session = *desktop;
    if (!session.isReady())
        qFatal("the desktop did not start");
    QProcess program;
    program.setProcessEnvironment(session.environment());
    e2e::startProgram(program, argv[1]);
    const Shooter shoot{session, program, argv[2]};

    const e2e::WindowId welcome = shoot.window("BENVENUTO");
    shoot.save(welcome, "welcome");
    session.keys(welcome, {"Escape"});
    const e2e::WindowId main = shoot.window("Prova Esercizi Zerbalto");
    shoot.save(main, "main");

    shoot.click(main, e2e::places::analysisButton());
    const e2e::WindowId menu = shoot.window("Analisi logica");
    shoot.save(menu, "menu");

    // The first sentence with verdicts: rows 1, 3, 4 right, row 2 wrong.
    shoot.click(menu, e2e::places::sentence(1));
    const e2e::WindowId first = shoot.window("Prima frase");
    session.keys(first, QStringList(8, "Tab") + downs(1) + QStringList{"Tab"} + downs(3) +
                            QStringList{"Tab"} + downs(5) + QStringList{"Tab"} + downs(14));
    shoot.click(first, e2e::places::sentenceVerify());
    shoot.save(first, "primo");
    session.close(first);

    const struct {
        int number;
        const char* name;
    } sentences[] = {{2, "secondo"}, {3, "terzoo"}, {4, "quarto"}};
    for (const auto& sentence : sentences) {
        shoot.click(menu, e2e::places::sentence(sentence.number));
        const e2e::WindowId opened = shoot.window("Prima frase");
        shoot.save(opened, sentence.name);
        session.close(opened);
    }

    shoot.click(main, e2e::places::verbsButton());
    const e2e::WindowId verbs = shoot.window("Inserisci il Verbo al modo infinito");
    const char* answers[] = {"cuocere", "andavamo", "uscire", "andare"};
    for (int item = 1; item <= 4; ++item) {
        shoot.click(verbs, e2e::places::answerBox(item).center());
        session.type(verbs, answers[item - 1]);
    }
    shoot.click(verbs, e2e::places::verbVerify());
    shoot.save(verbs, "verbs");

    for (const e2e::WindowId id : session.windows(program.processId()))
        session.close(id);
    if (!program.waitForFinished(e2e::patience(10000)))
        program.kill();
    return program.exitCode();
}
