#include "forms/verdict.h"

#include <QVariant>
#include <QWidget>

namespace forms {
namespace {

// Where a box keeps its verdict: a property of its own, so that nothing but the box's life
// bounds it.
constexpr char verdictProperty[] = "eserciziarioVerdetto";

} // namespace

void markAnswer(QWidget& box, Verdict verdict, const VerdictColours& colours) {
    setForeColour(box, colours.of(verdict));
    box.setProperty(verdictProperty, static_cast<int>(verdict));
}

Verdict verdictOf(const QWidget& box) {
    const QVariant kept = box.property(verdictProperty);
    return kept.isValid() ? static_cast<Verdict>(kept.toInt()) : Verdict::Unmarked;
}

} // namespace forms
