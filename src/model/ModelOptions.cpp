// The rules of the settings palette.

#include "model/ModelOptions.h"

#include "model/NumberFormat.h"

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

void SetBedLength(ModelState& m, const QString& text) {
    double length = Val(text);
    const double limit = std::abs(m.BedPtSpacing) * kMaxVerticesPerBed;
    if (length > limit)
        length = limit;
    if (length <= 0.0)
        length = kFallbackBedLength;
    m.BedLength = length;
}

void SetBedPtSpacing(ModelState& m, const QString& text) {
    m.BedPtSpacing = Val(text);
}

void SetSlipIncrement(ModelState& m, const QString& text) {
    m.slipIncr(1) = Val(text);
}

void SetShearAngle(ModelState& m, const QString& text) {
    m.Alpha = Val(text) / kDegPerRad;
}

void SetCenterConc(ModelState& m, const QString& text) {
    m.CenterConc = Val(text);
}

void SetHWpercent(ModelState& m, const QString& text) {
    m.HWpercent = Val(text);
}

VelocityField ShownVelocityField(const ModelState& m) {
    if (!m.NormVelField)
        return VelocityField::Sine;
    return m.CenterConc == 1.0 ? VelocityField::Linear : VelocityField::CenterConcentrated;
}

void SelectVelocityField(ModelState& m, VelocityField field, const QString& exponentText) {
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
        m.CenterConc = Val(exponentText);
        break;
    }
}

Color StyleColor(const ModelState& m, const DefaultsState& d, StyleRow row) {
    return *RowStyle(m, d, row).color;
}

Single StyleWeight(const ModelState& m, const DefaultsState& d, StyleRow row) {
    return *RowStyle(m, d, row).weight;
}

void SetStyleWeight(ModelState& m, DefaultsState& d, StyleRow row, const QString& text) {
    const Single weight = ToSingle(Val(text));
    *RowStyle(m, d, row).weight = weight;
    Integer first = 0;
    Integer last = 0;
    BedGroup(m, row, first, last);
    for (Integer i = first; i <= last; ++i)
        m.bed(i).weight = weight;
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

QString OptionText(double value) {
    return ShownNumber(value);
}

QString DegreesText(double radians) {
    return ShownNumber(radians * kDegPerRad);
}

QString WeightText(Single weight) {
    // The shortest digits of the Single itself, not of the Double it widens to (0.1 rather than
    // 0.100000001...).
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, weight);
    return Str(Val(std::string_view(digits, static_cast<size_t>(result.ptr - digits))));
}

} // namespace ostrel
