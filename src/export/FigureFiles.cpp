#include "export/FigureFiles.h"

#include "io/SaveFile.h"
#include "model/Platform.h"

#include <QDir>

namespace ostrel {

QString FigureNotWrittenMessage(const QString& path) {
    return QStringLiteral("The figure could not be written to \"%1\". Nothing was saved.")
        .arg(QDir::toNativeSeparators(path));
}

bool WriteFigureFile(const QString& path, const QByteArray& bytes) {
    if (SaveTextFile(path, bytes))
        return true;
    Platform().MsgBox(FigureNotWrittenMessage(path));
    return false;
}

} // namespace ostrel
