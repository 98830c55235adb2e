// Moves or resizes a frameless window with the pointer. A press only arms the drag; the
// window manager takes it over once the pointer has travelled the drag distance with the
// button still down. Handed over at the press itself, a click (a touchpad tap, a quick press
// and release) is over before the manager grabs the pointer, and the window then follows the
// pointer until the next click.
#pragma once

#include <QPoint>
#include <QSize>
#include <functional>

class QMouseEvent;
class QWidget;

namespace fv::ui {

class WindowDrag {
  public:
    // Asks the window manager to move (no edges) or resize the window; false when it cannot,
    // and the window then follows the pointer itself.
    using SystemDrag = std::function<bool(Qt::Edges edges)>;

    explicit WindowDrag(QWidget& window);

    // Replaces the window manager's move and resize (tests record what reaches them).
    void setSystemDrag(SystemDrag drag) { systemDrag_ = std::move(drag); }

    // A left press on the part of the window that drags it: a move, or with edges a resize.
    void press(const QMouseEvent& event, Qt::Edges edges = {});
    // A pointer move: true when it belongs to a drag (armed or under way).
    bool follow(const QMouseEvent& event);
    void release();

    bool armed() const { return armed_; }
    // The window follows the pointer itself (no window manager took the drag).
    bool following() const { return following_; }

  private:
    void followPointer(QPoint global);

    QWidget& window_;
    SystemDrag systemDrag_;
    bool armed_ = false;
    bool following_ = false;
    Qt::Edges edges_;
    QPoint pressedAt_;
    QPoint offset_;
    QSize sizeAtPress_;
};

}  // namespace fv::ui
