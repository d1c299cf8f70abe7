/*
 * Checks the organizer's helpers for text, keys, grades and windows, mostly by running a table of
 * inputs and expected results through one parameterised test. Several helpers hand back their
 * result twice, as the return value and through a changed argument or the shared kv::WorkVariant,
 * and the tests look at both. The window tests run on the test machine fixture, while the others
 * call the helpers directly.
 */
#include "organizer/core/InputHelpers.h"

#include "platform/forms/Form.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/Printers.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct TextCase {
    QString in;
    QString out;
};
// Failed cases are printed with quotes round both texts, because leading blanks are part of the
// expected results.
std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << '"' << c.in.toStdString() << "\" -> \"" << c.out.toStdString() << '"';
}

class MoneyDisplayTest : public ::testing::TestWithParam<TextCase> {};

// The parameter is copied because CurrencyText writes its result into the argument as well. The
// result is padded on the left to eleven characters, which six digits fill exactly: $123,456.00.
TEST_P(MoneyDisplayTest, GivesElevenCharactersWithOneComma) {
    QString text = GetParam().in;
    EXPECT_EQ(kv::CurrencyText(1, text), GetParam().out);
    EXPECT_EQ(text, GetParam().out) << "the argument takes the result too";
}

// The comma goes before the last three digits once the value reaches 1000. 00123 has five
// characters but is worth 123, so it gets none, and 1234567 comes out twelve characters wide.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyDisplayTest,
    ::testing::Values(TextCase{"", "      $0.00"}, TextCase{"abc", "      $0.00"},
                      TextCase{"0", "      $0.00"}, TextCase{"7", "      $7.00"},
                      TextCase{"999", "    $999.00"}, TextCase{"1000", "  $1,000.00"},
                      TextCase{"1234", "  $1,234.00"},
                      // the digits stay as typed
                      TextCase{"00123", "  $00123.00"}, TextCase{"123456", "$123,456.00"},
                      // one comma whatever the length; wider amounts are not cut
                      TextCase{"1234567", "$1234,567.00"},
                      // a pasted number too large to read is none
                      TextCase{"1e400", "      $0.00"}));

class MoneyEditTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MoneyEditTest, GivesThePlainDigits) {
    QString text = GetParam().in;
    EXPECT_EQ(kv::CurrencyText(-1, text), GetParam().out);
    EXPECT_EQ(text, GetParam().out);
}

// A zero amount becomes empty text. Leading zeros are lost here, 007 giving 7, although the
// display form keeps them. The comma in 12,34, which has no dollar sign, ends the number, so the
// result is 12 and not 1234.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyEditTest,
    ::testing::Values(TextCase{"      $0.00", ""}, TextCase{"  $1,234.00", "1234"},
                      TextCase{"    $999.00", "999"}, TextCase{"$123,456.00", "123456"},
                      TextCase{"$$12", "12"}, TextCase{"12,34", "12"}, TextCase{"1234", "1234"},
                      TextCase{"", ""}, TextCase{"x$5", "5"}, TextCase{"$ 1 2", "12"},
                      TextCase{"007", "7"}, TextCase{"1e400", ""}));

TEST(MoneyTest, OtherModesLeaveTheTextAlone) {
    for (std::int16_t mode : {0, 2, -2}) {
        QString text = QStringLiteral("  $1,234.00");
        EXPECT_EQ(kv::CurrencyText(mode, text), QStringLiteral("  $1,234.00"));
        EXPECT_EQ(text, QStringLiteral("  $1,234.00"));
    }
}

TEST(MoneyTest, DisplayAndEditFormsGoBothWays) {
    // The amounts run from 1 to six digits without leading zeros, because the round trip does not
    // hold outside that: 0 would come back as empty text, and seven digits no longer fit eleven
    // characters.
    for (const char* amount : {"1", "999", "1000", "54321", "999999"}) {
        QString text = QString::fromLatin1(amount);
        kv::CurrencyText(1, text);
        EXPECT_EQ(text.size(), 11);
        EXPECT_EQ(kv::CurrencyText(-1, text), QString::fromLatin1(amount));
    }
}

class TimeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeTextTest, ShowsTheTimeOfDay) {
    // The shared variant starts with a foreign text, so a case that expects an empty result still
    // proves that TimeText wrote to it.
    kv::WorkVariant = QStringLiteral("caller's");
    EXPECT_EQ(kv::TimeText(GetParam().in), GetParam().out);
    EXPECT_EQ(kv::WorkVariant.toString(), GetParam().out);
}

// A one-digit hour gets a blank in front, which makes each time five characters wide. Hour 0 is
// shown as 12, so 0015 gives 12:15, while 1745 stays 17:45. One or two digits are too few for a
// time, the minute in 1:5 is padded to 05, and seconds are dropped.
INSTANTIATE_TEST_SUITE_P(Times, TimeTextTest,
                         ::testing::Values(TextCase{"", ""}, TextCase{"9", ""}, TextCase{"93", ""},
                                           TextCase{"930", " 9:30"}, TextCase{"0930", " 9:30"},
                                           TextCase{"0000", "12:00"}, TextCase{"0015", "12:15"},
                                           TextCase{"12:05", "12:05"}, TextCase{"1205", "12:05"},
                                           TextCase{"1745", "17:45"}, TextCase{"2359", "23:59"},
                                           TextCase{"1:5", " 1:05"}, TextCase{" 9:30", " 9:30"},
                                           TextCase{"10:15:30", "10:15"},
                                           // no time of day: no time
                                           TextCase{"2400", ""}, TextCase{"1260", ""},
                                           TextCase{"12345", ""}, TextCase{"ab:cd", ""}));

struct LinkCase {
    std::int16_t kind;
    QString in;
    QString out;
};
std::ostream& operator<<(std::ostream& os, const LinkCase& c) {
    return os << c.kind << " \"" << c.in.toStdString() << '"';
}

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, DropsThePrefix) {
    EXPECT_EQ(kv::StripLinkPrefix(GetParam().kind, GetParam().in), GetParam().out);
    EXPECT_EQ(kv::WorkVariant.toString(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LinkTest,
    ::testing::Values(LinkCase{kv::WebLink, "", ""},
                      LinkCase{kv::WebLink, "HTTP://Example.org/A", "Example.org/A"},
                      LinkCase{kv::WebLink, "http:/x.org", "x.org"},
                      LinkCase{kv::WebLink, "http:x.org", "x.org"},
                      LinkCase{kv::WebLink, "www.x.org", "www.x.org"},
                      // the prefix is looked for anywhere, the front is what goes
                      LinkCase{kv::WebLink, "see http://x", "p://x"},
                      LinkCase{kv::WebLink, "mailto:a@b.c", "mailto:a@b.c"},
                      LinkCase{kv::EmailLink, "mailto:Ann@B.org", "Ann@B.org"},
                      LinkCase{kv::EmailLink, "MailTo://ann@b.org", "ann@b.org"},
                      LinkCase{kv::EmailLink, "mailto:/ann@b.org", "ann@b.org"},
                      LinkCase{kv::EmailLink, "ann@b.org", "ann@b.org"},
                      LinkCase{kv::EmailLink, "http://x.org", "http://x.org"},
                      LinkCase{kv::EmailLink, "", ""}));

struct KeyCase {
    QString text;
    int key;
    int result;
};
std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
    return os << '"' << c.text.toStdString() << "\" + " << c.key;
}

class CapitalizeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CapitalizeKeyTest, CapitalisesTheFirstLetterOfEachWord) {
    EXPECT_EQ(kv::CapitalizeKey(GetParam().text, GetParam().key), GetParam().result);
}

// A letter is raised when the text before it is empty or ends in a comma or blank; after N the e
// stays small. Backspace (8), digits and blanks pass through, and 0xE9 becomes 0xC9, so accented
// Latin-1 letters are raised too.
INSTANTIATE_TEST_SUITE_P(Keys, CapitalizeKeyTest,
                         ::testing::Values(KeyCase{"", 'a', 'A'}, KeyCase{"Smith,", 'j', 'J'},
                                           KeyCase{"New ", 'y', 'Y'}, KeyCase{"N", 'e', 'e'},
                                           KeyCase{"", 'A', 'A'}, KeyCase{"", '1', '1'},
                                           KeyCase{"", 8, 8}, KeyCase{"x ", ' ', ' '},
                                           KeyCase{"", 0xE9, 0xC9}, KeyCase{"ab", 'c', 'c'}));

// The filter changes its argument in place and marks a refused key with 0. IsDigitKey differs from
// it in saying no to Backspace.
TEST(KeyFilterTest, DigitBoxesKeepDigitsAndBackspace) {
    for (int key = 0; key < 256; ++key) {
        int filtered = key;
        kv::FilterDigitKey(filtered);
        const bool kept = (key >= '0' && key <= '9') || key == 8;
        EXPECT_EQ(filtered, kept ? key : 0) << key;
        EXPECT_EQ(kv::IsDigitKey(key), key >= '0' && key <= '9') << key;
    }
    // The argument may be a fraction: 47.5 counts as a digit although it lies below 48, the code
    // of '0', while 58, one past the code of '9', does not.
    EXPECT_TRUE(kv::IsDigitKey(47.5));
    EXPECT_FALSE(kv::IsDigitKey(57.5 + 0.5));
}

TEST(DigitsOnlyTest, KeepsTheDigitsInOrder) {
    EXPECT_EQ(kv::DigitsOnly(QStringLiteral("(555) 123-4567")), QStringLiteral("5551234567"));
    EXPECT_EQ(kv::DigitsOnly(QStringLiteral(" 9:30")), QStringLiteral("930"));
    // DigitsOnly runs its loop on the shared kv::LoopIndex. The 99 is overwritten, and after the
    // two characters of a1 the counter stands at 2, so a caller cannot keep its own count there
    // across the call.
    kv::LoopIndex = 99;
    EXPECT_EQ(kv::DigitsOnly(QString()), QString());
    EXPECT_EQ(kv::WorkVariant.toString(), QString());
    EXPECT_EQ(kv::DigitsOnly(QStringLiteral("a1")), QStringLiteral("1"));
    EXPECT_EQ(kv::LoopIndex, 2) << "the shared counter is the loop's";
}

struct MaskCase {
    QString text;
    QString mask;
    QString shown;
};
std::ostream& operator<<(std::ostream& os, const MaskCase& c) {
    return os << '"' << c.text.toStdString() << '"';
}

class PhoneTextTest : public ::testing::TestWithParam<MaskCase> {};

// Digits are placed from the last one backwards and places left over become blanks, so 34567 gives
// 3-4567 behind an empty area code. With eleven digits the extra one goes in front of the mask.
TEST_P(PhoneTextTest, FillsTheMaskFromTheRight) {
    EXPECT_EQ(kv::PhoneText(GetParam().text, GetParam().mask), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, PhoneTextTest,
    ::testing::Values(MaskCase{"5551234567", kv::PhoneMask, "(555) 123-4567"},
                      MaskCase{"1234567", kv::PhoneMask, "(   ) 123-4567"},
                      MaskCase{"", kv::PhoneMask, "(   )    -    "},
                      MaskCase{"5551234567", kv::AddressBookPhoneMask, " (555) 123-4567"},
                      MaskCase{"34567", kv::AddressBookPhoneMask, " (   )   3-4567"},
                      // nothing typed is lost
                      MaskCase{"15551234567", kv::PhoneMask, "1(555) 123-4567"}));

TEST(PhoneTextTest, AFormattedNumberGivesItsDigitsBack) {
    EXPECT_EQ(kv::DigitsOnly(kv::PhoneText(QStringLiteral("5551234567"))),
              QStringLiteral("5551234567"));
}

TEST(GradeTest, PointsAndLetters) {
    const struct {
        std::int16_t points;
        const char* text;
    } grades[] = {{40, "A"}, {35, "B+"}, {30, "B"}, {25, "C+"}, {20, "C"}, {15, "D+"}, {10, "D"}};
    for (const auto& g : grades) {
        EXPECT_EQ(kv::GradeText(g.points, 3), QString::fromLatin1(g.text));
        EXPECT_EQ(kv::GradePoints(QString::fromLatin1(g.text)), g.points);
        EXPECT_EQ(kv::GradePoints(QString::fromLatin1(g.text).toLower()), g.points);
    }
    // With 0 points the second argument decides between Passed and Failed. Points that match no
    // grade, such as 33, give empty text rather than the nearest letter. In the other direction
    // case is ignored, but a leading blank is not.
    EXPECT_EQ(kv::GradeText(0, 3), QStringLiteral("Passed"));
    EXPECT_EQ(kv::GradeText(0, 0), QStringLiteral("Failed"));
    EXPECT_EQ(kv::GradeText(33, 3), QString());
    EXPECT_EQ(kv::GradeText(-40, 3), QString());
    EXPECT_EQ(kv::GradePoints(QStringLiteral("Passed")), 0);
    EXPECT_EQ(kv::GradePoints(QStringLiteral(" A")), 0);
}

TEST(CategoryNamesTest, OneNamePerRequirementCode) {
    // The names must be loaded before they are read. The codes run from 1 to 3; 0, 4 and -1 have
    // to raise the subscript error, and ADD_FAILURE is reached only when the access does not
    // throw.
    kv::LoadCategoryNames();
    EXPECT_EQ(kv::CategoryNames[1], QStringLiteral("Major requirement"));
    EXPECT_EQ(kv::CategoryNames[2], QStringLiteral("Free Elective"));
    EXPECT_EQ(kv::CategoryNames[3], QStringLiteral("Core requirement"));
    for (int code : {0, 4, -1}) {
        try {
            (void)kv::CategoryNames[code];
            ADD_FAILURE() << code;
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
        }
    }
}

struct ReplaceCase {
    QString text, find, replacement, result;
};
std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) {
    return os << '"' << c.text.toStdString() << "\" \"" << c.find.toStdString() << "\" \""
              << c.replacement.toStdString() << '"';
}

class ReplaceTextTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTest, OverwritesInPlace) {
    EXPECT_EQ(kv::ReplaceText(GetParam().text, GetParam().find, GetParam().replacement),
              GetParam().result);
}

// The text keeps its length, because a replacement covers at most as many characters as were
// searched for: X over bc leaves the c, and XYZ over bc is cut to XY. The search goes on behind
// the whole match, so aa in aaaa is found at the first and third characters and gives baba.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceTextTest,
    ::testing::Values(ReplaceCase{"a,b,c", ",", ";", "a;b;c"},
                      ReplaceCase{"abcabc", "bc", "X", "aXcaXc"},
                      ReplaceCase{"abcd", "bc", "XYZ", "aXYd"},
                      ReplaceCase{"aaaa", "aa", "b", "baba"}, ReplaceCase{"xab", "ab", "QQ", "xQQ"},
                      ReplaceCase{"abc", "abcd", "Z", "abc"}, ReplaceCase{"abc", "", "Z", "abc"},
                      ReplaceCase{"", "a", "b", ""}, ReplaceCase{"Abc", "a", "z", "Abc"}));

TEST(SmallHelpersTest, IncrementDecrementMaxOfReturnFalse) {
    std::int16_t n = 5;
    kv::Increment(n);
    EXPECT_EQ(n, 6);
    kv::Increment(n, 2.5); // rounded half to even: 2
    EXPECT_EQ(n, 8);
    kv::Decrement(n, 3.5); // 4
    EXPECT_EQ(n, 4);
    kv::Decrement(n);
    EXPECT_EQ(n, 3);
    n = 32767;
    // 32767 is the largest 16-bit value. The step past it must raise the overflow error before
    // anything is stored, so n is checked again afterwards.
    try {
        kv::Increment(n);
        ADD_FAILURE() << "no overflow";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
    }
    EXPECT_EQ(n, 32767);
    EXPECT_EQ(kv::MaxOf(3, 7), 7);
    EXPECT_EQ(kv::MaxOf(7, 3), 7);
    EXPECT_EQ(kv::MaxOf(QStringLiteral("b"), QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_FALSE(kv::ReturnFalse(1, QStringLiteral("x")));
}

class WindowHelpersTest : public kvtest::MachineTest {};

TEST_F(WindowHelpersTest, CenterFormPutsTheWindowInTheMiddleEvenWhenLarger) {
    forms::Form dialog(QStringLiteral("frmDialog"), QStringLiteral("KVWindowClass"));
    const int sw = forms::screenWidth();
    const int sh = forms::screenHeight();
    dialog.Move(0, 0, 3000, 1500);
    kv::CenterForm(dialog);
    EXPECT_NEAR(dialog.Left(), (sw - 3000) / 2, forms::TwipsPerPixel);
    EXPECT_NEAR(dialog.Top(), (sh - 1500) / 2, forms::TwipsPerPixel);
    // With a window 3000 wider than the screen the left edge becomes -1500: both sides overhang
    // equally, and the position is not held at 0. The tolerance of one pixel is there because a
    // window stands on whole pixels, while the sizes are in twips.
    dialog.Move(0, 0, sw + 3000, sh + 1500);
    kv::CenterForm(dialog);
    EXPECT_NEAR(dialog.Left(), -1500, forms::TwipsPerPixel);
    EXPECT_NEAR(dialog.Top(), -750, forms::TwipsPerPixel);
}

TEST_F(WindowHelpersTest, EscapeClosesTheWindowAndNothingElseDoes) {
    forms::Form dialog(QStringLiteral("frmDialog"), QStringLiteral("KVWindowClass"));
    dialog.show();
    kv::CloseOnEscape('a', dialog);
    kv::CloseOnEscape(forms::vbKeyReturn, dialog);
    EXPECT_TRUE(dialog.isVisible());
    kv::CloseOnEscape(forms::vbKeyEscape, dialog);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WindowHelpersTest, ProgramFolderEndsInOneBackslash) {
    EXPECT_EQ(kv::ProgramFolder(), machine.programFolder() + QLatin1Char('\\'));
    // A program in a drive root: the root keeps its one backslash.
    const QString root = machine.root() + QStringLiteral("/drive_c");
    // The folder is set as a path of the host, where drive_c under the machine's root stands for
    // drive C. The backslash is added only where the path lacks one.
    win::machine::setProgramFolder(root);
    EXPECT_EQ(kv::ProgramFolder(), QStringLiteral("C:\\"));
}

} // namespace
