#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace ostrel;

TEST(NumberFormat, MasksFormatAsTheReadOutsShowThem)
{
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    const Case cases[] = {
        {30.000000000000004, "-##.0", "30.0"},
        {-30.0, "-##.0", "-30.0"},
        {59.99999999999999, "###", "60"},
        {1.5, "##.0", "1.5"},
        {100.0, "-####", "100"},
        {-100.0, "-####", "-100"},
        {50.0, "-####0.0", "50.0"},
        {1048.0, "-####0.0", "1048.0"},
        {0.0, "-##0.0", "0.0"},
        {29940.0, "#####0.0", "29940.0"},
        {1.0, "##.0#", "1.0"},
        {1.25, "##.0#", "1.25"},
        {1.204, "##.0#", "1.2"},
        {0.5, "##.0", ".5"},          // '#' places show no leading zero
        {123456.0, "###", "123456"},  // a long integer part is shown in full
        {2.5, "###", "3"},            // half away from zero
        {-2.5, "###", "-3"},          // a negative value shows its sign even without '-'
        {1.005, "##.0#", "1.01"},     // rounding works on the digits the value was written with
        {-0.04, "-##.0", ".0"},       // rounds to zero: no minus sign
        {-0.4, "###", "0"},           // nothing left but zero: one digit, no sign
        {0.0, "###", "0"},
        {-0.0, "-####0.0", "0.0"},
        {9.96, "##.0", "10.0"},
        {99.96, "-####0.0", "100.0"},
        {std::numeric_limits<double>::quiet_NaN(), "-##.0", "--"},
        {std::numeric_limits<double>::infinity(), "###", "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMask(c.value, c.mask).toStdString(), c.text) << c.value << " with " << c.mask;
}

TEST(NumberFormat, ShownNumbersCarryNoBinaryNoise)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {199.99999999994333, kShownDecimals, "200"},      // a deformed bed top
        {18.32104086263455, kShownDecimals, "18.321041"}, // a ramp angle from a drawn fault
        {1.9000000000000001, kShownDecimals, "1.9"},      // a P/S step
        {299.99999993232, kShownDecimals, "300"},         // a tip coordinate
        {30.000000000000004, kShownDecimals, "30"},
        {-0.1 - 0.2, kShownDecimals, "-0.3"},
        {0.5, kShownDecimals, "0.5"}, // with its leading zero
        {-1.5, kShownDecimals, "-1.5"},
        {1234567.25, kShownDecimals, "1234567.25"},
        {123456789012.0, kShownDecimals, "123456789012"}, // no exponent
        {0.1 + 0.2 - 0.3, kShownDecimals, "0"},           // a top moved by 0.1, 0.2 and -0.3
        {-2.14988e-05, kShownDecimals, "-0.000021"},      // a best tip from a search
        {-1.25018e-19, kShownDecimals, "0"},              // no minus sign before a shown zero
        {0.0000004, kShownDecimals, "0"},
        {0.0000005, kShownDecimals, "0.000001"},
        {-0.0, kShownDecimals, "0"},
        {0.00012345, kShownDecimals, "0.000123"},
        {2.345, 2, "2.35"},
        {2.5, 0, "3"},
        {299999999932.32, -3, "300000000000"}, // a tip at 1e9 units a pixel: to a thousand
        {-21498.8, -3, "-21000"},
        {1499.9999, -3, "1000"},
        {1500.0, -3, "2000"},
        {999999.5, -3, "1000000"},
        {499.9, -3, "0"},
        {-500.0, -3, "-1000"},
        {-0.4, -1, "0"},
        {std::numeric_limits<double>::quiet_NaN(), kShownDecimals, "NAN"},
        {-std::numeric_limits<double>::infinity(), kShownDecimals, "-INF"},
    };
    for (const Case& c : cases) {
        const QString shown = ShownNumber(c.value, c.decimals);
        EXPECT_EQ(shown.toStdString(), c.text) << c.value << " to " << c.decimals << " places";
        // What is shown reads back to the value at the precision it was shown with.
        if (std::isfinite(c.value)) {
            EXPECT_LE(std::abs(Val(shown) - c.value), 0.5 * std::pow(10.0, -c.decimals) * (1.0 + 1e-9))
                << c.value;
        }
    }
}

TEST(NumberFormat, LengthsShowTheDigitsTheirScaleNeeds) {
    // A length in model units keeps a millionth of a canvas unit at every scale: its last place is
    // the power of ten at or below a millionth of a canvas unit in model units.
    struct Case {
        double canvas; // the length in canvas units
        double scale;  // model units a canvas unit
        int decimals;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {299.99999993232, 1.0, 6, "300"}, // as every other number at the default scale
        {-2.14988e-05, 1.0, 6, "-0.000021"},
        {100.0, 2.0, 6, "200"},
        {100.0, 0.4, 7, "40"},
        {100.0, 2e-9, 15, "0.0000002"}, // 100 pixels = 2e-07 units
        {299.99999993232, 2e-9, 15, "0.0000006"},
        {123.456789, 2e-9, 15, "0.000000246913578"},
        {100.0, 1e-9, 15, "0.0000001"}, // the smallest scale Set Scale and Origin takes
        {0.1 + 0.2 - 0.3, 1e-9, 15, "0"},
        {299.99999993232, 1e9, -3, "300000000000"}, // the largest
        {123.456789, 1e9, -3, "123456789000"},
        {100.0, 1e6, 0, "100000000"},
        {100.0, 0.0, kShownDecimals, "0"}, // no usable scale: the places of any other number
        {100.0, nan, kShownDecimals, "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvas << " at scale " << c.scale);
        EXPECT_EQ(LengthDecimals(c.scale), c.decimals);
        const QString shown = ShownLength(c.canvas * c.scale, c.scale);
        EXPECT_EQ(shown.toStdString(), c.text);
        if (std::isfinite(c.scale) && c.scale > 0.0) {
            EXPECT_LE(std::abs(Val(shown) / c.scale - c.canvas), 0.5e-6 * (1.0 + 1e-9));
        }
    }
}

TEST(NumberFormat, NumbersSmallByNatureShowTheirDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0000004, "4e-07"}, // too small for the places: its digits
        {-0.0000004, "-4e-07"},
        {0.0000005, "5e-07"},
        {2e-9, "2e-09"}, // 0.000002 units for 1000 pixels
        {1e-7, "1e-07"}, // a slip increment
        {-1.23456789e-5, "-1.23457e-05"},
        {0.0000015, "1.5e-06"},
        {0.00012345, "0.000123"}, // from 1e-4 up the places hold
        {0.0000999999999, "0.0001"},
        {18.32104086263455, "18.321041"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& c : cases) {
        const QString shown = ShownSmallNumber(c.value);
        EXPECT_EQ(shown.toStdString(), c.text) << c.value;
        // A small magnitude reads back to six significant digits.
        if (std::abs(c.value) < kSmallShown) {
            EXPECT_LE(std::abs(Val(shown) - c.value), 5e-6 * std::abs(c.value)) << c.value;
        }
    }
}

TEST(NumberFormat, StrRoundTripsEveryDoubleWithoutExponent)
{
    EXPECT_EQ(Str(100.0), "100");
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(0.1), "0.1");
    EXPECT_EQ(Str(-0.5235987755981373), "-0.5235987755981373");
    EXPECT_EQ(Str(99999999999.9), "99999999999.9");
    EXPECT_EQ(Str(1e-7), "0.0000001");
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (int i = 0; i < 2000; ++i) {
        const double v = dist(gen) / (1 + i % 1000);
        const QString text = Str(v);
        EXPECT_FALSE(text.contains('e') || text.contains('E')) << text.toStdString();
        EXPECT_EQ(Val(text), v) << text.toStdString();
    }
}

TEST(NumberFormat, NoNumberTextIsLongerThanTheSmallestNormalWithAllItsZeros)
{
    // Every binade, at its first and last Double and both signs: the text is longest where the zeros
    // after the point are most and the digits after them are many.
    qsizetype longest = 0;
    double at = 0.0;
    for (double v = std::numeric_limits<double>::denorm_min(); std::isfinite(v); v *= 2.0) {
        const double last = std::nextafter(v * 2.0, 0.0);
        for (const double x : {v, -v, last, -last}) {
            if (Str(x).size() > longest) {
                longest = Str(x).size();
                at = x;
            }
        }
    }
    EXPECT_EQ(longest + 1, kLongestNumberBytes) << Str(at).toStdString();
    EXPECT_EQ(Str(-2.2250738585072014e-308).size() + 1, kLongestNumberBytes);
}

// Numbers past the range of a Double, written without an exponent.
const std::string kUnderflowing = "0." + std::string(400, '0') + "1";
const std::string kNegativeUnderflowing = "-" + kUnderflowing;
const std::string kOverflowing = "1" + std::string(400, '0');

TEST(NumberFormat, ValTakesTheNumberAtTheStartAndReadsAnythingElseAsZero)
{
    struct Case {
        const char* text;
        double value;
    };
    // Too small for a Double reads as 0 and too large as infinite however it is written; the file
    // readers keep to the plain minus sign and blanks.
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -3", -3.0},
        {"+4", 4.0},
        {"7abc", 7.0},
        {"abc", 0.0},
        {"", 0.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1e", 1.0},
        {"2E-2x", 0.02},
        {"-", 0.0},
        {"\t8", 8.0},
        {"1,5", 1.0},
        {"1e999", INFINITY},
        {"1e-999", 0.0},
        {"5\r\n", 5.0},
        {kUnderflowing.c_str(), 0.0},
        {kOverflowing.c_str(), INFINITY},
        {"0.1e-99999999999999999999", 0.0},
        {"0.01e310", 1e308},
        {"1000e-400", 0.0},
        {"4.9e-324", 4.9e-324},
        {"\u22123", 0.0},
        {"\u00a05", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(ValInt("3.9"), 3);
    EXPECT_EQ(ValInt("-3.9"), -3);
    EXPECT_EQ(ValInt("x"), 0);
    EXPECT_EQ(ValInt("1e300"), 0);
}

TEST(NumberFormat, WholeNumberTakesOnlyATextThatIsOneNumber) {
    struct Case {
        const char* text;
        std::optional<double> value; // nothing: not a number
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -3 ", -3.0},
        {"\t+4\t", 4.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"2e-09", 2e-9},
        {"-1.23457E-05", -1.23457e-5},
        {"1e999", INFINITY}, // a number, if not a finite one
        {"-1e-999", -0.0},
        {kUnderflowing.c_str(), 0.0}, // as 1e-400 is
        {kNegativeUnderflowing.c_str(), -0.0},
        {"1e-320", 1e-320}, // a number too small for full precision is still a number
        {kOverflowing.c_str(), INFINITY},
        // Pasted from a spreadsheet, a web page or a printed page: the white space around a number
        // and the typographic minus sign are no other text.
        {"5\n", 5.0},
        {"5\r\n", 5.0},
        {"\n\t 5 \v\f", 5.0},
        {"5\u00a0", 5.0},       // a no-break space
        {"\u20035\u3000", 5.0}, // an em space and an ideographic space
        {"5\u2028", 5.0},       // a line separator
        {"\u22123", -3.0},
        {"\u22120.5236", -0.5236},
        {"1e\u22127", 1e-7},
        {"\u22122.5E\u22122\r\n", -0.025},
        {"\u2212", std::nullopt},
        {"\u2212\u22123", std::nullopt},
        {"3\u2212", std::nullopt},
        {"\u20133", std::nullopt},    // a dash is no minus sign
        {"1\u00a0000", std::nullopt}, // white space within a number is not around it
        {"5\n6", std::nullopt},
        {"1,5", std::nullopt}, // a decimal comma
        {"1.5.2", std::nullopt},
        {"2x", std::nullopt},
        {"7 abc", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1 000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt}, // on the way to a negative number
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e-", std::nullopt},
        {"0x10", std::nullopt},
        {"\xc2\xb2", std::nullopt}, // a superscript two
    };
    for (const Case& c : cases) {
        const std::optional<double> value = WholeNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // Where it reads a number, it is the one the lenient parse reads from the same text without
        // the white space around it and with the plain minus sign.
        if (value) {
            const QString plain = QString::fromUtf8(c.text).trimmed().replace(QChar(0x2212), u'-');
            EXPECT_EQ(*value, Val(plain)) << '"' << c.text << '"';
        }
    }
    // Whatever a field shows reads back whole.
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 2000; ++i) {
        const double v = mantissa(gen) * std::pow(10.0, i % 24 - 12);
        const QString shown = ShownNumber(v);
        ASSERT_TRUE(WholeNumber(shown).has_value()) << shown.toStdString();
    }
}
