/*
 * Centres a window over its owner, or over a screen when the owner is hidden or minimised.
 */
#include "ui/windows/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace fv::ui {

void centreOver(QWidget& window, const QWidget* owner) {
    QRect area;
    if (owner && owner->isVisible() && !owner->isMinimized()) {
        area = owner->frameGeometry();
    } else {
        QScreen* screen = owner ? owner->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    // A 400 × 300 window over a 1920 × 1080 area at 0,0 lands at 759,389.
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace fv::ui
