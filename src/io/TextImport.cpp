#include "io/TextImport.h"

#include "io/AdHocBedFile.h"
#include "io/FileTypes.h"
#include "io/LineSplit.h"
#include "io/OpenFile.h"

#include <new>
#include <stdexcept>

namespace ostrel {

std::optional<QByteArray> ReadChosenTextFile(const QString& path, qint64 maxBytes, PlatformSeam& ui) {
    QByteArray bytes;
    QString reason;
    if (ReadWholeFile(path, maxBytes, bytes, &reason) == WholeRead::Read)
        return bytes;
    ui.MsgBox(FileNotReadMessage(path, reason));
    return std::nullopt;
}

TextFileKind TextFileKindOf(const QString& firstLine) {
    const auto is = [&firstLine](const QString& header) {
        return firstLine.compare(header, Qt::CaseInsensitive) == 0;
    };
    if (is(kModelHeader27) || is(kModelHeader40))
        return TextFileKind::ForwardModel;
    if (is(kAdHocHeader))
        return TextFileKind::AdHocBeds;
    return TextFileKind::None;
}

namespace {

// Why a text is refused for its shape: more lines than the largest model text file, with what an
// editor adds, or a line longer than it may hold (an ad hoc bed file has fewer and shorter ones). Cut
// into lines, and each line into its values, a text of any other shape would take many times its
// size. Empty for a text of that shape.
QString ShapeRefusal(const QString& text) {
    qsizetype lines = 0;
    qsizetype longLine = 0;
    // Each line is counted with its end, which the last may lack.
    const bool within = ForEachLine(text, [&](qsizetype, qsizetype length) {
        ++lines;
        if (length + 1 > kLongestModelFileLine) {
            longLine = lines;
            return false;
        }
        return lines <= kLargestModelFileLines;
    });
    if (within)
        return {};
    if (longLine > 0)
        return QStringLiteral(
                   "its line %1 is longer than a line of a model text file (at most %2 characters)")
            .arg(longLine)
            .arg(kLongestModelFileLine - 1);
    return QStringLiteral("it has more lines than a model text file (at most %1)")
        .arg(kLargestModelFileLines);
}

} // namespace

TextFileKind ImportText(QString text, ModelState& model, PlotMarks& marks, const DefaultsState& styles,
                        QString* reason) {
    if (QString refusal = ShapeRefusal(text); !refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return TextFileKind::None;
    }
    const QStringList lines = SplitLines(text);
    text = QString(); // the lines hold it now
    if (lines.isEmpty())
        return TextFileKind::None;
    switch (TextFileKindOf(lines[0])) {
    case TextFileKind::ForwardModel:
        return ImportForwardModel(model, marks, lines, styles, reason) ? TextFileKind::ForwardModel
                                                                       : TextFileKind::None;
    case TextFileKind::AdHocBeds:
        return ImportDigBeds(model, marks, lines, styles) ? TextFileKind::AdHocBeds : TextFileKind::None;
    case TextFileKind::None:
        break;
    }
    return TextFileKind::None;
}

ImportResult ImportTextFile(ModelState& model, PlotMarks& marks, PlatformSeam& ui,
                            const DefaultsState& styles) {
    const QString path = ui.GetOpenFile({FileTypes1.Named(QStringLiteral("text/plain")).ForDialog()});
    if (path.isEmpty())
        return {};

    // An ad hoc bed file, of at most kBedBound beds of kBedVertexBound points, is far smaller than
    // the largest model text file: that is the most either kind of file can take.
    static_assert(TextFileBytes(2 + kBedBound * (kBedVertexBound + 1), 2) < kLargestModelFileBytes);
    std::optional<QByteArray> bytes = ReadChosenTextFile(path, kLargestModelFileBytes, ui);
    if (!bytes)
        return {true, TextFileKind::None};

    // The model is replaced only after a whole read: whatever fails, it is as it was. The bytes go
    // once they are text, and the text once it is lines.
    TextFileKind read = TextFileKind::None;
    QString reason;
    try {
        QString text = QString::fromUtf8(*bytes);
        bytes.reset();
        read = ImportText(std::move(text), model, marks, styles, &reason);
    } catch (const std::bad_alloc& e) {
        ui.MsgBox(FileNotReadMessage(path, FailureText(e)));
        return {true, TextFileKind::None};
    } catch (const std::length_error& e) {
        ui.MsgBox(FileNotReadMessage(path, FailureText(e)));
        return {true, TextFileKind::None};
    } catch (const std::exception&) {
        read = TextFileKind::None;
    }
    // A file refused for its size or shape is named with the bound it passes.
    if (read == TextFileKind::None)
        ui.MsgBox(reason.isEmpty() ? kNotCorrectFormat : FileNotReadMessage(path, reason));
    return {true, read};
}

} // namespace ostrel
