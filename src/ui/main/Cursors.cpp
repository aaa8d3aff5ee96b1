/*
 * Gives the canvas one Qt cross cursor, built on first call and shared.
 */
#include "ui/main/Cursors.h"

namespace ostrel {

QCursor& xcurs() {
    static QCursor cursor(Qt::CrossCursor);
    return cursor;
}

} // namespace ostrel
