#include "session/ModelDialogs.h"

#include "model/ForwardRun.h"
#include "model/MouseDrawing.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/FieldEntries.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// A ramp angle has to change by more than this (degrees) for Modify to start a new segment.
constexpr double kNewSegmentThreshold = 0.5;
// New beds start this far (model units) right of the origin.
constexpr double kLeftEdgeModelUnits = 50.0;
// Fault arrays end at vertex 100, so at most 99 segments.
constexpr Integer kMaxSegments = kFaultVertexBound - 1;

// A sense field takes a sign; a text that is not a number stays as typed, for Okay to refuse.
QString AbsText(const QString& text) {
    const std::optional<double> value = EntryValue(text);
    return value ? Str(std::abs(*value)) : text;
}

QString NegAbsText(const QString& text) {
    const std::optional<double> value = EntryValue(text);
    return value ? Str(-std::abs(*value)) : text;
}

// Whole part of a real value for an Integer; 0 for a value that is not a finite number.
Integer Truncated(double value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<Integer>(std::clamp(std::trunc(value), -1.0e15, 1.0e15));
}

// A number field taken as typed, in the units the model keeps it in.
double AsTyped(double value) {
    return value;
}

double EnteredAngle(const QString& degrees, const std::optional<ShownValue>& shown) {
    // An entered 0 is stored as -0.0: the sign of the y-down canvas.
    return FieldValue(degrees, shown, [](double typed) { return -typed / kDegPerRad; });
}

QString ShownAngle(double stored) {
    return ShownNumber(-kDegPerRad * stored);
}

bool RefuseUnusableScale(const ModelState& m) {
    if (ScaleAndSpacingUsable(m))
        return false;
    Platform().MsgBox(kScaleRefusal);
    return true;
}

Integer BedVertexCount(const ModelState& m) {
    return Truncated(m.BedLength / std::abs(m.BedPtSpacing));
}

// A new bed never holds more vertices than a bed's arrays are made for.
bool RefuseLongBeds(const ModelState& m) {
    if (BedVertexCount(m) <= kBedVertexBound)
        return false;
    Platform().MsgBox(kBedPointsRefusal);
    return true;
}

// The sense fields as the fault dialogs read them: the ratio plain, the slip in model units.
void AddSenseEntries(std::vector<FieldEntry>& entries, const ModelState& m, const SenseFields& sense) {
    entries.push_back(PlainEntry(QStringLiteral("Propagation/Slip:"), sense.ps));
    entries.push_back(ModelLengthEntry(QStringLiteral("Total slip:"), sense.slip, m.scale));
}

// P/S and the total slip (canvas units) from the sense fields: their sizes from the fields, their
// signs from the sense selected, however it was chosen and however the entry ended.
void TakeSenseFields(ModelState& m, const SenseFields& sense, const std::optional<ShownValue>& shownPS,
                     const std::optional<ShownValue>& shownSlip) {
    const double sign = sense.thrust ? 1.0 : -1.0;
    m.PS_ratio = sign * std::abs(FieldValue(sense.ps, shownPS, AsTyped));
    m.Slip =
        sign * std::abs(FieldValue(sense.slip, shownSlip, [&m](double typed) { return typed / m.scale; }));
}

void AddTipEntries(std::vector<FieldEntry>& entries, const ModelState& m, const QString& x,
                   const QString& y) {
    entries.push_back(ModelLengthEntry(QStringLiteral("Initial Coords of tip line: X ="), x, m.scale));
    entries.push_back(ModelLengthEntry(QStringLiteral("Initial Coords of tip line: Y ="), y, m.scale));
}

// Each row's top in model units and its dip in degrees, named with the row's bed number.
void AddBedRowEntries(std::vector<FieldEntry>& entries, const ModelState& m,
                      const std::vector<BedRow>& rows) {
    for (const BedRow& row : rows) {
        const QString bed = QStringLiteral(" of bed ") + row.number;
        FieldEntry top = ModelLengthEntry(QStringLiteral("Top"), row.top, m.scale);
        top.name += bed;
        FieldEntry dip = PlainEntry(QStringLiteral("Dip"), row.dip);
        dip.name += bed;
        entries.push_back(top);
        entries.push_back(dip);
    }
}

// Fills bed d from a row and makes room for it first.
void StoreBedRow(ModelState& m, Integer d, const BedRow& row, Color color, Single weight) {
    if (d > m.bed.ub())
        m.GrowBedArrays(d, m.beds.ub2());
    BedProperties& b = m.bed(d);
    b.top = FieldValue(row.top, row.shownTop, AsTyped);
    b.dip = EnteredAngle(row.dip, row.shownDip);
    b.nVert = BedVertexCount(m);
    if (b.nVert > m.beds.ub2())
        m.GrowBedArrays(m.bed.ub(), b.nVert);
    b.color = color;
    b.weight = weight;
    b.shown = row.shown;
    b.selected = false;
}

// The canvas point of the tip fields, model coordinates when typed.
Vertex EnteredTip(const ModelState& m, const QString& x, const QString& y,
                  const std::optional<ShownValue>& shownX, const std::optional<ShownValue>& shownY) {
    return {FieldValue(x, shownX, [&m](double typed) { return typed / m.scale + m.OriginX; }),
            FieldValue(y, shownY, [&m](double typed) { return m.OriginY - typed / m.scale; })};
}

// The typed fault: its first bend (the tip of a one-segment fault) at the entered point, the lower
// end below the beds present now, and for a ramp-up fault a ramp of no length at the bend.
void PlaceTypedFault(ModelState& m, Vertex tip) {
    m.xyf(2) = tip;
    m.SetFirstPt();
    m.ramplength(1) = kOpenSegmentLength;
    m.rampDispl(1) = 0.0;
    m.x_old = m.xyf(2).x;
    m.y_old = m.xyf(2).y;
    if (m.RampUp) {
        m.slipIncr(2) = m.slipIncr(1);
        m.xyf(m.nr + 1) = m.xyf(2);
        m.slopeKink(1) = m.parallel ? DecollementKinkSlope(m) : SimilarKinkSlope(m);
        m.e(1) = m.xyf(2).y - m.slopeKink(1) * m.xyf(2).x;
        m.ramplength(m.nr) = 0.0;
        m.rampDispl(2) = 0.0;
    }
}

// Boundaries of the trishear zone, slopes of the segments and every intercept of a typed fault.
void SetFaultLines(ModelState& m) {
    m.SetTSBoundaries();
    for (Integer i = 1; i <= m.nr; ++i)
        m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
    m.CalcIntercepts(true);
}

// A new fault starts from the increment the user entered, not from one a run derived from it, and
// takes the sense of the total slip.
void SignIncrementBySlip(ModelState& m) {
    const double entered = std::abs(m.EnteredSlipIncr());
    m.slipIncr(1) = m.Slip >= 0.0 ? entered : -entered;
}

// The first segments of a new fault: the ramp at the entered angle (radians, as stored), below a
// level flat when the fault ramps up from one.
void LayOutFirstRamp(ModelState& m, bool rampUp, double ramp) {
    m.RampUp = rampUp;
    if (m.RampUp) {
        m.nr = 2;
        m.ramp(1) = 0.0;
    } else {
        m.nr = 1;
    }
    m.ramp(m.nr) = ramp;
    m.neg = m.ramp(m.nr) > 0.0 ? -1 : 1;
}

// Modify: a segment of no length at the tip with the new angle (degrees, as entered); the old tip
// becomes the bend, which is left to be fitted.
void LaySegmentAtTip(ModelState& m, double newAngle) {
    ++m.nr;
    const Integer n = m.nr;
    m.xyf(n + 1) = m.xyf(n);
    m.ramp(n) = -newAngle / kDegPerRad;
    m.ramplength(n) = 0.0;
    m.rampDispl(n) = m.displ;
    m.rampSlope(n) = ModelState::RampSlopeOf(m.ramp(n));
    m.d(n) = m.xyf(n).y - m.rampSlope(n) * m.xyf(n).x;
}

// Modify: the new segment at the tip and its bend fitted by the folding. False when the kink solver
// found no axial angle for the bend and fell back on its own. With warn, the third segment under
// parallel folding and a bend that no axial angle fits are warned of.
bool AddSegmentAtTip(ModelState& m, double newAngle, bool warn) {
    LaySegmentAtTip(m, newAngle);
    const Integer n = m.nr;
    if (warn && n == 3 && m.parallel)
        Platform().MsgBox(kThirdSegmentWarning);
    bool fitted = true;
    if (m.parallel) {
        double angle = 0.0;
        double ratio = 0.0;
        fitted = m.SolveKink(angle, ratio, !warn);
        m.slipIncr(n) = BendBaseIncrement(m, n) * ratio;
        m.slopeKink(n - 1) = std::tan(angle) * static_cast<double>(m.neg);
    } else {
        m.slopeKink(n - 1) = SimilarKinkSlope(m);
    }
    m.e(n - 1) = m.xyf(n).y - m.slopeKink(n - 1) * m.xyf(n).x;
    return fitted;
}

} // namespace

// ---- fault sense fields -------------------------------------------------------------------------

// A field left holding no number ("1,5", "-") chooses no sense: nothing changes until it is typed
// right or Okay refuses it.
void PSFieldLeft(SenseFields& f) {
    const std::optional<double> ps = EntryValue(f.ps);
    if (!ps)
        return;
    f.thrust = !(*ps < 0.0);
    f.slip = f.thrust ? AbsText(f.slip) : NegAbsText(f.slip);
}

void SlipFieldLeft(SenseFields& f) {
    const std::optional<double> slip = EntryValue(f.slip);
    if (!slip)
        return;
    f.thrust = !(*slip < 0.0);
    f.ps = f.thrust ? AbsText(f.ps) : NegAbsText(f.ps);
}

void ThrustChosen(SenseFields& f) {
    f.thrust = true;
    f.ps = AbsText(f.ps);
    f.slip = AbsText(f.slip);
}

void NormalChosen(SenseFields& f) {
    f.thrust = false;
    f.ps = NegAbsText(f.ps);
    f.slip = NegAbsText(f.slip);
}

// ---- bed rows -----------------------------------------------------------------------------------

void AppendBedRow(std::vector<BedRow>& rows) {
    BedRow row;
    row.shown = true;
    row.number = QString::number(rows.size() + 1);
    rows.push_back(row);
}

std::vector<BedRow> RowsWithTop(const std::vector<BedRow>& rows) {
    std::vector<BedRow> beds;
    for (const BedRow& row : rows)
        if (!row.top.trimmed().isEmpty())
            beds.push_back(row);
    return beds;
}

void DeleteBedRows(std::vector<BedRow>& rows, const std::vector<bool>& selected, int firstDeletable) {
    std::vector<BedRow> kept;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool chosen = r < selected.size() && selected[r];
        if (!chosen || static_cast<int>(r) < firstDeletable)
            kept.push_back(rows[r]);
    }
    for (size_t r = 0; r < kept.size(); ++r)
        kept[r].number = QString::number(r + 1);
    rows = std::move(kept);
}

std::optional<CellPos> BedRowTabTarget(int row, int column, bool shift, int rowCount) {
    constexpr int kTop = 1;
    constexpr int kDip = 2;
    if (shift) {
        // Editing never moves into the check-box column.
        if (column - 1 >= kTop)
            return CellPos{row, column - 1};
        if (row - 1 < 0)
            return std::nullopt;
        return CellPos{row - 1, kDip};
    }
    if (column + 1 <= kDip)
        return CellPos{row, column + 1};
    if (row + 1 >= rowCount)
        return std::nullopt;
    return CellPos{row + 1, kTop};
}

bool RefusePastTheBound(bool withinBound) {
    if (withinBound)
        return false;
    Platform().MsgBox(kModelBedsRefusal);
    return true;
}

bool ScaleAndSpacingUsable(const ModelState& m) {
    const auto usable = [](double v) { return std::isfinite(v) && v != 0.0; };
    return usable(m.scale) && usable(m.BedPtSpacing);
}

// ---- New Model ------------------------------------------------------------------------------------

namespace {

// Where New Model starts its beds, from OriginX.
Integer NewModelLeftEdge(const ModelState& m) {
    return Truncated(kLeftEdgeModelUnits / m.scale);
}

// The top that lays bed i out anew along itself: the elevation, at the place where New Model starts
// its beds, of the line through the bed's first vertex as it lies now at the bed's dip. A level bed
// keeps the elevation of its first vertex. Whatever moved the bed since it was laid out (a run, a
// rotation, a move, a search), its first vertex tells where it lies; its stored top need not.
double TopAtLayoutStart(const ModelState& m, Integer i) {
    const BedProperties& b = m.bed(i);
    if (b.nVert < 1)
        return b.top;
    const Vertex first = m.beds(i, 1);
    const double elevation = (static_cast<double>(m.OriginY) - first.y) * m.scale;
    // How far the line runs down the canvas (y grows downwards) from the first vertex to that place.
    const double down = (m.NewBedStartX(NewModelLeftEdge(m)) - first.x) * std::tan(b.dip);
    const double top = elevation - down * m.scale;
    return std::isfinite(top) ? top : b.top;
}

// The same fault fitted to the model New Model has built, as drawing it now would fit it. Where it
// cannot slip so, the model goes back to before, the user is told why, and true is returned.
bool RefuseUnfittedSameFault(ModelState& m, ModelState& before, bool thrust) {
    const SegmentVerdict verdict = RefitEveryBend(m);
    if (verdict.Sound())
        return false;
    const QString refusal = SegmentRefusal(SegmentRefuser::SameFault, m, thrust, verdict);
    m = std::move(before);
    Platform().MsgBox(refusal);
    return true;
}

// A typed fault, straight or ramping up from a decollement, as New Model or Start New Fault has built
// it in m: where a segment cannot slip, the model goes back to before, the user is told why (in the
// words of the ramp angle typed where that is the segment), and true is returned.
bool RefuseTypedFaultThatCannotSlip(ModelState& m, std::optional<ModelState>& before, double typedDeg,
                                    bool thrust) {
    const SegmentVerdict verdict = FaultCannotSlip(m);
    if (verdict.Sound())
        return false;
    const QString refusal = verdict.segment == m.nr
                                ? TypedRampRefusal(m, QStringLiteral("Ramp angle:"), typedDeg, thrust,
                                                   verdict, kTypedRampTooSteepInspectorRefusal)
                                : SegmentRefusal(SegmentRefuser::Modify, m, thrust, verdict);
    m = std::move(*before);
    Platform().MsgBox(refusal);
    return true;
}

} // namespace

NewModelForm NewModelOpen(const ModelState& m, const SavedFault* same) {
    // Asked before anything is filled: the answer chooses the tip and the sense shown.
    const bool retrodeformed = m.nDbeds > 0 && Platform().YesNo(kRetrodeformedQuestion);

    // The fault the form shows: the one to be reused, as Okay puts it back, else the model's.
    const double ramp = same ? same->initRamp(same->nrOld) : m.ramp(m.nr);
    NewModelForm f;
    f.rampAngle = ShownAngle(ramp);
    f.tsAngle = ShownNumber(kFullDegPerHalfRad * m.gamma);
    f.sense.ps = ShownNumber(m.PS_ratio);
    f.sense.slip = ShownLength(m.Slip * m.scale, m.scale);
    f.sense.thrust = retrodeformed || ThrustShown(m);
    f.shown.rampAngle = ShownValue{f.rampAngle, ramp};
    f.shown.tsAngle = ShownValue{f.tsAngle, m.gamma};
    f.shown.ps = ShownValue{f.sense.ps, m.PS_ratio};
    f.shown.slip = ShownValue{f.sense.slip, m.Slip};
    f.rampUp = same ? same->rampUp : m.RampUp;
    f.faultLocked = same != nullptr;
    f.multiBend = same != nullptr;
    const Vertex tip = !retrodeformed ? Vertex{m.x_old, m.y_old}
                       : same         ? same->tempFvert(same->nrOld + 1)
                                      : m.xyf(m.nr + 1);
    f.tipX = ShownLength((tip.x - m.OriginX) * m.scale, m.scale);
    f.tipY = ShownLength((m.OriginY - tip.y) * m.scale, m.scale);
    f.shown.tipX = ShownValue{f.tipX, tip.x};
    f.shown.tipY = ShownValue{f.tipY, tip.y};
    // Forward modelling the retrodeformed beds starts from the beds as they lie now: each is proposed
    // so that Okay lays it out on itself, from the place where new beds start.
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const BedProperties& b = m.bed(i);
        const double top = retrodeformed ? TopAtLayoutStart(m, i) : b.top;
        BedRow row{b.shown, QString::number(i), ShownLength(top, m.scale), ShownAngle(b.dip)};
        row.shownTop = ShownValue{row.top, top};
        row.shownDip = ShownValue{row.dip, b.dip};
        f.beds.push_back(row);
    }
    return f;
}

FaultOutcome NewModelOK(ModelState& m, const DefaultsState& defaults, const NewModelForm& form,
                        const SavedFault* same) {
    const bool useSame = same != nullptr;
    if (RefuseUnusableScale(m))
        return FaultOutcome::Refused;
    // Only what this OK reads is checked: a locked ramp angle and the tip of a fault left to the
    // mouse are not read.
    std::vector<FieldEntry> entries;
    if (!useSame)
        entries.push_back(PlainEntry(QStringLiteral("Ramp angle:"), form.rampAngle));
    entries.push_back(ZoneAngleEntry(QStringLiteral("Zoraredo angle:"), form.tsAngle));
    AddSenseEntries(entries, m, form.sense);
    if (!useSame && !form.multiBend)
        AddTipEntries(entries, m, form.tipX, form.tipY);
    AddBedRowEntries(entries, m, form.beds);
    const std::vector<BedRow> beds = RowsWithTop(form.beds);
    const Integer rows = static_cast<Integer>(beds.size());
    if (!AcceptEntries(entries) || (!form.beds.empty() && RefuseLongBeds(m)) ||
        // New Model replaces every bed: judged by its beds, whatever the arrays held before.
        (rows > 0 && RefusePastTheBound(RoomForNewBeds(rows, BedVertexCount(m)))))
        return FaultOutcome::Refused;

    // The same fault comes back into the model with this Okay, and is fitted to the new model only
    // once its beds are laid; the model before this Okay, its own fault included, is kept to go back
    // to should it not fit.
    std::optional<ModelState> before;
    if (useSame) {
        before = m;
        same->InitMBfault(m);
    }
    // A typed fault is judged once it is laid out; until then the model is kept to go back to.
    const bool typed = !useSame && !form.multiBend;
    if (typed)
        before = m;

    m.displ = 0.0;
    m.prop = 0.0;
    m.nbedsOld = 0;

    if (Unedited(form.tsAngle, form.shown.tsAngle)) {
        // The half angle as the model holds it, and the split of an asymmetric zone from it.
        m.gamma = form.shown.tsAngle->value;
        if (m.AsymmTS)
            m.SplitAsymmetricZone();
    } else {
        const double t = EntryNumber(form.tsAngle);
        if (m.AsymmTS) {
            m.HWgamma = m.HWpercent * t / kDegPerRad;
            m.FWgamma = t / kDegPerRad - m.HWgamma;
        }
        m.gamma = t / kFullDegPerHalfRad;
    }

    TakeSenseFields(m, form.sense, form.shown.ps, form.shown.slip);

    if (!useSame)
        LayOutFirstRamp(m, form.rampUp, EnteredAngle(form.rampAngle, form.shown.rampAngle));
    m.LeftEdge = NewModelLeftEdge(m);
    SignIncrementBySlip(m);
    m.MBfault = form.multiBend;

    FaultOutcome outcome = FaultOutcome::Typed;
    if (useSame) {
        outcome = FaultOutcome::Same;
    } else if (form.multiBend) {
        outcome = FaultOutcome::DrawWithMouse;
        m.nr = m.RampUp ? 1 : 0;
    } else {
        // Before the beds are replaced: the lower end of the fault lies below the present beds.
        PlaceTypedFault(m, EnteredTip(m, form.tipX, form.tipY, form.shown.tipX, form.shown.tipY));
    }

    // Room for every bed at once, not bed by bed.
    if (rows > 0)
        MakeRoomForNewBeds(m, rows, BedVertexCount(m));
    for (Integer r = 1; r <= rows; ++r)
        StoreBedRow(m, r, beds[static_cast<size_t>(r - 1)], defaults.preGrowthColor,
                    defaults.preGrowthWeight);
    m.nbeds = rows;
    m.nSurfVert = 0;
    m.nbedsStart = m.nbeds;
    m.Loadbeds(m.LeftEdge);

    m.n_ellipse = 0;
    m.ellipSelected.Clear(); // a marker picked in the previous model is none of the new one's
    m.ptperEllps = m.highRes ? 24 : 15;
    m.nPP = 0;
    m.nfaults = 0;
    if (m.calcStrain)
        m.LoadCircles();

    switch (outcome) {
    case FaultOutcome::Typed:
        SetFaultLines(m);
        if (RefuseTypedFaultThatCannotSlip(m, before, -kDegPerRad * m.ramp(m.nr), form.sense.thrust))
            return FaultOutcome::Refused;
        break;
    case FaultOutcome::Same:
        // The restored fault keeps its vertices and slopes; its bends and increments follow the
        // chosen sense, the folding and the top bed, and the zone the newly entered apical angle.
        if (RefuseUnfittedSameFault(m, *before, form.sense.thrust))
            return FaultOutcome::Refused;
        m.SetTSBoundaries();
        m.CalcIntercepts(true);
        break;
    default:
        break; // the drawn fault sets its lines when it is finished
    }
    m.firstSlip = m.Slip;
    return outcome;
}

// ---- Modify Model Parameters ----------------------------------------------------------------------

namespace {

// What a Modify Okay does to the fault: the folding and the shear angle, P/S, the total slip typed
// (canvas units) and whether it turns the slip back, and the angle of a new segment at the tip
// (degrees).
struct FaultChange {
    bool parallel = true;
    double alpha = 0.0;
    double psRatio = 0.0;
    std::optional<double> total;
    bool turned = false;
    std::optional<double> newAngle;
};

// Whether the Okay changes what the fault's segments slip: the fault's geometry (a new segment), its
// folding (parallel, or similar at another shear angle) or the sense of its slip.
bool ChangesTheSegments(const ModelState& m, const FaultChange& change) {
    return change.newAngle || change.turned || ChangesFolding(m, change.parallel, change.alpha);
}

// Whether the Okay changes how far the run to the total carries the tip: the segments, P/S, or the
// total itself.
bool ChangesTheTipTravel(const ModelState& m, const FaultChange& change) {
    return ChangesTheSegments(m, change) || change.total || change.psRatio != m.PS_ratio;
}

// The fault's part of a Modify Okay: the folding and the shear angle, the total slip and its sense,
// a new segment at the tip, and every bend that the folding fits. False when the kink solver found no
// axial angle for the new bend. With warn, what the fitting of a new bend warns of is shown.
bool ApplyFaultChange(ModelState& m, const FaultChange& change, bool warn) {
    const bool wasParallel = m.parallel;
    m.Alpha = change.alpha;
    m.parallel = change.parallel;
    m.PS_ratio = change.psRatio;

    if (change.total) {
        if (change.turned) {
            // Every segment's increment turns with the first: turning the first alone would carry
            // the hanging wall above the later segments on while the rest goes back, and tear the
            // section at the bends.
            for (Integer i = 1; i <= m.nr; ++i)
                m.slipIncr(i) = -m.slipIncr(i);
            m.firstSlip = *change.total - m.displ;
        }
        m.Slip = *change.total;
    }

    // Back to parallel folding, the bends that similar folding fitted are fitted anew before a new
    // bend is added; under similar folding every bend, a new one too, follows the shear direction.
    if (m.parallel)
        FitBendsToFolding(m, wasParallel);
    const bool fitted = !change.newAngle || AddSegmentAtTip(m, *change.newAngle, warn);
    if (!m.parallel)
        FitSimilarBends(m);
    m.SetTSBoundaries();
    m.CalcIntercepts(false);
    return fitted;
}

// The fault as the Okay would leave it, judged on a copy, whatever made it: where a segment could not
// slip with it, or the run to the total would carry the tip back past the foot of its segment or carry
// the tip or the hanging wall beyond reach, the user is told which and why, and true is returned, the
// model untouched. An Okay that changes
// neither the fault's geometry nor its folding nor its sense is not judged by its segments, one that
// changes neither them nor P/S nor the total not by its tip.
bool RefuseFaultThatCannotSlip(const ModelState& m, const FaultChange& change, double roundOff) {
    if (!ChangesTheTipTravel(m, change))
        return false;
    // The fault's fields alone decide, whatever the size of the point sets.
    ModelState probe(m, ModelState::WithoutPointSets{});
    ApplyFaultChange(probe, change, false);
    QString refusal;
    if (const SegmentVerdict verdict = FaultCannotSlip(probe);
        ChangesTheSegments(m, change) && !verdict.Sound()) {
        const bool typed = change.newAngle && verdict.segment == probe.nr;
        refusal = typed ? TypedRampRefusal(probe, QStringLiteral("New ramp angle:"), *change.newAngle,
                                           ThrustShown(probe), verdict, kTypedRampTooSteepRefusal)
                        : SegmentRefusal(SegmentRefuser::Modify, probe, ThrustShown(probe), verdict);
    } else {
        refusal = TipPastFootRefusal(RunRefuser::Modify, probe, probe.Slip, roundOff);
        if (refusal.isEmpty())
            refusal = BeyondReachRefusal(RunRefuser::Modify, probe, probe.Slip, roundOff);
    }
    if (refusal.isEmpty())
        return false;
    Platform().MsgBox(refusal);
    return true;
}

} // namespace

ModifyForm ModifyOpen(const ModelState& m) {
    ModifyForm f;
    f.rampAngle = ShownAngle(m.ramp(m.nr));
    f.psRatio = ShownNumber(m.PS_ratio);
    f.totalSlip = ShownLength(m.displ * m.scale, m.scale);
    f.tsAngle = ShownNumber(2.0 * m.gamma * kDegPerRad);
    f.field = ShownVelocityField(m);
    f.centerConc = ShownNumber(m.CenterConc);
    f.parallel = m.parallel;
    f.alpha = ShownNumber(m.Alpha * kDegPerRad);
    f.displayIncrement = QString::number(m.i_display);
    f.shown.rampAngle = ShownValue{f.rampAngle, -m.ramp(m.nr) * kDegPerRad};
    f.shown.psRatio = ShownValue{f.psRatio, m.PS_ratio};
    f.shown.totalSlip = ShownValue{f.totalSlip, m.displ};
    f.shown.tsAngle = ShownValue{f.tsAngle, m.gamma};
    f.shown.centerConc = ShownValue{f.centerConc, m.CenterConc};
    f.shown.alpha = ShownValue{f.alpha, m.Alpha};
    f.shown.displayIncrement = ShownValue{f.displayIncrement, static_cast<double>(m.i_display)};
    return f;
}

void ModifyUndo::Keep(ModelState before, const ModelState& after) {
    before_ = std::make_unique<ModelState>(std::move(before));
    after_ = std::make_unique<ModelState>(after);
}

void ModifyUndo::Clear() {
    before_.reset();
    after_.reset();
}

bool ModifyUndo::Available(const ModelState& m) {
    if (before_ && !(*after_ == m))
        Clear();
    return before_ != nullptr;
}

bool ModifyUndo::Undo(ModelState& m) {
    if (!Available(m))
        return false;
    m = std::move(*before_);
    Clear();
    return true;
}

bool ModifyOK(ModelState& m, const ModifyForm& form, double roundOff, ModifyUndo* undo) {
    if (RefuseUnusableScale(m))
        return false;
    std::vector<FieldEntry> entries = {
        PlainEntry(QStringLiteral("New ramp angle:"), form.rampAngle),
        PlainEntry(QStringLiteral("Propagation to Slip:"), form.psRatio),
        ModelLengthEntry(QStringLiteral("Total slip:"), form.totalSlip, m.scale),
        ZoneAngleEntry(QStringLiteral("Angle:"), form.tsAngle),
    };
    entries.back().name += QStringLiteral(" of the Tishear Zone");
    if (form.field == VelocityField::CenterConcentrated)
        entries.push_back(ExponentEntry(QStringLiteral("Center concentrated:"), form.centerConc));
    entries.push_back(PlainEntry(QStringLiteral("Similar Folding:"), form.alpha));
    entries.back().name += QStringLiteral(" (inclined shear angle)");
    entries.push_back(PlainEntry(QStringLiteral("Display increment:"), form.displayIncrement));
    if (!AcceptEntries(entries))
        return false;

    const bool full = m.nr >= kMaxSegments;
    const double oldAngle = -m.ramp(m.nr) * kDegPerRad;

    // Each field left as Open showed it gives back the value Open recorded behind it.
    const double newAngle = FieldValue(form.rampAngle, form.shown.rampAngle, AsTyped);
    const bool newSegment = !full && std::abs(newAngle - oldAngle) > kNewSegmentThreshold;
    FaultChange change;
    change.parallel = form.parallel;
    change.alpha = FieldValue(form.alpha, form.shown.alpha, [](double typed) { return typed / kDegPerRad; });
    change.psRatio = FieldValue(form.psRatio, form.shown.psRatio, AsTyped);
    if (newSegment)
        change.newAngle = newAngle;

    // The field opens with the slip applied so far, not the total: only a typed total moves the goal.
    // A run stopped short stands below its total, so the sense of slip follows where the new total
    // lies from the slip applied so far: on towards a total beyond it, back towards one below it,
    // and the run that follows is the slip a Continue repeats. A total that the slip applied so far
    // has reached from either side, within the round-off the runs left in it, is that slip: it turns
    // nothing and leaves what Continue adds.
    if (!Unedited(form.totalSlip, form.shown.totalSlip)) {
        const double T = EntryNumber(form.totalSlip) / m.scale;
        const bool above = !TotalReached(T, m.displ, 1.0, roundOff);
        const bool below = !TotalReached(T, m.displ, -1.0, roundOff);
        change.total = T;
        change.turned = (above && !(m.slipIncr(1) > 0.0)) || (below && m.slipIncr(1) > 0.0);
    }
    // The fault, however it was made, takes a change only where every segment can still slip with it.
    if (RefuseFaultThatCannotSlip(m, change, roundOff))
        return false;

    // Only a new bend under parallel folding can fail to fit; the model it would go back to is
    // copied only then.
    std::optional<ModelState> before;
    if (undo) {
        undo->Clear();
        if (newSegment && form.parallel)
            before = m;
    }

    m.gamma =
        FieldValue(form.tsAngle, form.shown.tsAngle, [](double typed) { return typed / kFullDegPerHalfRad; });
    m.i_display = Truncated(FieldValue(form.displayIncrement, form.shown.displayIncrement, AsTyped));

    // The exponent was accepted with the other entries above, so the field is taken whole; one left
    // as shown is the one Open recorded, whose shortest text reads back as itself (and one the model
    // held out of range, shown rounded into it, stays as it was).
    const double exponent = FieldValue(form.centerConc, form.shown.centerConc, AsTyped);
    SelectVelocityField(m, form.field, Str(exponent));

    const bool fitted = ApplyFaultChange(m, change, true);
    if (!fitted && before)
        undo->Keep(std::move(*before), m);
    return true;
}

// ---- Add Beds -----------------------------------------------------------------------------------

std::vector<BedRow> AddBedsOpen(const ModelState& m) {
    std::vector<BedRow> rows;
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const BedProperties& b = m.bed(i);
        // The highest point of the bed as it lies now, deformed.
        double top = b.top;
        if (b.nVert >= 1) {
            double yMin = m.beds(i, 1).y;
            for (Integer k = 2; k <= b.nVert; ++k)
                yMin = std::min(yMin, m.beds(i, k).y);
            top = (m.OriginY - yMin) * m.scale;
        }
        rows.push_back({b.shown, QString::number(i), ShownLength(top, m.scale), ShownAngle(b.dip)});
    }
    AppendBedRow(rows);
    return rows;
}

bool AddBedsOK(ModelState& m, const DefaultsState& defaults, const std::vector<BedRow>& newRows) {
    if (RefuseUnusableScale(m))
        return false;
    std::vector<FieldEntry> entries;
    AddBedRowEntries(entries, m, newRows);
    const std::vector<BedRow> added = RowsWithTop(newRows);
    const Integer nBeds = m.nbeds + static_cast<Integer>(added.size());
    if (!AcceptEntries(entries) || (!newRows.empty() && RefuseLongBeds(m)) ||
        (!added.empty() && RefusePastTheBound(BedArraysWithinBound(m, nBeds, BedVertexCount(m)))))
        return false;
    // No new bed leaves the model as it was, its count of beds before the last addition too.
    if (added.empty())
        return true;
    // Room for every bed at once, not bed by bed.
    if (!added.empty())
        m.GrowBedArrays(nBeds, BedVertexCount(m));
    m.nbedsOld = m.nbeds;
    for (const BedRow& row : added) {
        const Integer d = m.nbeds + 1;
        StoreBedRow(m, d, row, defaults.GrowthStrataColor, defaults.GrowthStrataWeight);
        m.nbeds = d;
        // nbedsOld is d - 1, so only bed d is laid out (after the surface is taken from the top
        // pre-growth bed when d is the first growth stratum).
        m.Loadbeds(m.LeftEdge);
        m.nbedsOld = m.nbeds;
    }
    return true;
}

// ---- Start New Fault ----------------------------------------------------------------------------

NewFaultForm AddNewFaultOpen(const ModelState& m) {
    NewFaultForm f;
    f.rampAngle = ShownAngle(m.ramp(m.nr));
    f.tsAngle = ShownNumber(kFullDegPerHalfRad * m.gamma);
    f.sense.ps = ShownNumber(m.PS_ratio);
    f.sense.slip = ShownLength(m.Slip * m.scale, m.scale);
    f.sense.thrust = ThrustShown(m);
    f.rampUp = m.RampUp;
    f.multiBend = m.MBfault;
    f.shown.rampAngle = ShownValue{f.rampAngle, m.ramp(m.nr)};
    f.shown.tsAngle = ShownValue{f.tsAngle, m.gamma};
    f.shown.ps = ShownValue{f.sense.ps, m.PS_ratio};
    f.shown.slip = ShownValue{f.sense.slip, m.Slip};
    return f;
}

FaultOutcome AddNewFaultOK(ModelState& m, const NewFaultForm& form) {
    if (RefuseUnusableScale(m))
        return FaultOutcome::Refused;
    std::vector<FieldEntry> entries = {PlainEntry(QStringLiteral("Ramp angle:"), form.rampAngle),
                                       ZoneAngleEntry(QStringLiteral("Zoraredo angle:"), form.tsAngle)};
    AddSenseEntries(entries, m, form.sense);
    if (!form.multiBend)
        AddTipEntries(entries, m, form.tipX, form.tipY);
    if (!AcceptEntries(entries))
        return FaultOutcome::Refused;
    const bool waiting = m.nfaults < 0;
    if (!waiting && m.nfaults >= kOldFaultBound) {
        Platform().MsgBox(kOldFaultsFull);
        return FaultOutcome::Refused;
    }

    // A typed fault is judged once it is laid out; until then the model is kept to go back to.
    std::optional<ModelState> before;
    if (!form.multiBend)
        before = m;

    if (waiting) {
        m.nfaults = 0; // the model built from ad hoc beds gets its first fault
    } else {
        ++m.nfaults;
        m.Loadfaults(); // the fault as it stands, before any change below
    }

    m.displ = 0.0;
    m.prop = 0.0;
    LayOutFirstRamp(m, form.rampUp, EnteredAngle(form.rampAngle, form.shown.rampAngle));
    m.gamma =
        FieldValue(form.tsAngle, form.shown.tsAngle, [](double typed) { return typed / kFullDegPerHalfRad; });
    TakeSenseFields(m, form.sense, form.shown.ps, form.shown.slip);
    SignIncrementBySlip(m);
    m.firstSlip = m.Slip;

    if (form.multiBend) {
        m.nr = m.RampUp ? 1 : 0;
        return FaultOutcome::DrawWithMouse;
    }
    // The tip fields open empty: no value of the model stands behind them.
    PlaceTypedFault(m, EnteredTip(m, form.tipX, form.tipY, std::nullopt, std::nullopt));
    SetFaultLines(m);
    if (RefuseTypedFaultThatCannotSlip(m, before, -kDegPerRad * m.ramp(m.nr), form.sense.thrust))
        return FaultOutcome::Refused;
    return FaultOutcome::Typed;
}

bool AddNewFaultMayClose(const ModelState& m) {
    if (m.nfaults != -1)
        return true;
    Platform().MsgBox(kNewFaultRequired);
    return false;
}

} // namespace ostrel
