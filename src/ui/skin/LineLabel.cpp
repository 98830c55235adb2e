/*
 * A label that lets mouse events pass through to the widget beneath it.
 */
#include "ui/skin/LineLabel.h"

namespace fv::ui {

LineLabel::LineLabel(const QString& objectName, QWidget* parent)
    : ElidingLabel(objectName, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace fv::ui
