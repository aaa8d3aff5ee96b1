#pragma once
// Which files the readers open and the writers replace: regular files only. A FIFO blocks in open or
// read until something writes to it, and a device, a socket or a folder is no file to read; writing
// over any of them would replace it with a regular file. A link to a regular file counts as one.
// Also the words in which a message says why a file could not be opened or written, and the whole
// read of a text file no larger than what its kind can hold.

#include "model/NumberFormat.h"

#include <QByteArray>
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

// Room for one number of a text file, over the whole file: a coordinate written in full
// (-12345.678901234567) with the TAB or the line's end after it takes 20 bytes, and the rest is room
// for blanks, labels and the odd longer number (a tiny one is written with all its zeros).
inline constexpr qint64 kTextFileBytesPerNumber = 32;

// The most bytes a text file of lines lines, each of at most numbers numbers (or a label as long),
// may take. A file larger than that is none of its kind, and reading it would only cost memory, many
// times its size.
constexpr qint64 TextFileBytes(qint64 lines, qint64 numbers) {
    return lines * numbers * kTextFileBytesPerNumber;
}

// The longest line of at most numbers numbers, each at its longest. Any one line may be that long
// (a tiny number is rare, but can stand anywhere), while a whole file is reckoned by TextFileBytes.
constexpr qint64 TextLineBytes(qint64 numbers) {
    return numbers * kLongestNumberBytes;
}

enum class WholeRead {
    Read,      // bytes holds the whole file
    NotOpened, // it is missing, no regular file or could not be read
    Refused,   // it is larger than its kind can be, or there is not enough memory to hold it
};

// Reads the whole of a regular file (as OpenRegularFile opens it) of at most maxBytes bytes into
// bytes. A larger file is refused by its size ("it is too large (" SizePastBound ")"), before a byte
// of it is read. Anything but Read leaves bytes empty; reason, when given, then receives why, in the
// user's words.
WholeRead ReadWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* reason = nullptr);

// The message for a file that is not read: its name and why.
QString FileNotReadMessage(const QString& path, const QString& reason);

// A size past a bound and the bound, for a reason such as "it is too large (%1)": "45.0 MB; at most
// 41.7 MB are read", each to a tenth of its unit, or in bytes when the two would read alike.
QString SizePastBound(qint64 size, qint64 bound);

} // namespace ostrel
