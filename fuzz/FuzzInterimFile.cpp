// The grid-search interim file reader on arbitrary bytes. It reads into values apart from the
// search, so a refused file changes nothing by construction; an accepted one is put into a search
// state whose loops must count their trials, written again, and must read back to the same text.

#include "FuzzSupport.h"
#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchLoops.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

// A model with two ad hoc beds, so that a key bed can be accepted.
const ModelState& ModelWithAdHocBeds() {
    static const ModelState model = [] {
        ModelState m = StartModel();
        m.dbeds = true;
        m.nDbeds = 2;
        for (Integer i = 1; i <= 2; ++i) {
            m.dBed(i).nVert = 3;
            for (Integer k = 1; k <= 3; ++k)
                m.defBeds(i, k) = {100.0 * static_cast<double>(k), 500.0 - 40.0 * static_cast<double>(i)};
        }
        return m;
    }();
    return model;
}

// The search state a stopped search had when it wrote these values.
GridSearchState StoppedSearch(const InterimContents& f, ModelState& model) {
    GridSearchState s;
    ApplyInterim(f, s, model);
    s.Automate.mouseRegion = f.lineFile;
    s.Automate.rectRegion = !f.lineFile;
    s.iramp = f.iramp;
    s.iXloop = f.iXloop;
    s.iYloop = f.iYloop;
    s.iXYloop = f.iXYloop;
    s.iPS = f.iPS;
    s.iTSA = f.iTSA;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ModelState model = ModelWithAdHocBeds();
    const std::optional<InterimContents> read = ParseInterim(bytes, model);
    if (!read)
        return 0;
    Check(read->nTSA >= 1 && read->kb >= 1 && read->kb <= model.nDbeds, "an accepted file has bad counts");

    const GridSearchState stopped = StoppedSearch(*read, model);
    try {
        const SearchLoops loops(stopped, model);
    } catch (const std::invalid_argument&) {
        Fail("an accepted file gives loops that cannot count their trials");
    }
    const QByteArray written = InterimText(stopped, model);
    ModelState againModel = ModelWithAdHocBeds();
    const std::optional<InterimContents> again = ParseInterim(written, againModel);
    Check(again.has_value(), "a written interim file was refused");
    Check(InterimText(StoppedSearch(*again, againModel), againModel) == written,
          "a written interim file read back to other values");
    return 0;
}
