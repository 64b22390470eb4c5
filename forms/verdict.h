// An exercise's verdict on an answer box, kept as a fact of the box: the exercise marks an
// answer right, wrong or unmarked in one call, which draws its text in the colour the exercise
// gives that verdict, tells assistive technology that colour in words, and records the verdict
// itself. What reports a verdict (the browser's accessible twin marks a wrong answer invalid)
// reads it back from here, never from the colour, which an exercise chooses freely.
#pragma once

#include "forms/colour.h"

namespace forms {

enum class Verdict { Unmarked, Right, Wrong };

// The text colour an exercise draws each verdict in.
struct VerdictColours {
    Colour right;
    Colour wrong;
    Colour unmarked;

    constexpr Colour of(Verdict verdict) const {
        switch (verdict) {
        case Verdict::Right:
            return right;
        case Verdict::Wrong:
            return wrong;
        case Verdict::Unmarked:
            break;
        }
        return unmarked;
    }
};

// Marks a text or combo box's answer; its text and selection stay as they are.
void markAnswer(QWidget& box, Verdict verdict, const VerdictColours& colours);
// The verdict a box was last marked with; Unmarked for a box never marked.
Verdict verdictOf(const QWidget& box);

} // namespace forms
