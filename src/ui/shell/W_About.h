#pragma once
// The About window: the program's picture, name and version, and the credits. A click into it
// closes it; Windows > About opens it again.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace ostrel {

class W_About : public QWidget {
public:
    // The open About window, built and shown when none is open.
    static W_About* Instance();
    // The open About window, or nullptr.
    static W_About* Existing();

    QLabel* Label1 = nullptr;     // the program's name
    QLabel* Label2 = nullptr;     // the version
    QLabel* ImageWell1 = nullptr; // the program's picture
    QLabel* Label3 = nullptr;     // the maker and the years
    QTextEdit* TextArea1 = nullptr;

    void Event_Open();
    void TextArea1_Open();
    bool Event_MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Escape closes the window as a click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    W_About();
    static QPointer<W_About> instance_;
};

} // namespace ostrel
