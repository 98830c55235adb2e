/*
 * Hit-tests and paints the bottom-right resize grip of a frameless window. Both functions measure
 * only from the window's size.
 */
#include "ui/skin/SizeGrip.h"

#include <QPainter>

#include "ui/skin/Skin.h"

namespace fv::ui::size_grip {
namespace {
constexpr int kGrip = 6;
}

Qt::Edges edgesAt(QSize window, QPoint pos) {
    Qt::Edges edges;
    if (pos.x() >= window.width() - kGrip)
        edges |= Qt::RightEdge;
    if (pos.y() >= window.height() - kGrip)
        edges |= Qt::BottomEdge;
    // The corner square is twice as deep as the edge bands. In a 300x200 window, a press at (290,
    // 190) misses both 6-pixel bands but still resizes the right and bottom edges together.
    if (pos.x() >= window.width() - 2 * kGrip && pos.y() >= window.height() - 2 * kGrip)
        edges = Qt::RightEdge | Qt::BottomEdge;
    return edges;
}

void draw(QPainter& painter, QSize window) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Skin::mutedInk(), 1));
    const QPointF corner(window.width() - 5.5, window.height() - 5.5);
    for (int d : {4, 8, 12})
        painter.drawLine(corner - QPointF(d, 0), corner - QPointF(0, d));
    painter.restore();
}

}  // namespace fv::ui::size_grip
