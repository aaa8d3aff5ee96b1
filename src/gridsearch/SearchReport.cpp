#include "gridsearch/SearchReport.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace ostrel {

namespace {

constexpr double kTicksPerSecond = 60.0;

QString Int(Integer v) {
    return QString::number(static_cast<qlonglong>(v));
}

} // namespace

Integer TicksNow() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() * 60 / 1000;
}

Integer ProgressPercent(Integer nModel, Integer totalModels) {
    if (totalModels <= 0)
        return 0;
    const double percent = std::trunc(static_cast<double>(nModel) * 100.0 / static_cast<double>(totalModels));
    return static_cast<Integer>(std::clamp(percent, 0.0, 100.0));
}

double ElapsedMinutes(Integer ticksStart, Integer ticksEnd) {
    return static_cast<double>(ticksEnd - ticksStart) / kTicksPerSecond / 60.0;
}

QString ElapsedTimeText(Integer ticksStart, Integer ticksEnd) {
    return QStringLiteral("elapsed time = ") + FormatMask(ElapsedMinutes(ticksStart, ticksEnd), "####.##") +
           QStringLiteral(" minutes");
}

QStringList SearchReportTexts(const GridSearchState& s, Integer run) {
    const QString eol = QStringLiteral("\n");
    // Over the models scored while the clock ran; none scored shows no time per model ("--").
    const double secondsPerModel = static_cast<double>(s.ticks_End - s.ticks_Start) / kTicksPerSecond /
                                   static_cast<double>(s.nModel - s.nModelAtStart);
    // A search stopped early counts the models it scored, those before a suspend included.
    const QString models = s.nModel < s.totalModels
                               ? Int(s.nModel) + QStringLiteral(" of ") + Int(s.totalModels)
                               : Int(s.totalModels);
    const QString title = eol + eol + QStringLiteral("Grid Search #") + Int(run);
    const QString runtime = eol + QStringLiteral("     runtime = ") +
                            FormatMask(ElapsedMinutes(s.ticks_Start, s.ticks_End), "####.##") +
                            QStringLiteral(" minutes. Seconds/model = ") +
                            FormatMask(secondsPerModel, "##.#######");
    if (!SearchFoundFit(s))
        return {title, eol + kNoModelRestored,
                eol + QStringLiteral("     key bed ") + Int(s.kb) + QStringLiteral(", grid search of ") +
                    models + QStringLiteral(" models"),
                runtime};
    return {
        title,
        eol + QStringLiteral("Best Fitting restoration of key bed ") + Int(s.kb) +
            QStringLiteral(" from grid search of ") + models + QStringLiteral(" models"),
        runtime,
        eol + QStringLiteral("     Chi^2  = ") + Str(s.globalBestchi2) +
            QStringLiteral("     (see results below)"),
    };
}

std::vector<std::array<QString, 6>> SearchReportRows(const GridSearchState& s, const ModelState& m,
                                                     Integer run) {
    const QString r = Int(run);
    const QString none = QStringLiteral("--");
    // Every cell at the precision of the form the ranges were typed in, without binary noise.
    // The trishear range is held as half angles in radians and shown as full angles in degrees.
    const auto fullAngle = [](double half) { return ShownNumber((2.0 * half) * kDegPerRad); };
    const auto X = [&](double x) { return ShownLength(m.XmodXscr(x), m.scale); };
    const auto Y = [&](double y) { return ShownLength(m.YmodYscr(y), m.scale); };
    // A search without a fit has no best values, only the start values of its state.
    const bool fit = SearchFoundFit(s);
    const auto best = [&](const QString& value) { return fit ? value : none; };
    return {
        {r, "Ramp angle", best(ShownNumber(s.globalbestramp * -kDegPerRad)), ShownNumber(s.rampMin),
         ShownNumber(s.rampMax), ShownNumber(s.rampStep)},
        {r, "P/S", best(ShownNumber(s.globalBestPS)), ShownNumber(s.PSmin), ShownNumber(s.PSmax),
         ShownNumber(s.PSstep)},
        {r, "Zoraredo Angle", best(fullAngle(s.globalBestGamma)), fullAngle(s.TSAmin), fullAngle(s.TSAmax),
         fullAngle(s.TSAstep)},
        // A reverse fault is restored with negative increments: its displacement reads positive.
        {r, "Displacement", best(ShownNumber(-s.globalBestDispl)), ShownNumber(s.DisplMin),
         ShownNumber(s.DisplMax), ShownNumber(s.DisplStep)},
        {r, "Final Tip X", best(X(s.globalbestXold)), X(s.XminGS), X(s.XmaxGS), ShownNumber(s.XYstep)},
        // The region's larger canvas y is its lower elevation.
        {r, "Final Tip Y", best(Y(s.globalbestYold)), Y(s.YmaxGS), Y(s.YminGS), ShownNumber(s.XYstep)},
        {r, "Init Tip X", best(X(s.globalBestX0)), none, none, none},
        {r, "init Tip Y", best(Y(s.globalBestY0)), none, none, none},
    };
}

void CopySearchFields(const ModelState& r, ModelState& m) {
    m.GrowBedArrays(r.nbeds, r.beds.ub2());
    m.nbeds = r.nbeds;
    for (Integer i = 1; i <= r.nbeds; ++i) {
        BedProperties& bed = m.bed(i);
        const BedProperties& restored = r.bed(i);
        bed.nVert = restored.nVert;
        bed.dip = restored.dip;
        bed.top = restored.top;
        bed.intercept = restored.intercept;
        const Vertex* from = r.beds.row(i);
        std::copy(from + 1, from + 1 + restored.nVert, m.beds.row(i) + 1);
    }

    // The search restores a fault of one segment: its lower end, its tip and its line.
    m.nr = r.nr;
    m.neg = r.neg;
    m.xyf(1) = r.xyf(1);
    m.xyf(2) = r.xyf(2);
    m.ramp(1) = r.ramp(1);
    m.rampSlope(1) = r.rampSlope(1);
    m.ramplength(1) = r.ramplength(1);
    m.d(1) = r.d(1);
    m.slipIncr(1) = r.slipIncr(1);
    m.tieSlope = r.tieSlope;
    m.x0 = r.x0;
    m.y0 = r.y0;

    m.PS_ratio = r.PS_ratio;
    m.gamma = r.gamma;
    m.hwbSlope = r.hwbSlope;
    m.fwbSlope = r.fwbSlope;
    m.b = r.b;
    m.c = r.c;

    m.Slip = r.Slip;
    m.displ = r.displ;
    m.prop = r.prop;
}

void InstallSearchResult(ModelState& program, const ModelState& result) {
    CopySearchFields(result, program);
    program.Slip = -result.Slip;
    program.displ = -result.displ;
    program.prop = -result.prop;
}

} // namespace ostrel
