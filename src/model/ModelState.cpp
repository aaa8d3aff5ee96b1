#include "model/ModelState.h"

#include <algorithm>

namespace ostrel {

ModelState GlobalModule;
DefaultsState DefaultsModule;

void ModelState::GrowBedArrays(Integer nBeds, Integer nVert)
{
    if (nBeds > bed.ub())
        bed.Redim(nBeds);
    const Integer bedBound = std::max(beds.ub1(), nBeds);
    const Integer vertBound = std::max(beds.ub2(), nVert);
    beds.Redim(bedBound, vertBound);
}

} // namespace ostrel
