#include "io/TextImport.h"

#include "io/AdHocBedFile.h"
#include "io/FileTypes.h"
#include "io/LineSplit.h"
#include "io/OpenFile.h"

#include <QFile>

namespace ostrel {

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

TextFileKind ImportText(const QString& text, ModelState& model, PlotMarks& marks,
                        const DefaultsState& styles) {
    const QStringList lines = SplitLines(text);
    if (lines.isEmpty())
        return TextFileKind::None;
    switch (TextFileKindOf(lines[0])) {
    case TextFileKind::ForwardModel:
        return ImportForwardModel(model, marks, lines, styles) ? TextFileKind::ForwardModel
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

    QFile file;
    if (!OpenRegularFile(file, path)) {
        ui.MsgBox(kFileNotOpened);
        return {true, TextFileKind::None};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ui.MsgBox(kFileNotOpened);
        return {true, TextFileKind::None};
    }
    file.close();

    TextFileKind read = TextFileKind::None;
    try {
        read = ImportText(QString::fromUtf8(bytes), model, marks, styles);
    } catch (const std::exception&) {
        read = TextFileKind::None; // the model is replaced only after a whole read: it is as it was
    }
    if (read == TextFileKind::None)
        ui.MsgBox(kNotCorrectFormat);
    return {true, read};
}

} // namespace ostrel
