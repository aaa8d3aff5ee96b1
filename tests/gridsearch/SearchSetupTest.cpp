#include "gridsearch/SearchFixture.h"
#include "gridsearch/SearchJob.h"

#include <cmath>
#include <limits>

namespace ostrel {
namespace {

TEST(SearchCount, CountsTheValuesThatReachTheMaximum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double min, max, step;
        Integer count;
    } cases[] = {
        {20, 40, 5, 5},
        {20, 40, 6, 4}, // 20, 26, 32, 38
        {40 / kFullDegPerHalfRad, 80 / kFullDegPerHalfRad, 10 / kFullDegPerHalfRad, 5},
        {40 / kFullDegPerHalfRad, 80 / kFullDegPerHalfRad, 20 / kFullDegPerHalfRad, 3},
        {1.0, 2.0, 0.1, 11}, // 0.1 steps that fall just short of the maximum in floating point
        {0.0, 0.3, 0.1, 4},
        {5, 5, 0, 1}, // one value
        {5, 5, 3, 1},
        {5, 6, 0, 0}, // a step of 0 reaches no maximum
        {40, 20, 5, 0},
        {40, 20, -5, 5},
        {0, nan, 1, 0},
        {0, 1, std::numeric_limits<double>::infinity(), 0},
        {0, 1e300, 1e-300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchCount(c.min, c.max, c.step), c.count)
            << c.min << " to " << c.max << " step " << c.step;
    EXPECT_EQ(LineCount(0, 30, 0, 40, 10), 6);
    EXPECT_EQ(LineCount(7, 7, 3, 3, 0), 1);
}

TEST(SearchSetup, RecordedAngleIsTheWholeFullAngle) {
    for (int degrees : {40, 50, 60, 70, 80, 89, 90})
        EXPECT_EQ(
            RecordedAngle(((degrees - 40) / 10.0 * (10.0 / kFullDegPerHalfRad)) + 40 / kFullDegPerHalfRad),
            degrees);
    EXPECT_EQ(RecordedAngle(70.0 / kFullDegPerHalfRad), 70);
    EXPECT_EQ(RecordedAngle(69.9 / kFullDegPerHalfRad), 69);
    // An angle no Integer holds is kept within range; one that is not a number records as 0.
    EXPECT_EQ(RecordedAngle(1e300), 1000000000000000);
    EXPECT_EQ(RecordedAngle(-1e300), -1000000000000000);
    EXPECT_EQ(RecordedAngle(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(RecordedAngle(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(SearchSetup, SlipIncrementIsCappedByMagnitude) {
    EXPECT_EQ(CappedSlipIncrement(2.0, 1.0), 1.0);
    EXPECT_EQ(CappedSlipIncrement(-3.0, 1.0), -1.0); // left negative by a reverse search
    EXPECT_EQ(CappedSlipIncrement(0.5, 0.5), 0.5);
    EXPECT_EQ(CappedSlipIncrement(-0.25, 0.5), -0.25);
}

// The form's OK on a model with three ad hoc beds, scale 1 and origin (30, 500).
struct FormFixture : ::testing::Test {
    ModelState m;
    GridSearchState s;
    GridSearchEntries e;

    FormFixture() {
        m = testing::DeformedDefaultModel(2.0);
        m.OriginX = 30;
        m.OriginY = 500;
        m.nDbeds = 3;
        m.dbeds = true;
        for (Integer i = 1; i <= 3; ++i) {
            m.dBed(i).nVert = m.bed(i).nVert;
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                m.defBeds(i, k) = m.beds(i, k);
        }
        e.rampMin = 20, e.rampMax = 40, e.rampStep = 5;
        e.PSmin = 1, e.PSmax = 2, e.PSstep = 0.5;
        e.TSAmin = 40, e.TSAmax = 80, e.TSAstep = 20;
        e.DisplMin = 10, e.DisplMax = 100, e.DisplStep = 1;
        e.Xmin = 0, e.Xmax = 100, e.Ymin = -50, e.Ymax = 0, e.XYstep = 25;
        e.keyBedRow = 1;
    }
};

TEST_F(FormFixture, OkTurnsTheEntriesIntoTheSearch) {
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    EXPECT_EQ(s.kb, 2);
    EXPECT_EQ(s.Automate.keyBed, 2);
    EXPECT_EQ(s.XminGS, 30);
    EXPECT_EQ(s.XmaxGS, 130);
    EXPECT_EQ(s.YminGS, 500);
    EXPECT_EQ(s.YmaxGS, 550);
    EXPECT_DOUBLE_EQ(s.TSAmin, 40 / kFullDegPerHalfRad);
    EXPECT_EQ(s.nRamp, 5);
    EXPECT_EQ(s.nPS, 3);
    EXPECT_EQ(s.nTSA, 3);
    EXPECT_EQ(s.nX, 5);
    EXPECT_EQ(s.nY, 3);
    EXPECT_EQ(s.totalModels, 5 * 3 * 3 * 5 * 3);
    EXPECT_EQ(m.slipIncr(1), -1.0); // capped at the displacement step, restoring a reverse fault
    EXPECT_EQ(s.kmin, 10);
    EXPECT_EQ(m.neg, 1);
    EXPECT_EQ(m.nr, 1);
    EXPECT_EQ(m.nbeds, 3);
    EXPECT_EQ(m.beds(3, 7), m.defBeds(3, 7));
    EXPECT_EQ(m.xyf(2), m.xyf(1)); // the fault put back to its start
    EXPECT_EQ(s.theRange, 50.0);
    EXPECT_EQ(s.bestK, 1000.0);
    EXPECT_FALSE(s.resumeInversion);
}

TEST_F(FormFixture, NormalFaultAndScaleAndFixedTip) {
    m.scale = 2.0;
    m.slipIncr(1) = -3.0; // left by an earlier reverse search
    e.reverse = false;
    e.rampMin = -10, e.rampMax = -10, e.rampStep = 0;
    e.DisplStep = 2; // one internal unit
    e.XYstep = 2;    // one internal unit: the region shrinks to its corner
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    EXPECT_EQ(s.DisplMax, 50.0);
    EXPECT_EQ(m.slipIncr(1), 1.0);
    EXPECT_EQ(m.neg, -1);
    EXPECT_EQ(s.nRamp, 1);
    EXPECT_EQ(s.nX, 1);
    EXPECT_EQ(s.nY, 1);
    EXPECT_EQ(s.XmaxGS, s.XminGS);
    EXPECT_EQ(s.YminGS, 500.0); // the corner at the typed upper elevation
}

TEST_F(FormFixture, KeyBedMustBeChosen) {
    e.keyBedRow = -1;
    EXPECT_EQ(SetUpSearch(e, s, m), kSelectKeyBed);
    EXPECT_EQ(s.kb, 0);
    EXPECT_EQ(m.nr, 1);
    EXPECT_EQ(s.rampMax, 40.0);
    EXPECT_EQ(s.totalModels, 0);
}

TEST_F(FormFixture, RefusedKeyBedLeavesTheModelAndItsFaultUnchanged) {
    m.nr = 3;
    m.AsymmTS = true;
    const ModelState before = m;
    for (Integer row : {-1, 3}) { // none chosen; a row past the ad hoc beds
        e.keyBedRow = row;
        EXPECT_EQ(SetUpSearch(e, s, m), kSelectKeyBed);
        EXPECT_EQ(m.nr, 3);
        EXPECT_TRUE(m.AsymmTS);
        EXPECT_EQ(m.nbeds, before.nbeds);
        EXPECT_EQ(m.xyf(2), before.xyf(2));
        EXPECT_EQ(m.slipIncr(1), before.slipIncr(1));
    }
}

// Every refusal of the form's OK, in the order the form checks them: the key bed first, whatever
// the ranges say; then the first range whose step cannot count its values, named by its row, the
// slip increment, ranges too many to count, the number of trishear angles, the length of a trial
// and the key bed's points. None changes the model, and only the first keeps the entries in the
// search.
TEST_F(FormFixture, RefusalsComeInTheirOrderBeforeAnythingChanges) {
    const struct {
        const char* what;
        void (*change)(GridSearchEntries&, ModelState&);
        QString message;
    } cases[] = {
        {"an untouched form without ad hoc beds",
         [](GridSearchEntries& x, ModelState& model) {
             x = GridSearchEntries();
             model.nDbeds = 0;
             model.dbeds = false;
         },
         kSelectKeyBed},
        {"no key bed and ranges that give no search",
         [](GridSearchEntries& x, ModelState&) {
             x.keyBedRow = -1;
             x.rampStep = 0;
         },
         kSelectKeyBed},
        {"a ramp step of 0 for two values", [](GridSearchEntries& x, ModelState&) { x.rampStep = 0; },
         "\"Ramp angle\" step must lead from the minimum to the maximum: above 0 when the maximum is larger, "
         "below 0 when it is smaller, 0 only when they are equal. Nothing was changed."},
        {"a P/S maximum below its minimum", [](GridSearchEntries& x, ModelState&) { x.PSmax = 0.5; },
         StepRefusal(kPSCaption)},
        {"a trishear step leading away from the maximum",
         [](GridSearchEntries& x, ModelState&) { x.TSAstep = -20; }, StepRefusal(kAngleCaption)},
        {"a displacement step of 0", [](GridSearchEntries& x, ModelState&) { x.DisplStep = 0; },
         "\"Displacement\" step must be a number other than 0. Nothing was changed."},
        {"a tip step of 0", [](GridSearchEntries& x, ModelState&) { x.XYstep = 0; }, StepRefusal(kTipBox)},
        {"a tip x minimum above its maximum", [](GridSearchEntries& x, ModelState&) { x.Xmin = 200; },
         StepRefusal(kTipBox)},
        {"the first of two unusable steps in the form's order",
         [](GridSearchEntries& x, ModelState&) {
             x.DisplStep = 0;
             x.PSstep = 0;
         },
         StepRefusal(kPSCaption)},
        {"a slip increment of 0 set in the palette",
         [](GridSearchEntries&, ModelState& model) { model.slipIncr(1) = 0.0; }, kSearchIncrementZero},
        {"a grid of about 10^23 well-formed trial models",
         [](GridSearchEntries& x, ModelState&) {
             x.rampMin = 0, x.rampMax = 90, x.rampStep = 0.001;
             x.PSmin = 0.1, x.PSmax = 10, x.PSstep = 0.0001;
             x.TSAmin = 10, x.TSAmax = 170, x.TSAstep = 0.001;
             x.Xmin = 0, x.Xmax = 1000, x.Ymin = 0, x.Ymax = 500, x.XYstep = 0.01;
         },
         kTooManyModels},
        {"a ramp range of more values than a range can count",
         [](GridSearchEntries& x, ModelState&) { x.rampStep = 1e-9; }, kTooManyModels},
        {"a trishear step of 2e-7", [](GridSearchEntries& x, ModelState&) { x.TSAstep = 2e-7; },
         kTooManyAngles},
        {"a trishear step of 2e-8", [](GridSearchEntries& x, ModelState&) { x.TSAstep = 2e-8; },
         kTooManyAngles},
        {"a displacement to 1e12 by 1",
         [](GridSearchEntries& x, ModelState&) {
             x.DisplMin = 0;
             x.DisplMax = 1e12;
             x.toMaxDispl = true;
         },
         kTrialTooLong},
        {"a slip increment of 1e-9 set in the palette",
         [](GridSearchEntries&, ModelState& model) { model.slipIncr(1) = 1e-9; }, kTrialTooLong},
        {"a displacement from -150 to 0, which trials restore from 150 on and end at 1",
         [](GridSearchEntries& x, ModelState&) {
             x.DisplMin = -150;
             x.DisplMax = 0;
         },
         "No trial would reach the \"Displacement\" minimum, so no model could restore the key bed: a "
         "trial restores it from a displacement of 0 up to the size of the maximum and fits it from the size "
         "of the minimum on, whatever their signs, and here the minimum is the larger. Choose a minimum no "
         "larger in size than the maximum. Nothing was changed."},
        {"a displacement minimum of 2000 increments, past where a trial without a fit stops",
         [](GridSearchEntries& x, ModelState&) {
             x.DisplMin = 2000;
             x.DisplMax = 3000;
         },
         "No trial would reach the \"Displacement\" minimum, so no model could restore the key bed: a trial "
         "that has fitted nothing stops after 1051 slip increments (the slip increment is the displacement "
         "step or the smaller slip increment set in Windows > Inspector), and the minimum lies further. "
         "Check \"always search to max displ.\", or choose a smaller minimum or a larger slip increment. "
         "Nothing was changed."},
        {"a key bed whose drawing has just begun",
         [](GridSearchEntries&, ModelState& model) { model.dBed(2).nVert = 0; }, KeyBedWithoutPoints(2)},
    };
    for (const auto& c : cases) {
        GridSearchEntries entries = e;
        ModelState model = m;
        c.change(entries, model);
        model.nr = 2; // a fault that a search would cut to one segment
        model.AsymmTS = true;
        const ModelState before = model;
        GridSearchState search;
        search.nModel = 42;
        EXPECT_EQ(SetUpSearch(entries, search, model), c.message) << c.what;
        EXPECT_EQ(model.nr, 2) << c.what;
        EXPECT_TRUE(model.AsymmTS) << c.what;
        EXPECT_EQ(model.nbeds, before.nbeds) << c.what;
        EXPECT_EQ(model.beds(1, 5), before.beds(1, 5)) << c.what;
        EXPECT_EQ(model.xyf(2), before.xyf(2)) << c.what;
        EXPECT_EQ(model.slipIncr(1), before.slipIncr(1)) << c.what;
        EXPECT_EQ(search.nModel, 42) << c.what;
        EXPECT_EQ(search.totalModels, 0) << c.what;
        if (c.message != kSelectKeyBed) {
            EXPECT_EQ(search.kb, 0) << c.what;
        }
    }
}

// Set-up refuses a displacement range only where no trial can fit the key bed, and every range it
// takes lets a trial fit it. Each row is a search of one trial (slip increment 1): what set-up says
// of it, and whether a trial with its first fitted increment and its maximum finds a fit (a refused
// row run from a search set up with a minimum of 0, as no form lets it start).
TEST_F(FormFixture, RefusesOnlyADisplacementMinimumThatNoTrialReaches) {
    const struct {
        double min, max;
        bool toMaxDispl;
        QString message;
    } cases[] = {
        {-150, 0, false, kDisplacementMinimumPastMaximum},
        {151, 150, false, kDisplacementMinimumPastMaximum},
        {150.5, 150, false, {}}, // fits from increment 150, where the trial ends
        {-150, 150, false, {}},
        {0, -150, false, {}},
        {1051, 3000, false, {}}, // fits at increment 1051, the last without a fit
        {1052, 3000, false, kDisplacementMinimumPastTrials},
        {1052, 3000, true, {}},
        {3001, 3000, true, kDisplacementMinimumPastMaximum},
    };
    e.rampMin = e.rampMax = 30, e.rampStep = 0;
    e.PSmin = e.PSmax = 1.5, e.PSstep = 0;
    e.TSAmin = e.TSAmax = 60, e.TSAstep = 0;
    e.XYstep = 1; // one unit: the tip at the region's corner
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " to " << c.max << (c.toMaxDispl ? " to max" : ""));
        GridSearchEntries entries = e;
        entries.DisplMin = c.min, entries.DisplMax = c.max, entries.toMaxDispl = c.toMaxDispl;
        ModelState model = m;
        GridSearchState search;
        EXPECT_EQ(SetUpSearch(entries, search, model), c.message);
        if (!c.message.isEmpty()) {
            entries.DisplMin = 0;
            ASSERT_EQ(SetUpSearch(entries, search, model), QString());
            search.kmin = static_cast<Integer>(std::trunc(std::abs(c.min)));
        }
        ASSERT_EQ(search.totalModels, 1);
        GridSearchJob job(search, model, 1);
        job.Run();
        EXPECT_EQ(job.TrialsScored(), 1);
        EXPECT_EQ(SearchFoundFit(search), c.message.isEmpty());
    }
}

// The bounds themselves are searches: the most angles, and the longest trial, are accepted.
TEST_F(FormFixture, TheLargestSearchesWithinTheBoundsAreAccepted) {
    e.TSAmin = 0;
    e.TSAstep = 1.0 / 1024.0;
    e.TSAmax = (kMaxTrishearAngles - 1) * e.TSAstep;
    e.DisplMin = 0;
    e.DisplMax = kMaxRunIncrements; // in steps of 1
    e.toMaxDispl = true;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    EXPECT_EQ(s.nTSA, kMaxTrishearAngles);
    EXPECT_EQ(std::abs(s.DisplMax / m.slipIncr(1)), kMaxRunIncrements);
    EXPECT_TRUE(IncrementsFit(kMaxRunIncrements, -1.0));
    EXPECT_FALSE(IncrementsFit(kMaxRunIncrements + 1.0, -1.0));
    EXPECT_FALSE(IncrementsFit(1e300, 1e-300)); // infinite
    EXPECT_FALSE(IncrementsFit(0.0, 0.0));      // not a number
}

} // namespace
} // namespace ostrel
