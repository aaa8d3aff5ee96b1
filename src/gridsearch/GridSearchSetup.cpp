#include "gridsearch/GridSearchSetup.h"

#include "gridsearch/InterimFile.h"
#include "model/BedBound.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

struct Counts {
    Integer nRamp = 0, nPS = 0, nTSA = 0, nX = 0, nY = 0, nXY = 0, total = 0;
};

struct Region {
    double xMin, xMax, yMin, yMax;
};

// The tip region in internal units: x shifted by the origin, elevations flipped about it (the
// typed maximum becomes the smaller canvas y), collapsed to its corner for a step of one unit.
Region InternalRegion(const GridSearchEntries& e, const ModelState& m, double scale, double XYstep) {
    Region r{e.Xmin / scale, e.Xmax / scale, e.Ymin / scale, e.Ymax / scale};
    if (!e.mouseRegion) {
        r.xMin += m.OriginX;
        r.xMax += m.OriginX;
        const double typedMin = r.yMin;
        r.yMin = m.OriginY - r.yMax;
        r.yMax = m.OriginY - typedMin;
    }
    if (XYstep == 1.0) {
        r.xMax = r.xMin;
        r.yMax = r.yMin;
    }
    return r;
}

// The entries as the search state holds them before the launch converts them: displacements and
// the tip region in internal units, the sweeps off, the options and the key bed.
void StoreEntries(const GridSearchEntries& e, double scale, double XYstep, GridSearchState& s) {
    s.rampMin = e.rampMin;
    s.rampMax = e.rampMax;
    s.rampStep = e.rampStep;
    s.PSmin = e.PSmin;
    s.PSmax = e.PSmax;
    s.PSstep = e.PSstep;
    s.TSAmin = e.TSAmin;
    s.TSAmax = e.TSAmax;
    s.TSAstep = e.TSAstep;
    s.DisplMin = e.DisplMin / scale;
    s.DisplMax = e.DisplMax / scale;
    s.DisplStep = e.DisplStep / scale;
    s.XminGS = e.Xmin / scale;
    s.XmaxGS = e.Xmax / scale;
    s.YminGS = e.Ymin / scale;
    s.YmaxGS = e.Ymax / scale;
    s.XYstep = XYstep;

    // No concentration or asymmetry sweep.
    s.AdvOpt = false;
    s.CConcMin = 1.0;
    s.CConcStep = 0.0;
    s.AsymmMin = 0.0;
    s.AsymmStep = 0.0;
    s.Automate.forceEval = false;
    s.Automate.concSearch = false;

    s.Automate.toMaxDispl = e.toMaxDispl;
    s.Automate.allBeds = e.allBeds;
    s.Automate.columnText = e.columnText;
    s.Automate.mouseRegion = e.mouseRegion;
    s.Automate.slice2D = e.slice2D;
    s.Automate.rectRegion = e.rectRegion;

    s.kb = e.keyBedRow + 1;
    s.Automate.keyBed = s.kb;
}

} // namespace

namespace {

QString QuotedRow(const QString& caption) {
    QString row = caption;
    if (row.endsWith(QLatin1Char(':')))
        row.chop(1);
    return QLatin1Char('"') + row + QLatin1Char('"');
}

} // namespace

QString FormFieldName(const QString& caption, const QString& column) {
    return QuotedRow(caption) + QLatin1Char(' ') + column;
}

QString StepRefusal(const QString& caption) {
    return QuotedRow(caption) +
           QStringLiteral(
               " step must lead from the minimum to the maximum: above 0 when the maximum is larger, "
               "below 0 when it is smaller, 0 only when they are equal. Nothing was changed.");
}

QString ZeroStepRefusal(const QString& caption) {
    return QuotedRow(caption) + QStringLiteral(" step must be a number other than 0. Nothing was changed.");
}

QString KeyBedWithoutPoints(Integer keyBed) {
    return QStringLiteral("The key bed, ad hoc bed %1, has no points yet. Choose an ad hoc bed that has been "
                          "digitized. Nothing was changed.")
        .arg(static_cast<qlonglong>(keyBed));
}

QString SetUpSearch(const GridSearchEntries& e, GridSearchState& s, ModelState& m) {
    const double scale = std::abs(m.scale);
    const double displStep = std::abs(e.DisplStep / scale);
    const double XYstep = e.XYstep / scale;

    // The key bed is asked for first, whatever the ranges say; the model stays as it was.
    const Integer kb = e.keyBedRow + 1;
    if (kb < 1 || kb > m.nDbeds || kb > m.dBed.ub()) {
        StoreEntries(e, scale, XYstep, s);
        return kSelectKeyBed;
    }

    const double slip = CappedSlipIncrement(m.slipIncr(1), displStep);
    const double kminValue = std::trunc(std::abs(e.DisplMin / scale / slip));

    // Every range must count its values from its minimum to its maximum before anything changes; the
    // first whose step cannot is named, in the form's order. A region dragged on the canvas brings
    // its own counts.
    struct Range {
        const QString& caption;
        double min, max, step;
    };
    const Range ranges[] = {
        {kRampCaption, e.rampMin, e.rampMax, e.rampStep},
        {kPSCaption, e.PSmin, e.PSmax, e.PSstep},
        {kAngleCaption, e.TSAmin / kFullDegPerHalfRad, e.TSAmax / kFullDegPerHalfRad,
         e.TSAstep / kFullDegPerHalfRad},
    };
    const Region region = InternalRegion(e, m, scale, XYstep);
    const Range tipRanges[] = {{kTipBox, region.xMin, region.xMax, XYstep},
                               {kTipBox, region.yMin, region.yMax, XYstep}};
    for (const Range& range : ranges)
        if (!StepReaches(range.min, range.max, range.step))
            return StepRefusal(range.caption);
    if (!(displStep > 0.0 && std::isfinite(displStep)))
        return ZeroStepRefusal(kDisplacementCaption);
    if (!e.mouseRegion)
        for (const Range& range : tipRanges)
            if (!StepReaches(range.min, range.max, range.step))
                return StepRefusal(range.caption);
    if (slip == 0.0 || !std::isfinite(slip))
        return kSearchIncrementZero;

    // Each range, and the trial models of them all, must be few enough to count.
    Counts n;
    n.nRamp = SearchCount(e.rampMin, e.rampMax, e.rampStep);
    n.nPS = SearchCount(e.PSmin, e.PSmax, e.PSstep);
    n.nTSA = SearchCount(ranges[2].min, ranges[2].max, ranges[2].step);
    Integer positions = 1;
    if (!e.mouseRegion) {
        n.nX = SearchCount(region.xMin, region.xMax, XYstep);
        n.nY = SearchCount(region.yMin, region.yMax, XYstep);
        if (__builtin_mul_overflow(n.nX, n.nY, &positions))
            positions = 0;
    }
    const bool lineSearch = e.mouseRegion && !e.rectRegion;
    const Integer ramps = lineSearch ? 1 : n.nRamp;
    Integer total = 0;
    if (__builtin_mul_overflow(n.nPS, n.nTSA, &total) || __builtin_mul_overflow(total, ramps, &total) ||
        __builtin_mul_overflow(total, positions, &total))
        total = 0;
    if (n.nRamp < 1 || n.nPS < 1 || n.nTSA < 1 || positions < 1 || total < 1)
        return kTooManyModels;
    if (n.nTSA > kMaxTrishearAngles)
        return kTooManyAngles;
    // A first fitted increment past what an Integer holds is a trial longer than any.
    if (!IncrementsFit(e.DisplMax / scale, slip) || !(kminValue < 9.0e18))
        return kTrialTooLong;
    // Trials fit the key bed from increment kmin on: when none reaches it, none could restore it.
    if (kminValue > LastIncrementWithoutFit(e.DisplMax / scale, slip, kRestorationWindow, e.toMaxDispl))
        return kminValue > LongestTrialIncrements(e.DisplMax / scale, slip) ? kDisplacementMinimumPastMaximum
                                                                            : kDisplacementMinimumPastTrials;
    if (m.dBed(kb).nVert < 1)
        return KeyBedWithoutPoints(kb);

    // The entries, in internal units.
    s.modelBefore = std::make_shared<const ModelBeforeSearch>(m);
    StoreEntries(e, scale, XYstep, s);
    m.AsymmTS = false;
    m.nr = 1; // the search restores the fault's first segment only

    s.bestK = kNoBestIncrement;
    s.theRange = kRestorationWindow;
    s.suspInv = false;
    s.nModel = 0;
    s.resumeInversion = false;

    CopyAdHocBedsToModelBeds(m);
    m.InitModel();

    s.DisplStep = displStep;
    m.slipIncr(1) = slip;
    s.kmin = static_cast<Integer>(kminValue);
    m.slipIncr(1) = e.reverse ? -std::abs(m.slipIncr(1)) : std::abs(m.slipIncr(1));

    s.TSAstep /= kFullDegPerHalfRad;
    s.TSAmax /= kFullDegPerHalfRad;
    s.TSAmin /= kFullDegPerHalfRad;

    const Region r = InternalRegion(e, m, scale, XYstep);
    s.XminGS = r.xMin;
    s.XmaxGS = r.xMax;
    s.YminGS = r.yMin;
    s.YmaxGS = r.yMax;

    m.neg = s.rampMin < 0.0 ? -1 : 1;

    s.nRamp = n.nRamp;
    s.nTSA = n.nTSA;
    s.nPS = n.nPS;
    s.nAsymm = 1;
    s.nCConc = 1;
    if (!e.mouseRegion) {
        s.nX = n.nX;
        s.nY = n.nY;
    }
    if (!e.mouseRegion)
        s.totalModels = total;
    if (s.nRamp > 1 || s.nX > 1 || s.nY > 1)
        s.Automate.slice2D = false;
    return {};
}

ModelBeforeSearch::ModelBeforeSearch(const ModelState& m) : fields_(m) {
    // The model beds, and the ad hoc beds' rows that a set-up copies over them.
    const Integer rows = std::min({std::max(m.nbeds, m.nDbeds), m.beds.ub1(), m.bed.ub()});
    Integer columns = 0;
    for (Integer i = 1; i <= rows; ++i) {
        columns = std::max(columns, m.bed(i).nVert);
        if (i <= m.nDbeds && i <= m.dBed.ub())
            columns = std::max(columns, m.dBed(i).nVert);
    }
    columns = std::min(columns, m.beds.ub2());
    beds_ = Array2<Vertex>(std::max<Integer>(rows, 0), std::max<Integer>(columns, 0));
    for (Integer i = 1; i <= rows; ++i)
        std::copy(m.beds.row(i) + 1, m.beds.row(i) + 1 + columns, beds_.row(i) + 1);
}

void ModelBeforeSearch::Restore(ModelState& m) const {
    const ModelFields& f = fields_;
    GrowBedArraysWithinBound(m, beds_.ub1(), beds_.ub2()); // they held these rows when the set-up began
    for (Integer i = 1; i <= beds_.ub1(); ++i) {
        m.bed(i).nVert = f.bed(i).nVert;
        std::copy(beds_.row(i) + 1, beds_.row(i) + 1 + beds_.ub2(), m.beds.row(i) + 1);
    }
    m.nbeds = f.nbeds;

    // The fault with its segments, its tip and its lines, and the trishear zone's boundaries.
    m.nr = f.nr;
    m.neg = f.neg;
    m.AsymmTS = f.AsymmTS;
    m.xyf = f.xyf;
    m.ramp = f.ramp;
    m.rampSlope = f.rampSlope;
    m.ramplength = f.ramplength;
    m.slipIncr = f.slipIncr;
    m.d = f.d;
    m.tieSlope = f.tieSlope;
    m.hwbSlope = f.hwbSlope;
    m.fwbSlope = f.fwbSlope;
    m.b = f.b;
    m.c = f.c;
    m.displ = f.displ;
    m.prop = f.prop;
}

void RunForwardToEnd(ModelState& m, double slipIncr) {
    m.slipIncr(1) = slipIncr;
    Kinematics kin(m);
    ForwardRun run(m, kin);
    run.Start();
    run.RunToEnd();
}

void TakeBedAsAdHoc(ModelState& m, Integer bed) {
    m.nDbeds = 1;
    m.dbeds = true;
    m.dBed(1).nVert = m.bed(bed).nVert;
    for (Integer k = 1; k <= m.bed(bed).nVert; ++k)
        m.defBeds(1, k) = m.beds(bed, k);
}

ModelState ForwardModelledTarget(ModelState m, double slipIncr, Integer keyBed) {
    RunForwardToEnd(m, slipIncr);
    TakeBedAsAdHoc(m, keyBed);
    return m;
}

} // namespace ostrel
