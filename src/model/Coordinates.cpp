/*
 * Turns screen pixel positions into model coordinates: the offset from OriginX and OriginY, times
 * scale.
 */
#include "model/ModelState.h"

namespace ostrel {

void ModelState::ScreenToModel(Integer x, Integer y, double& xm, double& ym) const {
    xm = static_cast<double>(x - OriginX) * scale;
    // Y is flipped: with OriginY 550, y 500 and scale 1, ym is 50.
    ym = static_cast<double>(OriginY - y) * scale;
}

void ModelState::ScreenToModelReal(double x, double y, double& xm, double& ym) const {
    xm = (x - OriginX) * scale;
    ym = (OriginY - y) * scale;
}

double ModelState::XmodXscr(double x) const {
    return (x - OriginX) * scale;
}

double ModelState::YmodYscr(double y) const {
    return (OriginY - y) * scale;
}

} // namespace ostrel
