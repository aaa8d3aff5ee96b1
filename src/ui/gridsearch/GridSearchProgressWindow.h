#pragma once
// The small floating window of a running grid search: the number of trial models done, the total,
// a bar with the share done, the elapsed time, and "Suspend", which asks the search to stop. It
// holds no search logic: the launch shows it, the grid-search timer writes it and closes it.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ostrel {

class GridSearchProgressWindow : public QWidget {
public:
    // The one progress window; a new one is created hidden when none exists.
    static GridSearchProgressWindow* Instance();
    // The progress window, or nullptr.
    static GridSearchProgressWindow* Existing();

    QLabel* Label1 = nullptr;        // "model: "
    QLineEdit* TextField1 = nullptr; // the trial models done
    QLabel* Label2 = nullptr;        // "of " + total + " models"
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Suspend"
    QLabel* Label3 = nullptr;           // the elapsed time

    // Whatever is typed or written into the counter, it shows the current count.
    void TextField1_TextChange(QLineEdit* field);
    // Suspend: the search stops at its next trial; the timer then ends it.
    void PushButton1_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GridSearchProgressWindow();
    static QPointer<GridSearchProgressWindow> instance_;
};

} // namespace ostrel
