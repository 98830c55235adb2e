/*
 * Paints a scroll bar of two arrow pictures, a track and a thumb, and turns mouse input into
 * arrowStep, trackPage and thumbStep signals. The owner places the thumb with setThumb. While the
 * thumb is hidden, presses do nothing and arrows never show hover. Positions along the bar are
 * measured from the track's start, kThickness past the bar's start. Track paging goes through a
 * TrackPager given the steady clock, and thumb drags go through a ThumbDrag; this widget forwards
 * their results as signals.
 */
#include "ui/skin/SkinScrollBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/skin/Skin.h"

namespace fv::ui {

// pager_ is built from clock_, which works only because clock_ is declared before pager_ and so is
// constructed first.
SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, const QString& objectName,
                             QWidget* parent)
    : QWidget(parent),
      orientation_(orientation),
      pager_(clock_),
      drag_(orientation == Qt::Vertical ? ThumbDrag::vertical() : ThumbDrag::horizontal()) {
    setObjectName(objectName);
    setMouseTracking(true);
    if (orientation == Qt::Vertical)
        setFixedWidth(kThickness);
    else
        setFixedHeight(kThickness);
}

// Length minus both arrows: a height of 100 gives 72. A bar shorter than two arrows gives 0.
int SkinScrollBar::trackLength() const {
    const int full = orientation_ == Qt::Vertical ? height() : width();
    return std::max(0, full - 2 * kThickness);
}

void SkinScrollBar::setThumb(bool visible, int offset, int length) {
    // The list places the thumb on every tick of its timer; a repaint of this transparent bar
    // would repaint the list and the window behind it each second.
    if (visible == thumbVisible_ && offset == thumbOffset_ && length == thumbLength_)
        return;
    thumbVisible_ = visible;
    thumbOffset_ = offset;
    thumbLength_ = length;
    // Hiding the thumb ends any drag or paging in progress, so no step signal outlives the visible
    // thumb.
    if (!visible) {
        drag_.release();
        pager_.release();
    }
    update();
}

void SkinScrollBar::resetImages() {
    setHover(Part::None);
}

// A y of 20 gives 6. Points over the start arrow give negative values, and points over the end
// arrow exceed trackLength.
int SkinScrollBar::along(const QPointF& p) const {
    return static_cast<int>(orientation_ == Qt::Vertical ? p.y() : p.x()) - kThickness;
}

QRectF SkinScrollBar::partRect(Part part) const {
    const qreal len = orientation_ == Qt::Vertical ? height() : width();
    auto span = [&](qreal start, qreal length) {
        return orientation_ == Qt::Vertical ? QRectF(0, start, width(), length)
                                            : QRectF(start, 0, length, height());
    };
    switch (part) {
        case Part::StartArrow:
            return span(0, kThickness);
        case Part::EndArrow:
            return span(len - kThickness, kThickness);
        case Part::Track:
            return span(kThickness, trackLength());
        case Part::Thumb:
            return span(kThickness + thumbOffset_, thumbLength_);
        case Part::None:
            break;
    }
    return {};
}

// Arrows are tested first, and the thumb before the track, since the thumb's rectangle lies inside
// the track's.
SkinScrollBar::Part SkinScrollBar::partAt(const QPointF& p) const {
    if (partRect(Part::StartArrow).contains(p))
        return Part::StartArrow;
    if (partRect(Part::EndArrow).contains(p))
        return Part::EndArrow;
    if (thumbVisible_ && partRect(Part::Thumb).contains(p))
        return Part::Thumb;
    if (partRect(Part::Track).contains(p))
        return Part::Track;
    return Part::None;
}

void SkinScrollBar::setHover(Part part) {
    if (hover_ == part)
        return;
    hover_ = part;
    update();
}

void SkinScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool v = orientation_ == Qt::Vertical;
    using P = Skin::Picture;
    Skin::draw(p, partRect(Part::Track).adjusted(v ? 3 : 0, v ? 0 : 3, v ? -3 : 0, v ? 0 : -3),
               P::Track);
    const bool live = thumbVisible_;
    // Arrows take their hover pictures only while the thumb is visible.
    Skin::draw(p, partRect(Part::StartArrow),
               v ? (live && hover_ == Part::StartArrow ? P::ArrowUpOver : P::ArrowUp)
                 : (live && hover_ == Part::StartArrow ? P::ArrowLeftOver : P::ArrowLeft));
    Skin::draw(p, partRect(Part::EndArrow),
               v ? (live && hover_ == Part::EndArrow ? P::ArrowDownOver : P::ArrowDown)
                 : (live && hover_ == Part::EndArrow ? P::ArrowRightOver : P::ArrowRight));
    if (live) {
        // The thumb stays highlighted while dragged, even after the pointer leaves it.
        const bool over = hover_ == Part::Thumb || drag_.active();
        Skin::draw(p, partRect(Part::Thumb).adjusted(v ? 0 : 1, v ? 1 : 0, v ? 0 : -1, v ? -1 : 0),
                   over ? P::ThumbOver : P::Thumb);
    }
}

void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
    if (!thumbVisible_ || event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    switch (partAt(pos)) {
        case Part::StartArrow:
            emit arrowStep(-1);
            break;
        case Part::EndArrow:
            emit arrowStep(1);
            break;
        case Part::Thumb:
            drag_.press(along(pos));
            update();
            break;
        case Part::Track: {
            // The pager gets the press and the thumb's start and end along the track. A direction
            // of 0 emits nothing.
            const int dir = pager_.press(along(pos), thumbOffset_, thumbOffset_ + thumbLength_);
            if (dir != 0)
                emit trackPage(dir);
            break;
        }
        case Part::None:
            break;
    }
}

void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // With the left button up, a move only updates the hover part.
    if (!(event->buttons() & Qt::LeftButton)) {
        setHover(thumbVisible_ ? partAt(pos) : Part::None);
        return;
    }
    if (drag_.active()) {
        if (const int step = drag_.move(along(pos)))
            emit thumbStep(step);
        return;
    }
    // The pager learns whether the pointer is still on the track outside the thumb, and may return
    // a page direction as the button stays held.
    const bool overTrack = partRect(Part::Track).contains(pos) && partAt(pos) != Part::Thumb;
    if (const int dir = pager_.move(overTrack))
        emit trackPage(dir);
}

void SkinScrollBar::mouseReleaseEvent(QMouseEvent*) {
    drag_.release();
    pager_.release();
    update();
}

// During a drag the hover part is kept, so leaving the widget does not change the thumb's look.
void SkinScrollBar::leaveEvent(QEvent*) {
    if (!drag_.active())
        setHover(Part::None);
}

}  // namespace fv::ui
