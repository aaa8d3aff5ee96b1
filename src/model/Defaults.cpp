// The start-up model: every property's default and the default model laid out from them.

#include "model/ModelState.h"

#include <cmath>

namespace ostrel {

void ModelState::SetDefaultValues(DefaultsState& defaults, Integer canvasHeight) {
    dbeds = false;
    OriginX = 30;
    OriginY = canvasHeight - 50; // elevation 0 lies 50 pixels above the bottom of the canvas

    ScrOriginX = 0;
    ScrOriginY = 0;
    SvAnimation = false;
    nfaults = 0;
    BedPtSpacing = 2.0;
    CenterConc = 1.0;
    plotPP = false;
    NormVelField = true;
    i_display = 2;
    Alpha = 0.0;
    ClipGrowth = true;
    JinGroshong = true;
    calcStrain = true;
    parallel = true;
    RampUp = false;
    highRes = false;
    Slip = 100.0;
    n_ellipse = 0;
    displ = 0.0;
    prop = 0.0;
    nr = 1;
    neg = 1;
    nbeds = 5;
    nbedsStart = 5;
    nPP = 0;
    LeftEdge = 50;
    BedLength = 1000.0;
    scale = 1.0;
    nSurfVert = 0;

    // A 30 degree thrust with a symmetric 60 degree trishear zone.
    ramp(1) = -30.0 / kDegPerRad;
    gamma = 30.0 / kDegPerRad;
    HWgamma = gamma;
    FWgamma = gamma;
    PS_ratio = 1.5;
    slipIncr(1) = 2.0;
    enteredSlipIncr = 0.0;
    derivedSlipIncr = 0.0;

    nPPsteps.Clear();

    defaults.GrowthStrataColor = 0xFF8000;
    defaults.GrowthStrataWeight = 1.0f;
    defaults.preGrowthColor = 0x000000;
    defaults.preGrowthWeight = 1.0f;
    defaults.OFcolor = 0x808080;
    defaults.OFweight = 2.0f;
    Fault.faultColor = 0x000000;
    Fault.faultWeight = 2.0f;
    Fault.kinkColor = 0x00B300;
    Fault.kinkWeight = 1.0f;
    Fault.tsColor = 0xB3B3B3;
    Fault.tsWeight = 1.0f;
    defaults.DefBedsColor = 0x804000;
    defaults.DefBedsWeight = 1.0f;
    strn.selColor = 0xFCDE21;

    // Every row of the bed table, live or not, gets a flat bed of the default length; the live ones
    // are stacked 30 units apart from elevation 0 upwards.
    const Integer nVert = static_cast<Integer>(std::trunc(BedLength / std::abs(BedPtSpacing)));
    for (Integer i = 1; i <= bed.ub(); ++i) {
        BedProperties& row = bed(i);
        row.dip = 0.0;
        row.nVert = nVert;
        if (i > nbeds) {
            row.top = -100.0;
        } else {
            row.top = 30.0 * static_cast<double>(i) - 30.0;
            row.color = defaults.preGrowthColor;
            row.weight = defaults.preGrowthWeight;
        }
        row.shown = true;
    }

    nbedsOld = 0;
    Loadbeds(LeftEdge);

    ptperEllps = 15;
    LoadCircles();

    // The tip on the lowest bed at model x = 300.
    xyf(2) = {static_cast<double>(OriginX) + 300.0, static_cast<double>(OriginY)};
    SetFirstPt();

    ramplength(1) = kOpenSegmentLength;
    rampDispl(1) = 0.0;
    x_old = xyf(2).x;
    y_old = xyf(2).y;

    SetTSBoundaries();
    for (Integer i = 1; i <= nr; ++i)
        rampSlope(i) = RampSlopeOf(ramp(i));
    CalcIntercepts(true);

    firstSlip = Slip;
    parallel = true;
    AsymmTS = false;
    HWpercent = 0.5;
    ClipGrowth = true;

    strn.fillByStrain = false;
    strn.ellColor = 0xFF0000;
    strn.ellWeight = 1.0f;
    strn.ell5Color = 0x0000FF;
    strn.ell5Weight = 1.0f;
    strn.axesColor = 0xDD428C;
    strn.axesWeight = 1.0f;
    strn.lnfeColor = 0x0080FF;
    strn.lnfeWeight = 1.0f;
}

} // namespace ostrel
