#include "ui/platform/GuardedTextEdit.h"

#include <QMimeData>

namespace ostrel {

bool GuardedTextEdit::HoldsPaste(const QMimeData* source) {
    return source != nullptr && !source->formats().isEmpty();
}

bool GuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsPaste(source) && QTextEdit::canInsertFromMimeData(source);
}

void GuardedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (HoldsPaste(source))
        QTextEdit::insertFromMimeData(source);
}

} // namespace ostrel
