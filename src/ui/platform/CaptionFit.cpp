#include "ui/platform/CaptionFit.h"

#include <QLabel>

#include <algorithm>

namespace ostrel {

void FitCaption(QWidget* caption, int minLeft, int maxRight) {
    QRect r = caption->geometry();
    const int need = caption->sizeHint().width();
    if (need <= r.width())
        return;
    const auto* label = qobject_cast<const QLabel*>(caption);
    const bool rightAligned = label && (label->alignment() & Qt::AlignRight);
    // QRect's right() is the last pixel inside.
    const auto growRight = [&] { r.setRight(std::max(r.right(), std::min(maxRight, r.left() + need) - 1)); };
    const auto growLeft = [&] { r.setLeft(std::min(r.left(), std::max(minLeft, r.right() + 1 - need))); };
    if (rightAligned) {
        growLeft();
        growRight();
    } else {
        growRight();
        growLeft();
    }
    caption->setGeometry(r);
}

void FitWrappedCaption(QLabel* label, int minLeft, int maxRight) {
    QRect r = label->geometry();
    if (label->heightForWidth(r.width()) <= r.height())
        return;
    const int centre = r.left() + r.width() / 2;
    const int widest = std::max(r.width(), maxRight - minLeft);
    int width = r.width();
    while (width < widest && label->heightForWidth(width) > r.height())
        ++width;
    const int left = std::clamp(centre - width / 2, minLeft, std::max(minLeft, maxRight - width));
    r.setRect(left, r.top(), width, std::max(r.height(), label->heightForWidth(width)));
    label->setGeometry(r);
}

} // namespace ostrel
