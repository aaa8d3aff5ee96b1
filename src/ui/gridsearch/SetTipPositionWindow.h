#pragma once
// The floating palette that tells the user how to drag, on the plot, the area in or the line along
// which the grid search looks for the fault tip. The launch of the search closes it.

#include <QPointer>
#include <QWidget>

class QLabel;

namespace ostrel {

class SetTipPositionWindow : public QWidget {
public:
    // The one palette; a new one is created, shown and opened when none exists.
    static SetTipPositionWindow* Instance();
    // The palette, or nullptr.
    static SetTipPositionWindow* Existing();

    QLabel* Label1 = nullptr;

    // Brings the palette to the front.
    void Show();
    // Run once, at creation: the main window comes to the front, the palette floats above it.
    void Event_Open();

private:
    SetTipPositionWindow();
    static QPointer<SetTipPositionWindow> instance_;
};

} // namespace ostrel
