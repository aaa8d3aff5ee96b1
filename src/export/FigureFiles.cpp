#include "export/FigureFiles.h"

#include "io/SaveFile.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <QDir>

namespace ostrel {

void CopyBedTableChecks(ModelState& m, const std::vector<BedTableCheck>& rows) {
    for (const BedTableCheck& row : rows) {
        const long long k = ValInt(row.number);
        if (k >= 1 && k <= m.nbeds)
            m.bed(k).shown = row.checked;
    }
}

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
