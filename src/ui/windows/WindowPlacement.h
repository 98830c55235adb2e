// Where a window the client opens on its own appears: over the middle of the window it belongs
// to, so the user finds it where they look; over the middle of the screen while that window is
// hidden in the tray or minimised. Called before the window is shown, so the window manager
// maps it there instead of choosing a free corner.
#pragma once

class QWidget;

namespace fv::ui {

void centreOver(QWidget& window, const QWidget* owner);

}  // namespace fv::ui
