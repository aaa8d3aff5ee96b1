#include "model/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace ostrel {

namespace {

// Shortest round-trip digits of |value| in plain decimal notation, split at the point.
struct Digits {
    std::string integer;  // at least one digit
    std::string fraction; // possibly empty
};

Digits ShortestDigits(double magnitude) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    Digits d;
    const auto point = text.find('.');
    if (point == std::string::npos) {
        d.integer = text;
    } else {
        d.integer = text.substr(0, point);
        d.fraction = text.substr(point + 1);
    }
    return d;
}

// Adds one in the last place of a string of decimal digits, carrying to the left ("" becomes "1").
void AddOneToLastDigit(std::string& digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[static_cast<size_t>(i)];
}

// Rounds the decimal digits half away from zero to `places` fraction digits.
void RoundDigits(Digits& d, size_t places) {
    if (d.fraction.size() <= places)
        return;
    const bool up = d.fraction[places] >= '5';
    d.fraction.resize(places);
    if (!up)
        return;
    std::string all = d.integer + d.fraction;
    AddOneToLastDigit(all);
    d.integer = all.substr(0, all.size() - places);
    d.fraction = all.substr(all.size() - places);
}

bool AllZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

// Rounds the decimal digits half away from zero to a multiple of 10^tens (tens > 0): the fraction
// goes, and the last `tens` digits of the integer part become zeros.
void RoundDigitsToTens(Digits& d, size_t tens) {
    d.fraction.clear();
    if (d.integer.size() < tens) {
        d.integer = "0"; // below a tenth of the step, so below half of it
        return;
    }
    const size_t keep = d.integer.size() - tens;
    const bool up = d.integer[keep] >= '5';
    std::string head = d.integer.substr(0, keep);
    if (up)
        AddOneToLastDigit(head);
    d.integer = AllZero(head) ? std::string("0") : head + std::string(tens, '0');
}

} // namespace

QString FormatMask(double value, const QString& mask) {
    if (!std::isfinite(value))
        return QStringLiteral("--");

    const qsizetype point = mask.indexOf('.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString fracMask = point < 0 ? QString() : mask.mid(point + 1);
    const size_t minInt = static_cast<size_t>(intMask.count('0'));
    const size_t maxFrac = static_cast<size_t>(fracMask.count('#') + fracMask.count('0'));
    const size_t minFrac = static_cast<size_t>(fracMask.count('0'));

    Digits d = ShortestDigits(std::fabs(value));
    RoundDigits(d, maxFrac);
    while (d.fraction.size() < minFrac)
        d.fraction.push_back('0');
    while (d.fraction.size() > minFrac && d.fraction.back() == '0')
        d.fraction.pop_back();

    // Leading zeros are digit places shown only when the mask asks for them.
    size_t firstSignificant = d.integer.find_first_not_of('0');
    std::string integer =
        firstSignificant == std::string::npos ? std::string() : d.integer.substr(firstSignificant);
    while (integer.size() < minInt)
        integer.insert(integer.begin(), '0');

    const bool isZero = AllZero(d.integer) && AllZero(d.fraction);
    std::string out = integer;
    if (!d.fraction.empty())
        out += "." + d.fraction;
    if (out.empty())
        out.assign(1, '0'); // a value that rounds to nothing still shows a digit
    if (value < 0 && !isZero)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QString ShownNumber(double value, int decimals) {
    if (!std::isfinite(value))
        return Str(value);
    // One digit before the point always; up to `decimals` after it, shown only when significant.
    if (decimals >= 0)
        return FormatMask(value, QStringLiteral("-0.") + QString(decimals, QChar('#')));
    Digits d = ShortestDigits(std::fabs(value));
    RoundDigitsToTens(d, static_cast<size_t>(-static_cast<long long>(decimals)));
    std::string out = d.integer;
    if (value < 0 && !AllZero(out))
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

int LengthDecimals(double scale) {
    if (!(std::isfinite(scale) && scale > 0.0))
        return kShownDecimals;
    return kShownDecimals - static_cast<int>(std::floor(std::log10(scale)));
}

QString ShownLength(double value, double scale) {
    return ShownNumber(value, LengthDecimals(scale));
}

QString ShownLengthMasked(double value, double scale, const QString& mask) {
    const int extra = LengthDecimals(scale) - LengthDecimals(1.0);
    if (extra <= 0)
        return FormatMask(value, mask);
    const QString point = mask.contains(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return FormatMask(value, mask + point + QString(extra, QLatin1Char('#')));
}

QString ShownSmallNumber(double value) {
    if (std::isfinite(value) && value != 0.0 && std::fabs(value) < kSmallShown)
        return QString::number(value, 'g', kShownDecimals);
    return ShownNumber(value);
}

std::string StrStd(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0"; // also for -0.0
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

QString Str(double value) {
    return QString::fromStdString(StrStd(value));
}

namespace {

constexpr char16_t kTypographicMinus = 0x2212;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether the magnitude of a number written as digits, an optional fraction and an optional exponent
// is below 1. Only its leading digit and the exponent count, so that a number past the range of a
// Double is told too small or too large whichever way it is written: "1e-400" and "0." with 400 zeros
// and a 1 are both too small, "1" with 400 zeros and "0.1e400" both too large.
bool BelowOne(std::string_view number) {
    const size_t e = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_of("123456789");
    if (lead == std::string_view::npos)
        return true; // zero
    // The power of ten of the leading digit: 0 for "1", 2 for "100", -1 for "0.1".
    const long long leadPower =
        lead < point ? static_cast<long long>(point - lead) - 1 : -static_cast<long long>(lead - point);
    // The exponent, held where it already decides the answer for any length of text.
    constexpr long long kDecided = 1'000'000'000'000LL;
    long long exponent = 0;
    bool negativeExponent = false;
    for (size_t i = e + 1; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '-' || c == '+')
            negativeExponent = c == '-';
        else
            exponent = std::min(exponent * 10 + (c - '0'), kDecided);
    }
    return leadPower + (negativeExponent ? -exponent : exponent) < 0;
}

// The number at the start of the text, after leading blanks, and where it ends; nothing when the
// text does not begin with one.
std::optional<double> ScanNumber(std::string_view text, size_t& end) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t numberStart = i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            i = j;
        }
    }
    end = i;
    double result = 0.0;
    const std::string_view number(text.data() + numberStart, i - numberStart);
    auto res = std::from_chars(number.data(), number.data() + number.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // Past the range of a Double: too large reads as infinite, too small as zero.
        result = BelowOne(number) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -result : result;
}

} // namespace

double Val(std::string_view text) {
    size_t end = 0;
    return ScanNumber(text, end).value_or(0.0);
}

double Val(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return Val(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<double> WholeNumber(const QString& text) {
    // A number pasted from a spreadsheet or a web page brings a line break or a no-break space with
    // it, and printed text writes the minus sign as U+2212: neither makes it another text.
    QString plain = text.trimmed();
    plain.replace(QChar(kTypographicMinus), QLatin1Char('-'));
    const QByteArray bytes = plain.toUtf8();
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    size_t end = 0;
    const std::optional<double> number = ScanNumber(view, end);
    if (!number || end != view.size())
        return std::nullopt;
    return number;
}

long long ValInt(const QString& text) {
    const double v = std::trunc(Val(text));
    if (!std::isfinite(v) || v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return static_cast<long long>(v);
}

} // namespace ostrel
