/*
 * Measures text by running a QTextLayout over it line by line. Newlines become line separators so
 * they break lines within one layout. fits compares the width and the height, less the spare
 * leading, with a box.
 */
#include "ui/skin/TextExtent.h"

#include <QFontInfo>
#include <QTextLayout>
#include <algorithm>

namespace fv::ui {

TextExtent TextExtent::of(const QString& text, const QFont& font, int wrapWidth) {
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption option;
    option.setWrapMode(wrapWidth < 0 ? QTextOption::NoWrap : QTextOption::WordWrap);
    layout.setTextOption(option);
    TextExtent e;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of 1e6 lets an unwrapped line run to its natural width.
        line.setLineWidth(wrapWidth < 0 ? 1e6 : wrapWidth);
        line.setPosition(QPointF(0, e.height));
        e.height += line.height();
        e.width = std::max(e.width, line.naturalTextWidth());
        ++e.lines;
        e.spareLeading = std::max<qreal>(0, line.height() - QFontInfo(font).pixelSize());
    }
    layout.endLayout();
    return e;
}

bool TextExtent::fits(const QString& text, const QFont& font, int width, int height, bool wrap) {
    const TextExtent e = of(text, font, wrap ? width : -1);
    return e.width <= width && e.height - e.spareLeading <= height;
}

}  // namespace fv::ui
