/*
 * Inserts the text at the document's end in plain black, whatever format the text before it ends
 * in.
 */
#include "ui/main/RunLogText.h"

#include "ui/main/Window1.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace ostrel {

void AppendToRunLog(Window1& w, const QString& text) {
    QTextCursor cursor(w.TextArea1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    cursor.insertText(text, plain);
}

} // namespace ostrel
