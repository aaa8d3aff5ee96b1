// Every numeric field of every dialog and of the settings palette given the values a careless or
// hostile user types: a value that is not a finite number within the field's range is refused with
// one message naming the field, and nothing changes; any other leaves a whole model.

#include "io/ModelFingerprint.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "model/PointSets.h"
#include "session/EditingMoves.h"
#include "session/FieldEntries.h"
#include "session/ModelDialogs.h"
#include "session/ModelOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// What a dialog works on: the model, the bed styles and the scanned picture.
struct Work {
    ModelState m = FullModel();
    DefaultsState d;
    PictureShape pix;
    Work() {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::gray);
        pix.image = image;
        pix.X = 20.0;
        pix.Y = 15.0;
    }
};

// Everything a refused entry must leave as it was: what a model file holds, every point and the
// settings and picture placement the dialogs write.
QString Fingerprint(const Work& w) {
    QString s = iotest::Fingerprint(w.m, PlotMarks{});
    std::size_t points = 0;
    std::size_t hash = 0;
    for (const PointSet& set : PointSets(w.m))
        for (const Vertex& p : set.points) {
            ++points;
            hash = hash * 31 + std::hash<double>{}(p.x) * 7 + std::hash<double>{}(p.y);
        }
    s += QStringLiteral("%1 points, hash %2 ").arg(points).arg(hash);
    const double scalars[] = {w.m.BedLength,  w.m.BedPtSpacing, w.m.slipIncr(1), w.m.Alpha,
                              w.m.CenterConc, w.m.HWpercent,    w.m.scale,       w.pix.scale,
                              w.pix.X,        w.pix.Y,          w.pix.rotation,  w.m.Fault.faultWeight};
    for (double v : scalars)
        s += QString::number(v, 'g', 17) + QLatin1Char(' ');
    return s + QString::number(w.m.NormVelField);
}

// The first point or value of the model that is not a finite number; empty when there is none.
std::string NotFinite(const Work& w) {
    for (const PointSet& set : PointSets(w.m))
        for (const Vertex& p : set.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return set.name;
    const double scalars[] = {w.m.BedLength, w.m.BedPtSpacing, w.m.slipIncr(1), w.m.Alpha,     w.m.CenterConc,
                              w.m.HWpercent, w.m.scale,        w.m.Slip,        w.m.gamma,     w.m.PS_ratio,
                              w.pix.scale,   w.pix.X,          w.pix.Y,         w.pix.rotation};
    for (double v : scalars)
        if (!std::isfinite(v))
            return "a scalar";
    for (Integer i = 1; i <= w.m.nbeds; ++i)
        if (!std::isfinite(w.m.bed(i).top) || !std::isfinite(w.m.bed(i).dip))
            return "bed top or dip";
    return {};
}

// One field: the words its refusal must contain, what typing text into it and pressing OK does (false
// when the dialog refused), and which finite values of ordinary size it takes.
struct Field {
    std::string dialog;
    QString named;
    std::function<bool(Work&, const QString&)> type;
    std::function<bool(double)> takes;
};

bool AnyValue(double) {
    return true;
}

bool Stored(const QString& refusal) {
    if (refusal.isEmpty())
        return true;
    Platform().MsgBox(refusal);
    return false;
}

// A few increments of a forward run with whatever the dialog left.
void RunAFew(ModelState& m) {
    Kinematics kinematics(m);
    ForwardRun run(m, kinematics);
    run.Start();
    for (int i = 0; i < 40 && run.Step(); ++i) {
    }
}

std::vector<Field> Fields() {
    std::vector<Field> fields;
    const auto add = [&fields](std::string dialog, QString named,
                               std::function<bool(Work&, const QString&)> type,
                               std::function<bool(double)> takes = AnyValue) {
        fields.push_back({std::move(dialog), std::move(named), std::move(type), std::move(takes)});
    };
    // units / pixels must stay from 1e-9 to 1e9 with the other field at 100.
    const auto scaleEntry = [](double v) { return std::abs(v) >= 1e-7; };
    const auto notNegative = [](double v) { return v >= 0.0; };
    const auto zoneAngle = [](double v) { return v == 0.0 || v >= kLeastZoneAngle; };

    add("Rotate Model", "\"Rotation angle\"", [](Work& w, const QString& t) {
        const std::optional<double> angle = RotationEntry(t);
        if (angle)
            w.m.RotateModel(*angle, w.m.xyf(w.m.nr + 1).x, w.m.xyf(w.m.nr + 1).y);
        return angle.has_value();
    });
    add("Move Model", "\"delta X\"", [](Work& w, const QString& t) { return MoveModelOK(w.m, t, "0"); });
    add("Move Model", "\"delta Y\"", [](Work& w, const QString& t) { return MoveModelOK(w.m, "0", t); });
    add("Move Ad Hoc Beds", "\"delta X\"",
        [](Work& w, const QString& t) { return MoveAdHocBedsOK(w.m, t, "5"); });
    add("Move Ad Hoc Beds", "\"delta Y\"",
        [](Work& w, const QString& t) { return MoveAdHocBedsOK(w.m, "5", t); });
    const auto setScale = [](Work& w, const QString& pixels, const QString& units) {
        const std::optional<double> scale = ScaleFromTexts(pixels, units);
        return scale && SetScaleAndOrigin(w.m, *scale, std::nullopt, true);
    };
    add(
        "Set Scale and Origin", "\"pixels\"",
        [setScale](Work& w, const QString& t) { return setScale(w, t, "100"); }, scaleEntry);
    add(
        "Set Scale and Origin", "\"units\"",
        [setScale](Work& w, const QString& t) { return setScale(w, "100", t); }, scaleEntry);
    const auto placeTyped = [](Work& w, const QString& scale, const QString& x, const QString& y,
                               const QString& rotation) {
        return PicturePlacementOK(w.pix, false, 800, scale, false, x, y, rotation, w.m.scale);
    };
    add("Picture Scale", "\"scale\"",
        [placeTyped](Work& w, const QString& t) { return placeTyped(w, t, "3", "4", "10"); });
    add("Picture Scale", "\"offset X\"",
        [placeTyped](Work& w, const QString& t) { return placeTyped(w, "50", t, "4", "10"); });
    add("Picture Scale", "\"Y\" of the offset",
        [placeTyped](Work& w, const QString& t) { return placeTyped(w, "50", "3", t, "10"); });
    add("Picture Scale", "\"rotation\"",
        [placeTyped](Work& w, const QString& t) { return placeTyped(w, "50", "3", "4", t); });
    add("Picture Scale, fit window width", "\"rotation\"", [](Work& w, const QString& t) {
        return PicturePlacementOK(w.pix, true, 800, "1e999", false, "1e999", "1e999", t, w.m.scale);
    });

    const auto newModel = [](Work& w, const std::function<void(NewModelForm&)>& edit) {
        NewModelForm f = NewModelOpen(w.m);
        f.tipX = "300";
        f.tipY = "-100";
        edit(f);
        return NewModelOK(w.m, w.d, f) != FaultOutcome::Refused;
    };
    struct NewField {
        const char* named;
        QString NewModelForm::*member;
        std::function<bool(double)> takes;
    };
    const NewField newFields[] = {{"\"Ramp angle\"", &NewModelForm::rampAngle, AnyValue},
                                  {"\"Zoraredo angle\"", &NewModelForm::tsAngle, zoneAngle},
                                  {"\"Initial Coords of tip line: X\"", &NewModelForm::tipX, AnyValue},
                                  {"\"Initial Coords of tip line: Y\"", &NewModelForm::tipY, AnyValue}};
    for (const NewField& n : newFields) {
        const auto member = n.member;
        add(
            "New Model", n.named,
            [newModel, member](Work& w, const QString& t) {
                return newModel(w, [&](NewModelForm& f) { f.*member = t; });
            },
            n.takes);
    }
    add("New Model", "\"Propagation/Slip\"", [newModel](Work& w, const QString& t) {
        return newModel(w, [&](NewModelForm& f) { f.sense.ps = t; });
    });
    add("New Model", "\"Total slip\"", [newModel](Work& w, const QString& t) {
        return newModel(w, [&](NewModelForm& f) { f.sense.slip = t; });
    });
    add("New Model", "\"Top\" of bed 2", [newModel](Work& w, const QString& t) {
        return newModel(w, [&](NewModelForm& f) { f.beds[1].top = t; });
    });
    add("New Model", "\"Dip\" of bed 2", [newModel](Work& w, const QString& t) {
        return newModel(w, [&](NewModelForm& f) { f.beds[1].dip = t; });
    });

    struct ModifyField {
        const char* named;
        QString ModifyForm::*member;
        std::function<bool(double)> takes;
    };
    const ModifyField modifyFields[] = {
        // A new segment that falls towards the tip of the default thrust, facing right, cannot slip.
        {"\"New ramp angle\"", &ModifyForm::rampAngle,
         [](double v) { return std::abs(v - 30.0) <= 0.5 || std::sin(v / kDegPerRad) >= -1e-9; }},
        {"\"Propagation to Slip\"", &ModifyForm::psRatio, AnyValue},
        {"\"Total slip\"", &ModifyForm::totalSlip, AnyValue},
        {"\"Angle\" of the Tishear Zone", &ModifyForm::tsAngle, zoneAngle},
        {"\"Center concentrated\"", &ModifyForm::centerConc, notNegative},
        {"\"Similar Folding\" (inclined shear angle)", &ModifyForm::alpha, AnyValue},
        {"\"Display increment\"", &ModifyForm::displayIncrement, AnyValue}};
    for (const ModifyField& f : modifyFields) {
        const auto member = f.member;
        add(
            "Modify Model Parameters", f.named,
            [member](Work& w, const QString& t) {
                ModifyForm entered = ModifyOpen(w.m);
                entered.field = VelocityField::CenterConcentrated;
                entered.*member = t;
                return ModifyOK(w.m, entered);
            },
            f.takes);
    }

    const auto addBeds = [](Work& w, const QString& top, const QString& dip) {
        std::vector<BedRow> rows = AddBedsOpen(w.m);
        rows.back().top = top;
        rows.back().dip = dip;
        return AddBedsOK(w.m, w.d, {rows.back()});
    };
    add("Add Beds", "\"Top\" of bed 6", [addBeds](Work& w, const QString& t) { return addBeds(w, t, "5"); });
    add("Add Beds", "\"Dip\" of bed 6",
        [addBeds](Work& w, const QString& t) { return addBeds(w, "300", t); });

    const auto newFault = [](Work& w, const std::function<void(NewFaultForm&)>& edit) {
        NewFaultForm f = AddNewFaultOpen(w.m);
        f.tipX = "300";
        f.tipY = "-100";
        edit(f);
        return AddNewFaultOK(w.m, f) != FaultOutcome::Refused;
    };
    struct FaultField {
        const char* named;
        QString NewFaultForm::*member;
        std::function<bool(double)> takes;
    };
    const FaultField faultFields[] = {{"\"Ramp angle\"", &NewFaultForm::rampAngle, AnyValue},
                                      {"\"Zoraredo angle\"", &NewFaultForm::tsAngle, zoneAngle},
                                      {"\"Initial Coords of tip line: X\"", &NewFaultForm::tipX, AnyValue},
                                      {"\"Initial Coords of tip line: Y\"", &NewFaultForm::tipY, AnyValue}};
    for (const FaultField& f : faultFields) {
        const auto member = f.member;
        add(
            "Start New Fault", f.named,
            [newFault, member](Work& w, const QString& t) {
                return newFault(w, [&](NewFaultForm& form) { form.*member = t; });
            },
            f.takes);
    }
    add("Start New Fault", "\"Propagation/Slip\"", [newFault](Work& w, const QString& t) {
        return newFault(w, [&](NewFaultForm& f) { f.sense.ps = t; });
    });
    add("Start New Fault", "\"Total slip\"", [newFault](Work& w, const QString& t) {
        return newFault(w, [&](NewFaultForm& f) { f.sense.slip = t; });
    });

    add("Inspector", "\"Length of beds\"",
        [](Work& w, const QString& t) { return Stored(SetBedLength(w.m, t)); });
    add("Inspector", "\"Spacing btwn points on bed\"",
        [](Work& w, const QString& t) { return Stored(SetBedPtSpacing(w.m, t, "1000")); });
    add(
        "Inspector", "\"Slip increment\"",
        [](Work& w, const QString& t) { return Stored(SetSlipIncrement(w.m, t, nullptr)); },
        [](double v) { return v != 0.0; });
    add("Inspector, similar folding", "\"Similar: Shear\"", [](Work& w, const QString& t) {
        const QString refusal = SetShearAngle(w.m, t, false);
        if (refusal.isEmpty())
            w.m.parallel = false; // so that the run takes the angle
        return Stored(refusal);
    });
    add(
        "Inspector", "\"Center concentrated\"",
        [](Work& w, const QString& t) { return Stored(SetCenterConc(w.m, t)); }, notNegative);
    add(
        "Inspector, Center concentrated chosen", "\"Center concentrated\"",
        [](Work& w, const QString& t) {
            return Stored(SelectVelocityField(w.m, VelocityField::CenterConcentrated, t));
        },
        notNegative);
    add(
        "Inspector, asymmetric zone", "\"Asymm: HW/Total angle\"",
        [](Work& w, const QString& t) {
            const QString refusal = SetHWpercent(w.m, t);
            if (!refusal.isEmpty())
                return Stored(refusal);
            w.m.AsymmTS = true; // so that New Model splits the angle by the share
            return NewModelOK(w.m, w.d, NewModelOpen(w.m)) != FaultOutcome::Refused;
        },
        [](double v) { return v >= 0.0 && v <= 1.0; }); // a share of the angle
    add("Inspector", "\"Active fault\" weight",
        [](Work& w, const QString& t) { return Stored(SetStyleWeight(w.m, w.d, StyleRow::ActiveFault, t)); });
    return fields;
}

} // namespace

// One typed value in every field: each value is a test of its own, so the cases run side by side.
// Text that is not one number is refused, as a decimal comma or a stray letter would otherwise be
// read as another number; 1e308 and 1e999 lie beyond every field's range.
struct TypedValue {
    const char* text;
    const char* name;
};

class DialogEntryValues : public ::testing::TestWithParam<TypedValue> {};

TEST_P(DialogEntryValues, EveryFieldRefusesWhatIsNoFiniteNumberWithinRangeAndChangesNothing) {
    const char* const value = GetParam().text;
    for (const Field& field : Fields()) {
        SCOPED_TRACE(field.dialog + " " + field.named.toStdString() + " = " + value);
        ScriptedPlatform seam;
        ScopedPlatform scoped(seam);
        seam.answers = {Answer::No}; // New Model's question about the retrodeformed beds
        Work w;
        const QString before = Fingerprint(w);
        const bool accepted = field.type(w, QString::fromUtf8(value));
        const std::optional<double> number = EntryValue(QString::fromUtf8(value));
        EXPECT_EQ(accepted, number && std::abs(*number) < 1e300 && field.takes(*number));
        if (!accepted) {
            ASSERT_EQ(seam.messages.size(), 1) << seam.messages.join(" | ").toStdString();
            EXPECT_TRUE(seam.messages[0].contains(field.named)) << seam.messages[0].toStdString();
            EXPECT_EQ(Fingerprint(w), before);
            continue;
        }
        EXPECT_EQ(NotFinite(w), "");
        // What was taken also runs.
        RunAFew(w.m);
        EXPECT_EQ(NotFinite(w), "") << "after a run";
    }
}

// A number too small for a Double written without an exponent, read as 1e-400 is: as 0.
const std::string kUnderflowing = "0." + std::string(400, '0') + "1";

INSTANTIATE_TEST_SUITE_P(
    TypedValues, DialogEntryValues,
    ::testing::Values(TypedValue{"0", "Zero"}, TypedValue{"-0", "MinusZero"}, TypedValue{"1e308", "Huge"},
                      TypedValue{"1e999", "Overflowing"}, TypedValue{"nan", "Nan"},
                      TypedValue{"letters", "Letters"}, TypedValue{"1e-9", "Tiny"},
                      TypedValue{"-2e-8", "TinyNegative"}, TypedValue{"1e-300", "NearlyZero"},
                      TypedValue{"1,5", "DecimalComma"}, TypedValue{"2x", "TrailingLetter"},
                      TypedValue{" -7 ", "BlanksAround"}, TypedValue{"5\r\n", "PastedWithLineBreak"},
                      TypedValue{"\u00a05\n", "PastedWithNoBreakSpace"},
                      TypedValue{"\u22120.5236", "TypographicMinus"},
                      TypedValue{kUnderflowing.c_str(), "UnderflowingDecimals"}),
    [](const ::testing::TestParamInfo<TypedValue>& info) { return std::string(info.param.name); });

TEST(DialogEntries, ARangeIsStatedInTheRefusalAndLengthsFollowTheScale) {
    EXPECT_TRUE(FiniteWithin(-0.0, 0.0, 1.0));
    EXPECT_TRUE(FiniteWithin(1e9, -1e9, 1e9));
    EXPECT_FALSE(FiniteWithin(1e9 * (1 + 1e-15), -1e9, 1e9));
    EXPECT_FALSE(FiniteWithin(std::nan(""), -1e9, 1e9));
    EXPECT_EQ(EntryRefusal(PlainEntry("Rotation angle =", "1e999")),
              "\"Rotation angle\" must be a number from -1000000000 to 1000000000. Nothing was changed.");
    // At 10 model units a pixel a typed length reaches ten times as far in model units.
    const FieldEntry length = ModelLengthEntry("delta X =", "2e10", 10.0);
    EXPECT_EQ(length.high, 1e10);
    EXPECT_FALSE(FirstRefusal({length}).isEmpty());
    EXPECT_TRUE(FirstRefusal({ModelLengthEntry("delta X =", "9e9", 10.0)}).isEmpty());
    // A decimal comma is no number, and is said so in the same words; an empty field is 0.
    EXPECT_EQ(FirstRefusal({PlainEntry("Propagation/Slip:", "1,5")}),
              "\"Propagation/Slip\" must be a number from -1000000000 to 1000000000. Nothing was changed.");
    EXPECT_TRUE(FirstRefusal({PlainEntry("Propagation/Slip:", " ")}).isEmpty());
    FieldEntry increment = PlainEntry("Slip increment:", "");
    increment.notZero = true;
    EXPECT_EQ(FirstRefusal({increment}),
              "\"Slip increment\" must be a number other than 0. Nothing was changed.");
    // The first unusable entry is the one named.
    EXPECT_TRUE(FirstRefusal({PlainEntry("a:", "1"), PlainEntry("b:", "1e10"), PlainEntry("c:", "1e999")})
                    .startsWith("\"b\""));
}

TEST(DialogEntries, AFieldLeftAsShownGivesTheModelsOwnValueAndATypedOneItsNumber) {
    const auto half = [](double typed) { return typed / 2.0; };
    struct Case {
        const char* name;
        std::optional<ShownValue> shown;
        const char* text;
        bool unedited;
        double value;
    };
    const Case cases[] = {
        {"left as shown", ShownValue{"1.234568", 1.23456789}, "1.234568", true, 1.23456789},
        {"a signed zero left as shown", ShownValue{"0", -0.0}, "0", true, -0.0},
        {"a hair shown as 0", ShownValue{"0", 1e-9}, "0", true, 1e-9},
        // Only the very text shown stands for the model's value: any other is read as typed.
        {"the same number typed otherwise", ShownValue{"1.234568", 1.23456789}, "1.2345680", false, 0.617284},
        {"blanks added", ShownValue{"60", 60.00000004}, " 60", false, 30.0},
        {"typed over", ShownValue{"100", 100.0000004}, "100.5", false, 50.25},
        {"emptied", ShownValue{"300", 300.0000004}, "", false, 0.0},
        {"nothing shown", std::nullopt, "", false, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unedited(c.text, c.shown), c.unedited) << c.name;
        const double value = FieldValue(c.text, c.shown, half);
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.name;
    }
}
