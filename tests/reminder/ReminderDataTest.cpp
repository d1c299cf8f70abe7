/*
 * Checks the reminder's work on the [PROJECT] table: which rows are due on a day, how they are
 * listed, how their dates are brought into the stored form, and how postponing moves them. Tests
 * put rows in through addProjects or SQL, take the listed items with due, and later hand that same
 * list to postponeItems, which must find the rows again by the values read earlier. Between the
 * two steps the table is often changed, as the organizer could do while a list is on the screen.
 */
#include "reminder/ReminderData.h"

#include "platform/jet/JetDatabase.h"
#include "platform/richtext/RtfReader.h"
#include "reminder/ReminderDates.h"
#include "tests/reminder/ReminderFixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTextDocument>
#include <sqlite3.h>

namespace {

using kvtest::ProjectRow;

class ReminderDataTest : public kvtest::ReminderTest {
protected:
    // The items are used after the database is closed, so they must hold their values themselves.
    std::vector<reminder::DueItem> due(const QDate& day) {
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
        std::vector<reminder::DueItem> items = reminder::readDueItems(*db, day);
        db->Close();
        return items;
    }
    // Sends the list through the RTF reader and returns its plain text, so tests compare what a
    // user would read and not the RTF codes.
    static QString shown(const std::vector<reminder::DueItem>& items) {
        QTextDocument doc;
        richtext::readRtf(reminder::dueListRtf(items), &doc);
        return doc.toPlainText();
    }
};

TEST(ReminderDates, TwoDigitYearsReadInOneWindowAndWriteBackTheSame) {
    // Two-digit years fall between 1970 and 2069, so 69 is read as 2069 and 70 as 1970. Blanks,
    // slashes, dashes and dots all separate, and blanks around the text are ignored. An impossible
    // day or month, a word, an empty text or a three-digit year gives an invalid date.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"12 20 25", QDate(2025, 12, 20)},
        {"01 02 69", QDate(2069, 1, 2)},
        {"01 02 70", QDate(1970, 1, 2)},
        {"06 15 99", QDate(1999, 6, 15)},
        {"12/5/25", QDate(2025, 12, 5)},
        {"1-2-2026", QDate(2026, 1, 2)},
        {" 03.04.31 ", QDate(2031, 3, 4)},
        {"02 30 25", QDate()},
        {"13 01 25", QDate()},
        {"Set", QDate()},
        {"", QDate()},
        {"12 20 225", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two invalid dates compare equal, so the rows with QDate() check that the text was
        // refused.
        EXPECT_EQ(common::dateFromText(QString::fromLatin1(c.text)), c.date);
    }
    // Steps of 397 days, a year and about a month, vary year, month and day across the whole
    // window without trying every date.
    for (QDate d(1970, 1, 1); d.year() <= 2069; d = d.addDays(397))
        EXPECT_EQ(common::dateFromText(common::toSpacedDateText(d)), d);
    EXPECT_EQ(reminder::listedDateText(QDate(2026, 1, 5)), QStringLiteral("Jan 05 2026"));
}

TEST_F(ReminderDataTest, RemindersAreDueByDateNotByText) {
    // A row is listed when its date can be read, is today or earlier, and TurnedIn is empty or 0.
    // The text begins with the month, so comparing texts fails at the turn of the year: "01 02 26"
    // sorts before "12 20 25" but is the later day.
    const struct {
        QDate today;
        const char* remind;
        const char* turnedIn;
        bool listed;
    } cases[] = {
        {QDate(2025, 12, 20), "12 20 25", "", true},
        {QDate(2025, 12, 20), "03 01 25", "0", true},
        {QDate(2025, 12, 20), "12 21 25", "", false},
        {QDate(2025, 12, 20), "01 02 26", "", false}, // January after December
        {QDate(2026, 1, 3), "12 30 25", "", true},    // December before January
        {QDate(2026, 1, 3), "06 15 99", "", true},
        {QDate(2030, 1, 1), "12 31 29", "", true},
        {QDate(2029, 12, 31), "01 01 30", "", false},
        {QDate(2070, 1, 1), "12 31 69", "", true},
        {QDate(2025, 12, 20), "12 20 25", "1", false}, // the exam was taken
        {QDate(2025, 12, 20), "Set", "", false},
        {QDate(2025, 12, 20), "", "", false},
        {QDate(2025, 12, 20), "02 30 25", "", false}, // no such day
        {QDate(2025, 12, 20), "12 ab 25", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remind) + " on " + c.today.toString().toStdString());
        addProjects({{QStringLiteral("row"), QString::fromLatin1(c.remind), QStringLiteral("PR"),
                      QString::fromLatin1(c.turnedIn)}});
        EXPECT_EQ(due(c.today).size(), c.listed ? 1u : 0u);
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
        // Empties the table, or the next case would count this row as well.
        db->Execute(QStringLiteral("DELETE * FROM [PROJECT];"), jet::dbFailOnError);
        db->Close();
    }
}

TEST_F(ReminderDataTest, TheListShowsEachKindWithItsLabelsInTheOrderOfTheDueDates) {
    ProjectRow exam{QStringLiteral("Midterm"), QStringLiteral("12 18 25"), QStringLiteral("EX")};
    exam.dueDate = QStringLiteral("01 05 26");
    exam.topic = QStringLiteral("not shown for an exam");
    // The kind is matched without regard to case: "pr" is listed as a project, under its topic
    // Essay and not its identifier P-1.
    ProjectRow project{QStringLiteral("P-1"), QStringLiteral("12 19 25"), QStringLiteral("pr")};
    project.dueDate = QStringLiteral("12 22 25");
    project.topic = QStringLiteral("Essay");
    // Without a kind the row is labelled [TEST or EXAM] and shows its identifier, like an exam,
    // but its date stands under [DUE], as for a project.
    ProjectRow other{QStringLiteral("Quiz 3"), QStringLiteral("12 20 25"), QString()};
    other.dueDate = QStringLiteral("Set"); // no date: last, as stored
    // The project of Dec 22 2025 must come out before the exam of Jan 05 2026, although it goes in
    // last and its text "12 22 25" sorts after "01 05 26".
    addProjects({exam, other, project});

    const QString rule = QStringLiteral("________________________________________ \n\n");
    EXPECT_EQ(shown(due(QDate(2025, 12, 20))),
              QStringLiteral("[PROJECT]\n  Essay\n[COURSE]\n  Biology\n[IMPORTANCE]\n  High\n"
                             "[DUE]\n  Dec 22 2025\n") +
                  rule +
                  QStringLiteral("[TEST or EXAM]\n  Midterm\n[COURSE]\n  Biology\n"
                                 "[IMPORTANCE]\n  High\n[SCHEDULED ON]\n  Jan 05 2026\n") +
                  rule +
                  QStringLiteral("[TEST or EXAM]\n  Quiz 3\n[COURSE]\n  Biology\n"
                                 "[IMPORTANCE]\n  High\n[DUE]\n  Set\n") +
                  rule);
}

TEST_F(ReminderDataTest, ValuesAreShownAsTyped) {
    ProjectRow row{QStringLiteral("x"), QStringLiteral("12 20 25")};
    // Backslashes and braces are RTF's own syntax: unescaped, \par would turn into a line break
    // and \b0 would vanish from the text.
    row.topic = QStringLiteral("C:\\Essays\\{draft} \\par \\b0");
    // No single 8-bit code page holds all of these characters, so they have to pass through the
    // RTF as Unicode.
    row.course = QStringLiteral("Français – Übung 数学");
    row.importance = QStringLiteral("\"Very\" high ☺");
    addProjects({row});
    const QString text = shown(due(QDate(2025, 12, 20)));
    EXPECT_TRUE(text.contains(QStringLiteral("  C:\\Essays\\{draft} \\par \\b0\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Français – Übung 数学\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  \"Very\" high ☺\n")));
}

TEST_F(ReminderDataTest, TheStatusTextCountsInDecimal) {
    EXPECT_EQ(reminder::foundText(1), QStringLiteral("Found 1 reminder"));
    EXPECT_EQ(reminder::foundText(3), QStringLiteral("Found 3 reminders"));
    // Small counts look the same in decimal and hexadecimal; 256 would read 100 in hexadecimal.
    EXPECT_EQ(reminder::foundText(256), QStringLiteral("Found 256 reminders"));
}

TEST_F(ReminderDataTest, PendingDatesAreRewrittenInTheStoredForm) {
    // Only a pending row with a readable date changes. 12/20/2075 stays as typed, because it would
    // be stored with the year 75 and read back as 1975. Texts that are no date keep their wording,
    // and the row with TurnedIn 1 is left alone although its date is readable.
    const struct {
        const char* id;
        const char* before;
        const char* turnedIn;
        const char* after;
    } cases[] = {
        {"slashes", "12/5/25", "", "12 05 25"},
        {"long year", "1-2-2026", "0", "01 02 26"},
        {"stored", "12 05 25", "", "12 05 25"},
        {"set", "Set", "", "Set"},
        {"empty", "", "", ""},
        {"words", "next week", "", "next week"},
        {"no such day", "02/30/25", "", "02/30/25"},
        {"beyond yy", "12/20/2075", "", "12/20/2075"},
        {"taken", "12/5/25", "1", "12/5/25"},
    };
    std::vector<ProjectRow> rows;
    for (const auto& c : cases)
        rows.push_back({QString::fromLatin1(c.id), QString::fromLatin1(c.before),
                        QStringLiteral("EX"), QString::fromLatin1(c.turnedIn)});
    addProjects(rows);
    reminder::rewritePendingDates(dataFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(remindOf(QString::fromLatin1(c.id)), QString::fromLatin1(c.after));
    }
}

TEST_F(ReminderDataTest, AFileWithNothingToRewriteIsNotWritten) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12 05 25")},
                 {QStringLiteral("b"), QStringLiteral("Set")}});
    // The organizer is writing: a pass that wanted to write would have to wait and fail.
    jet::Database::setBusyTimeout(50);
    std::unique_ptr<jet::Database> organizer = jet::Database::Open(dataFile());
    organizer->BeginTrans();
    // The uncommitted change keeps the write lock until the Rollback below.
    organizer->Execute(QStringLiteral("UPDATE [PROJECT] SET [Topic]=\"t\";"), jet::dbFailOnError);
    EXPECT_NO_THROW(reminder::rewritePendingDates(dataFile()));
    organizer->Rollback();
    organizer->Close();
    // The timeout is set for the class, not for one database, so the short one would carry over
    // into later tests.
    jet::Database::setBusyTimeout(5000);
}

TEST_F(ReminderDataTest, AMissingFileIsAnEngineError) {
    try {
        reminder::rewritePendingDates(machine.programFolder() + QStringLiteral("\\gone.qdb"));
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), jet::errFileNotFound);
    }
}

TEST_F(ReminderDataTest, PostponingMovesExactlyTheListedRowsAfterMidnightToo) {
    // Listed a minute before midnight, acknowledged a minute after it.
    addProjects({{QStringLiteral("listed"), QStringLiteral("12 31 25")},
                 {QStringLiteral("listed too"), QStringLiteral("12 01 25"), QStringLiteral("EX")}});
    const std::vector<reminder::DueItem> items = due(QDate(2025, 12, 31));
    ASSERT_EQ(items.size(), 2u);
    // Meanwhile the new day's reminder came due, the organizer added one and moved another.
    addProjects({{QStringLiteral("new day"), QStringLiteral("01 01 26")},
                 {QStringLiteral("added"), QStringLiteral("12 30 25")}});
    {
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
        db->Execute(QStringLiteral("UPDATE [PROJECT] SET [Remind]=\"12 29 25\" WHERE "
                                   "[Identifier]=\"listed too\";"),
                    jet::dbFailOnError);
        db->Close();
    }
    // A row moves only if it was listed and its Remind is still the listed one. "listed too" was
    // given a new date in between and keeps it. "new day" and "added" are also due by January 2,
    // so selecting by date a second time would wrongly move them.
    reminder::postponeItems(dataFile(), items, QDate(2026, 1, 2));
    EXPECT_EQ(remindOf(QStringLiteral("listed")), QStringLiteral("01 02 26"));
    EXPECT_EQ(remindOf(QStringLiteral("listed too")), QStringLiteral("12 29 25"));
    EXPECT_EQ(remindOf(QStringLiteral("new day")), QStringLiteral("01 01 26"));
    EXPECT_EQ(remindOf(QStringLiteral("added")), QStringLiteral("12 30 25"));
}

TEST_F(ReminderDataTest, PostponingManyRowsMovesAllOrNone) {
    std::vector<ProjectRow> rows;
    // The names contain double quotes, which also delimit text in the SQL used here, so they must
    // reach the database as data and not end the value early.
    for (int i = 0; i < 130; ++i)
        rows.push_back({QStringLiteral("item %1 \"q\"").arg(i), QStringLiteral("12 20 25")});
    addProjects(rows);
    const std::vector<reminder::DueItem> items = due(QDate(2025, 12, 20));
    ASSERT_EQ(items.size(), 130u);

    // A row near the end refuses the change: the rows before it must not move either.
    std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
    auto exec = [&](const char* sql) {
        // A failed ASSERT leaves only this lambda: the test is marked as failed but runs on.
        ASSERT_EQ(sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    // The trigger is stored in the data file, so it also acts on the connection that postponeItems
    // opens. It makes the update of item 120 fail, and rows already changed by then have to be
    // rolled back.
    exec("CREATE TRIGGER refuse BEFORE UPDATE OF Remind ON PROJECT "
         "WHEN old.Identifier = 'item 120 \"q\"' BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    EXPECT_THROW(reminder::postponeItems(dataFile(), items, QDate(2025, 12, 21)), vb::RuntimeError);
    // A row moved to December 21 would no longer be due on the 20th, so a full count shows that
    // none has moved.
    EXPECT_EQ(due(QDate(2025, 12, 20)).size(), 130u);

    exec("DROP TRIGGER refuse;");
    db->Close();
    reminder::postponeItems(dataFile(), items, QDate(2025, 12, 21));
    EXPECT_TRUE(due(QDate(2025, 12, 20)).empty());
    EXPECT_EQ(due(QDate(2025, 12, 21)).size(), 130u);
}

// Rows are named by the columns that were read, Null ones too; the statements for rows with
// and without Nulls stand or fall together.
TEST_F(ReminderDataTest, PostponingNamesRowsByTheirNullsAndMovesAllOrNone) {
    std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
    auto exec = [&](const char* sql) {
        ASSERT_EQ(sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    // Comparing with = never matches Null in SQL, so the row without an identifier and the one
    // without course and kind can be found again only by a test made for Null.
    exec("INSERT INTO PROJECT (Identifier, Course, Kind, Remind, DueDate, TurnedIn) VALUES "
         "('plain', 'Bio', 'PR', '12 20 25', '12 22 25', ''), "
         "(NULL, 'Bio', 'PR', '12 19 25', '12 22 25', ''), "
         "('no course', NULL, NULL, '12 20 25', '12 22 25', '');");
    const std::vector<reminder::DueItem> items = due(QDate(2025, 12, 20));
    ASSERT_EQ(items.size(), 3u);
    // Added after the list was shown: the same as a listed row but for "" where it had Null.
    exec("INSERT INTO PROJECT (Identifier, Course, Kind, Remind, DueDate, TurnedIn) VALUES "
         "('', 'Bio', 'PR', '12 19 25', '12 22 25', '');");
    // Refuses just the row without a course. The others could be updated, and must be put back
    // when this one fails.
    exec("CREATE TRIGGER refuse BEFORE UPDATE OF Remind ON PROJECT "
         "WHEN old.Course IS NULL BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    EXPECT_THROW(reminder::postponeItems(dataFile(), items, QDate(2025, 12, 21)), vb::RuntimeError);
    // The three listed rows and the one added later, all with their old dates.
    EXPECT_EQ(due(QDate(2025, 12, 20)).size(), 4u);

    exec("DROP TRIGGER refuse;");
    reminder::postponeItems(dataFile(), items, QDate(2025, 12, 21));
    const std::vector<reminder::DueItem> left = due(QDate(2025, 12, 20));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].identifier.toString(), QString());
    // The text is empty for Null and for "" alike; this check shows that the added row stayed
    // behind and the listed row with Null was moved.
    EXPECT_FALSE(left[0].identifier.isNull());
    // The three moved rows, and the added one, whose December 19 is past and therefore still due.
    EXPECT_EQ(due(QDate(2025, 12, 21)).size(), 4u);
    db->Close();
}

// A row is named by each of its values, so a row whose names only join to the same text is
// not taken for a listed one.
TEST_F(ReminderDataTest, PostponingTellsRowsApartWhateverTheirNamesHold) {
    const struct {
        const char* listed;
        const char* lookalike; // joined with the course as the listed one would be
    } cases[] = {
        {"a\x1f", "a"},                 // the first joining character is taken
        {"a\x1f\x1e\x1d\x1c", "a\x1f\x1e\x1d"}, // every joining character is taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
        db->Execute(QStringLiteral("DELETE * FROM [PROJECT];"));
        db->Close();
        const QString listed = QString::fromLatin1(c.listed);
        const QString lookalike = QString::fromLatin1(c.lookalike);
        const QChar last = listed.back();
        addProjects({{listed, QStringLiteral("12 20 25")}});
        // Read before the lookalike is added, so only the first row is in the list.
        const std::vector<reminder::DueItem> items = due(QDate(2025, 12, 20));
        ASSERT_EQ(items.size(), 1u);
        kvtest::ProjectRow other{lookalike, QStringLiteral("12 20 25")};
        // The character missing from the lookalike's name goes in front of its course. In the
        // first case, joining name and course with \x1f gives "a", two \x1f and "Biology" for both
        // rows. The second case does the same with \x1c, after using up the other three characters
        // in the name.
        other.course = last + QStringLiteral("Biology");
        addProjects({other});
        reminder::postponeItems(dataFile(), items, QDate(2025, 12, 21));
        // Both rows had the same Remind, so only name and course, compared separately, can tell
        // them apart.
        EXPECT_EQ(remindOf(listed), QStringLiteral("12 21 25"));
        EXPECT_EQ(remindOf(lookalike), QStringLiteral("12 20 25"));
    }
}

} // namespace
