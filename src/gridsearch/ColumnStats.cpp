#include "gridsearch/ColumnStats.h"

#include "io/FileTypes.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <QDir>

namespace ostrel {

namespace {

constexpr char kHeader[] = "Ramp\tTip X\tTip Y\tP/S\tZoraredo angle\tDispl\tChi^2\n";
// Rows are handed to the file in pieces of about this size.
constexpr qsizetype kFlushSize = 1 << 20;

void AppendText(QByteArray& out, const std::string& text) {
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::shared_ptr<ColumnStatsFile> ColumnStatsFile::Create(const QString& path, QString* reason) {
    auto file = std::make_shared<ColumnStatsFile>(path);
    if (!file->file_.Open()) {
        if (reason)
            *reason = file->Reason();
        return nullptr;
    }
    file->pending_.append(kHeader);
    return file;
}

void ColumnStatsFile::AppendRow(double rampDegrees, double tipX, double tipY, double PS,
                                std::optional<long long> angle, double displ, std::optional<double> chi2) {
    AppendText(pending_, StrStd(rampDegrees));
    pending_.append('\t');
    AppendText(pending_, StrStd(tipX));
    pending_.append('\t');
    AppendText(pending_, StrStd(tipY));
    pending_.append('\t');
    AppendText(pending_, StrStd(PS));
    pending_.append('\t');
    if (angle)
        pending_.append(QByteArray::number(*angle));
    pending_.append('\t');
    AppendText(pending_, StrStd(displ));
    pending_.append('\t');
    if (chi2)
        AppendText(pending_, StrStd(*chi2));
    pending_.append('\n');
    if (pending_.size() >= kFlushSize)
        Flush();
}

bool ColumnStatsFile::Flush() {
    if (!pending_.isEmpty() && file_.IsOpen())
        file_.Write(pending_);
    pending_.clear();
    return file_.Reason().isEmpty();
}

bool ColumnStatsFile::Close() {
    if (!file_.IsOpen())
        return false;
    Flush();
    return file_.Commit();
}

QString ColumnStatsNotCreatedMessage(const QString& path, const QString& reason) {
    return QStringLiteral(
               "The column statistics file \"%1\" could not be created: %2. The search runs without it.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString ColumnStatsNotWrittenMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The column statistics file \"%1\" could not be written: %2. Nothing was saved.")
        .arg(QDir::toNativeSeparators(path), reason);
}

void OpenColumnStats(GridSearchState& search) {
    search.tout.reset();
    if (!search.Automate.columnText)
        return;
    const QString path = Platform().GetSaveFile(DialogTypes({&FileTypes1.Text()}), kColumnStatsDefaultName);
    if (!path.isEmpty()) {
        QString reason;
        search.tout = ColumnStatsFile::Create(path, &reason);
        if (!search.tout)
            Platform().MsgBox(ColumnStatsNotCreatedMessage(path, reason));
    }
    if (!search.tout)
        search.Automate.columnText = false;
}

bool CloseColumnStats(GridSearchState& search) {
    if (!search.Automate.columnText || !search.tout)
        return true;
    const bool written = search.tout->Close();
    if (!written)
        Platform().MsgBox(ColumnStatsNotWrittenMessage(search.tout->Path(), search.tout->Reason()));
    search.tout.reset();
    return written;
}

} // namespace ostrel
