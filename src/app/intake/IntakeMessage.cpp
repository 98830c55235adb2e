/*
 * Turns intake refusals into lines for the user: each problem picks a ClientTexts entry and fills
 * in the piece's preview or an intake limit. lines joins them one per line, with repeated lines
 * dropped.
 */
#include "app/intake/IntakeMessage.h"

#include <QStringList>

namespace fv {

QString IntakeMessage::line(const IntakeRefusal& refusal, const ClientTexts& texts) {
    switch (refusal.problem) {
        case IntakeProblem::NotLinkOrFile:
            return texts[Ct::IntakeNotLinkOrFile].arg(refusal.preview);
        case IntakeProblem::TooLong:
            return texts[Ct::IntakeTooLong].arg(IntakeText::kMaxPieceUnits).arg(refusal.preview);
        case IntakeProblem::ControlCharacters:
            return texts[Ct::IntakeControlCharacters].arg(refusal.preview);
        case IntakeProblem::TooMany:
            return texts[Ct::IntakeTooMany].arg(IntakeText::kMaxItems);
        case IntakeProblem::RelativePath:
            return texts[Ct::IntakeRelativePath].arg(refusal.preview);
        case IntakeProblem::FileMissing:
            return texts[Ct::IntakeFileMissing].arg(refusal.preview);
    }
    // Reached only for a problem value outside the listed cases; the bare preview is shown.
    return refusal.preview;
}

QString IntakeMessage::lines(const std::vector<IntakeRefusal>& refused, const ClientTexts& texts) {
    QStringList out;
    for (const IntakeRefusal& r : refused)
        out << line(r, texts);
    // Two refusals with the same text and preview give one line.
    out.removeDuplicates();
    return out.join(u'\n');
}

}  // namespace fv
