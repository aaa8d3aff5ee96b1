#pragma once
// The program's multi-line text control. Qt's own text edit crashes when it pastes clipboard data
// that holds nothing (a middle click or Ctrl+V with an empty clipboard or selection, as the window
// system hands it over): this one pastes nothing instead. Use it for every multi-line text field.

#include <QTextEdit>

namespace ostrel {

class GuardedTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    // Whether a paste of these data inserts anything: false for missing or empty data.
    static bool HoldsPaste(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace ostrel
