/*
 * A widget that shows one Skin picture or nothing. setPicture and setDimmed store their state,
 * mirror it in the "picture" and "dimmed" properties, and repaint only when it changes; paintEvent
 * draws the picture across the whole widget.
 */
#include "ui/skin/SkinImage.h"

#include <QPainter>

namespace fv::ui {

SkinImage::SkinImage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setProperty("picture", QString());
}

void SkinImage::setPicture(std::optional<Skin::Picture> picture) {
    if (picture_ == picture)
        return;
    picture_ = picture;
    setProperty("picture", picture ? Skin::name(*picture) : QString());
    update();
}

void SkinImage::setDimmed(bool dimmed) {
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    setProperty("dimmed", dimmed);
    update();
}

void SkinImage::paintEvent(QPaintEvent*) {
    if (!picture_)
        return;
    QPainter p(this);
    if (dimmed_)
        p.setOpacity(0.35);
    Skin::draw(p, QRectF(rect()), *picture_);
}

}  // namespace fv::ui
