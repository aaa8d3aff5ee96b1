// File > Import Text File on arbitrary bytes: the import dispatch, the model text reader in both
// layouts and the ad hoc bed reader. A refused file leaves the model as it was; an accepted one
// is written back and reads again to the same text.

#include "FuzzSupport.h"
#include "io/LineSplit.h"
#include "io/TextImport.h"

#include <cstddef>
#include <cstdint>

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ModelState model = StartModel();
    PlotMarks marks{true, false, false};
    static const QString before = Fingerprint(model, marks);

    const TextFileKind kind = ImportText(text, model, marks);
    if (kind == TextFileKind::None) {
        Check(Fingerprint(model, marks) == before, "a refused file changed the model");
        return 0;
    }
    if (kind == TextFileKind::ForwardModel) {
        const QString written = ForwardModelText(model, marks);
        ModelState again = model;
        PlotMarks againMarks = marks;
        Check(ImportForwardModel(again, againMarks, SplitLines(written)), "a written model was refused");
        Check(ForwardModelText(again, againMarks) == written, "a written model read back to other values");
    } else {
        const QString written = DigitizedBedsText(model);
        ModelState again = model;
        PlotMarks againMarks = marks;
        Check(ImportDigBeds(again, againMarks, SplitLines(written)), "written ad hoc beds were refused");
        Check(DigitizedBedsText(again) == written, "written ad hoc beds read back to other values");
    }
    return 0;
}
