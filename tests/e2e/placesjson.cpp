// Not a test: prints, as JSON, what the browser tests (tests/e2e/web) need to know of the
// program, read from its own layouts and content: each window's caption, client size and
// background, where its controls lie (rectangles in pixels at scale 1: x, y, width, height),
// its verdict colours, and the answers.
#include "content/roles.h"
#include "content/sentences.h"
#include "content/verbs.h"
#include "places.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using namespace e2e::places;

// Every string in the JSON passes through forms::qtText, so captions, labels, roles and
// infinitives all use one conversion from UTF-8.
QString text(std::string_view utf8) {
    return forms::qtText(utf8);
}

// A size becomes [width, height]; for example, 640×480 gives [640, 480].
QJsonArray json(QSize size) {
    return {size.width(), size.height()};
}
// A rectangle becomes [x, y, width, height], so QRect(10, 20, 30, 40) gives [10, 20, 30, 40].
QJsonArray json(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}
QJsonArray json(const forms::Colour& colour) {
    // The colour is resolved to a QColor first; only red, green and blue are written, so alpha is
    // dropped.
    const QColor resolved = colour.resolved();
    return {resolved.red(), resolved.green(), resolved.blue()};
}
// The json overload is chosen for each item, so any iterable of sizes, rectangles or colours
// works.
template <class List> QJsonArray jsonList(const List& list) {
    QJsonArray array;
    for (const auto& item : list)
        array.append(json(item));
    return array;
}

// The background a window is drawn up with; null where the layout leaves it to the desktop.
QJsonObject window(const forms::Layout& layout) {
    // The client size comes from the layout itself, not from a window on screen.
    return {{"title", text(layout.caption)},
            {"size", json(forms::clientSize(layout))},
            {"background", layout.back ? QJsonValue(json(*layout.back)) : QJsonValue()}};
}

} // namespace

int main() {
    QJsonObject main = window(MainWindow::layout);
    main.insert("verbsButton", json(forms::place(MainWindow::layout, MainWindow::verbsButton)));
    main.insert("analysisButton",
                json(forms::place(MainWindow::layout, MainWindow::analysisButton)));

    QJsonObject menu = window(SentenceMenu::layout);
    QJsonArray sentenceLabels;
    for (std::string_view label : SentenceMenu::sentenceLabels)
        sentenceLabels.append(json(forms::place(SentenceMenu::layout, label)));
    menu.insert("sentenceLabels", sentenceLabels);

    QJsonObject sentenceWindow = window(SentenceWindow::layout);
    QJsonArray roleBoxes, chunkBoxes;
    // Rows count from 1, as roleBox takes them, while chunkBoxes is indexed from 0: row 1 reads
    // chunkBoxes[0], and row rowCount reads the last entry.
    for (int row = 1; row <= content::rowCount; ++row) {
        roleBoxes.append(json(roleBox(row)));
        chunkBoxes.append(json(forms::place(SentenceWindow::layout,
                                            SentenceWindow::chunkBoxes[std::size_t(row - 1)])));
    }
    sentenceWindow.insert("roleBoxes", roleBoxes);
    sentenceWindow.insert("chunkBoxes", chunkBoxes);
    sentenceWindow.insert("verify",
                          json(forms::place(SentenceWindow::layout, SentenceWindow::verifyButton)));
    sentenceWindow.insert("reset",
                          json(forms::place(SentenceWindow::layout, SentenceWindow::resetButton)));
    sentenceWindow.insert("right", json(SentenceWindow::verdictColours.right));
    sentenceWindow.insert("wrong", json(SentenceWindow::verdictColours.wrong));
    // The key is named for when the colour appears: after Reset, boxes return to the unmarked
    // colour.
    sentenceWindow.insert("afterReset", json(SentenceWindow::verdictColours.unmarked));
    QJsonArray firstSetKeys;
    // Each key is dereferenced without a check, so every row of the first set must carry one.
    for (int row = 1; row <= content::firstSet.chunkCount(); ++row)
        firstSetKeys.append(*content::firstSet.row(row).key);
    sentenceWindow.insert("firstSetKeys", firstSetKeys);
    QJsonArray catalogue;
    for (std::string_view role : content::roleCatalogue)
        catalogue.append(text(role));
    sentenceWindow.insert("catalogue", catalogue);

    QJsonObject verbs = window(VerbWindow::layout);
    // answerBoxes() already gives rectangles, so jsonList turns each one into an array.
    verbs.insert("answerBoxes", jsonList(answerBoxes()));
    verbs.insert("verify", json(forms::place(VerbWindow::layout, VerbWindow::verifyButton)));
    verbs.insert("reset", json(forms::place(VerbWindow::layout, VerbWindow::resetButton)));
    verbs.insert("right", json(VerbWindow::verdictColours.right));
    verbs.insert("wrong", json(VerbWindow::verdictColours.wrong));
    QJsonArray infinitives;
    for (const content::VerbItem& item : content::verbItems)
        infinitives.append(text(item.infinitive));
    verbs.insert("infinitives", infinitives);

    // The welcome box has no layout here, only its title and text, so it gets no size or
    // background.
    const QJsonObject all{
        {"welcome", QJsonObject{{"title", text(MainWindow::welcomeTitle)},
                                {"text", text(MainWindow::welcomeText)}}},
        {"main", main},
        {"menu", menu},
        {"sentence", sentenceWindow},
        {"verbs", verbs},
    };
    // The whole document goes to standard output in one write, and the exit code is always 0.
    std::fputs(QJsonDocument(all).toJson().constData(), stdout);
    return 0;
}
