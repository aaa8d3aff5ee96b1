#pragma once
// A colour swatch: a small rectangle filled with a line colour inside a two-coloured border, raised
// or pressed. It takes no focus. A press is offered to its MouseDown handler; when that takes it,
// the release goes to its MouseUp handler wherever the pointer is by then.

#include "model/ModelState.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace ostrel {

class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent);

    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color color);
    void SetBorder(int width, const QColor& topLeft, const QColor& bottomRight);
    QColor TopLeftColor() const { return topLeft_; }
    QColor BottomRightColor() const { return bottomRight_; }

    std::function<bool(ColorSwatch&, int x, int y)> MouseDown;
    std::function<void(ColorSwatch&, int x, int y)> MouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Color fillColor_ = 0;
    int borderWidth_ = 2;
    QColor topLeft_{0x97, 0x9C, 0xA0};
    QColor bottomRight_{0x97, 0x9C, 0xA0};
    bool pressTaken_ = false;
};

} // namespace ostrel
