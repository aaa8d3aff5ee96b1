/*
 * Reads and writes the ad hoc bed file. DigitizedBedsText writes a header line, the bed count,
 * then for each bed its point count followed by one line of x and y per point. ReadDigBeds parses
 * the same layout. ImportDigBeds parses into a copy of the model's beds and moves that copy into
 * the model only after the whole file has been read, so a refused file changes nothing.
 * ExportDigitizedBeds asks for a path, writes the text and tells the user when the write fails.
 */
#include "io/AdHocBedFile.h"

#include "io/FileTypes.h"
#include "io/LineSplit.h"
#include "io/SaveFile.h"
#include "io/TextFields.h"
#include "model/NumberFormat.h"

namespace ostrel {

QString DigitizedBedsText(const ModelState& m) {
    TextLines out;
    out.Line(kAdHocHeader);
    out.Line(IntegerField(m.nDbeds));
    // Beds and points are 1-based, matching the indexing of dBed and defBeds.
    for (Integer i = 1; i <= m.nDbeds; ++i) {
        out.Line(IntegerField(m.dBed(i).nVert));
        for (Integer k = 1; k <= m.dBed(i).nVert; ++k)
            out.Line({DoubleField(m.defBeds(i, k).x), DoubleField(m.defBeds(i, k).y)});
    }
    return out.text();
}

namespace {

// The ad hoc beds of a model, read apart from it so that a refused file leaves them whole.
struct AdHocBeds {
    Array1<BedProperties> dBed;
    Array2<Vertex> defBeds;
    Integer nDbeds = 0;
};

void ReadDigBeds(AdHocBeds& a, const QStringList& lines, const DefaultsState& styles) {
    // Reading starts at lines[1], because lines[0] holds the header.
    LineCursor in(lines, 1);
    // A count must fit its array and name no more lines than the file has left.
    const auto readCount = [&in](Integer bound) {
        const Integer n = FileInteger(in.Next());
        if (n < 0 || n > bound || n > in.Remaining())
            throw NotCorrectFormat{};
        return n;
    };
    // The bounds are the arrays' upper indices, so every later dBed(i) and defBeds(i, k) stays
    // inside its array.
    a.nDbeds = readCount(a.dBed.ub());
    for (Integer i = 1; i <= a.nDbeds; ++i) {
        BedProperties& bed = a.dBed(i);
        bed.nVert = readCount(a.defBeds.ub2());
        bed.color = styles.DefBedsColor;
        for (Integer k = 1; k <= bed.nVert; ++k) {
            const QString& line = in.Next();
            // The separator is looked up again for each line, so one file may mix separators.
            LineValues values(line, FindSeperator(line));
            values.Set(1, a.defBeds(i, k).x);
            values.Set(2, a.defBeds(i, k).y);
        }
    }
}

} // namespace

bool ImportDigBeds(ModelState& model, PlotMarks& marks, const QStringList& lines,
                   const DefaultsState& styles) {
    if (lines.isEmpty())
        return false;
    // The copy starts from the model's own beds, so a point field missing from the file keeps the
    // model's value.
    AdHocBeds read{model.dBed, model.defBeds, model.nDbeds};
    try {
        ReadDigBeds(read, lines, styles);
    } catch (const NotCorrectFormat&) {
        return false;
    }
    model.dBed = std::move(read.dBed);
    model.defBeds = std::move(read.defBeds);
    model.nDbeds = read.nDbeds;
    // These fields are set only after a complete read, together with the moved arrays.
    model.dbeds = true;
    marks.PlotDigitizedBeds = true;
    return true;
}

bool ExportDigitizedBeds(const ModelState& model, PlatformSeam& ui) {
    const QString path = ui.GetSaveFile({FileTypes1.Text().ForDialog()}, kAdHocDefaultName);
    if (path.isEmpty())
        return false;
    bool written = false;
    QString reason;
    try {
        written = SaveTextFile(path, DigitizedBedsText(model).toUtf8(), &reason);
    } catch (const std::exception& e) {
        written = false; // a count past its array: the beds cannot be written whole
        reason = FailureText(e);
    }
    if (!written)
        ui.MsgBox(FileNotWrittenMessage(path, reason));
    // The result reports whether a file was chosen, not whether it was written.
    return true;
}

} // namespace ostrel
