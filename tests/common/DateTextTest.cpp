/*
 * Checks that dates and text convert into each other by one set of rules: two-digit years fall in
 * one window, parsing takes only a complete month, day and year, and writing pads each field to
 * two digits. Tables of cases run through the free functions of common, and an invalid QDate
 * stands for text that was refused. The month names of the calendars are checked at both ends of
 * their range.
 */
#include "common/DateText.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest finds this by argument-dependent lookup, so it has to stay in the global namespace with
// QString; in the unnamed namespace below it would not be found for a failure message.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One window for every two-digit year, so dates of 2030 and later read as what they are.
TEST(DateText, TwoDigitYearsReadInOneWindow) {
    const struct {
        int yy;
        // The window turns between 69 and 70: 69 is the last year read as 20xx, 70 the first read
        // as 19xx.
        int year;
    } cases[] = {{96, 1996}, {70, 1970}, {69, 2069}, {0, 2000}, {29, 2029}, {30, 2030}, {45, 2045}};
    for (const auto& c : cases)
        EXPECT_EQ(common::fullYear(c.yy), c.year) << c.yy;
    EXPECT_EQ(common::dateFromText(QStringLiteral("01 15 31")), QDate(2031, 1, 15));
    EXPECT_EQ(common::dateFromText(QStringLiteral("12/31/99")), QDate(1999, 12, 31));
}

TEST(DateText, ReadsTheStoredAndTheShownForms) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"09 05 96", QDate(1996, 9, 5)},
        {"09/05/96", QDate(1996, 9, 5)},
        {"9/5/2026", QDate(2026, 9, 5)},
        {" 02 29 28 ", QDate(2028, 2, 29)},
        {"02 29 27", QDate()},
        {"13/01/26", QDate()},
        {"Set", QDate()},
        {"", QDate()},
        {"09 05", QDate()},
        {"09 05 196", QDate()},
        {"09/05/96 12:00", QDate()},
        // Any of the four separators, in any mix; blanks, tabs and line ends around it.
        {"\t9-5.96\r\n", QDate(1996, 9, 5)},
        {"09  05 96", QDate()},
        {"123 4 96", QDate()},
        {"1 2 20266", QDate()},
        {"x09 05 96", QDate()},
        {"09 05 96.", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::dateFromText(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(DateText, WritesTwoDigitsEachAndLeavesOtherTextAlone) {
    EXPECT_EQ(common::toSlashDateText(QDate(2026, 1, 7)), QStringLiteral("01/07/26"));
    EXPECT_EQ(common::toSpacedDateText(QDate(2031, 12, 24)), QStringLiteral("12 24 31"));
    EXPECT_EQ(common::toSpacedDateText(QDate()), QString());

    // Single digits gain a zero on the way, while text that is no date comes back unchanged, as
    // "Set" does below.
    EXPECT_EQ(common::spacedFormOf(QStringLiteral("9/5/96")), QStringLiteral("09 05 96"));
    EXPECT_EQ(common::slashFormOf(QStringLiteral("09 05 96")), QStringLiteral("09/05/96"));
    for (const char* other : {"Set", "", "soon"}) {
        EXPECT_EQ(common::spacedFormOf(QString::fromLatin1(other)), QString::fromLatin1(other));
        EXPECT_EQ(common::slashFormOf(QString::fromLatin1(other)), QString::fromLatin1(other));
    }
}

} // namespace

// The calendars' month names: one table, nothing outside 1 to 12.
TEST(DateText, MonthNamesForTheCalendars) {
    EXPECT_EQ(common::monthName(1), QStringLiteral("January"));
    EXPECT_EQ(common::monthName(12), QStringLiteral("December"));
    EXPECT_EQ(common::monthName(0), QString());
    EXPECT_EQ(common::monthName(13), QString());
}
