#include "export/FigureFiles.h"

#include "io/SaveFile.h"
#include "model/Platform.h"

#include <QDir>

namespace ostrel {

QString FigureNotWrittenMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The figure could not be written to \"%1\": %2. Nothing was saved.")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool WriteFigureFile(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (SaveTextFile(path, bytes, &reason))
        return true;
    Platform().MsgBox(FigureNotWrittenMessage(path, reason));
    return false;
}

} // namespace ostrel
