#pragma once
// The floating instruction palette shown while an ad hoc bed is digitized with the mouse. The
// canvas closes it when the bed is finished.

#include <QWidget>

class QLabel;

namespace ostrel {

class DrawingBed : public QWidget {
public:
    // The palette, created on first use.
    static DrawingBed& Instance();
    // The palette when it exists, else nullptr.
    static DrawingBed* Existing();

    QLabel* Label1 = nullptr;

    // Shows the palette, or brings the one palette to the front.
    void Show();

private:
    DrawingBed();
};

} // namespace ostrel
