#include "platform/runtime/Val.h"

#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <cstdint>
#include <QVarLengthArray>

namespace vb {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Whole numbers up to 2^53 are exact in a double: read without the general conversion.
constexpr std::uint64_t kExactLimit = std::uint64_t(1) << 53;

int radixDigit(char16_t c, int radix) {
    int d = radix;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < radix ? d : -1;
}

} // namespace

double Val(QStringView text) {
    const char16_t* const t = text.utf16();
    const qsizetype size = text.size();
    auto skipBlanks = [&](qsizetype at) {
        while (at < size && isBlank(t[at]))
            ++at;
        return at;
    };
    auto digitAt = [&](qsizetype at) { return at < size && isAsciiDigit(t[at]); };

    // Most texts read are plain whole numbers that a double holds exactly: read at once.
    if (size > 0 && size <= 15) {
        std::uint64_t plain = 0;
        qsizetype at = 0;
        for (; at < size && isAsciiDigit(t[at]); ++at)
            plain = plain * 10 + std::uint64_t(t[at] - u'0');
        if (at == size)
            return double(plain);
    }

    // The number as read, blanks left out and the exponent letter as "e".
    QVarLengthArray<char, 40> number;
    qsizetype i = skipBlanks(0);
    // "&H" and "&O" begin a hexadecimal or octal number, read as the language reads such a
    // constant: an Integer (16 bits, signed) when it fits, else a Long (32 bits, signed).
    if (i < size && t[i] == u'&') {
        const qsizetype prefix = skipBlanks(i + 1);
        const char16_t kind = prefix < size ? t[prefix] : u'\0';
        const int radix = kind == u'H' || kind == u'h' ? 16 : kind == u'O' || kind == u'o' ? 8 : 0;
        if (radix == 0)
            return 0;
        std::uint64_t value = 0;
        for (qsizetype at = skipBlanks(prefix + 1); at < size; at = skipBlanks(at + 1)) {
            const int d = radixDigit(t[at], radix);
            if (d < 0)
                break;
            value = value * std::uint64_t(radix) + std::uint64_t(d);
            if (value > 0xFFFFFFFFu)
                vb::raise(errOverflow);
        }
        if (value <= 0xFFFFu)
            return double(std::int16_t(std::uint16_t(value)));
        return double(std::int32_t(std::uint32_t(value)));
    }
    bool negative = false;
    if (i < size && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        number.append(char(t[i]));
        i = skipBlanks(i + 1);
    }
    qsizetype digits = 0;
    std::uint64_t whole = 0;
    bool exact = true;
    for (; digitAt(i); i = skipBlanks(i + 1)) {
        ++digits;
        number.append(char(t[i]));
        if (exact) {
            whole = whole * 10 + std::uint64_t(t[i] - u'0');
            exact = whole <= kExactLimit;
        }
    }
    if (i < size && t[i] == u'.') {
        number.append('.');
        for (i = skipBlanks(i + 1); digitAt(i); i = skipBlanks(i + 1)) {
            ++digits;
            number.append(char(t[i]));
            exact = false;
        }
    }
    if (digits == 0)
        return 0;
    if (i < size && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        qsizetype j = skipBlanks(i + 1);
        char sign = 0;
        if (j < size && (t[j] == u'+' || t[j] == u'-')) {
            sign = char(t[j]);
            j = skipBlanks(j + 1);
        }
        if (digitAt(j)) {
            number.append('e');
            if (sign)
                number.append(sign);
            for (; digitAt(j); j = skipBlanks(j + 1))
                number.append(char(t[j]));
            exact = false;
        }
    }
    if (exact)
        return negative ? -double(whole) : double(whole);
    bool ok = false;
    const double value = QString::fromLatin1(number.constData(), number.size()).toDouble(&ok);
    // Beyond a Double's range is an overflow; a number too small for one is 0.
    if (std::isinf(value))
        vb::raise(errOverflow);
    return ok ? value : 0;
}

double Val(const QString& text) {
    return Val(QStringView(text));
}

} // namespace vb
