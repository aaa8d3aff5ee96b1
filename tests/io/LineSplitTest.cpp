/*
 * Tests the helpers a text import uses to read one line. FindSeperator picks the separator for
 * each line from that line alone. LineValues splits the line by it and hands out fields from index
 * 1. Set and SetBool write a target only when the field exists. BoolValue reads a flag, and
 * SplitLines breaks a whole text at any kind of line end.
 */
#include "io/LineSplit.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(LineSplit, EachLineTakesItsSeparatorFromItsOwnContent) {
    struct Case {
        QString line;
        QString separator;
        QStringList values;
    };
    // A TAB anywhere in the line makes TAB the separator, so blanks stay inside a field ("1 2\t3"
    // gives "1 2" and "3"). Runs of separators and separators at either end give no empty fields,
    // and an empty line gives no fields at all.
    const Case cases[] = {
        {QStringLiteral("1.5  -2"), QStringLiteral(" "), {QStringLiteral("1.5"), QStringLiteral("-2")}},
        {QStringLiteral("\t1.5\t\t-2\t"),
         QStringLiteral("\t"),
         {QStringLiteral("1.5"), QStringLiteral("-2")}},
        {QStringLiteral("1 2\t3"), QStringLiteral("\t"), {QStringLiteral("1 2"), QStringLiteral("3")}},
        {QStringLiteral("42"), QStringLiteral(" "), {QStringLiteral("42")}},
        {QString(), QStringLiteral(" "), {}},
    };
    for (const Case& c : cases) {
        const QString sep = FindSeperator(c.line);
        EXPECT_EQ(sep, c.separator) << c.line.toStdString();
        const LineValues v(c.line, sep);
        ASSERT_EQ(v.count(), c.values.size()) << c.line.toStdString();
        // Fields count from 1, so field k is matched against expected entry k - 1.
        for (qsizetype k = 1; k <= v.count(); ++k)
            EXPECT_EQ(v[k], c.values[k - 1]) << c.line.toStdString();
    }
}

TEST(LineSplit, ValuesGoToTheirTargetsOnlyWhenTheLineHasThem) {
    const LineValues v(QStringLiteral("-3.7 x"), QStringLiteral(" "));
    Integer n = 99;
    double d = 5.0, missing = 6.0;
    v.Set(1, n);
    v.Set(2, d);
    // The line has only two fields, so asking for field 3 leaves missing at 6.0.
    v.Set(3, missing);
    EXPECT_EQ(n, -3);  // truncated toward zero
    EXPECT_EQ(d, 0.0); // not a number
    EXPECT_EQ(missing, 6.0);

    bool flag = true;
    // An empty line has no field 1, so the flag keeps its earlier value of true.
    LineValues(QString(), QStringLiteral(" ")).SetBool(1, flag);
    EXPECT_TRUE(flag);
}

TEST(LineSplit, OnlyFAndFalseInAnyCaseAreFalse) {
    for (const char* f : {"F", "f", "False", "FALSE", "false"})
        EXPECT_FALSE(BoolValue(QString::fromLatin1(f))) << f;
    // Only F and the whole word false, in any letter case, read as false; "0", "no" and the
    // truncated "Fals" all read as true.
    for (const char* t : {"T", "true", "1", "0", "Fals", "no"})
        EXPECT_TRUE(BoolValue(QString::fromLatin1(t))) << t;
}

TEST(LineSplit, LinesEndAtCrLfOrCrLf) {
    const QStringList expected{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")};
    // LF, CRLF and a lone CR each end a line, and all three may be mixed in one text. Blank lines
    // in between are kept, and a final line end adds no empty line.
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb\nc\n")), expected);
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb\r\nc")), expected);
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\rb\rc\r")), expected);
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\nb\rc")), expected);
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}
