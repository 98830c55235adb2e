// The room a caption takes in a font, laid out as a label lays it out: on one line, or wrapped
// at word boundaries and, in scripts written without spaces (Chinese, Japanese, Thai),
// between the words the text engine finds.
#pragma once

#include <QFont>
#include <QString>

namespace fv::ui {

struct TextExtent {
    qreal width = 0;   // the widest line
    qreal height = 0;  // all lines
    int lines = 0;
    // The room a line keeps above and below its letters beyond the type's size (fonts for
    // Thai and Chinese keep much); the first line's top and the last line's bottom may go.
    qreal spareLeading = 0;

    // wrapWidth < 0: each line of the text on its own, unwrapped.
    static TextExtent of(const QString& text, const QFont& font, int wrapWidth);
    // Whether the text shows whole in a box this size: no line wider, no letters below.
    static bool fits(const QString& text, const QFont& font, int width, int height, bool wrap);
};

}  // namespace fv::ui
