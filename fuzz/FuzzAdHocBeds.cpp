// The ad hoc bed reader on arbitrary lines after its header. A refused file leaves the model as it
// was; accepted beds are written back and read again to the same text.

#include "FuzzSupport.h"
#include "io/LineSplit.h"

#include <cstddef>
#include <cstdint>

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList lines{kAdHocHeader};
    lines += SplitLines(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    ModelState model = StartModel();
    PlotMarks marks;
    static const QString before = Fingerprint(model, marks);

    if (!ImportDigBeds(model, marks, lines)) {
        Check(Fingerprint(model, marks) == before, "a refused file changed the model");
        return 0;
    }
    Check(model.dbeds && marks.PlotDigitizedBeds, "accepted beds were not switched on");
    const QString written = DigitizedBedsText(model);
    ModelState again = model;
    PlotMarks againMarks = marks;
    Check(ImportDigBeds(again, againMarks, SplitLines(written)), "written ad hoc beds were refused");
    Check(DigitizedBedsText(again) == written, "written ad hoc beds read back to other values");
    return 0;
}
