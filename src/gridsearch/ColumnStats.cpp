#include "gridsearch/ColumnStats.h"

#include "io/FileTypes.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

namespace ostrel {

namespace {

constexpr char kHeader[] = "Ramp\tTip X\tTip Y\tP/S\tZoraredo angle\tDispl\tChi^2\n";
// Rows are handed to the file in pieces of about this size.
constexpr qsizetype kFlushSize = 1 << 20;

void AppendText(QByteArray& out, const std::string& text) {
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::shared_ptr<ColumnStatsFile> ColumnStatsFile::Create(const QString& path) {
    auto file = std::make_shared<ColumnStatsFile>(path);
    if (!file->file_.open(QIODevice::WriteOnly))
        return nullptr;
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
    if (!pending_.isEmpty() && file_.isOpen() && file_.write(pending_) != pending_.size())
        failed_ = true;
    pending_.clear();
    return !failed_;
}

bool ColumnStatsFile::Close() {
    if (!file_.isOpen())
        return false;
    Flush();
    if (failed_) {
        file_.cancelWriting();
        file_.commit();
        return false;
    }
    return file_.commit();
}

void OpenColumnStats(GridSearchState& search) {
    search.tout.reset();
    if (!search.Automate.columnText)
        return;
    const QString path = Platform().GetSaveFile(DialogTypes({&FileTypes1.Text()}), kColumnStatsDefaultName);
    if (!path.isEmpty()) {
        search.tout = ColumnStatsFile::Create(path);
        if (!search.tout)
            Platform().MsgBox(kColumnStatsNotCreated);
    }
    if (!search.tout)
        search.Automate.columnText = false;
}

bool CloseColumnStats(GridSearchState& search) {
    if (!search.Automate.columnText || !search.tout)
        return true;
    const bool written = search.tout->Close();
    search.tout.reset();
    return written;
}

} // namespace ostrel
