#pragma once
// The optional column-statistics file of a grid search: one TAB-separated row per trial and
// increment, with the trial's ramp, tip, P/S and trishear angle, the displacement and the
// chi-square of the key-bed fit. The file is written whole: rows gather in the save file, which
// replaces the target only when the search closes it.

#include "gridsearch/GridSearchState.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class ColumnStatsFile {
public:
    // Creates the file and writes its header line. Returns nullptr when it cannot be created.
    static std::shared_ptr<ColumnStatsFile> Create(const QString& path);

    // One row; an angle or chi-square that was not computed is written as an empty field.
    void AppendRow(double rampDegrees, double tipX, double tipY, double PS, std::optional<long long> angle,
                   double displ, std::optional<double> chi2);
    // Hands the rows gathered so far to the file.
    bool Flush();
    // Puts the file in place. Returns false when it could not be written.
    bool Close();
    bool IsOpen() const { return file_.isOpen(); }

    explicit ColumnStatsFile(const QString& path) : file_(path) {}

private:
    QSaveFile file_;
    QByteArray pending_;
    bool failed_ = false;
};

inline const QString kColumnStatsDefaultName = QStringLiteral("Column Stats.txt");
inline const QString kColumnStatsNotCreated =
    QStringLiteral("The column statistics file could not be created. The search runs without it.");
inline const QString kColumnStatsNotWritten =
    QStringLiteral("The column statistics file could not be written.");

// The launch's part of the column-statistics file: when the search is to write it, asks for the
// file and opens it with its header. A cancelled dialog, or a file that cannot be created (which is
// said), clears columnText and the search runs without it.
void OpenColumnStats(GridSearchState& search);
// The end of a search: puts the file in place. Returns false when it could not be written.
bool CloseColumnStats(GridSearchState& search);

} // namespace ostrel
