/*
 * Installed as an event filter on the sentence's parent, it places the link again on each Show of
 * that parent, after the language may have changed both texts. The sentence label owns it as its
 * QObject parent.
 */
#include "ui/windows/TrailingLinkPlacer.h"

#include <QEvent>
#include <QLabel>

namespace fv::ui {

TrailingLinkPlacer::TrailingLinkPlacer(QLabel* sentence, QLabel* link, int lineHeight)
    : QObject(sentence), sentence_(sentence), link_(link), lineHeight_(lineHeight) {
    sentence_->parentWidget()->installEventFilter(this);
}

void TrailingLinkPlacer::place() {
    const int textWidth = sentence_->fontMetrics().horizontalAdvance(sentence_->text());
    const int linkWidth = link_->fontMetrics().horizontalAdvance(link_->text()) + 2;
    // A blank's width apart, so that the link does not read as the sentence's last word.
    const int gap = sentence_->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // The sentence is cut to its text's width plus 1, so the gap starts where the text ends.
    sentence_->resize(textWidth + 1, sentence_->height());
    // Example: a 500-pixel sentence puts the link at the sentence's x, lineHeight_ lower. A
    // 300-pixel sentence puts it at x + 300 + one blank.
    if (textWidth >= kWrapWidth)
        link_->setGeometry(sentence_->x(), sentence_->y() + lineHeight_, linkWidth,
                           link_->height());
    else
        link_->setGeometry(sentence_->x() + textWidth + gap, sentence_->y(), linkWidth,
                           link_->height());
}

bool TrailingLinkPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sentence_->parentWidget() && event->type() == QEvent::Show)
        place();
    // It never consumes an event.
    return false;
}

}  // namespace fv::ui
