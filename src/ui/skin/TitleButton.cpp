/*
 * Makes a skin picture into a title-bar button. The constructor shows the normal picture. Pointer
 * enter swaps in the hover picture, and leave puts the normal one back. A left release inside the
 * button's bounds goes through click(), which emits clicked() only while the button is enabled.
 * Presses are accepted here, so they never reach the window underneath.
 */
#include "ui/skin/TitleButton.h"

#include <QApplication>
#include <QMouseEvent>

namespace fv::ui {

TitleButton::TitleButton(const QString& objectName, Skin::Picture normal, Skin::Picture over,
                         QWidget* parent)
    : SkinImage(objectName, parent), normal_(normal), over_(over) {
    setPicture(normal_);
    setCursor(Qt::PointingHandCursor);
}

void TitleButton::click() {
    if (isEnabled())
        emit clicked();
}

void TitleButton::enterEvent(QEnterEvent*) {
    setPicture(over_);
    // While the application shows a wait or busy override cursor, the button leaves its own cursor
    // as it was.
    const QCursor* busy = QApplication::overrideCursor();
    if (!busy || (busy->shape() != Qt::WaitCursor && busy->shape() != Qt::BusyCursor))
        setCursor(Qt::PointingHandCursor);
}

void TitleButton::leaveEvent(QEvent*) {
    setPicture(normal_);
}

void TitleButton::mousePressEvent(QMouseEvent* event) {
    // Taken here: a press on the button never drags the window.
    event->accept();
}

void TitleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

}  // namespace fv::ui
