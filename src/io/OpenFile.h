#pragma once
// Which files the readers open and the writers replace: regular files only. A FIFO blocks in open or
// read until something writes to it, and a device, a socket or a folder is no file to read; writing
// over any of them would replace it with a regular file. A link to a regular file counts as one.
// Also the words in which a message says why a file could not be opened or written.

#include <QFile>
#include <QString>

namespace ostrel {

// Why a file that is there is neither read nor replaced.
inline const QString kNotARegularFile = QStringLiteral("it is not a regular file");

// Opens path read-only into file when it names a regular file (a link to one included). False, with
// file closed, for anything else or when it cannot be opened; reason, when given, then receives why,
// in the user's words. Never waits on the file.
bool OpenRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

// True when path names nothing yet or a regular file (a link to one included): the only names a
// writer saves to. Asked of the name alone, so a pipe is never opened and nothing waits.
bool IsNewOrRegularFile(const QString& path);

// Why a file could not be opened, created or written, from the system's error number, in the user's
// words: "the disk is full", "the file system is read-only", "permission denied", ...
QString FileErrorReason(int error);

} // namespace ostrel
