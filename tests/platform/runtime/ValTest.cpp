// Val as the language reads a number: whole numbers take a short way, everything else the
// general conversion, and both must give what the language gives.
#include "platform/runtime/Val.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(Val, ReadsTheNumberATextBeginsWith) {
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        // Whole numbers, with blanks anywhere and a sign.
        {u"42", 42},
        {u"0", 0},
        {u"999999999999999", 999999999999999.0}, // fifteen digits, all a plain text may have
        {u"  12 34", 1234},
        {u" \t\n42", 42},
        {u"-7", -7},
        {u"- 5", -5},
        {u"+0012", 12},
        {u"00000000000000000000000001", 1},        // leading zeros do not count against exactness
        {u"9007199254740992", 9007199254740992.0}, // 2^53, the last exact one
        {u"9007199254740993", 9007199254740992.0}, // beyond: rounded to the nearest double
        {u"99999999999999999999", 1e20},
        // Decimals and exponents.
        {u"12.5", 12.5},
        {u"1.", 1},
        {u".5", 0.5},
        {u"12 . 5", 12.5},
        {u"1e3", 1000},
        {u"1 e 3", 1000},
        {u"1E-2", 0.01},
        {u"1d2", 100},
        {u"1D+2", 100},
        {u"1.e3", 1000},
        {u"1e", 1}, // an exponent letter without digits ends the number
        {u"1e+", 1},
        // Reading stops at the first character that cannot continue the number.
        {u"1,234", 1},
        {u"4\r2", 4}, // a carriage return is no blank
        {u"12abc", 12},
        {u"3 kg", 3},
        // No digits: 0.
        {u"", 0},
        {u"abc", 0},
        {u"+", 0},
        {u"-.", 0},
        {u"\r42", 0},
        {u"\u00a042", 0},     // a no-break space is no blank
        {u"\u0664\u0662", 0}, // only ASCII digits count
        // Too small for a double: 0.
        {u"1e-400", 0},
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf16(k.text);
        EXPECT_EQ(vb::Val(text), k.value) << text.toStdString();
        EXPECT_EQ(vb::Val(QStringView(text)), k.value) << text.toStdString();
    }
}

// "&H" and "&O" begin hexadecimal and octal numbers: 16-bit signed while they fit, else
// 32-bit signed, as the language reads such constants.
TEST(Val, ReadsHexadecimalAndOctalNumbers) {
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"&H10", 16},
        {u"&O17", 15},
        // Either case, prefix and digits; blanks skipped as everywhere.
        {u"&h1f", 31},
        {u"&o17", 15},
        {u" & H 1 0", 16},
        // 16 bits, signed; beyond them 32 bits, signed. Leading zeros do not widen it.
        {u"&H7FFF", 32767},
        {u"&HFFFF", -1},
        {u"&H8000", -32768},
        {u"&H10000", 65536},
        {u"&H0000FFFF", -1},
        {u"&HFFFFFFFF", -1},
        {u"&H80000000", -2147483648.0},
        {u"&O177777", -1},
        {u"&O200000", 65536},
        // Reading stops at the first character that is no digit of the radix.
        {u"&H1G", 1},
        {u"&O18", 1},
        {u"&H10.5", 16},
        // No digit, or no radix letter: no number.
        {u"&H", 0},
        {u"&HG", 0},
        {u"&O9", 0},
        {u"&X10", 0},
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf16(k.text);
        EXPECT_EQ(vb::Val(text), k.value) << text.toStdString();
    }
}

// A number no Double holds, or a hexadecimal or octal one beyond 32 bits, is an overflow.
TEST(Val, ANumberBeyondRangeRaisesOverflow) {
    const char16_t* const cases[] = {u"1e400",       u"-1e400",        u"1.5D+999",
                                     u"&H100000000", u"&O40000000000", u"&HFFFFFFFFFFFFFFFFFF"};
    for (const char16_t* c : cases) {
        const QString text = QString::fromUtf16(c);
        try {
            vb::Val(text);
            ADD_FAILURE() << "no overflow: " << text.toStdString();
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), vb::errOverflow) << text.toStdString();
        }
    }
    // The largest numbers that fit still read.
    EXPECT_EQ(vb::Val(QStringLiteral("1.7976931348623157e308")), 1.7976931348623157e308);
    EXPECT_EQ(vb::Val(QString(308, QLatin1Char('9'))), 1e308);
}

TEST(Val, KeepsTheSignOfZeroAsTheConversionDoes) {
    EXPECT_TRUE(std::signbit(vb::Val(QStringLiteral("-0"))));
    EXPECT_TRUE(std::signbit(vb::Val(QStringLiteral("-0.0"))));
    EXPECT_FALSE(std::signbit(vb::Val(QStringLiteral("0"))));
    EXPECT_FALSE(std::signbit(vb::Val(QStringLiteral("-1e-400")))); // an underflow is plain 0
}

} // namespace
