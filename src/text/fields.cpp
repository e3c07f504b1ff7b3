#include "text/fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <version>

namespace keldrim {
namespace {

// --- exact decimal digits of a float by integer arithmetic --------------------
//
// A finite float is m x 2^e exactly, with m below 2^24. Its value times 10^p,
// rounded to the nearest integer, ties to even, is the quotient of two integers
// with a remainder that decides the rounding exactly: N / D with N = m 2^e 10^p
// and D = 1 for e, p >= 0, the powers with negative exponents going to D.
// Where the numbers fit in 128 bits this gives the digits that printf and
// std::to_chars give, with much less work; elsewhere std::to_chars does it.

constexpr std::uint64_t kPowers64[] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
    1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull,
};

// An upper bound of the bit length of 10^k: log2(10) < 10/3.
constexpr int powerOfTenBits(int k)
{
    return k * 10 / 3 + 1;
}

struct Binary {
    std::uint32_t m;  // 0 only for zero
    int e;
};

Binary binaryOf(float magnitude)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits &= 0x7fffffffu;
    const std::uint32_t exponent = bits >> 23;
    const std::uint32_t fraction = bits & 0x7fffffu;
    if (exponent == 0) {
        return {fraction, -149};
    }
    return {fraction | 0x800000u, static_cast<int>(exponent) - 150};
}

// The bit length of a value below 2^32, taken as 1 for 0 (where the length
// bounds a product from above, that bound still holds).
int bitLength(std::uint32_t m)
{
#if defined(__GNUC__)
    return 32 - __builtin_clz(m | 1u);
#else
    int n = 1;
    while (m > 1) {
        m >>= 1;
        ++n;
    }
    return n;
#endif
}

// `quotient` rounded to nearest, ties to even, by what the division dropped:
// `dropped` against `half` (a remainder against half the divisor, or twice
// the remainder against the divisor).
template <typename T>
std::uint64_t roundedToEven(std::uint64_t quotient, T dropped, T half)
{
    const bool up = dropped > half || (dropped == half && (quotient & 1u) != 0);
    return up ? quotient + 1 : quotient;
}

// m 2^e 10^p rounded to an integer, ties to even, into q, in 64-bit
// arithmetic; false where that does not fit (then nothing is said about q).
// The values the program prints in its fields nearly all fit.
bool roundScaled64(Binary x, int p, std::uint64_t& q)
{
    if (p > 19 || p < -19) {
        return false;
    }
    const int mBits = bitLength(x.m);
    if (p >= 0) {
        const int bits = mBits + powerOfTenBits(p);
        if (bits > 64) {
            return false;
        }
        const std::uint64_t n = std::uint64_t{x.m} * kPowers64[p];
        if (x.e >= 0) {
            if (bits + x.e > 64) {
                return false;
            }
            q = n << x.e;
            return true;
        }
        const int shift = -x.e;
        if (shift >= 64) {
            if (bits < shift) {
                q = 0;  // below a half
                return true;
            }
            return false;
        }
        const std::uint64_t quotient = n >> shift;
        const std::uint64_t remainder = n & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        q = roundedToEven(quotient, remainder, half);
        return true;
    }
    std::uint64_t n = x.m;
    std::uint64_t d = kPowers64[-p];
    if (x.e >= 0) {
        if (mBits + x.e > 64) {
            return false;
        }
        n <<= x.e;
    } else {
        if (powerOfTenBits(-p) - x.e > 63) {
            return false;
        }
        d <<= -x.e;
    }
    if (d >> 63) {
        return false;  // twice the remainder would not fit
    }
    const std::uint64_t quotient = n / d;
    q = roundedToEven(quotient, (n - quotient * d) * 2, d);
    return true;
}

#if defined(__SIZEOF_INT128__)

__extension__ typedef unsigned __int128 Wide;

constexpr std::array<Wide, 39> kPowersOfTen = [] {
    std::array<Wide, 39> powers{};
    Wide p = 1;
    for (Wide& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// m 2^e 10^p rounded to an integer, ties to even, into q; false where the
// arithmetic would not fit (then nothing is said about q).
bool roundScaled(Binary x, int p, std::uint64_t& q)
{
    if (roundScaled64(x, p, q)) {
        return true;
    }
    if (p > 38 || p < -38) {
        return false;
    }
    Wide N = x.m;
    int numeratorBits = bitLength(x.m);
    Wide D = 1;
    int denominatorBits = 1;
    if (p >= 0) {
        N *= kPowersOfTen[static_cast<std::size_t>(p)];
        numeratorBits += powerOfTenBits(p);
    } else {
        D = kPowersOfTen[static_cast<std::size_t>(-p)];
        denominatorBits = powerOfTenBits(-p);
    }
    if (x.e >= 0) {
        numeratorBits += x.e;
        if (numeratorBits > 126 || denominatorBits > 126) {
            return false;
        }
        N <<= x.e;
    } else if (p >= 0 && numeratorBits <= 126) {
        // D is a power of two: a shift and a mask.
        const int shift = -x.e;
        if (shift > 126) {
            q = 0;  // below a half
            return true;
        }
        const Wide quotient = N >> shift;
        const Wide remainder = N & ((Wide{1} << shift) - 1);
        const Wide half = Wide{1} << (shift - 1);
        if (quotient >> 64) {
            return false;
        }
        q = roundedToEven(static_cast<std::uint64_t>(quotient), remainder, half);
        return true;
    } else {
        denominatorBits += -x.e;
        if (numeratorBits > 126 || denominatorBits > 126) {
            return false;
        }
        D <<= -x.e;
    }
    const Wide quotient = N / D;
    const Wide twice = (N - quotient * D) * 2;
    if (quotient >> 64) {
        return false;
    }
    q = roundedToEven(static_cast<std::uint64_t>(quotient), twice, D);
    return true;
}

#else
// Without 128-bit integers what does not fit in 64 bits goes to the library.
bool roundScaled(Binary x, int p, std::uint64_t& q)
{
    return roundScaled64(x, p, q);
}
#endif

// The text of |value| as std::to_chars writes it with chars_format::fixed and
// `decimals`, into `out`; its length, or 0 where the integer way does not fit.
std::size_t exactFixed(float magnitude, int decimals, char* out)
{
    std::uint64_t q = 0;
    if (decimals > 17 || !roundScaled(binaryOf(magnitude), decimals, q)) {
        return 0;
    }
    char digits[24];
    std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, q).ptr - digits);
    const auto d = static_cast<std::size_t>(decimals);
    std::size_t size = 0;
    if (count <= d) {
        // 0.000ddd
        out[size++] = '0';
        out[size++] = '.';
        for (std::size_t i = count; i < d; ++i) {
            out[size++] = '0';
        }
        std::memcpy(out + size, digits, count);
        return size + count;
    }
    std::memcpy(out, digits, count - d);
    size = count - d;
    if (d > 0) {
        out[size++] = '.';
        std::memcpy(out + size, digits + count - d, d);
        size += d;
    }
    return size;
}

// |value| (not zero) rounded to n significant digits, 1 <= n <= 17: the
// digits as the integer q, 10^(n-1) <= q < 10^n, and the power of ten k of the
// first digit; false where the integer way does not fit.
bool significant(Binary x, int n, std::uint64_t& q, int& k)
{
    // 2^b <= value < 2^(b+1), so the power of ten is k0 = floor(b log10 2) or
    // one more; (b 78913) >> 18 is that floor for every |b| < 200 (a float's
    // b lies in -149..127).
    const int b = x.e + bitLength(x.m) - 1;
    k = (b * 78913) >> 18;
    while (true) {
        if (!roundScaled(x, n - 1 - k, q)) {
            return false;
        }
        if (q < kPowers64[n]) {
            return true;
        }
        ++k;  // the value, rounded, has a digit more: the next power of ten
    }
}

// The text of |value| (not zero) as std::to_chars writes it with
// chars_format::scientific and `decimals`, into `out`; its length, or 0 where
// the integer way does not fit.
std::size_t exactScientific(float magnitude, int decimals, char* out)
{
    const Binary x = binaryOf(magnitude);
    if (x.m == 0 || decimals > 16) {
        return 0;
    }
    std::uint64_t q = 0;
    int k = 0;
    if (!significant(x, decimals + 1, q, k)) {
        return 0;
    }
    char digits[24] = {};
    std::to_chars(digits, digits + sizeof digits, q);
    std::size_t size = 0;
    out[size++] = digits[0];
    if (decimals > 0) {
        out[size++] = '.';
        std::memcpy(out + size, digits + 1, static_cast<std::size_t>(decimals));
        size += static_cast<std::size_t>(decimals);
    }
    out[size++] = 'e';
    out[size++] = k < 0 ? '-' : '+';
    const unsigned power = static_cast<unsigned>(k < 0 ? -k : k);
    if (power < 10) {
        out[size++] = '0';
    }
    return static_cast<std::size_t>(std::to_chars(out + size, out + size + 4, power).ptr - out);
}


// The exact digits of `value` in the fixed or scientific form with `precision`
// digits after the point, as printf's %.*f and %.*e write them: by
// std::to_chars where the library has it for floating point, else by printf
// (the WebAssembly build's library has only the integer forms). 0 when the
// text does not fit.
std::size_t exactByLibrary(char* first, int capacity, double value, std::chars_format format,
                           int precision)
{
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result r = std::to_chars(first, first + capacity, value, format, precision);
    return r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - first) : 0;
#else
    const int n = std::snprintf(first, static_cast<std::size_t>(capacity),
                                format == std::chars_format::fixed ? "%.*f" : "%.*e", precision,
                                value);
    return n > 0 && n < capacity ? static_cast<std::size_t>(n) : 0;
#endif
}

// The decimal text of |value|: the exact binary value rounded to nearest, ties
// to even, as printf and std::to_chars do. Short texts stay in the object; a
// text longer than that (a field with very many decimals) goes to the heap.
class Digits {
public:
    // |value| with `decimals` decimals: "ddd.ddd", or "ddd" with none.
    static Digits fixed(float magnitude, int decimals)
    {
        // A float has at most 39 digits before the point.
        return Digits(magnitude, std::chars_format::fixed, decimals, 41 + decimals);
    }
    // |value| in the form "d.ddde+xx" with `decimals` decimals ("de+xx" with none).
    static Digits scientific(float magnitude, int decimals)
    {
        return Digits(magnitude, std::chars_format::scientific, decimals, 8 + decimals);
    }

    std::string_view view() const { return {data(), size_}; }

private:
    static constexpr int kInline = 96;

    Digits(float magnitude, std::chars_format format, int precision, int capacity)
    {
        char* first = inline_;
        if (capacity > kInline) {
            heap_.resize(static_cast<std::size_t>(capacity));
            first = heap_.data();
        } else {
            size_ = format == std::chars_format::fixed ? exactFixed(magnitude, precision, first)
                                                        : exactScientific(magnitude, precision, first);
            if (size_ > 0) {
                return;
            }
        }
        size_ = exactByLibrary(first, capacity, static_cast<double>(magnitude), format, precision);
    }

    const char* data() const { return heap_.empty() ? inline_ : heap_.data(); }

    char inline_[kInline];
    std::string heap_;
    std::size_t size_ = 0;
};

void appendJustified(std::string& out, std::string_view text, int width)
{
    if (static_cast<int>(text.size()) < width) {
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    out.append(text);
}

void appendAsterisks(std::string& out, int width)
{
    out.append(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

// A field's text put together from up to four parts, right-justified in
// `width` columns, or asterisks when it is too long.
void appendFitted(std::string& out, int width, std::string_view a, std::string_view b = {},
                  std::string_view c = {}, std::string_view d = {})
{
    const std::size_t size = a.size() + b.size() + c.size() + d.size();
    if (static_cast<int>(size) > width) {
        appendAsterisks(out, width);
        return;
    }
    out.append(static_cast<std::size_t>(width) - size, ' ');
    out.append(a).append(b).append(c).append(d);
}

// Infinity and not-a-number, shortened to fit where a field is narrow.
void appendNonFinite(std::string& out, int width, float value)
{
    if (std::isnan(value)) {
        appendFitted(out, width, "NaN");
    } else if (value > 0) {
        appendFitted(out, width, width >= 8 ? "Infinity" : "Inf");
    } else {
        appendFitted(out, width, width >= 9 ? "-Infinity" : "-Inf");
    }
}

// The exponent part of the scientific text "d.ddde+xx": the power of ten.
int powerOf(std::string_view scientific)
{
    const std::size_t e = scientific.find('e');
    int power = 0;
    for (std::size_t i = e + 2; i < scientific.size(); ++i) {
        power = power * 10 + (scientific[i] - '0');
    }
    return scientific[e + 1] == '-' ? -power : power;
}

// The significant digits of the scientific text "d.ddde+xx", without the point,
// into `digits`; returns their count.
std::size_t mantissaDigits(std::string_view scientific, char* digits)
{
    std::size_t count = 0;
    for (const char c : scientific) {
        if (c == 'e') {
            break;
        }
        if (c != '.') {
            digits[count++] = c;
        }
    }
    return count;
}

// "E+xx" / "E-xx": the letter, the sign and at least two digits.
std::string_view exponentText(int power, char (&buffer)[16])
{
    buffer[0] = 'E';
    buffer[1] = power < 0 ? '-' : '+';
    const unsigned magnitude = static_cast<unsigned>(power < 0 ? -power : power);
    std::size_t size = 2;
    if (magnitude < 10) {
        buffer[size++] = '0';
    }
    size = static_cast<std::size_t>(std::to_chars(buffer + size, buffer + 16, magnitude).ptr - buffer);
    return {buffer, size};
}

// Whether the decimal text reads back as `value` in single precision, rounded
// to nearest as strtof rounds it.
bool readsBack(char* text, std::size_t size, float value)
{
    float back = 0.0f;
#if defined(__cpp_lib_to_chars)
    const std::from_chars_result read = std::from_chars(text, text + size, back);
    if (read.ec == std::errc::result_out_of_range) {
        // A denormal result: from_chars may refuse what strtof rounds.
        text[size] = '\0';
        back = std::strtof(text, nullptr);
    }
#else
    text[size] = '\0';
    back = std::strtof(text, nullptr);
#endif
    return back == value;
}


// --- fields written straight from the integer digits ---------------------------
//
// A field up to kShortField columns is put together backwards at the end of a
// buffer on the stack, from the integer that holds its digits, and appended
// in one piece; the text it makes is the one the general way below makes from
// the decimal text.

constexpr int kShortField = 64;

// The number of decimal digits of q (1 for 0).
int digitCount(std::uint64_t q)
{
    int n = 1;
    while (n < 20 && q >= kPowers64[n]) {
        ++n;
    }
    return n;
}

// "00" to "99".
constexpr std::array<char, 200> kTwoDigits = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` decimal digits of q in front of `end`, leading
// zeros included, and removes them from q; returns where they begin.
char* putDigits(char* end, std::uint64_t& q, int count)
{
    if (q >> 32 == 0) {
        // Two digits at a time in 32-bit arithmetic.
        auto v = static_cast<std::uint32_t>(q);
        for (; count >= 2; count -= 2) {
            const std::uint32_t pair = v % 100;
            v /= 100;
            end -= 2;
            std::memcpy(end, &kTwoDigits[2 * pair], 2);
        }
        if (count > 0) {
            *--end = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        q = v;
        return end;
    }
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    return end;
}

// The digits of a power of ten in an exponent, at least two: their count.
int exponentSize(std::uint64_t power)
{
    return power < 100 ? 2 : digitCount(power);
}

// Writes the digits of a power of ten in an exponent in front of `end`, at
// least two; returns where they begin.
char* putExponent(char* end, std::uint64_t power)
{
    if (power < 100) {
        end -= 2;
        std::memcpy(end, &kTwoDigits[2 * power], 2);
        return end;
    }
    return putDigits(end, power, digitCount(power));
}

// A field's buffer: kShortField blanks, the text written backwards from the
// end.
struct FieldBuffer {
    FieldBuffer() { std::memset(chars, ' ', sizeof chars); }
    char* end() { return chars + kShortField; }

    char chars[kShortField];
};

// Appends the field of `width` columns (at most kShortField) whose text ends
// at the end of `buffer`, blanks in front.
void appendRight(std::string& out, int width, FieldBuffer& buffer)
{
    out.append(buffer.end() - width, static_cast<std::size_t>(width));
}

bool appendIntegerFast(std::string& out, int width, std::int32_t value)
{
    if (width < 1 || width > kShortField) {
        return false;
    }
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value)
                                       : static_cast<std::uint32_t>(value);
    const int count = digitCount(magnitude);
    const int size = count + (negative ? 1 : 0);
    if (size > width) {
        appendAsterisks(out, width);
        return true;
    }
    FieldBuffer buffer;
    char* const end = buffer.end();
    char* p = putDigits(end, magnitude, count);
    if (negative) {
        *--p = '-';
    }
    appendRight(out, width, buffer);
    return true;
}

bool appendFixedFast(std::string& out, int width, int decimals, float value)
{
    std::uint64_t q = 0;
    if (width < 1 || width > kShortField || decimals > 17 ||
        !roundScaled(binaryOf(value), decimals, q)) {
        return false;
    }
    const bool negative = std::signbit(value);
    const int count = digitCount(q);
    const bool belowOne = q < kPowers64[decimals];
    int size = (negative ? 1 : 0) + (belowOne ? 1 : count - decimals) + 1 + decimals;
    bool zeroInFront = true;
    if (size > width && belowOne) {
        // Below one in magnitude: the integer part's single 0 is left out.
        zeroInFront = false;
        --size;
    }
    if (size > width) {
        appendAsterisks(out, width);
        return true;
    }
    FieldBuffer buffer;
    char* const end = buffer.end();
    char* p = putDigits(end, q, decimals);
    *--p = '.';
    if (!belowOne) {
        p = putDigits(p, q, count - decimals);
    } else if (zeroInFront) {
        *--p = '0';
    }
    if (negative) {
        *--p = '-';
    }
    appendRight(out, width, buffer);
    return true;
}

bool appendExponentFast(std::string& out, int width, int digits, float value)
{
    if (width < 1 || width > kShortField || digits < 1 || digits > 17) {
        return false;
    }
    // The mantissa 0.d1d2...dn as the integer d1d2...dn and the power of ten,
    // |value| rounded to n significant digits (zero: n zeros and the power 0).
    std::uint64_t q = 0;
    int power = 0;
    if (value != 0.0f) {
        int k = 0;
        if (!significant(binaryOf(value), digits, q, k)) {
            return false;
        }
        power = k + 1;
    }
    const std::uint64_t powerDigits = static_cast<unsigned>(power < 0 ? -power : power);
    const bool negative = std::signbit(value);
    int size = (negative ? 1 : 0) + 2 + digits + 2 + exponentSize(powerDigits);
    const bool zeroInFront = size <= width;
    if (!zeroInFront) {
        --size;
    }
    if (size > width) {
        appendAsterisks(out, width);
        return true;
    }
    FieldBuffer buffer;
    char* const end = buffer.end();
    char* p = putExponent(end, powerDigits);
    *--p = power < 0 ? '-' : '+';
    *--p = 'E';
    p = putDigits(p, q, digits);
    *--p = '.';
    if (zeroInFront) {
        *--p = '0';
    }
    if (negative) {
        *--p = '-';
    }
    appendRight(out, width, buffer);
    return true;
}

// The 15-column free-form real from the integer digits: seven significant
// digits in fixed form where the value's power of ten is -1..6 (11 columns and
// four blanks), else the exponent form with the fewest digits, from seven,
// that read back as the value. False where the integer way does not fit.
bool appendFreeFormFast(std::string& out, float value)
{
    constexpr int kWidth = 15;
    const Binary x = binaryOf(value);
    std::uint64_t q = 0;
    int k = 0;
    if (x.m == 0 || !significant(x, 7, q, k)) {
        return false;
    }
    const bool negative = std::signbit(value);
    FieldBuffer buffer;
    char* const end = buffer.end();
    if (k >= -1 && k <= 6) {
        const int decimals = 6 - k;
        if (!roundScaled(x, decimals, q)) {
            return false;
        }
        // ddd.ddd, blanks in front to 11 columns, then four blanks.
        char* p = end - 4;
        p = putDigits(p, q, decimals);
        *--p = '.';
        do {
            p = putDigits(p, q, 1);
        } while (q != 0);
        if (negative) {
            *--p = '-';
        }
        const auto size = static_cast<int>(end - p);
        appendRight(out, size > kWidth ? size : kWidth, buffer);
        return true;
    }
    int n = 7;
    for (;; ++n) {
        if (n > 7 && !significant(x, n, q, k)) {
            return false;
        }
        // d.ddd...E+xx, read back as strtof reads it.
        char text[32];
        std::uint64_t digits = q;
        const std::uint64_t power = static_cast<unsigned>(k < 0 ? -k : k);
        char* const textEnd = text + sizeof text - 1;  // room for a terminating zero
        char* p = putExponent(textEnd, power);
        *--p = k < 0 ? '-' : '+';
        *--p = 'E';
        p = putDigits(p, digits, n - 1);
        *--p = '.';
        p = putDigits(p, digits, 1);
        if (negative) {
            *--p = '-';
        }
        const auto size = static_cast<std::size_t>(textEnd - p);
        if (n == 9 || readsBack(p, size, value)) {
            break;
        }
    }
    char* p = end;
    if ((negative ? 1 : 0) + n + 3 + exponentSize(static_cast<unsigned>(k < 0 ? -k : k)) >= kWidth) {
        // A negative value that needs all nine digits would fill the field and
        // run into the value before it, so that the line could not be read
        // back. Without its decimal point the mantissa is one column shorter:
        // -1.06967526E-07 is written -106967526E-15, the same number.
        const int shifted = k - 8;
        p = putExponent(p, static_cast<unsigned>(shifted < 0 ? -shifted : shifted));
        *--p = shifted < 0 ? '-' : '+';
        *--p = 'E';
        p = putDigits(p, q, 9);
    } else {
        p = putExponent(p, static_cast<unsigned>(k < 0 ? -k : k));
        *--p = k < 0 ? '-' : '+';
        *--p = 'E';
        p = putDigits(p, q, n - 1);
        *--p = '.';
        p = putDigits(p, q, 1);
    }
    if (negative) {
        *--p = '-';
    }
    const auto size = static_cast<int>(end - p);
    appendRight(out, size > kWidth ? size : kWidth, buffer);
    return true;
}

}  // namespace

void appendInteger(std::string& out, int width, std::int32_t value)
{
    if (appendIntegerFast(out, width, value)) {
        return;
    }
    char buffer[16];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    appendFitted(out, width, std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

void appendFixed(std::string& out, int width, int decimals, float value)
{
    if (!std::isfinite(value)) {
        appendNonFinite(out, width, value);
        return;
    }
    if (appendFixedFast(out, width, decimals, value)) {
        return;
    }
    const Digits digits = Digits::fixed(std::fabs(value), decimals);
    std::string_view magnitude = digits.view();
    const std::string_view point = decimals == 0 ? "." : "";
    const std::string_view sign = std::signbit(value) ? "-" : "";
    if (sign.size() + magnitude.size() + point.size() > static_cast<std::size_t>(width) &&
        magnitude.front() == '0') {
        // Below one in magnitude: the integer part's single 0 is left out.
        magnitude.remove_prefix(1);
    }
    appendFitted(out, width, sign, magnitude, point);
}

void appendExponent(std::string& out, int width, int digits, float value)
{
    if (!std::isfinite(value)) {
        appendNonFinite(out, width, value);
        return;
    }
    if (appendExponentFast(out, width, digits, value)) {
        return;
    }
    // The mantissa 0.d1d2...dn and the power of ten, |value| rounded to n
    // significant digits (zero: n zeros and the power 0).
    std::string mantissa(static_cast<std::size_t>(digits), '0');
    int power = 0;
    if (value != 0.0f) {
        const Digits text = Digits::scientific(std::fabs(value), digits - 1);
        mantissaDigits(text.view(), mantissa.data());
        power = powerOf(text.view()) + 1;
    }
    char buffer[16];
    const std::string_view exponent = exponentText(power, buffer);
    const std::string_view sign = std::signbit(value) ? "-" : "";
    if (sign.size() + 2 + mantissa.size() + exponent.size() <= static_cast<std::size_t>(width)) {
        appendFitted(out, width, sign, "0.", mantissa, exponent);
    } else {
        appendFitted(out, width, sign, ".", mantissa, exponent);
    }
}

void appendAlpha(std::string& out, int width, char value)
{
    appendJustified(out, std::string_view(&value, 1), width);
}

void appendFreeFormReal(std::string& out, float value)
{
    constexpr int kWidth = 15;
    if (!std::isfinite(value)) {
        appendNonFinite(out, kWidth, value);
        return;
    }
    if (appendFreeFormFast(out, value)) {
        return;
    }
    const float magnitude = std::fabs(value);
    if (value != 0.0f) {
        // Seven significant digits decide between the fixed and the exponent form.
        const int power = powerOf(Digits::scientific(magnitude, 6).view());  // d.dddddd x 10^power
        if (power >= -1 && power <= 6) {
            const Digits fixed = Digits::fixed(magnitude, 6 - power);
            char text[16];
            std::size_t size = 0;
            if (std::signbit(value)) {
                text[size++] = '-';
            }
            std::memcpy(text + size, fixed.view().data(), fixed.view().size());
            size += fixed.view().size();
            if (power == 6) {
                text[size++] = '.';
            }
            appendJustified(out, std::string_view(text, size), 11);
            out.append(4, ' ');
            return;
        }
    }
    // Exponent form with the fewest digits, from seven, that read back as the
    // same single-precision value.
    char text[32];
    std::size_t size = 0;
    for (int decimals = 6; decimals <= 8; ++decimals) {
        const Digits digits = Digits::scientific(magnitude, decimals);
        size = 0;
        if (std::signbit(value)) {
            text[size++] = '-';
        }
        std::memcpy(text + size, digits.view().data(), digits.view().size());
        size += digits.view().size();
        if (readsBack(text, size, value)) {
            break;
        }
    }
    if (size >= kWidth) {
        // A negative value that needs all nine digits would fill the field and
        // run into the value before it, so that the line could not be read
        // back. Without its decimal point the mantissa is one column shorter:
        // -1.06967526E-07 is written -106967526E-15, the same number.
        const std::string_view nine(text + 1, size - 1);  // "d.dddddddde-xx"
        char shorter[32];
        shorter[0] = '-';
        std::size_t count = 1 + mantissaDigits(nine, shorter + 1);
        char buffer[16];
        const std::string_view exponent = exponentText(powerOf(nine) + 1 - 9, buffer);
        std::memcpy(shorter + count, exponent.data(), exponent.size());
        count += exponent.size();
        appendJustified(out, std::string_view(shorter, count), kWidth);
        return;
    }
    const std::size_t e = std::string_view(text, size).find('e');
    if (e != std::string_view::npos) {
        text[e] = 'E';
    }
    appendJustified(out, std::string_view(text, size), kWidth);
}

std::string formatInteger(int width, std::int32_t value)
{
    std::string out;
    appendInteger(out, width, value);
    return out;
}

std::string formatFixed(int width, int decimals, float value)
{
    std::string out;
    appendFixed(out, width, decimals, value);
    return out;
}

std::string formatExponent(int width, int digits, float value)
{
    std::string out;
    appendExponent(out, width, digits, value);
    return out;
}

std::string formatAlpha(int width, char value)
{
    std::string out;
    appendAlpha(out, width, value);
    return out;
}

std::string freeFormInteger(std::int32_t value)
{
    return formatInteger(12, value);
}

std::string freeFormReal(float value)
{
    std::string out;
    appendFreeFormReal(out, value);
    return out;
}

}  // namespace keldrim
