#pragma once
// Writing a whole file at once. The bytes go to a temporary file beside the target, which replaces
// the target only when everything was written, so a failed save leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace ostrel {

inline const QString kFileNotWritten = QStringLiteral("The file could not be written. Nothing was saved.");

// Writes bytes as the whole content of path. Returns false, and leaves any file at path untouched,
// when the file cannot be created, written or put in place.
bool SaveTextFile(const QString& path, const QByteArray& bytes);

} // namespace ostrel
