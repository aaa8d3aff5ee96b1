// Clipping a growth stratum against the growth surface.

#include "model/ModelState.h"

namespace ostrel {

void ModelState::DefineSurface() {
    if (nbeds == nbedsStart)
        return;
}

} // namespace ostrel
