/*
 * Checks the text helpers of PdfSyntax. FormatPdfNumber writes floats as PDF numbers,
 * ReadPdfNumber reads a number from the start of a string, and PdfNameText turns text into a PDF
 * name. The number tests run under CommaLocale, which installs a global locale with a comma
 * decimal point and dot grouping. Any use of the global locale while formatting or reading would
 * then show up as a comma, a separator or a wrong value.
 */
#include "pdf/PdfSyntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

namespace ostrel {
namespace {

// A locale whose decimal point is a comma, as a German desktop sets it.
struct CommaDecimals : std::numpunct<char> {
    // With these, a locale-bound formatter would write 0.5 as "0,5" and 1234567 as "1.234.567".
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class CommaLocale {
public:
    // std::locale::global returns the locale it replaces, which the destructor restores, so the
    // change lasts for one test only. The new locale owns the facet and deletes it.
    CommaLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new CommaDecimals))) {}
    ~CommaLocale() { std::locale::global(previous); }

private:
    std::locale previous;
};

TEST(PdfSyntax, NumberTextKeepsFiveDecimalsAndAPointUnderACommaLocale) {
    const CommaLocale comma;
    struct Case {
        float value;
        const char* text;
    };
    // At most five decimals are kept, rounded, with trailing zeros and a bare point dropped: 2/3 =
    // 0.666666... gives 0.66667.
    const Case cases[] = {
        {1, "1"},
        {0.5f, "0.5"},
        {2.0f / 3.0f, "0.66667"},
        {-3.25f, "-3.25"},
        {12.000001f, "12"}, // the digits of the 32-bit value, not of the decimal written
        {0.25f, "0.25"},
        {100, "100"},
        {1100, "1100"},
        {0.000004f, "0"},
        {-0.000004f, "0"}, // rounds to zero: no sign
        {-0.0f, "0"},
        {static_cast<float>(179.0 / 255.0), "0.70196"},
        {static_cast<float>(51.0 / 255.0), "0.2"},
        {1234567.0f, "1234567"}, // no digit grouping
        {3.0e9f, "3000000000"},  // never an exponent
        {1.0e-7f, "0"},
        {0.015625f, "0.01562"}, // halfway: to the even digit
        {std::numeric_limits<float>::infinity(), "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    // Values that round to zero lose their sign, and infinity and NaN write 0, so no case writes
    // "-0" or a non-number.
    for (const Case& c : cases)
        EXPECT_EQ(FormatPdfNumber(c.value), c.text) << "value " << c.value;
    // FLT_MAX, about 3.4e38, still comes out as plain digits, with no exponent or point.
    EXPECT_EQ(FormatPdfNumber(std::numeric_limits<float>::max()).find_first_not_of("0123456789"),
              std::string::npos);
}

TEST(PdfSyntax, NumberReaderTakesTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Only a number at the very start counts. A leading blank, a bare or doubled sign, "inf", or
    // an overflow like 1e999 gives 0, and "3,5" stops at the comma.
    const Case cases[] = {
        {"718", 718},     {"-207 /CapHeight", -207},
        {"+12.5x", 12.5}, {"1e3", 1000},
        {".5", 0.5},      {"", 0},
        {"abc", 0},       {"-", 0},
        {"+-3", 0},       {"inf", 0},
        {"1e999", 0},     {" 5", 0},
        {"3,5", 3},
    };
    // The comma locale is installed only here, after the cases are built; the reads must still
    // take a point.
    const CommaLocale comma;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadPdfNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(PdfSyntax, NameTextDropsBlanksAndEscapesDelimiters) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Blanks are dropped. Delimiters, % and #, the tab and bytes above the printable range become
    // # with two uppercase hex digits, so "(" is #28.
    const Case cases[] = {
        {"Helvetica-Bold", "Helvetica-Bold"},
        {"Lucida Grande", "LucidaGrande"},
        {"A(b)/c", "A#28b#29#2Fc"},
        {"50%#", "50#25#23"},
        {"[x]<y>{z}", "#5Bx#5D#3Cy#3E#7Bz#7D"},
        {"tab\tend", "tab#09end"},
        {"\xC3\xA9", "#C3#A9"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfNameText(c.name), c.text) << c.name;
}

} // namespace
} // namespace ostrel
