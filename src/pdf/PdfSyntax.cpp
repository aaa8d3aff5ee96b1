#include "pdf/PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace ostrel {

std::string FormatPdfNumber(float value) {
    if (!std::isfinite(value))
        return "0";
    // std::to_chars is exact and ignores the locale; the largest float needs 39 integer digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 5);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

double ReadPdfNumber(std::string_view text) {
    size_t start = 0;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        negative = text[start] == '-';
        ++start;
    }
    // A sign of its own is not part of what from_chars reads.
    if (start >= text.size() || text[start] == '+' || text[start] == '-')
        return 0.0;
    double value = 0.0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    // Out-of-range values and the words "inf" and "nan" read as 0, like text that is no number.
    if (result.ec == std::errc::result_out_of_range || !std::isfinite(value))
        value = 0.0;
    return negative ? -value : value;
}

std::string PdfNameText(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            continue;
        if (byte < 33 || byte > 126 || kDelimiters.find(c) != std::string_view::npos) {
            text += '#';
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace ostrel
