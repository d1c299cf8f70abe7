/*
 * Reads the number at the start of a text in one pass, copying the accepted characters without
 * blanks into a small buffer. A whole number up to 2^53 is computed along the way and returned
 * directly; fraction digits, an exponent or a larger value send the buffer through Qt's conversion
 * instead.
 */
#include "platform/runtime/Val.h"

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

    // The number as read, blanks left out and the exponent letter as "e".
    QVarLengthArray<char, 40> number;
    qsizetype i = skipBlanks(0);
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
        // Once past the limit the sum is no longer extended, so it stays below about ten times
        // 2^53 and cannot overflow 64 bits.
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
    // A lone sign or point ends here, while "-.5" has one digit and goes on.
    if (digits == 0)
        return 0;
    // The exponent is looked at ahead and taken only if a digit follows: "1d3" becomes "1e3" and
    // gives 1000, but "1e+" leaves the buffer at "1" and gives 1.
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
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

double Val(const QString& text) {
    return Val(QStringView(text));
}

} // namespace vb
