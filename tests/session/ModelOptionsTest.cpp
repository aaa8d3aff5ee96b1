/*
 * Checks the rules by which typed option text reaches the model and the default styles. Each
 * setter takes a field's text and returns an empty string when it stores a value, or a non-empty
 * message when it refuses it. A setter may also clamp or derive a neighbouring value. Table-driven
 * cases build a fresh start-up model for each row, set the bed spacing first, type one text and
 * compare the stored field. Further tests cover the length limit that a typed spacing re-applies,
 * velocity-field selection, the style rows of each bed group, weight bounds, and the round trip of
 * shown text back into a field.
 */
#include "session/ModelOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ostrel;

namespace {

// The spacing typed while the length field holds 1000.
QString SpacingAfterLength1000(ModelState& m, const QString& text) {
    // Hands the spacing setter a length text to re-apply its limit to; the case table itself only
    // looks at the stored spacing.
    return SetBedPtSpacing(m, text, QStringLiteral("1000"));
}

// The slip increment typed while no run goes on.
QString SlipIncrementWithoutRun(ModelState& m, const QString& text) {
    // Binds the run argument so that every setter fits the same two-argument signature the case
    // table calls through.
    return SetSlipIncrement(m, text, nullptr);
}

// The shear angle typed while no run goes on.
QString ShearAngleWithoutRun(ModelState& m, const QString& text) {
    return SetShearAngle(m, text, false);
}

// The start-up model and styles.
struct Defaults {
    ModelState m;
    DefaultsState d;
    Defaults() { m.SetDefaultValues(d, 600); }
};

} // namespace

TEST(ModelOptions, TypedTextIsStoredByEachFieldsRule) {
    struct Case {
        const char* what;
        QString (*set)(ModelState&, const QString&);
        double spacing; // BedPtSpacing stored before typing
        const char* typed;
        double (*stored)(const ModelState&);
        double expected;
        bool refused = false; // the value stored before typing stays
    };
    // Captureless lambdas convert to the plain function pointers that the Case field holds.
    const auto bedLength = [](const ModelState& m) { return m.BedLength; };
    const auto spacing = [](const ModelState& m) { return m.BedPtSpacing; };
    const auto slip = [](const ModelState& m) { return m.slipIncr(1); };
    const auto alpha = [](const ModelState& m) { return m.Alpha; };
    const auto conc = [](const ModelState& m) { return m.CenterConc; };
    const auto share = [](const ModelState& m) { return m.HWpercent; };
    // First row: with spacing 2 the cap is 1000 × 2 = 2000, so 5000 stores 2000 and is not
    // refused, and a negative spacing caps the same way. Empty, zero or negative lengths, and any
    // length under a zero spacing, fall back to 100 without refusal. Text that is not wholly a
    // number is refused and leaves the start-up 1000, though blanks around a number are allowed.
    const Case cases[] = {
        {"length beyond 1000 spacings", SetBedLength, 2.0, "5000", bedLength, 2000.0},
        {"length beyond 1000 spacings leftwards", SetBedLength, -2.0, "5000", bedLength, 2000.0},
        {"length at the limit", SetBedLength, 2.0, "2000", bedLength, 2000.0},
        {"length within the limit", SetBedLength, 2.0, "1500", bedLength, 1500.0},
        {"length of an empty field", SetBedLength, 2.0, "", bedLength, 100.0},
        {"length 0", SetBedLength, 2.0, "0", bedLength, 100.0},
        {"negative length", SetBedLength, 2.0, "-50", bedLength, 100.0},
        {"length of a letter", SetBedLength, 2.0, "x", bedLength, 1000.0, true},
        {"any length with no spacing", SetBedLength, 0.0, "500", bedLength, 100.0},
        {"length with trailing text", SetBedLength, 2.0, "750 px", bedLength, 1000.0, true},
        {"length with blanks around", SetBedLength, 2.0, " 750\t", bedLength, 750.0},
        {"spacing 0 as typed", SpacingAfterLength1000, 2.0, "0", spacing, 0.0},
        {"negative spacing", SpacingAfterLength1000, 2.0, "-2.5", spacing, -2.5},
        {"slip increment", SlipIncrementWithoutRun, 2.0, "-3", slip, -3.0},
        {"tiny slip increment", SlipIncrementWithoutRun, 2.0, "1e-07", slip, 1e-7},
        {"slip increment 0, which no run would end with", SlipIncrementWithoutRun, 2.0, "0", slip, 2.0, true},
        {"slip increment of an empty field", SlipIncrementWithoutRun, 2.0, "", slip, 2.0, true},
        {"slip increment with a decimal comma", SlipIncrementWithoutRun, 2.0, "0,5", slip, 2.0, true},
        {"slip increment on its way to a number", SlipIncrementWithoutRun, 2.0, "-", slip, 2.0, true},
        {"shear angle in degrees", ShearAngleWithoutRun, 2.0, "30", alpha, 30.0 / 57.2957795131},
        {"exponent", SetCenterConc, 2.0, "2", conc, 2.0},
        {"exponent of a letter", SetCenterConc, 2.0, "a", conc, 1.0, true},
        {"hanging-wall share", SetHWpercent, 2.0, "0.7", share, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Defaults for each row keeps one row's stored values from leaking into the next.
        Defaults s;
        s.m.BedPtSpacing = c.spacing;
        // The message is empty exactly when the text is accepted, so clamped and fallback values
        // still count as accepted here.
        EXPECT_EQ(c.set(s.m, QString::fromUtf8(c.typed)).isEmpty(), !c.refused);
        // Refused rows expect the value held before typing, which also shows that nothing was
        // written.
        EXPECT_EQ(c.stored(s.m), c.expected);
    }
}

TEST(ModelOptions, ASpacingTypedAfterTheLengthKeepsBedsWithinAThousandVertices) {
    // The length as typed stays in its field; each spacing typed re-applies the length rule to it.
    struct Case {
        const char* spacing;
        double length;
    };
    // Each row types length 4000 under a new spacing: 0.5 caps it at 500, −0.3 caps it at 300
    // through the absolute spacing, 5 leaves 4000 under its 5000 cap, and 0 or an empty spacing
    // give the fallback 100.
    const Case cases[] = {
        {"1e-9", 1e-6}, {"0.5", 500.0}, {"0.25", 250.0}, {"-0.3", 300.0},
        {"5", 4000.0},  {"0", 100.0},   {"", 100.0},     {"2", 2000.0},
    };
    // One model serves every row, so each row also shows the new spacing replacing the previous
    // row's cap.
    Defaults s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        EXPECT_EQ(SetBedPtSpacing(s.m, c.spacing, "4000"), QString());
        EXPECT_DOUBLE_EQ(s.m.BedLength, c.length);
        if (s.m.BedPtSpacing != 0.0) {
            // The bound allows a relative 1e-12 above 1000 for rounding, as in 1e-6 / 1e-9
            // computed in doubles.
            EXPECT_LE(s.m.BedLength / std::abs(s.m.BedPtSpacing), 1000.0 * (1.0 + 1e-12));
        }
    }
    // A length text that is itself refused leaves the stored length, cut to the new limit.
    s.m.BedLength = 1000.0;
    // 1e999 overflows a double, so the length text is refused; the stored 1000 is then cut to 1000
    // × 0.1 = 100, and the call still reports success.
    EXPECT_EQ(SetBedPtSpacing(s.m, "0.1", "1e999"), QString());
    EXPECT_DOUBLE_EQ(s.m.BedLength, 100.0);
    // A spacing that is refused stores nothing, the length included.
    EXPECT_NE(SetBedPtSpacing(s.m, "1e999", "4000"), QString());
    EXPECT_EQ(s.m.BedPtSpacing, 0.1);
    EXPECT_DOUBLE_EQ(s.m.BedLength, 100.0);
}

TEST(ModelOptions, SlipIncrementLeavesTheOtherSegmentsAlone) {
    Defaults s;
    // Segment 2 gets a value of its own first, so a write that reached every segment would
    // overwrite it.
    s.m.slipIncr(2) = 4.0;
    SetSlipIncrement(s.m, "7", nullptr);
    EXPECT_EQ(s.m.slipIncr(1), 7.0);
    EXPECT_EQ(s.m.slipIncr(2), 4.0);
}

TEST(ModelOptions, VelocityFieldTransitions) {
    struct Case {
        const char* what;
        bool normBefore;
        double concBefore;
        VelocityField selected;
        const char* exponentField;
        bool norm;
        double conc;
        VelocityField shown;
    };
    using F = VelocityField;
    // Linear sets the normalised flag and resets the exponent to 1, sine clears the flag and keeps
    // the exponent, and centre-concentrated takes the exponent field. An exponent of 1 with the
    // flag set cannot be told apart from linear, so that row shows as Linear.
    const Case cases[] = {
        {"linear resets the exponent", true, 2.5, F::Linear, "2.5", true, 1.0, F::Linear},
        {"sine keeps the exponent", true, 2.5, F::Sine, "2.5", false, 2.5, F::Sine},
        {"centre-concentrated takes its field", false, 2.5, F::CenterConcentrated, "3", true, 3.0,
         F::CenterConcentrated},
        {"centre-concentrated with 1 shows as linear", true, 1.0, F::CenterConcentrated, "1", true, 1.0,
         F::Linear},
        {"linear from sine", false, 4.0, F::Linear, "4", true, 1.0, F::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Defaults s;
        s.m.NormVelField = c.normBefore;
        s.m.CenterConc = c.concBefore;
        SelectVelocityField(s.m, c.selected, QString::fromUtf8(c.exponentField));
        EXPECT_EQ(s.m.NormVelField, c.norm);
        EXPECT_EQ(s.m.CenterConc, c.conc);
        // The shown field is derived from the flag and exponent alone, not from the last
        // selection.
        EXPECT_EQ(ShownVelocityField(s.m), c.shown);
    }
}

TEST(ModelOptions, TypingAnExponentUnderTheLinearFieldSelectsTheCentreConcentratedOne) {
    Defaults s;
    ASSERT_EQ(ShownVelocityField(s.m), VelocityField::Linear);
    // At start-up the flag is set and the exponent is 1, which reads as linear; typing 2 keeps the
    // flag set and stores the exponent, so the field now reads as centre-concentrated.
    SetCenterConc(s.m, "2");
    EXPECT_TRUE(s.m.NormVelField);
    EXPECT_EQ(ShownVelocityField(s.m), VelocityField::CenterConcentrated);
    // With exponent 2 and the flag cleared the field reads as sine, so the flag decides between
    // sine and the other two.
    s.m.NormVelField = false;
    EXPECT_EQ(ShownVelocityField(s.m), VelocityField::Sine);
}

TEST(ModelOptions, BedRowsStyleTheirOwnGroupOnly) {
    Defaults s;
    s.m.GrowBedArrays(7, 10);
    s.m.nbeds = 7; // beds 6 and 7 are growth strata
    s.m.nDbeds = 2;
    // Every bed starts at weight 1, so a weight that leaked into the growth beds would show.
    for (Integer i = 1; i <= 7; ++i)
        s.m.bed(i).weight = 1.0f;

    // Each row writes its value into DefaultsState and restyles the existing beds of its own
    // group.
    SetStyleWeight(s.m, s.d, StyleRow::PreGrowth, "2.5");
    SetStyleColor(s.m, s.d, StyleRow::Growth, 0x123456);
    SetStyleWeight(s.m, s.d, StyleRow::AdHoc, "4");
    SetStyleColor(s.m, s.d, StyleRow::AdHoc, 0xABCDEF);

    EXPECT_EQ(s.d.preGrowthWeight, 2.5f);
    EXPECT_EQ(s.d.GrowthStrataColor, 0x123456u);
    EXPECT_EQ(s.d.DefBedsWeight, 4.0f);
    EXPECT_EQ(s.d.DefBedsColor, 0xABCDEFu);
    for (Integer i = 1; i <= 5; ++i) {
        EXPECT_EQ(s.m.bed(i).weight, 2.5f) << i;
        // Pre-growth colours stay black because only a weight was set for that row.
        EXPECT_EQ(s.m.bed(i).color, 0x000000u) << i;
    }
    for (Integer i = 6; i <= 7; ++i) {
        EXPECT_EQ(s.m.bed(i).weight, 1.0f) << i;
        EXPECT_EQ(s.m.bed(i).color, 0x123456u) << i;
    }
    EXPECT_EQ(s.m.dBed(1).color, 0xABCDEFu);
    EXPECT_EQ(s.m.dBed(2).color, 0xABCDEFu);
    // Only the first nDbeds ad hoc records are restyled, so record 3 keeps its zero colour.
    EXPECT_EQ(s.m.dBed(3).color, 0u) << "past the ad hoc beds";
    EXPECT_EQ(s.m.dBed(1).weight, 0.0f) << "ad hoc beds take no weight of their own";
}

TEST(ModelOptions, EveryStyleRowReadsBackWhatItStores) {
    // Each row has its own colour and weight: storing a distinct value in each and reading all of
    // them back catches two rows sharing a property.
    Defaults s;
    s.m.nbedsStart = s.m.nbeds; // no growth strata: the growth row writes no bed record
    for (int r = 0; r < kStyleRowCount; ++r) {
        const auto row = static_cast<StyleRow>(r);
        SetStyleWeight(s.m, s.d, row, QString::number(r + 10));
        // 0x010101 × (r + 1) gives each row a distinct grey, so a shared property would read back
        // another row's value.
        SetStyleColor(s.m, s.d, row, static_cast<Color>(0x010101 * (r + 1)));
    }
    for (int r = 0; r < kStyleRowCount; ++r) {
        const auto row = static_cast<StyleRow>(r);
        EXPECT_EQ(StyleWeight(s.m, s.d, row), static_cast<Single>(r + 10)) << r;
        EXPECT_EQ(StyleColor(s.m, s.d, row), static_cast<Color>(0x010101 * (r + 1))) << r;
    }
    // Pre-growth is row 0, so its weight 10 reaches the top bed when there are no growth strata.
    EXPECT_EQ(s.m.bed(s.m.nbeds).weight, 10.0f) << "the top bed is pre-growth";
}

TEST(ModelOptions, WeightsAreStoredAsTheyCome) {
    struct Case {
        const char* typed;
        Single stored;
        bool refused = false; // no number, or beyond 100 either way: the weight stays 2
    };
    // An empty field stores 0 without refusal and "2." parses as 2; the bound is inclusive, so
    // ±100 are stored while 100.5 and 1e6 are refused.
    const Case cases[] = {
        {"2", 2.0f},          {"2.", 2.0f},       {"2.5", 2.5f},         {"", 0.0f},
        {"3 px", 2.0f, true}, {"px", 2.0f, true}, {"-1.5", -1.5f},       {"1e300", 2.0f, true},
        {"100", 100.0f},      {"-100", -100.0f},  {"100.5", 2.0f, true}, {"1e6", 2.0f, true},
    };
    for (const Case& c : cases) {
        Defaults s;
        // The wider a line, the longer each paint takes: a weight of a million holds the window.
        const bool refused =
            !SetStyleWeight(s.m, s.d, StyleRow::ActiveFault, QString::fromUtf8(c.typed)).isEmpty();
        EXPECT_EQ(refused, c.refused) << '"' << c.typed << '"';
        // The active-fault row stores into the fault's own weight field.
        EXPECT_EQ(s.m.Fault.faultWeight, c.stored) << '"' << c.typed << '"';
    }
}

TEST(ModelOptions, ShownTextReadsBackAsStored) {
    // Whole values show with no decimal point or trailing zeros.
    EXPECT_EQ(OptionText(1000.0), "1000");
    EXPECT_EQ(OptionText(0.5), "0.5");
    EXPECT_EQ(OptionText(-2.0), "-2");
    EXPECT_EQ(WeightText(1.0f), "1");
    EXPECT_EQ(WeightText(0.1f), "0.1");
    EXPECT_EQ(WeightText(2.5f), "2.5");
    // A slip increment too small for six decimals shows its digits, and the field takes them back.
    ModelState tiny;
    tiny.slipIncr(1) = 1e-7;
    // The text takes exponent form, which the slip setter parses back to the same double.
    EXPECT_EQ(OptionText(tiny.slipIncr(1)), "1e-07");
    EXPECT_EQ(SetSlipIncrement(tiny, OptionText(tiny.slipIncr(1)), nullptr), QString());
    EXPECT_EQ(tiny.slipIncr(1), 1e-7);
    // Every angle typed to a tenth of a degree shows as typed after its trip through radians.
    ModelState m;
    // Covers −90° to 90° in tenths; ASSERT stops at the first mismatch instead of reporting up to
    // 1801 failures.
    for (int tenths = -900; tenths <= 900; ++tenths) {
        const QString typed = OptionText(tenths / 10.0);
        SetShearAngle(m, typed, false);
        ASSERT_EQ(DegreesText(m.Alpha), typed);
    }
}
