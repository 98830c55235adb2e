// A picture in the title bar that acts as a button (minimize, close): it lights up under the
// pointer and reports a click on release inside it. A screen reader sees a push button named
// by its hint (which the language sets) with a press action.
#pragma once

#include "ui/skin/SkinImage.h"

namespace fv::ui {

class TitleButton : public SkinImage {
    Q_OBJECT

  public:
    TitleButton(const QString& objectName, Skin::Picture normal, Skin::Picture over,
                QWidget* parent);

    // What a click does (also the accessible press).
    void click();

  signals:
    void clicked();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Skin::Picture normal_;
    Skin::Picture over_;
};

}  // namespace fv::ui
