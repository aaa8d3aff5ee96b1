#pragma once
// Opening a file that a reader is given. Only a regular file is opened: a FIFO blocks in open or
// read until something writes to it, and a device or a folder is no file to read, so every reader
// treats them as a file it cannot open.

#include <QFile>
#include <QString>

namespace ostrel {

// Opens path read-only into file when it names a regular file (a link to one included). False, with
// file closed, for anything else or when it cannot be opened. Never waits on the file.
bool OpenRegularFile(QFile& file, const QString& path);

} // namespace ostrel
