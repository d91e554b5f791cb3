#include "tools/converter/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// Exponents beyond any float and any text length are held here.
constexpr i64 kExponentLimit = 1000000000000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text, from at on, begins with word (lower case) in any letter case.
bool beginsWith(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerCase(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// The words after "1.#" with which older C libraries write infinity and NaN.
constexpr std::string_view kOldNonFinite[] = {"inf", "ind", "qnan", "snan"};

// The length of that word at text[at], or 0 when none stands there.
std::size_t oldNonFiniteWord(std::string_view text, std::size_t at) {
    for (std::string_view word : kOldNonFinite) {
        if (beginsWith(text, at, word)) {
            return word.size();
        }
    }
    return 0;
}

// The length of the sign that text begins with: 0 or 1.
std::size_t signLength(std::string_view text) {
    return !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
}

// Whether text[from..] is digits, then an optional exponent: what may follow
// the word of an old library's non-finite number (1.#INF00, 1.#IND00e+000).
bool digitsAndExponent(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i += 1 + signLength(text.substr(i + 1));
        std::size_t digits = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        return i == text.size() && i > digits;
    }
    return i == text.size();
}

// An old C library's infinity or NaN (a sign, "1.#", the word, then digits),
// with its sign; nothing for any other word.
std::optional<f32> oldNonFinite(std::string_view word) {
    std::size_t sign = signLength(word);
    if (word.substr(sign, 3) != "1.#") {
        return std::nullopt;
    }
    std::size_t length = oldNonFiniteWord(word, sign + 3);
    if (length == 0 || !digitsAndExponent(word, sign + 3 + length)) {
        return std::nullopt;
    }
    bool infinite = lowerCase(word[sign + 3]) == 'i' && lowerCase(word[sign + 5]) == 'f';
    f32 value =
        infinite ? std::numeric_limits<f32>::infinity() : std::numeric_limits<f32>::quiet_NaN();
    return std::copysign(value, word[0] == '-' ? -1.0f : 1.0f);
}

// The power of ten of the first significant digit of a decimal, with its
// exponent: above 0 the decimal lies beyond every float, below it under the
// least.
i64 decimalPlace(std::string_view decimal) {
    i64 wholeDigits = 0;
    i64 place = 0;
    bool point = false;
    bool found = false;
    std::size_t i = 0;
    for (; i < decimal.size() && decimal[i] != 'e' && decimal[i] != 'E'; ++i) {
        char c = decimal[i];
        if (c == '.') {
            point = true;
        } else if (isDigit(c) && !point) {
            wholeDigits += (wholeDigits > 0 || c != '0') ? 1 : 0;
        } else if (isDigit(c) && wholeDigits == 0 && !found) {
            --place;
            found = c != '0';
        }
    }
    place = wholeDigits > 0 ? wholeDigits - 1 : place;
    std::size_t digits = i + 1 + signLength(decimal.substr(std::min(i + 1, decimal.size())));
    i64 exponent = 0;
    for (std::size_t k = digits; k < decimal.size(); ++k) {
        exponent = std::min(exponent * 10 + (decimal[k] - '0'), kExponentLimit);
    }
    bool negative = i + 1 < decimal.size() && decimal[i + 1] == '-';
    return place + (negative ? -exponent : exponent);
}

// The word read whole; nothing when it is not one number.
std::optional<f32> readFloat(std::string_view word) {
    const char* end = word.data() + word.size();
    const char* first = word.data() + (!word.empty() && word[0] == '+' ? 1 : 0);
    if (first != word.data() && first != end && (*first == '-' || *first == '+')) {
        return std::nullopt; // from_chars takes no '+', and a second sign is none
    }
    f32 value = 0.0f;
    std::from_chars_result read = std::from_chars(first, end, value);
    if (read.ptr == end && read.ec == std::errc()) {
        return value;
    }
    if (read.ptr == end && read.ec == std::errc::result_out_of_range) {
        value = decimalPlace(word.substr(signLength(word))) > 0
                    ? std::numeric_limits<f32>::infinity()
                    : 0.0f;
        return word[0] == '-' ? -value : value;
    }
    return oldNonFinite(word);
}

// Whether the word, not one number, is one with a decimal comma for its
// point (1,5 as a locale with decimal commas writes 1.5).
bool hasDecimalComma(std::string_view word) {
    std::size_t comma = word.find(',');
    if (comma == std::string_view::npos || word.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    std::string pointed(word);
    pointed[comma] = '.';
    return readFloat(pointed).has_value();
}

// The code point of the UTF-8 sequence at text[at] and its length; a length
// of 0 where no sequence stands there.
std::pair<u32, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<u8>(text[i]); };
    u8 lead = byte(at);
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size()) {
        return {0, 0};
    }
    u32 code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    bool shortest = code >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
    return shortest && code <= 0x10FFFF ? std::pair{code, length} : std::pair{0u, std::size_t{0}};
}

// Whether the code point shows as nothing or as a blank: a control code, or
// a space, a mark or a joiner of no width.
bool showsAsNothing(u32 code) {
    return code < 0x20 || (code >= 0x7F && code <= 0xA0) || code == 0xAD || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
           (code >= 0x205F && code <= 0x2064) || code == 0x3000 || code == 0xFEFF;
}

std::string hexadecimal(u32 value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

std::string shownWord(std::string_view word) {
    std::string shown;
    for (std::size_t i = 0; i < word.size();) {
        u8 byte = static_cast<u8>(word[i]);
        auto [code, length] =
            byte < 0x80 ? std::pair{u32{byte}, std::size_t{1}} : codePointAt(word, i);
        if (length == 0) {
            shown += "<0x" + hexadecimal(byte, 2) + ">";
            ++i;
            continue;
        }
        if (showsAsNothing(code)) {
            shown += "<U+" + hexadecimal(code, 4) + ">";
        } else {
            shown.append(word, i, length);
        }
        i += length;
    }
    return shown;
}

f32 parseFloat(const char* word, i32 length) {
    std::optional<f32> value = readFloat(std::string_view(word, static_cast<std::size_t>(length)));
    return value ? *value : std::numeric_limits<f32>::quiet_NaN();
}

bool isNumber(std::string_view word) {
    return readFloat(word).has_value();
}

std::optional<i32> parseInt(const char* word, i32 length) {
    std::string_view text(word, static_cast<std::size_t>(length));
    std::size_t sign = signLength(text);
    if (text.size() == sign) {
        return std::nullopt;
    }
    i64 value = 0;
    for (std::size_t i = sign; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return std::nullopt;
        }
        value = std::min<i64>(value * 10 + (text[i] - '0'), INT32_MAX);
    }
    return static_cast<i32>(text[0] == '-' ? -value : value);
}

bool hashInNumber(const char* word, i32 at, i32 length) {
    std::string_view text(word, static_cast<std::size_t>(length));
    std::size_t hash = static_cast<std::size_t>(at);
    std::size_t sign = signLength(text);
    return hash == sign + 2 && text.substr(sign, 2) == "1." && oldNonFiniteWord(text, hash + 1) > 0;
}

std::string valueRefusal(std::string_view word, const std::string& where) {
    if (isNumber(word)) {
        return "The number " + shownWord(word) + where +
               " is not finite: a model cannot be drawn from it\n";
    }
    return "The word " + shownWord(word) + where + " is not a number: " +
           (hasDecimalComma(word) ? "the file holds decimal commas; replace them with points\n"
                                  : "a model cannot be drawn from it\n");
}

std::string wholeNumberRefusal(std::string_view word, const std::string& where) {
    return "The word " + shownWord(word) + where +
           " is not a whole number: a model cannot be drawn from it\n";
}

std::string whatValueIs(std::string_view word) {
    return isNumber(word) ? "is not finite" : "is not a number";
}
