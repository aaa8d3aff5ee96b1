#pragma once
// The floating instruction palette shown while a multi-bend fault is drawn with the mouse. The
// canvas closes it when the drawn fault is finished.

#include <QWidget>

class QLabel;

namespace ostrel {

class DrawingFault : public QWidget {
public:
    // The palette, created on first use.
    static DrawingFault& Instance();
    // The palette when it exists, else nullptr.
    static DrawingFault* Existing();

    QLabel* Label1 = nullptr;

    // Shows the palette and gives the main window back its activation.
    void Show();

private:
    DrawingFault();
};

} // namespace ostrel
