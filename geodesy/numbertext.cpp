#include "geodesy/numbertext.h"

#include "geodesy/fpfault.h"

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace geodesy {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^n for n >= 0 in 80 bits, by repeated squaring; exact up to 10^27.
long double PowerOfTen(long long n) {
    long double result = 1.0L;
    long double base = 10.0L;
    while (n > 0 && std::isfinite(result)) {
        if (n & 1)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

// Beyond this many significant digits the digits no longer change an 80-bit value; they only
// count for its magnitude.
constexpr int kMaxSignificantDigits = 4900;

// The layout of the general format: digits[0..n) are the significant digits of |v| ~
// 0.d1d2... * 10^exponent; trailing zeros are dropped, then fixed-point for decimal exponents
// -3..15, scientific otherwise.
void Laid(const char* digits, int n, int exponent, bool negative, std::string_view separator,
          std::string& text) {
    if (separator.size() > 8) {
        // A separator longer than any locale's: laid out with a stand-in, then put in place.
        Laid(digits, n, exponent, negative, "\x01", text);
        if (const std::size_t at = text.find('\x01'); at != std::string::npos)
            text.replace(at, 1, separator);
        return;
    }
    while (n > 1 && digits[n - 1] == '0')
        --n;

    // Written into a buffer first: a sign, up to 21 digits and zeros, the separator, an
    // exponent.
    char buffer[64];
    char* out = buffer;
    const auto put = [&](const char* from, std::size_t count) {
        std::memcpy(out, from, count);
        out += count;
    };
    const auto zeros = [&](int count) {
        std::memset(out, '0', static_cast<std::size_t>(count));
        out += count;
    };
    if (negative)
        *out++ = '-';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            *out++ = '0';
            put(separator.data(), separator.size());
            zeros(-exponent);
            put(digits, static_cast<std::size_t>(n));
        } else if (n <= exponent) {
            put(digits, static_cast<std::size_t>(n));
            zeros(exponent - n);
        } else {
            put(digits, static_cast<std::size_t>(exponent));
            put(separator.data(), separator.size());
            put(digits + exponent, static_cast<std::size_t>(n - exponent));
        }
    } else {
        *out++ = digits[0];
        if (n > 1) {
            put(separator.data(), separator.size());
            put(digits + 1, static_cast<std::size_t>(n - 1));
        }
        *out++ = 'E';
        out = std::to_chars(out, buffer + sizeof buffer, exponent - 1).ptr;
    }
    text.assign(buffer, static_cast<std::size_t>(out - buffer));
}

std::string Laid(const char* digits, int n, int exponent, bool negative,
                 std::string_view separator) {
    std::string text;
    Laid(digits, n, exponent, negative, separator, text);
    return text;
}

// The powers of ten that a long double holds exactly (5^27 < 2^64), as PowerOfTen gives them.
constexpr long double kExactPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                             1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                             1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                             1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The common text, "[spaces][sign]digits[separator digits][spaces]" with at most 19 significant
// digits and at most 27 after the separator: its digits gathered exactly (below 2^64), the
// number of them after the separator, and its sign. None for any other text, which ParseNumber
// reads in full.
struct PlainNumber {
    std::uint64_t digits;
    int fraction;
    bool negative;
};

std::optional<PlainNumber> ParsePlain(std::string_view text, std::string_view separator) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char* const start = p;
    while (p < end && *p == '0') // leading zeros count for nothing
        ++p;
    std::uint64_t digits = 0;
    int significant = 0, fraction = 0;
    for (; p < end && IsDigit(*p); ++p, ++significant)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    bool any = p > start;
    if (!separator.empty() && static_cast<std::size_t>(end - p) >= separator.size() &&
        std::string_view(p, separator.size()) == separator) {
        p += separator.size();
        const char* const first = p;
        if (digits == 0)
            while (p < end && *p == '0')
                ++p;
        const char* const significantStart = p;
        for (; p < end && IsDigit(*p); ++p)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        significant += static_cast<int>(p - significantStart);
        fraction = static_cast<int>(p - first);
        any = any || p > first;
    }
    while (p < end && *p == ' ')
        ++p;
    // Beyond 19 significant digits the digits may no longer be whole below 2^64.
    if (!any || p != end || significant > 19 || fraction > 27)
        return std::nullopt;
    return PlainNumber{digits, fraction, negative};
}

// A plain number read with ParseNumber's very arithmetic in fewer steps: its digits (whole in 80
// bits too) divided once by the exact power of ten.
long double Designed(const PlainNumber& n) {
    const long double value =
        n.digits == 0 ? 0.0L : static_cast<long double>(n.digits) / kExactPowersOfTen[n.fraction];
    return n.negative ? -value : value;
}

// The double nearest a plain number, where one division in double precision gives it: digits
// up to 2^53 and a power of ten up to 10^22 are both exact doubles, and the division is
// correctly rounded. None otherwise.
std::optional<double> NearestByDivision(const PlainNumber& n) {
    constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;
    if (n.digits > kExactInteger || n.fraction > 22)
        return std::nullopt;
    const double value =
        static_cast<double>(n.digits) / static_cast<double>(kExactPowersOfTen[n.fraction]);
    return n.negative ? -value : value;
}

} // namespace

std::string Echoed(std::string_view text) {
    constexpr std::size_t kWhole = 100, kEnds = 48;
    if (text.size() <= kWhole)
        return std::string(text);
    const auto continuation = [&](std::size_t k) {
        return (static_cast<unsigned char>(text[k]) & 0xc0) == 0x80;
    };
    std::size_t head = kEnds, tail = text.size() - kEnds;
    while (head > 0 && continuation(head))
        --head;
    while (tail < text.size() && continuation(tail))
        ++tail;
    return std::string(text.substr(0, head)) + "\u2026" + std::string(text.substr(tail));
}

std::string NotAValidNumber(std::string_view text) {
    std::string message = "'";
    message += Echoed(text);
    message += "' is not a valid floating point value";
    return message;
}

long double ParseNumber(std::string_view text, std::string_view separator) {
    if (const std::optional<PlainNumber> plain = ParsePlain(text, separator))
        return Designed(*plain);
    const auto invalid = [&] { return CommandError(NotAValidNumber(text)); };
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Reading a number raises no fault of its own; only storing the result can (a power of ten
    // squared past the range raises overflow even when the value read stays finite).
    const fp::KeepFlags keep;
    long double digits = 0.0L;
    long long scale = 0; // power of ten applied to the digits
    int significant = 0;
    bool taken = false;
    const auto takeDigit = [&](char c, bool fraction) {
        taken = true;
        if (significant == 0 && c == '0') {
            if (fraction)
                --scale;
            return;
        }
        if (significant < kMaxSignificantDigits) {
            ++significant;
            digits = digits * 10.0L + (c - '0');
            if (fraction)
                --scale;
        } else if (!fraction) {
            ++scale;
        }
    };

    while (i < end && IsDigit(text[i]))
        takeDigit(text[i++], false);
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        taken = true;
        i += separator.size();
        while (i < end && IsDigit(text[i]))
            takeDigit(text[i++], true);
    }
    if (!taken)
        throw invalid();

    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        long long exponent = 0;
        while (i < end && IsDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        scale += negativeExponent ? -exponent : exponent;
    }

    while (i < end && text[i] == ' ')
        ++i;
    if (i != end)
        throw invalid();

    long double value = digits;
    if (digits != 0.0L) {
        if (scale > 0)
            value = digits * PowerOfTen(scale);
        else if (scale < 0)
            value = digits / PowerOfTen(-scale);
    }
    if (!std::isfinite(value))
        throw invalid();
    return negative ? -value : value;
}

long double ParseNumber(std::string_view text, std::string_view separator, NumberReading reading) {
    if (reading == NumberReading::Designed)
        return ParseNumber(text, separator);
    // The common text at once; any other read by ParseNumber first, for its syntax and failures.
    const std::optional<PlainNumber> plain = ParsePlain(text, separator);
    if (plain)
        if (const std::optional<double> nearest = NearestByDivision(*plain))
            return *nearest;
    const long double designed = plain ? Designed(*plain) : ParseNumber(text, separator);
    // The same number as std::from_chars takes it: no blanks, no plus sign, the point as the
    // separator, an exponent only with digits (ParseNumber reads "1E" as 1).
    char room[64];
    std::string large;
    char* out = room;
    if (text.size() >= sizeof room) {
        large.resize(text.size() + 1);
        out = large.data();
    }
    char* const begin = out;
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        if (text[i++] == '-')
            *out++ = '-';
    while (i < end && IsDigit(text[i]))
        *out++ = text[i++];
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        i += separator.size();
        *out++ = '.';
        while (i < end && IsDigit(text[i]))
            *out++ = text[i++];
    }
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t k = i + 1;
        if (k < end && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (k < end && IsDigit(text[k])) {
            *out++ = 'e';
            for (std::size_t j = i + 1; j < end && text[j] != ' '; ++j)
                *out++ = text[j];
        }
    }
    double nearest = 0;
    const auto [stop, error] = std::from_chars(begin, out, nearest);
    // No digits at all (".", which ParseNumber reads as 0), or a value beyond the range.
    if (error != std::errc() || stop != out)
        return designed;
    return nearest;
}

std::string FormatNumber(long double v, std::string_view separator) {
    if (v == 0.0L)
        return "0";
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";

    // 18 significant digits, correctly rounded: "d.ddddddddddddddddde+x". A value that is a
    // double (all the program writes) goes through to_chars, exact like the C library's printf
    // and several times faster; a wider one through printf.
    char buffer[64];
    const double d = static_cast<double>(v);
    if (static_cast<long double>(d) == v) {
        const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(d),
                                           std::chars_format::scientific, 17);
        *written.ptr = '\0';
    } else {
        std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(v));
    }
    char digits[19];
    int n = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (IsDigit(*p))
            digits[n++] = *p;
    int exponent = std::atoi(p + 1) + 1; // |v| ~ 0.d1d2... * 10^exponent

    // Round the 18 digits to 15: a 16th digit of 5 or more rounds up.
    n = 15;
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';
            n = 1;
            ++exponent;
        }
    }
    return Laid(digits, n, exponent, v < 0, separator);
}

namespace {

// The doubles 10^0 to 10^22, all exact.
constexpr double kDoublePowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The 15 significant digits of a positive double in [1e-3, 1e15) correctly rounded (halves to
// even), without a text in between: with s = 14 - its decimal exponent, v * 10^s is the sum of
// the double product p and the product's exact error e (a fused multiply-add gives it), and
// p's fractional part f is exact, so comparing f - 1/2 with -e decides the rounding exactly.
// False for a v outside that range, left to the general path.
bool FifteenDigits(double v, char* digits, int& exponent) {
    if (!(v >= 1e-3 && v < 1e15))
        return false;
    // The decimal exponent from the binary one (v is normal here), corrected by a step where
    // it is off.
    const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1023;
    int e10 = ((e2 + 1) * 78913) >> 18; // floor((e2 + 1) log10 2) for |e2| < 2^11
    // The doubles nearest 10^-3 ... 10^15: each below-one power lies above its decimal, so v
    // below it has the lower exponent.
    static constexpr double kBounds[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                         1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (e10 > 14 || (e10 >= -3 && v < kBounds[e10 + 3]))
        --e10;
    if (e10 < 14 && e10 >= -4 && v >= kBounds[e10 + 4])
        ++e10;
    if (e10 < -3 || e10 > 14)
        return false;
    const int scale = 14 - e10; // 0 to 17
    const double power = kDoublePowersOfTen[scale];
    const double p = v * power; // below 10^15 < 2^53, so its whole part is exact
    const double e = std::fma(v, power, -p);
    const std::uint64_t whole = static_cast<std::uint64_t>(p);
    const double half = (p - static_cast<double>(whole)) - 0.5;
    std::uint64_t n = whole;
    if (half > -e || (half == -e && (whole & 1) != 0))
        ++n;
    exponent = e10 + 1;
    if (n >= 1000000000000000ULL) { // rounded up to the next power of ten
        n /= 10;
        ++exponent;
    }
    if (n < 100000000000000ULL) // the exponent was one too high
        return false;
    // Two digits at a time, then the first.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    for (int k = 13; k >= 1; k -= 2) {
        const std::size_t pair = static_cast<std::size_t>(n % 100);
        n /= 100;
        std::memcpy(digits + k, kPairs + 2 * pair, 2);
    }
    digits[0] = static_cast<char>('0' + n);
    return true;
}

} // namespace

void FormatDouble(double v, std::string_view separator, std::string& text) {
    if (v == 0.0 || !std::isfinite(v)) {
        text = v == 0.0 ? "0" : std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF";
        return;
    }
    char digits[20];
    int exponent = 0; // |v| ~ 0.d1d2... * 10^exponent
    if (FifteenDigits(std::fabs(v), digits, exponent)) {
        Laid(digits, 15, exponent, v < 0, separator, text);
        return;
    }
    // Elsewhere the exact digits of the C++ library: "d.dddddddddddddde+x".
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(v),
                                       std::chars_format::scientific, 14);
    int n = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (IsDigit(*p))
            digits[n++] = *p;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, exponent);
    Laid(digits, n, exponent + 1, v < 0, separator, text);
}

std::string FormatDouble(double v, std::string_view separator) {
    std::string text;
    FormatDouble(v, separator, text);
    return text;
}

long double ReadDms(std::string_view deg, std::string_view min, std::string_view sec,
                    std::string_view separator) {
    const long double d = ParseNumber(deg, separator);
    const long double m = ParseNumber(min, separator);
    const long double s = ParseNumber(sec, separator);
    return (d + m / 60) + s / 3600;
}

long double ReadDms(std::string_view deg, std::string_view min, std::string_view sec,
                    std::string_view separator, NumberReading reading) {
    const long double d = ParseNumber(deg, separator, reading);
    const long double m = ParseNumber(min, separator, reading);
    const long double s = ParseNumber(sec, separator, reading);
    return (d + m / 60) + s / 3600;
}

std::array<std::string, 3> WriteDms(double degrees, std::string_view separator) {
    const double whole = fp::Store(fp::Int(degrees));
    const double m = fp::Store((degrees - fp::Int(degrees)) * 60);
    const double minutes = fp::Store(fp::Int(m));
    const double seconds = fp::Store((m - fp::Int(m)) * 60);
    return {FormatNumber(whole, separator), FormatNumber(minutes, separator),
            FormatNumber(seconds, separator)};
}

std::array<std::string, 3> WriteDmsWholeSeconds(double v) {
    double degrees = fp::Store(fp::Int(v));
    const double s = fp::Store(std::nearbyint((static_cast<long double>(v) - degrees) * 3600));
    double minutes = fp::Store(fp::Int(static_cast<long double>(s) / 60));
    const double seconds = fp::Store(s - 60 * static_cast<long double>(minutes));
    if (std::fabs(minutes) == 60) {
        // A whole degree of seconds: carry it, away from zero.
        degrees = fp::Store(degrees + (minutes > 0 ? 1.0L : -1.0L));
        minutes = 0;
    }
    const auto text = [](double whole) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", whole + 0.0); // no "-0"
        return std::string(buffer);
    };
    return {text(degrees), text(minutes), text(seconds)};
}

std::string WithoutExponent(std::string_view text, std::string_view separator) {
    const std::size_t e = text.find_first_of("Ee");
    if (e == std::string_view::npos)
        return std::string(text);
    std::string_view mantissa = text.substr(0, e);
    const int exponent = std::stoi(std::string(text.substr(e + 1)));
    std::string sign;
    if (!mantissa.empty() && (mantissa.front() == '-' || mantissa.front() == '+')) {
        if (mantissa.front() == '-')
            sign = "-";
        mantissa.remove_prefix(1);
    }
    // The digits, and where the separator stands among them.
    std::string digits;
    int point = static_cast<int>(mantissa.size());
    const std::size_t at = mantissa.find(separator);
    if (at != std::string_view::npos) {
        digits = std::string(mantissa.substr(0, at)) +
                 std::string(mantissa.substr(at + separator.size()));
        point = static_cast<int>(at);
    } else {
        digits = std::string(mantissa);
    }
    point += exponent;
    const int count = static_cast<int>(digits.size());
    if (point <= 0)
        return sign + "0" + std::string(separator) +
               std::string(static_cast<std::size_t>(-point), '0') + digits;
    if (point >= count)
        return sign + digits + std::string(static_cast<std::size_t>(point - count), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(point)) + std::string(separator) +
           digits.substr(static_cast<std::size_t>(point));
}

} // namespace geodesy
