/*
 * Walks every widget of a window after drawing it once. Each label's, button's, choice's and
 * placeholder hint's text is measured against the room its style gives it, and a fault is kept for
 * each text that does not fit or is set below kSmallestPixelSize. Shown texts, and parts that take
 * input or show a picture, are recorded in window coordinates, but only where they are topmost at
 * their centre. Once every widget has been looked at, checkOverlaps compares the texts with each
 * other and with the controls, and checkParents compares them with the edges of what holds them.
 * One Audit serves one run; check builds a new one on each call.
 */
#include "TextFitAudit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <cmath>
#include <optional>

#include "ui/skin/ElidingLabel.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/SkinScrollBar.h"
#include "ui/skin/TextExtent.h"

namespace fv::test {
namespace {

// A text as the window draws it, in the window's coordinates.
struct ShownText {
    // The label, button or other widget that draws the text; compared by pointer and by its parent
    // chain.
    QWidget* widget = nullptr;
    QString text;
    // In window coordinates, already clipped to the widget's own rect.
    QRect drawn;
    // One of an image button's captions that share its place (OK / Next / Finish): only the
    // one that shows can meet the others.
    bool alternate = false;
};

// A part that takes input or shows a picture, where no text may be drawn.
struct ControlPart {
    QWidget* widget = nullptr;
    QRect rect;
};

// Gathers texts_, controls_ and faults_ over one run; the lists only grow, so each Audit is used
// for a single run.
class Audit {
  public:
    explicit Audit(QWidget* window) : window_(window) {}

    std::vector<TextFault> run();

  private:
    void look(QWidget* w);
    void lookAtLabel(QLabel* l, bool alternate);
    void lookAtButton(QAbstractButton* b);
    void lookAtChoices(QComboBox* c);
    void lookAtEdit(QLineEdit* e);
    void checkType(QWidget* w, const QString& text);
    void addText(QWidget* w, const QString& text, const QRect& drawnInWidget, bool alternate);
    void addControl(QWidget* w, const QRect& partInWidget);
    void fault(QWidget* w, const QString& text, const QString& what);
    void checkOverlaps();
    void checkParents();
    bool shows(QWidget* w) const;
    bool onTop(QWidget* w, const QRect& inWindow) const;
    QRect inWindow(QWidget* w, const QRect& r) const;

    QWidget* window_;
    std::vector<ShownText> texts_;
    std::vector<ControlPart> controls_;
    std::vector<TextFault> faults_;
};

// Unnamed widgets are named by class and text, e.g. a QLabel without a name that shows Up becomes
// QLabel "Up".
QString nameOf(const QWidget* w, const QString& text) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text +
           QLatin1Char('"');
}

// True when a is b or one of b's parents; it walks up from b to its top.
bool isAncestorOrSelf(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b; p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// A doubled ampersand is drawn as one ampersand and a single one is not drawn: "Save && &Exit"
// becomes "Save & Exit". The \x01 placeholder keeps doubled ones through the removal.
QString withoutMnemonics(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The extent of a plain text in a font: wrapped at word boundaries (or between the
// characters of scripts without spaces) to `width`, or on its own lines when width < 0.
// Its height leaves out the leading a font keeps above its tallest letters and below its
// lowest, which no glyph fills.
QSizeF plainExtent(const QString& text, const QFont& font, int width) {
    const ui::TextExtent e = ui::TextExtent::of(text, font, width);
    return {e.width, std::max<qreal>(0, e.height - e.spareLeading)};
}

// With no margin the size is the text alone; with a width set, idealWidth gives the widest line
// actually laid out rather than the width set.
QSizeF richExtent(const QString& html, const QFont& font, int width) {
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    if (width >= 0)
        doc.setTextWidth(width);
    return {width >= 0 ? doc.idealWidth() : doc.size().width(), doc.size().height()};
}

// An AutoText label is counted as rich when Qt::mightBeRichText guesses so.
bool isRich(const QLabel* l) {
    return l->textFormat() == Qt::RichText ||
           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// Rounds the extent up to whole pixels (120.3 x 14.2 becomes 121 x 15), then places it in room by
// the alignment, left to right.
QRect aligned(Qt::Alignment alignment, QSizeF size, const QRect& room) {
    const QSize whole(static_cast<int>(std::ceil(size.width())),
                      static_cast<int>(std::ceil(size.height())));
    return QStyle::alignedRect(Qt::LeftToRight, alignment, whole, room);
}

// A caption cut short to fit (an ellipsis, the whole text in a tip): the last resort of
// fitting a text, which the layout is there to spare it.
bool cutToFit(const QWidget* w, const QString& shown) {
    // Only a text that ends in an ellipsis counts. It must also have a tip on itself or an
    // ancestor that starts with the text before the ellipsis and is longer than it.
    if (!shown.endsWith(QChar(0x2026)))
        return false;
    const QString start = shown.chopped(1);
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->toolTip().size() > start.size() && p->toolTip().startsWith(start))
            return true;
    return false;
}

// Needs an exact match, on the widget or any of its ancestors.
bool tipHolds(const QWidget* w, const QString& text) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->toolTip() == text)
            return true;
    return false;
}

}  // namespace

QString TextFault::describe() const {
    return control + QStringLiteral(" \"") + text + QStringLiteral("\": ") + what;
}

QRect Audit::inWindow(QWidget* w, const QRect& r) const {
    return r.translated(w->mapTo(window_, QPoint(0, 0)));
}

// The window itself always counts as shown, though isVisibleTo does not apply to it.
bool Audit::shows(QWidget* w) const {
    return w == window_ || w->isVisibleTo(window_);
}

// The widget drawn topmost at `pos` (in w's coordinates) among w and what it holds. Unlike
// QWidget::childAt it counts the widgets a click passes through (the speed plot): they are
// seen all the same.
QWidget* drawnAt(QWidget* w, QPoint pos) {
    // Children are walked from last to first, since later siblings paint over earlier ones.
    // Top-level windows, hidden children and points outside a mask are passed over, and the search
    // recurses, so the deepest widget at pos is returned, or w when no child holds it.
    const QObjectList& children = w->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* c = qobject_cast<QWidget*>(*it);
        if (!c || c->isWindow() || c->isHidden() || !c->geometry().contains(pos))
            continue;
        const QPoint inChild = pos - c->pos();
        if (!c->mask().isEmpty() && !c->mask().contains(inChild))
            continue;
        return drawnAt(c, inChild);
    }
    return w;
}

// Whether what `w` draws at the middle of `part` is seen, not covered by a part of the window
// stacked above it (the setup area over the task list).
bool Audit::onTop(QWidget* w, const QRect& part) const {
    // Only the centre is tested. The part is seen when nothing but the window is there, or when
    // the topmost widget is w, one of its parents or one of its children.
    QWidget* top = drawnAt(window_, part.center());
    return top == window_ || isAncestorOrSelf(top, w) || isAncestorOrSelf(w, top);
}

void Audit::fault(QWidget* w, const QString& text, const QString& what) {
    faults_.push_back({nameOf(w, text), text, what});
}

void Audit::checkType(QWidget* w, const QString& text) {
    // QFontInfo gives the pixel size the font resolves to, even when it was set in points; 10 px
    // is reported as "set in 10 px type".
    const int px = QFontInfo(w->font()).pixelSize();
    if (px < TextFitAudit::kSmallestPixelSize)
        fault(w, text, QStringLiteral("set in %1 px type").arg(px));
}

void Audit::addText(QWidget* w, const QString& text, const QRect& drawnInWidget, bool alternate) {
    // Nothing is kept for a text whose middle another part covers.
    const QRect drawn = inWindow(w, drawnInWidget.intersected(w->rect()));
    if (onTop(w, drawn))
        texts_.push_back({w, text, drawn, alternate});
}

void Audit::addControl(QWidget* w, const QRect& partInWidget) {
    const QRect part = inWindow(w, partInWidget);
    if (onTop(w, part))
        controls_.push_back({w, part});
}

void Audit::lookAtLabel(QLabel* l, bool alternate) {
    const QString text = l->text();
    // Empty labels and labels that show a pixmap are not measured.
    if (text.isEmpty() || !l->pixmap().isNull())
        return;
    checkType(l, text);
    const int m = l->margin();
    const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    // An eliding label is measured on one line; a text wider than its room is a fault only when no
    // tip holds it whole, and the drawn width recorded is capped at the room.
    if (auto* eliding = qobject_cast<ui::ElidingLabel*>(l)) {
        const QFontMetrics fm(l->font());
        const int width = fm.horizontalAdvance(text);
        if (width > room.width() && !tipHolds(eliding, text))
            fault(l, text, QStringLiteral("cut short, and no tip holds it whole"));
        addText(l, text,
                aligned(l->alignment(), QSizeF(std::min(width, room.width()), fm.height()), room),
                alternate);
        return;
    }
    // Any other label that shows an ellipsis is a fault even when its tip holds the text.
    if (cutToFit(l, text))
        fault(l, text, QStringLiteral("cut short to fit, whole only in its tip"));
    // A width of -1 measures each line on its own, unwrapped.
    const int wrapWidth = l->wordWrap() ? room.width() : -1;
    const QSizeF size = isRich(l) ? richExtent(text, l->font(), wrapWidth)
                                  : plainExtent(text, l->font(), wrapWidth);
    // The half pixel lets fractional extents pass: 100.4 in a room of 100 passes, 100.6 is
    // reported as "needs 101 px, has 100".
    if (size.width() > room.width() + 0.5)
        fault(l, text,
              QStringLiteral("cut at its right edge: needs %1 px, has %2")
                  .arg(std::ceil(size.width()))
                  .arg(room.width()));
    if (size.height() > room.height() + 0.5)
        fault(l, text,
              QStringLiteral("cut at its bottom: needs %1 px, has %2")
                  .arg(std::ceil(size.height()))
                  .arg(room.height()));
    // Only the width is capped at the room; a text too tall keeps its full height, so checkParents
    // can report it past its parents' edges as well.
    addText(l, text,
            aligned(l->alignment(),
                    QSizeF(std::min<qreal>(size.width(), room.width()), size.height()), room),
            alternate);
}

void Audit::lookAtButton(QAbstractButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    // Push buttons keep these defaults: the whole button becomes a control part and their caption
    // is measured but not recorded as drawn text. For check boxes and radio buttons only the
    // indicator is a control and the caption is recorded left-aligned.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyle::SubElement indicator = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<QCheckBox*>(b)) {
        contents = QStyle::SE_CheckBoxContents;
        indicator = QStyle::SE_CheckBoxIndicator;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<QRadioButton*>(b)) {
        contents = QStyle::SE_RadioButtonContents;
        indicator = QStyle::SE_RadioButtonIndicator;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const bool push = contents == QStyle::SE_PushButtonContents;
    addControl(b, push ? b->rect() : b->style()->subElementRect(indicator, &option, b));
    const QString text = withoutMnemonics(b->text());
    if (text.isEmpty())
        return;
    checkType(b, text);
    if (cutToFit(b, text))
        fault(b, text, QStringLiteral("cut short to fit, whole only in its tip"));
    const QRect room = b->style()->subElementRect(contents, &option, b);
    const QFontMetrics fm(b->font());
    // An icon adds its width and 4 px: a 60 px text with a 16 px icon needs 80 px.
    const int width =
        fm.horizontalAdvance(text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    if (width > room.width())
        fault(b, text,
              QStringLiteral("cut at its edge: needs %1 px, has %2").arg(width).arg(room.width()));
    if (!push)
        addText(b, text,
                aligned(alignment, QSizeF(std::min(width, room.width()), fm.height()), room),
                false);
}

void Audit::lookAtChoices(QComboBox* c) {
    addControl(c, c->rect());
    // Only the box is recorded, and its items are not measured.
    if (c->isEditable())
        return;  // what it holds is the user's, not the program's
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = false;
    option.frame = c->hasFrame();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const int room = field.width() - 2;  // the label keeps a pixel clear on each side
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) {
        const QString item = c->itemText(i);
        checkType(c, item);
        // Each item is measured on one line in the box's font, whether or not it is the current
        // one.
        if (fm.horizontalAdvance(item) > room)
            fault(c, item,
                  QStringLiteral("choice cut in its box: needs %1 px, has %2")
                      .arg(fm.horizontalAdvance(item))
                      .arg(room));
    }
}

void Audit::lookAtEdit(QLineEdit* e) {
    addControl(e, e->rect());
    const QString hint = e->placeholderText();
    if (hint.isEmpty())
        return;
    checkType(e, hint);
    QStyleOptionFrame option;
    option.initFrom(e);
    option.rect = e->rect();
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    const QMargins margins = e->textMargins();
    // The room is the contents rect less the text margins and 2 px on each side.
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
    const int width = QFontMetrics(e->font()).horizontalAdvance(hint);
    if (width > room)
        fault(e, hint,
              QStringLiteral("hint cut in its field: needs %1 px, has %2").arg(width).arg(room));
}

void Audit::look(QWidget* w) {
    // A widget covered at the centre of its rect is skipped with all its checks; its children
    // still come one by one from run.
    if (!onTop(w, inWindow(w, w->rect())))
        return;  // covered: what it shows is looked at where it shows
    // A label under an ImageButton that shows is measured even while hidden, marked as an
    // alternate caption, so every caption the button may show is checked.
    auto* owner = qobject_cast<ui::ImageButton*>(w->parentWidget());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // An image button's captions share its place; each one it may show must fit.
        if (owner && shows(owner))
            lookAtLabel(l, !l->isVisibleTo(window_));
        else if (shows(l))
            lookAtLabel(l, false);
        return;
    }
    if (!shows(w))
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        lookAtButton(b);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        lookAtChoices(c);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        lookAtEdit(e);
    else if (qobject_cast<ui::ImageButton*>(w) || qobject_cast<ui::SkinScrollBar*>(w) ||
             qobject_cast<QProgressBar*>(w) || qobject_cast<QAbstractScrollArea*>(w))
        addControl(w, w->rect());
    else if (auto* image = qobject_cast<ui::SkinImage*>(w);
             image && image->picture() && image->findChildren<QLabel*>().empty())
        addControl(w, w->rect());
}

void Audit::checkOverlaps() {
    for (size_t i = 0; i < texts_.size(); ++i) {
        const ShownText& a = texts_[i];
        for (size_t j = i + 1; j < texts_.size(); ++j) {
            const ShownText& b = texts_[j];
            // Pairs from one widget and empty rects are not compared.
            if (a.widget == b.widget || a.drawn.isEmpty() || b.drawn.isEmpty())
                continue;
            // Captions under one parent, where either is an alternate, share a place by design and
            // may meet.
            const bool sharePlace = a.widget->parentWidget() == b.widget->parentWidget() &&
                                    (a.alternate || b.alternate);
            if (sharePlace || isAncestorOrSelf(a.widget, b.widget) ||
                isAncestorOrSelf(b.widget, a.widget))
                continue;
            if (a.drawn.intersects(b.drawn))
                fault(a.widget, a.text,
                      QStringLiteral("drawn over %1 \"%2\"").arg(nameOf(b.widget, b.text), b.text));
        }
        // Each text is also compared with every control part except those of widgets nested with
        // its own.
        for (const ControlPart& c : controls_) {
            if (a.drawn.isEmpty() || isAncestorOrSelf(c.widget, a.widget) ||
                isAncestorOrSelf(a.widget, c.widget))
                continue;
            if (a.drawn.intersects(c.rect))
                fault(a.widget, a.text,
                      QStringLiteral("drawn over %1").arg(nameOf(c.widget, QString())));
        }
    }
}

void Audit::checkParents() {
    // A field or button cut by what holds it hides its own text and frame.
    for (const ControlPart& c : controls_) {
        QWidget* p = c.widget->parentWidget();
        // A control part is compared only with its direct parent, and never with the window.
        if (p && p != window_ && !inWindow(p, p->rect()).contains(c.rect))
            fault(c.widget, QString(),
                  QStringLiteral("cut by the edge of %1").arg(nameOf(p, QString())));
    }
    for (const ShownText& t : texts_) {
        // A text is compared with each ancestor up to and including the window; only the first
        // edge it crosses is reported, so each text gives at most one such fault.
        for (QWidget* p = t.widget->parentWidget(); p; p = p->parentWidget()) {
            if (!inWindow(p, p->rect()).contains(t.drawn)) {
                fault(t.widget, t.text,
                      QStringLiteral("runs past the edge of %1").arg(nameOf(p, QString())));
                break;
            }
            if (p == window_)
                break;
        }
    }
}

std::vector<TextFault> Audit::run() {
    // Renders the window once so eliding labels set their tips before anything is measured.
    window_->grab();
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        // Parts kept outside the window's shape are out of sight by design.
        if (!window_->rect().intersects(inWindow(w, w->rect())))
            continue;
        look(w);
    }
    // Both run only after every widget has been looked at, since they need the full lists of texts
    // and controls.
    checkOverlaps();
    checkParents();
    return faults_;
}

// A new Audit on each call keeps one window's faults and parts out of the next check.
std::vector<TextFault> TextFitAudit::check(QWidget* window) {
    return Audit(window).run();
}

QStringList TextFitAudit::describe(const std::vector<TextFault>& faults) {
    QStringList out;
    for (const TextFault& f : faults)
        out << f.describe();
    return out;
}

}  // namespace fv::test
