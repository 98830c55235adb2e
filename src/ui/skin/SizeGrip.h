// The lower right corner by which a frameless window is resized: where a press resizes it,
// and the three strokes that show the user it can.
#pragma once

#include <QPoint>
#include <QSize>

class QPainter;

namespace fv::ui::size_grip {

// The edges a press at pos resizes (none outside the grip). The rounded corner's grip
// reaches further in than the edges'.
Qt::Edges edgesAt(QSize window, QPoint pos);
void draw(QPainter& painter, QSize window);

}  // namespace fv::ui::size_grip
