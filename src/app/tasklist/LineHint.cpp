/*
 * Builds a task line's hint: the file name, followed by a comma and a CRLF line break and the 4 GB
 * warning for a FormatError task, with an optional time-left line added afterwards.
 */
#include "app/tasklist/LineHint.h"

#include "i18n/MessageTexts.h"

namespace fv {

QString LineHint::text(int lineNumber, const QString& fileName, TaskState state,
                       const MessageTexts& texts) {
    // An empty file name gives an empty hint, whatever the state.
    if (fileName.isEmpty())
        return {};
    if (state != TaskState::FormatError)
        return fileName;
    // Only the first line follows the language; the others keep the English sentence.
    const QString warning = lineNumber == 1 ? texts[Msg::FormMainMsg13]
                                            : QStringLiteral(
                                                  "The disk format dose not support files more "
                                                  "then 4G.");
    return fileName + QStringLiteral(", \r\n") + warning;
}

QString LineHint::withTimeLeft(const QString& hint, const QString& timeLeft,
                               const QString& caption) {
    // If either part is empty the hint comes back unchanged, so an empty line never gains a lone
    // caption.
    if (hint.isEmpty() || timeLeft.isEmpty())
        return hint;
    return hint + QStringLiteral("\r\n") + caption + QLatin1Char(' ') + timeLeft;
}

}  // namespace fv
