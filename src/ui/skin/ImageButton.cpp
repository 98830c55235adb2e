/*
 * Draws a skinned push button whose picture follows the pointer and mouse, and emits clicked on a
 * left release inside it or on Space, Return or Enter, but only while it is enabled. Captions are
 * direct child labels laid over the whole button and transparent to the mouse. makeCaption builds
 * each caption, and placeCaptions refits them all whenever the size changes. neededWidth widens
 * the button until every caption fits. setPicture stores the picture in picture_, mirrors it into
 * the "picture" property and repaints only when it changes. Cursor changes are skipped while a
 * wait or busy override cursor shows.
 */
#include "ui/skin/ImageButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/skin/TextExtent.h"

namespace fv::ui {

namespace {

// The caption's inset from the button's edges.
constexpr int kInset = 3;
// A caption may wrap to this many lines before the button must grow.
constexpr int kMaxLines = 2;
// Wider than this a caption is a sentence, not a button's.
constexpr int kMaxWidth = 3 * ImageButton::kWidth;

// Whether `text` shows whole in at most two lines `width` pixels wide.
bool showsWhole(const QString& text, const QFont& font, int width) {
    const TextExtent e = TextExtent::of(text, font, width);
    return e.width <= width && e.lines <= kMaxLines;
}

// While the application shows an override wait or busy cursor, the button leaves the cursor alone
// so that the busy cursor stays visible.
bool busyCursorShowing() {
    const QCursor* c = QApplication::overrideCursor();
    return c && (c->shape() == Qt::WaitCursor || c->shape() == Qt::BusyCursor);
}
}  // namespace

ImageButton::ImageButton(const QString& objectName, const QString& captionName,
                         const QString& caption, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption);
    caption_ = makeCaption(captionName, caption);
    // This is set by hand because picture_ already equals ButtonNormal, so setPicture would return
    // early and never set the property.
    setProperty("picture", QStringLiteral("normal"));
}

QLabel* ImageButton::makeCaption(const QString& captionName, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(captionName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This fits the construction size; setWidth and resizeEvent refit it later through
    // placeCaptions.
    label->setGeometry(rect().adjusted(kInset, 1, -kInset, -1));
    QFont f = label->font();
    f.setPixelSize(11);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Skin::ink());
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Skin::disabledInk());
    label->setPalette(pal);
    return label;
}

QLabel* ImageButton::addCaption(const QString& captionName, const QString& text) {
    QLabel* label = makeCaption(captionName, text);
    label->hide();
    return label;
}

int ImageButton::neededWidth() const {
    int width = kWidth;
    // width only grows from caption to caption, so the result suits the widest one. For example, a
    // long two-word caption steps width 74, 76, 78 and so on until showsWhole passes or kMaxWidth
    // (222) stops it.
    for (const QLabel* c : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString text = c->text();
        // A caption written without spaces (Japanese, Thai) would break inside a word: it
        // takes one line, as long as it is.
        const bool oneLine = !text.contains(QLatin1Char(' ')) &&
                             TextExtent::of(text, c->font(), width - 2 * kInset).lines > 1;
        // A caption without spaces asks for its extent measured with width -1, plus both insets
        // and two spare pixels. Any other caption starts from the current width.
        const int wanted =
            oneLine ? static_cast<int>(std::ceil(TextExtent::of(text, c->font(), -1).width)) +
                          2 * kInset + 2
                    : width;
        // For example, a measured 100.3 wants 101 + 6 + 2 = 109, which is under the cap of 222.
        width = std::max(width, std::min(wanted, kMaxWidth));
        while (width < kMaxWidth && !showsWhole(text, c->font(), width - 2 * kInset))
            width += 2;
    }
    return width;
}

void ImageButton::setWidth(int width) {
    // The button is never narrower than the skin's width.
    setFixedSize(std::max(width, int(kWidth)), kHeight);
    // At once: a hidden button gets its resize event only when it shows, and its captions
    // are fitted before that.
    placeCaptions();
}

void ImageButton::resizeEvent(QResizeEvent*) {
    placeCaptions();
}

void ImageButton::placeCaptions() {
    for (QLabel* c : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        c->setGeometry(QRect(QPoint(0, 0), size()).adjusted(kInset, 1, -kInset, -1));
}

void ImageButton::setCaption(const QString& text) {
    caption_->setText(text);
    setAccessibleName(text);
}

void ImageButton::resetPicture() {
    setPicture(Skin::Picture::ButtonNormal);
}

void ImageButton::setPicture(Skin::Picture picture) {
    if (picture_ == picture)
        return;
    picture_ = picture;
    setProperty("picture", picture == Skin::Picture::ButtonOver   ? QStringLiteral("over")
                           : picture == Skin::Picture::ButtonDown ? QStringLiteral("down")
                                                                  : QStringLiteral("normal"));
    update();
}

void ImageButton::setPointer(Qt::CursorShape shape) {
    if (!busyCursorShowing())
        setCursor(shape);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.45);
    Skin::draw(p, QRectF(rect()), picture_);
    // A dotted accent ring inset 2.5 pixels inside the picture marks keyboard focus.
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Skin::accent(), 1.5, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
    }
}

void ImageButton::enterEvent(QEnterEvent*) {
    // A disabled button keeps its normal picture and cursor under the pointer.
    if (!isEnabled())
        return;
    setPointer(Qt::PointingHandCursor);
    setPicture(Skin::Picture::ButtonOver);
}

void ImageButton::leaveEvent(QEvent*) {
    setPointer(Qt::ArrowCursor);
    setPicture(Skin::Picture::ButtonNormal);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setPointer(Qt::PointingHandCursor);
    setPicture(Skin::Picture::ButtonDown);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press on this button has set the down picture.
    if (event->button() != Qt::LeftButton || picture_ != Skin::Picture::ButtonDown)
        return;
    // Releasing outside the button cancels the click and restores the normal picture.
    const bool inside = rect().contains(event->position().toPoint());
    setPicture(inside ? Skin::Picture::ButtonOver : Skin::Picture::ButtonNormal);
    if (inside && isEnabled())
        emit clicked();
}

void ImageButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // Disabling drops any over or down look. Both directions repaint, because the opacity used in
    // paintEvent changes.
    if (!isEnabled()) {
        setPointer(Qt::ArrowCursor);
        setPicture(Skin::Picture::ButtonNormal);
    }
    update();
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Keys click without showing the down picture. Other keys go on to QWidget's handler.
            if (isEnabled())
                emit clicked();
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace fv::ui
