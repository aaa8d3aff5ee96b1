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
    // Over every model of the search, whether it ran or not.
    const double secondsPerModel = static_cast<double>(s.ticks_End - s.ticks_Start) / kTicksPerSecond /
                                   static_cast<double>(s.totalModels);
    return {
        eol + eol + QStringLiteral("Grid Search #") + Int(run),
        eol + QStringLiteral("Best Fitting restoration of key bed ") + Int(s.kb) +
            QStringLiteral(" from grid search of ") + Int(s.totalModels) + QStringLiteral(" models"),
        eol + QStringLiteral("     runtime = ") +
            FormatMask(ElapsedMinutes(s.ticks_Start, s.ticks_End), "####.##") +
            QStringLiteral(" minutes. Seconds/model = ") + FormatMask(secondsPerModel, "##.#######"),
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
    const auto X = [&](double x) { return ShownNumber(m.XmodXscr(x)); };
    const auto Y = [&](double y) { return ShownNumber(m.YmodYscr(y)); };
    return {
        {r, "Ramp angle", ShownNumber(s.globalbestramp * -kDegPerRad), ShownNumber(s.rampMin), ShownNumber(s.rampMax),
         ShownNumber(s.rampStep)},
        {r, "P/S", ShownNumber(s.globalBestPS), ShownNumber(s.PSmin), ShownNumber(s.PSmax), ShownNumber(s.PSstep)},
        {r, "Zoraredo Angle", fullAngle(s.globalBestGamma), fullAngle(s.TSAmin), fullAngle(s.TSAmax),
         fullAngle(s.TSAstep)},
        // A reverse fault is restored with negative increments: its displacement reads positive.
        {r, "Displacement", ShownNumber(-s.globalBestDispl), ShownNumber(s.DisplMin), ShownNumber(s.DisplMax), ShownNumber(s.DisplStep)},
        {r, "Final Tip X", X(s.globalbestXold), X(s.XminGS), X(s.XmaxGS), ShownNumber(s.XYstep)},
        // The region's larger canvas y is its lower elevation.
        {r, "Final Tip Y", Y(s.globalbestYold), Y(s.YmaxGS), Y(s.YminGS), ShownNumber(s.XYstep)},
        {r, "Init Tip X", X(s.globalBestX0), none, none, none},
        {r, "init Tip Y", Y(s.globalBestY0), none, none, none},
    };
}

void InstallSearchResult(ModelState& program, ModelState result) {
    result.ellipse = std::move(program.ellipse);
    result.ellipSelected = std::move(program.ellipSelected);
    result.n_ellipse = program.n_ellipse;
    result.ptperEllps = program.ptperEllps;
    result.PP = std::move(program.PP);
    result.nPPsteps = std::move(program.nPPsteps);
    result.nPP = program.nPP;
    result.oldFaults = std::move(program.oldFaults);
    result.nfaults = program.nfaults;
    result.surface = std::move(program.surface);
    result.nSurfVert = program.nSurfVert;
    result.defBeds = std::move(program.defBeds);
    result.dBed = std::move(program.dBed);
    result.nDbeds = program.nDbeds;
    result.dbeds = program.dbeds;
    result.xSec = std::move(program.xSec);
    result.Fault = program.Fault;
    result.strn = program.strn;
    result.SvAnimation = program.SvAnimation;
    result.ScrOriginX = program.ScrOriginX;
    result.ScrOriginY = program.ScrOriginY;
    result.ScrWidth = program.ScrWidth;
    result.ScrHeight = program.ScrHeight;
    result.nGridSearches = program.nGridSearches;
    const Integer beds = std::min(result.bed.ub(), program.bed.ub());
    for (Integer i = 1; i <= beds; ++i) {
        BedProperties& b = result.bed(i);
        const BedProperties& p = program.bed(i);
        b.color = p.color;
        b.weight = p.weight;
        b.shown = p.shown;
        b.selected = p.selected;
    }
    program = std::move(result);
}

} // namespace ostrel
