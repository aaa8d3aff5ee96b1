// The rules of the settings palette.

#include "session/ModelOptions.h"

#include "model/FaultSegments.h"
#include "model/ForwardRun.h"
#include "model/NumberFormat.h"
#include "session/FieldEntries.h"
#include "session/RunRefusal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace ostrel {

namespace {

// Beds are never longer than this many vertex spacings.
constexpr double kMaxVerticesPerBed = 1000.0;
// The length a bed gets when the typed one leaves nothing.
constexpr double kFallbackBedLength = 100.0;
// A spacing within this keeps a bed of the most vertices within reach of the canvas.
constexpr double kSpacingReach = kCanvasReach / kMaxVerticesPerBed;
// Line weights (pixels or points) go no further than this either way: each stroke costs time in
// proportion to its width, and a weight of a million holds the window for a minute at every paint.
constexpr double kWeightReach = 100.0;

// The palette's fields are in canvas units or plain numbers: the palette applies no model scale.
FieldEntry CanvasEntry(const QString& caption, const QString& text, double reach = kCanvasReach) {
    return RangedEntry(caption, text, -reach, reach);
}

// The nearest Single; values beyond its range take its largest magnitude, so that the conversion
// is always defined.
Single ToSingle(double value) {
    constexpr double kMax = std::numeric_limits<Single>::max();
    return static_cast<Single>(std::clamp(value, -kMax, kMax));
}

// The colour and weight a row stands for, in the model or in the bed defaults.
template <class M, class D> auto RowStyle(M& m, D& d, StyleRow row) {
    using C = std::conditional_t<std::is_const_v<M>, const Color, Color>;
    using W = std::conditional_t<std::is_const_v<M>, const Single, Single>;
    struct {
        C* color;
        W* weight;
    } style{nullptr, nullptr};
    switch (row) {
    case StyleRow::PreGrowth:
        style = {&d.preGrowthColor, &d.preGrowthWeight};
        break;
    case StyleRow::Growth:
        style = {&d.GrowthStrataColor, &d.GrowthStrataWeight};
        break;
    case StyleRow::AdHoc:
        style = {&d.DefBedsColor, &d.DefBedsWeight};
        break;
    case StyleRow::ActiveFault:
        style = {&m.Fault.faultColor, &m.Fault.faultWeight};
        break;
    case StyleRow::InactiveFaults:
        style = {&d.OFcolor, &d.OFweight};
        break;
    case StyleRow::TrishearZone:
        style = {&m.Fault.tsColor, &m.Fault.tsWeight};
        break;
    case StyleRow::KinkAxes:
        style = {&m.Fault.kinkColor, &m.Fault.kinkWeight};
        break;
    case StyleRow::Ellipses:
        style = {&m.strn.ellColor, &m.strn.ellWeight};
        break;
    case StyleRow::FifthEllipses:
        style = {&m.strn.ell5Color, &m.strn.ell5Weight};
        break;
    case StyleRow::PrincipalAxes:
        style = {&m.strn.axesColor, &m.strn.axesWeight};
        break;
    case StyleRow::LNFEs:
        style = {&m.strn.lnfeColor, &m.strn.lnfeWeight};
        break;
    }
    return style;
}

// The caption of a style row on the palette.
QString StyleRowCaption(StyleRow row) {
    switch (row) {
    case StyleRow::PreGrowth:
        return QStringLiteral("Pre-growth strata:");
    case StyleRow::Growth:
        return QStringLiteral("Growth strata:");
    case StyleRow::AdHoc:
        return QStringLiteral("Ad Hoc beds:");
    case StyleRow::ActiveFault:
        return QStringLiteral("Active fault:");
    case StyleRow::InactiveFaults:
        return QStringLiteral("Inactive fault(s):");
    case StyleRow::TrishearZone:
        return QStringLiteral("Zoraredo zone:");
    case StyleRow::KinkAxes:
        return QStringLiteral("Kink axes:");
    case StyleRow::Ellipses:
        return QStringLiteral("Normal ellipses:");
    case StyleRow::FifthEllipses:
        return QStringLiteral("5th ellipses:");
    case StyleRow::PrincipalAxes:
        return QStringLiteral("Principal Axes:");
    case StyleRow::LNFEs:
        return QStringLiteral("LNFEs:");
    }
    return QString();
}

// The model beds a bed row styles: first and last index (none when last < first).
void BedGroup(const ModelState& m, StyleRow row, Integer& first, Integer& last) {
    first = 1;
    last = 0;
    if (row == StyleRow::PreGrowth) {
        last = m.nbedsStart;
    } else if (row == StyleRow::Growth) {
        first = m.nbedsStart + 1;
        last = m.nbeds;
    }
    // The bed records hold every bed up to nbeds; a count beyond them has no records to style.
    last = std::min(last, m.bed.ub());
}

} // namespace

QString SetBedLength(ModelState& m, const QString& text) {
    const QString refusal = FirstRefusal({CanvasEntry(QStringLiteral("Length of beds:"), text)});
    if (!refusal.isEmpty())
        return refusal;
    double length = EntryNumber(text);
    const double limit = std::abs(m.BedPtSpacing) * kMaxVerticesPerBed;
    if (length > limit)
        length = limit;
    if (length <= 0.0)
        length = kFallbackBedLength;
    m.BedLength = length;
    return QString();
}

QString SetBedPtSpacing(ModelState& m, const QString& text, const QString& lengthText) {
    const QString refusal =
        FirstRefusal({CanvasEntry(QStringLiteral("Spacing btwn points on bed:"), text, kSpacingReach)});
    if (!refusal.isEmpty())
        return refusal;
    m.BedPtSpacing = EntryNumber(text);
    // A length as typed that is itself refused leaves the stored one, cut to the new limit.
    if (!SetBedLength(m, lengthText).isEmpty())
        SetBedLength(m, Str(m.BedLength));
    return QString();
}

QString SetSlipIncrement(ModelState& m, const QString& text, const ForwardRun* runGoingOn) {
    // A run of increments of 0 never reaches its total slip.
    FieldEntry entry = CanvasEntry(QStringLiteral("Slip increment:"), text);
    entry.notZero = true;
    if (QString refusal = FirstRefusal({entry}); !refusal.isEmpty())
        return refusal;
    const double increment = EntryNumber(text);
    if (!runGoingOn) {
        EnterSlipIncrement(m, increment);
        return QString();
    }
    QString refusal = RunningIncrementRefusal(m, increment, runGoingOn->RoundOff());
    if (refusal.isEmpty())
        TakeRunningIncrement(m, increment);
    return refusal;
}

QString SetFolding(ModelState& m, bool parallel, double alpha, bool runGoing) {
    if (!ChangesFolding(m, parallel, alpha)) {
        m.parallel = parallel;
        m.Alpha = alpha;
        return QString();
    }
    if (runGoing)
        return kFoldingUnderRun;
    const bool wasParallel = m.parallel;
    m.parallel = parallel;
    m.Alpha = alpha;
    FitBendsToFolding(m, wasParallel);
    return QString();
}

QString SetShearAngle(ModelState& m, const QString& text, bool runGoing) {
    const QString refusal = FirstRefusal({PlainEntry(QStringLiteral("Similar: Shear  ="), text)});
    if (!refusal.isEmpty())
        return refusal;
    return SetFolding(m, m.parallel, EntryNumber(text) / kDegPerRad, runGoing);
}

QString SetCenterConc(ModelState& m, const QString& text) {
    const QString refusal = FirstRefusal({ExponentEntry(QStringLiteral("Center concentrated:"), text)});
    if (refusal.isEmpty())
        m.CenterConc = EntryNumber(text) + 0.0; // -0 is 0: its reciprocal is not minus infinity
    return refusal;
}

QString SetHWpercent(ModelState& m, const QString& text) {
    // A share of the apical angle, from none to all of it.
    const QString refusal =
        FirstRefusal({RangedEntry(QStringLiteral("Asymm: HW/Total angle ="), text, 0.0, 1.0)});
    if (refusal.isEmpty())
        m.HWpercent = EntryNumber(text);
    return refusal;
}

VelocityField ShownVelocityField(const ModelState& m) {
    if (!m.NormVelField)
        return VelocityField::Sine;
    return m.CenterConc == 1.0 ? VelocityField::Linear : VelocityField::CenterConcentrated;
}

QString SelectVelocityField(ModelState& m, VelocityField field, const QString& exponentText) {
    switch (field) {
    case VelocityField::Linear:
        m.NormVelField = true;
        m.CenterConc = 1.0;
        break;
    case VelocityField::Sine:
        m.NormVelField = false;
        break;
    case VelocityField::CenterConcentrated:
        m.NormVelField = true;
        return SetCenterConc(m, exponentText);
    }
    return QString();
}

Color StyleColor(const ModelState& m, const DefaultsState& d, StyleRow row) {
    return *RowStyle(m, d, row).color;
}

Single StyleWeight(const ModelState& m, const DefaultsState& d, StyleRow row) {
    return *RowStyle(m, d, row).weight;
}

QString SetStyleWeight(ModelState& m, DefaultsState& d, StyleRow row, const QString& text) {
    FieldEntry entry = RangedEntry(StyleRowCaption(row), text, -kWeightReach, kWeightReach);
    entry.name += QStringLiteral(" weight");
    const QString refusal = FirstRefusal({entry});
    if (!refusal.isEmpty())
        return refusal;
    const Single weight = ToSingle(EntryNumber(text));
    *RowStyle(m, d, row).weight = weight;
    Integer first = 0;
    Integer last = 0;
    BedGroup(m, row, first, last);
    for (Integer i = first; i <= last; ++i)
        m.bed(i).weight = weight;
    return QString();
}

void SetStyleColor(ModelState& m, DefaultsState& d, StyleRow row, Color color) {
    *RowStyle(m, d, row).color = color;
    if (row == StyleRow::AdHoc) {
        for (Integer i = 1; i <= std::min(m.nDbeds, m.dBed.ub()); ++i)
            m.dBed(i).color = color;
        return;
    }
    Integer first = 0;
    Integer last = 0;
    BedGroup(m, row, first, last);
    for (Integer i = first; i <= last; ++i)
        m.bed(i).color = color;
}

PaletteValues KeepPaletteValues(const ModelState& m, const DefaultsState& d) {
    PaletteValues kept;
    kept.BedLength = m.BedLength;
    kept.BedPtSpacing = m.BedPtSpacing;
    kept.slipIncrement = m.EnteredSlipIncr();
    kept.Alpha = m.Alpha;
    kept.bendFit = {m.slipIncr, m.slopeKink, m.e, m.enteredSlipIncr, m.derivedSlipIncr};
    kept.CenterConc = m.CenterConc;
    kept.HWpercent = m.HWpercent;
    for (int r = 0; r < kStyleRowCount; ++r)
        kept.weights[static_cast<size_t>(r)] = StyleWeight(m, d, static_cast<StyleRow>(r));
    for (Integer i = 1; i <= std::min(m.nbeds, m.bed.ub()); ++i)
        kept.bedWeights.push_back(m.bed(i).weight);
    return kept;
}

void RestorePaletteValues(ModelState& m, DefaultsState& d, const PaletteValues& kept, bool runGoing) {
    m.BedLength = kept.BedLength;
    m.BedPtSpacing = kept.BedPtSpacing;
    // A slip increment, or a shear angle typed under similar folding, fitted the bends to it: they go
    // back with it. Any other entry leaves them to what else fits them. A run that started while such
    // an entry stood open took them as its own, judged as it started, and carries them on: going back
    // would hand it an increment or a folding it never judged.
    const bool fitted = m.EnteredSlipIncr() != kept.slipIncrement || (!m.parallel && m.Alpha != kept.Alpha);
    if (!fitted || !runGoing) {
        const PaletteValues::BendFit& fit = kept.bendFit;
        if (fitted) {
            m.slipIncr = fit.slipIncr;
            m.slopeKink = fit.slopeKink;
            m.e = fit.e;
            m.enteredSlipIncr = fit.enteredSlipIncr;
            m.derivedSlipIncr = fit.derivedSlipIncr;
        }
        m.Alpha = kept.Alpha;
    }
    m.CenterConc = kept.CenterConc;
    m.HWpercent = kept.HWpercent;
    for (int r = 0; r < kStyleRowCount; ++r)
        *RowStyle(m, d, static_cast<StyleRow>(r)).weight = kept.weights[static_cast<size_t>(r)];
    const Integer beds =
        std::min(static_cast<Integer>(kept.bedWeights.size()), std::min(m.nbeds, m.bed.ub()));
    for (Integer i = 1; i <= beds; ++i)
        m.bed(i).weight = kept.bedWeights[static_cast<size_t>(i - 1)];
}

QString SlipIncrementText(const ModelState& m) {
    return OptionText(m.EnteredSlipIncr());
}

QString OptionText(double value) {
    return ShownSmallNumber(value);
}

QString DegreesText(double radians) {
    return ShownSmallNumber(radians * kDegPerRad);
}

QString WeightText(Single weight) {
    // The shortest digits of the Single itself, not of the Double it widens to (0.1 rather than
    // 0.100000001...).
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, weight);
    return Str(Val(std::string_view(digits, static_cast<size_t>(result.ptr - digits))));
}

} // namespace ostrel
