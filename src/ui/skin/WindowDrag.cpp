/*
 * Drives a window drag in three steps. press() records the start: the global point, the pointer's
 * offset from the frame's corner, and the size, and it arms the drag. follow() ignores moves
 * inside the start-drag distance. It then offers the drag to systemDrag_ once. If that declines,
 * following_ is set, and each later move moves or resizes the window here. release() clears both
 * flags, and press() calls it first, so no earlier drag carries over.
 */
#include "ui/skin/WindowDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace fv::ui {

WindowDrag::WindowDrag(QWidget& window)
    : window_(window), systemDrag_([this](Qt::Edges edges) {
          QWindow* handle = window_.windowHandle();
          if (!handle)
              return false;
          return edges ? handle->startSystemResize(edges) : handle->startSystemMove();
      }) {}

void WindowDrag::press(const QMouseEvent& event, Qt::Edges edges) {
    release();
    if (event.button() != Qt::LeftButton || !window_.isEnabled())
        return;
    armed_ = true;
    edges_ = edges;
    pressedAt_ = event.globalPosition().toPoint();
    offset_ = pressedAt_ - window_.frameGeometry().topLeft();
    sizeAtPress_ = window_.size();
}

bool WindowDrag::follow(const QMouseEvent& event) {
    if (!armed_ && !following_)
        return false;
    if (!(event.buttons() & Qt::LeftButton)) {
        // The release went elsewhere (another window took the pointer): nothing follows.
        release();
        return false;
    }
    const QPoint at = event.globalPosition().toPoint();
    if (armed_) {
        // Moves inside the drag distance still report true, so they count as the drag's and
        // nothing else acts on them.
        if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return true;
        armed_ = false;
        if (systemDrag_ && systemDrag_(edges_))
            return true;
        following_ = true;
    }
    followPointer(at);
    return true;
}

void WindowDrag::followPointer(QPoint global) {
    if (!edges_) {
        window_.move(global - offset_);
        return;
    }
    const QPoint d = global - pressedAt_;
    // Only the right and bottom edges change the size. For example, pressed at 600x400 with
    // RightEdge only, a pointer now 30 right and 10 down gives 630x400.
    window_.resize(sizeAtPress_.width() + (edges_ & Qt::RightEdge ? d.x() : 0),
                   sizeAtPress_.height() + (edges_ & Qt::BottomEdge ? d.y() : 0));
}

void WindowDrag::release() {
    armed_ = false;
    following_ = false;
}

}  // namespace fv::ui
