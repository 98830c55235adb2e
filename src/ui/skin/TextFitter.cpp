#include "ui/skin/TextFitter.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/skin/LineLabel.h"
#include "ui/skin/TextExtent.h"

namespace fv::ui {
namespace {

constexpr const char* kWholeText = "fvWholeText";
constexpr QChar kEllipsis(0x2026);

// Room for a button's text: inside a push button's frame, or beside a check box's or radio
// button's indicator.
int textRoom(const QAbstractButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.rect = QRect(QPoint(0, 0), b->size());
    if (qobject_cast<const QPushButton*>(b))
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
    const int indicator = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, b) +
                          b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, b);
    return option.rect.width() - indicator;
}

bool labelFits(const QLabel* l, const QString& text, const QFont& font) {
    // A word wider than the line sticks out sideways; too many lines stick out below.
    const QRect room = l->contentsRect();
    return TextExtent::fits(text, font, room.width(), std::max(room.height(), l->height()),
                            l->wordWrap());
}

// The whole caption, also of a text this class cut before (known by its ellipsis; a new
// caption replaces it); the hint that carried it goes with the cut.
QString wholeText(QWidget* w, const QString& shown) {
    const QString kept = w->property(kWholeText).toString();
    if (kept.isEmpty())
        return shown;
    if (w->toolTip() == kept)
        w->setToolTip(QString());
    w->setProperty(kWholeText, QVariant());
    if (shown.endsWith(kEllipsis) && kept.startsWith(shown.chopped(1)))
        return kept;
    return shown;
}

// A screen reader reads a cut caption whole (and so does a field it labels); the name given
// for a cut is taken back when the text is fitted anew (before wholeText forgets the cut).
void cut(QWidget* w, const QString& text) {
    w->setProperty(kWholeText, text);
    w->setToolTip(text);
    w->setAccessibleName(text);
}
void uncut(QWidget* w) {
    const QString kept = w->property(kWholeText).toString();
    if (!kept.isEmpty() && w->accessibleName() == kept)
        w->setAccessibleName(QString());
}

void fitLabel(QLabel* l) {
    uncut(l);
    const QString text = wholeText(l, l->text());
    if (text != l->text())
        l->setText(text);
    if (labelFits(l, text, l->font()))
        return;
    const bool roomForTwoLines = l->contentsRect().height() >= 2 * QFontMetrics(l->font()).height();
    if (roomForTwoLines) {
        l->setWordWrap(true);
        if (labelFits(l, text, l->font()))
            return;
    }
    l->setWordWrap(false);
    cut(l, text);
    l->setText(QFontMetrics(l->font()).elidedText(text, Qt::ElideRight, l->contentsRect().width()));
}

void fitButton(QAbstractButton* b) {
    uncut(b);
    const QString text = wholeText(b, b->text());
    if (text.isEmpty())
        return;
    if (text != b->text())
        b->setText(text);
    if (QFontMetrics(b->font()).horizontalAdvance(text) <= textRoom(b))
        return;
    cut(b, text);
    b->setText(QFontMetrics(b->font()).elidedText(text, Qt::ElideRight, textRoom(b)));
}

}  // namespace

void TextFitter::fit(QWidget* control) {
    if (qobject_cast<LineLabel*>(control))
        return;  // it cuts its own line with an ellipsis
    if (auto* l = qobject_cast<QLabel*>(control))
        fitLabel(l);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        fitButton(b);
    else if (auto* label = control->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        fitLabel(label);  // a skinned button's caption
}

bool TextFitter::fits(const QWidget* control) {
    if (qobject_cast<const LineLabel*>(control))
        return true;  // it draws an ellipsis where its line ends
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text().endsWith(kEllipsis) || labelFits(l, l->text(), l->font());
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text().endsWith(kEllipsis) ||
               QFontMetrics(b->font()).horizontalAdvance(b->text()) <= textRoom(b);
    return true;
}

}  // namespace fv::ui
