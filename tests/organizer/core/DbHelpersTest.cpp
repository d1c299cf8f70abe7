/*
 * Runs the database helpers against a real copy of the template data file: quoting of values for
 * SQL text, the selectors by which kv::FillList loads a box, the check for free catalogue numbers
 * and the check for completed sessions. SetUp opens the file as the global kv::MainDb, and both
 * the helpers and the tests' own statements work on it. Most list tests call addSampleRows first
 * and then compare what fill returns. The expected lists, counts and sums are tied to those sample
 * rows, so changing one row can change the result of several tests.
 */
#include "OrganizerTest.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using kvtest::OrganizerTest;

// The data file as start-up leaves it open, from a copy of the template.
class DbHelpersTest : public OrganizerTest {
protected:
    // The base SetUp has to come first, because openTemplateCopy copies one of the files it
    // installs. A failed assertion inside openTemplateCopy only leaves that function, so MainDb is
    // checked again here to keep the test body from running without a database.
    void SetUp() override {
        OrganizerTest::SetUp();
        openTemplateCopy();
        ASSERT_TRUE(kv::MainDb);
    }
    // With dbFailOnError a statement that fails raises an error, so a bad insert ends the test at
    // once instead of showing up later as a missing item.
    static void execute(const QString& sql) { kv::MainDb->Execute(sql, jet::dbFailOnError); }

    static QStringList itemsOf(const forms::ComboBox& box) {
        QStringList items;
        for (int i = 0; i < box.ListCount(); ++i)
            items << box.List(i);
        return items;
    }
    // The items of a selector; the first item stays in place, the rest are sorted, since
    // the stored queries decide the order of the rows.
    static QStringList fill(int selector, QVariant* a = nullptr, QVariant* b = nullptr,
                            bool keepFirst = false) {
        forms::ComboBox box(nullptr, 0, 0, 2000, 315);
        // This old item shows whether FillList empties the box: if it stayed, it would turn up in
        // the compared list.
        box.AddItem(QStringLiteral("left from before"));
        kv::FillList(selector, &box, a, b);
        QStringList items = itemsOf(box);
        // Stepping over the first item needs a list that has one; on an empty list begin() + 1
        // would lie past end().
        std::sort(items.begin() + (keepFirst && !items.isEmpty() ? 1 : 0), items.end());
        return items;
    }

    void addSampleRows() {
        // "Bank A" gives aid twice and "State" once, so a list of sources must merge the duplicate
        // to come out with two items.
        execute(R"(INSERT INTO [FINANCIAL AID] VALUES (1, "Bank A", "", "", "", "", "",
                   "Scholarship", "1996 Fall", 500))");
        execute(R"(INSERT INTO [FINANCIAL AID] VALUES (2, "Bank A", "", "", "", "", "",
                   "Federal Aid", "1997 Spring", 700))");
        execute(R"(INSERT INTO [FINANCIAL AID] VALUES (3, "State", "", "", "", "", "",
                   "State Aid", "1997 Spring", 300))");
        // arg(nextId++) fills both places marked %1, so the first row gets ID 1 and code "C1", and
        // the second arg then fills %2. Three rows share two sessions, which again tests that
        // duplicates are merged.
        for (const char* session : {"1996 Fall", "1996 Fall", "1997 Spring"})
            execute(QStringLiteral("INSERT INTO [COURSE - Finished] ([ID], [Code], [Description], "
                                   "[Instructor], [Grade], [Credits], [Requirement], [Completed], "
                                   "[Transfer], [From]) VALUES (%1, \"C%1\", \"Course\", \"X\", "
                                   "40, 3, 1, \"%2\", 0, \"\")")
                        .arg(nextId++)
                        .arg(QString::fromUtf8(session)));
        // The third value is the credits: 3 + 4 + 2 = 9 over the three courses, the sum expected
        // from selector 201.
        execute(
            R"(INSERT INTO [COURSE - General] VALUES (101, "MATH101", 3, "Math 101", 1, "0", 1, "0"))");
        execute(
            R"(INSERT INTO [COURSE - General] VALUES (102, "CS102", 4, "C# Lab", 2, "0", 1, "0"))");
        execute(
            R"(INSERT INTO [COURSE - General] VALUES (103, "PHIL1", 2, "Why?", -1, "0", 3, "0"))");
        execute(R"(INSERT INTO [INSTRUCTOR] ([ID], [Title], [Last], [First], [Dept])
                   VALUES (1, "Dr.", "Smith", "Ann", "Math"))");
        execute(R"(INSERT INTO [INSTRUCTOR] ([ID], [Title], [Last], [First], [Dept])
                   VALUES (2, "Prof.", "Jones", "Bo", "Math"))");
        execute(R"(INSERT INTO [INSTRUCTOR] ([ID], [Title], [Last], [First], [Dept])
                   VALUES (3, "Mr.", "Brown", "Cy", "Physics"))");
        // For exams (EX) a turnedIn of "1" keeps the row out of the short list of selector 401.
        // "C1 Lab" and "Whyx" are there as near misses: read as a Like pattern, # stands for a
        // digit and ? for one character, so a pattern search for "C# Lab" or "Why?" would wrongly
        // find them.
        const struct {
            const char* identifier;
            const char* course;
            const char* kind;
            const char* turnedIn;
        } items[] = {
            {"Essay", "Math 101", "PR", ""},    {"Proof", "Math 101", "PR", "01 10 97"},
            {"Compiler", "C# Lab", "PR", ""},   {"Midterm", "Math 101", "EX", "1"},
            {"Final", "Math 101", "EX", "0"},   {"Lab quiz", "C# Lab", "EX", "0"},
            {"Lab test", "C# Lab", "EX", "1"},  {"C1 quiz", "C1 Lab", "EX", "0"},
            {"Ethics", "Why?", "EX", "0"},      {"Wrong one", "Whyx", "EX", "0"},
            {"Other course", "why?", "PR", ""},
        };
        // Passing the four texts in one arg call replaces the markers in a single pass, so a
        // percent sign inside a value cannot be taken for a later marker.
        for (const auto& item : items)
            execute(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Importance], "
                                   "[Course], [DueDate], [Remind], [Notes], [File], [Grade], "
                                   "[TurnedIn], [Kind]) VALUES (%1, \"\", \"\", %2, \"Set\", "
                                   "\"Set\", \"\", \"\", \"\", %3, %4)")
                        .arg(kv::Quote(QString::fromUtf8(item.identifier)),
                             kv::Quote(QString::fromUtf8(item.course)),
                             kv::Quote(QString::fromUtf8(item.turnedIn)),
                             kv::Quote(QString::fromUtf8(item.kind))));
    }
    // The next ID for a finished course; it starts at 1 in each test, since GoogleTest builds a
    // new fixture object for each one.
    int nextId = 1;
};

TEST(QuoteTest, DoublesTheQuotesOfTheValueBetweenQuotes) {
    // A quote inside the value is doubled and the whole is then enclosed, so a value of one quote
    // character becomes four. Apostrophes, brackets and asterisks pass through unchanged.
    const struct {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"Math 101", "\"Math 101\""},
        {"", "\"\""},
        {"\"", "\"\"\"\""},
        {"\"Intro\" to C", "\"\"\"Intro\"\" to C\""},
        {"O'Brien [1] *", "\"O'Brien [1] *\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::Quote(QString::fromUtf8(c.value)), QString::fromUtf8(c.quoted)) << c.value;
    // A number is turned into text and quoted like any other value.
    EXPECT_EQ(kv::Quote(jet::Value(42)), QStringLiteral("\"42\""));
    // Null has no quoted form and must raise an error. The try block, unlike EXPECT_THROW, also
    // allows the error number to be checked, and ADD_FAILURE covers the case that nothing is
    // thrown.
    try {
        kv::Quote(QVariant());
        ADD_FAILURE() << "Null quoted";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), vb::errInvalidUseOfNull);
    }
    EXPECT_THROW(kv::Quote(jet::Value::null()), vb::RuntimeError);
}

// Every text stays one literal: it is stored, found and removed as it is, and touches no
// other row.
TEST_F(DbHelpersTest, QuotedValuesRoundTripThroughInsertSelectAndDelete) {
    // The values must differ from one another, because each select and each delete below expects
    // to hit exactly one row. They cover quotes, names of real columns, wildcard characters,
    // backslashes, non-ASCII text, outer blanks, a line break and the empty text.
    const QStringList values = {
        QStringLiteral("He said \"hi\""),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("\"; DELETE * FROM [PROJECT]; --"),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("[Topic]"),
        QStringLiteral("Topic"),
        QStringLiteral("Course"),
        QStringLiteral("Code"),
        QStringLiteral("Identifier"),
        QStringLiteral("*"),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("50% off_now*"),
        QStringLiteral("C:\\data\\"),
        QStringLiteral("back\\slash \\\" mix"),
        QStringLiteral("Why?"),
        QStringLiteral("C# Lab"),
        QStringLiteral("[!a-z]#"),
        QStringLiteral("Ünïcødé ™ 日本語"),
        QStringLiteral("  padded  "),
        QStringLiteral("two\r\nlines"),
        QString(),
    };
    for (const QString& v : values)
        execute(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Course], "
                               "[Kind]) VALUES (") +
                kv::Quote(v) + QLatin1Char(',') + kv::Quote(v) + QLatin1Char(',') + kv::Quote(v) +
                QStringLiteral(", \"PR\")"));

    for (const QString& v : values) {
        auto rs = kv::OpenRecords(QStringLiteral("SELECT [Identifier], [Topic], [Course] FROM "
                                                 "[PROJECT] WHERE [Identifier]=") +
                                  kv::Quote(v) + QLatin1Char(';'));
        // A DAO recordset may count only the records visited so far, so the cursor goes to the end
        // before RecordCount is read.
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 1) << v.toStdString();
        EXPECT_EQ(rs->Fields("Identifier").toString(), v);
        EXPECT_EQ(rs->Fields("Topic").toString(), v);
        EXPECT_EQ(rs->Fields("Course").toString(), v);
    }

    // The rows that should remain: 23 at first, 22 after the first delete, and 0 at the end. This
    // only works out if the template's PROJECT table starts empty.
    long left = values.size();
    for (const QString& v : values) {
        execute(QStringLiteral("DELETE * FROM [PROJECT] WHERE [Identifier]=") + kv::Quote(v) +
                QStringLiteral(" AND [Course]=") + kv::Quote(v) + QLatin1Char(';'));
        EXPECT_EQ(kv::MainDb->RecordsAffected(), 1) << v.toStdString();
        --left;
        // The whole table is walked after each delete. The count shows whether other rows went
        // with it, and the comparison shows whether the value itself is really gone.
        auto rs = kv::OpenRecords(QStringLiteral("PROJECT"));
        long count = 0;
        while (!rs->EOF()) {
            EXPECT_NE(rs->Fields("Identifier").toString(), v);
            ++count;
            rs->MoveNext();
        }
        EXPECT_EQ(count, left) << v.toStdString();
    }
}

TEST_F(DbHelpersTest, EveryListStaysEmptyOnAnEmptyDataFile) {
    // 0 and -1 are expected to empty the box as well, since fill puts an old item in it first.
    // Selector 103 has its "All Semesters" line only when there are sessions to go with it.
    for (int selector : {100, 103, 200, 300, 301, 102, 0, -1}) {
        EXPECT_EQ(fill(selector), QStringList()) << selector;
    }
    // The template's placeholder for a course without an instructor.
    EXPECT_EQ(fill(202), QStringList{"Assigned, None"});
    QVariant course = QStringLiteral("Math 101");
    QVariant all = false;
    EXPECT_EQ(fill(400, &course), QStringList());
    EXPECT_EQ(fill(401, &course), QStringList());
    EXPECT_EQ(fill(401, &course, &all), QStringList());
    // A first session's aid can be entered before any session is finished.
    EXPECT_EQ(fill(101), QStringList{QStringLiteral("Current")});

    // Selector 201 also writes back through its two pointers. Without courses it sets the count to
    // 0 and leaves the credits as the caller had them.
    QVariant count = QStringLiteral("untouched");
    QVariant credits = QStringLiteral("untouched");
    EXPECT_EQ(fill(201, &count, &credits), QStringList());
    EXPECT_EQ(count, QVariant(0));
    EXPECT_EQ(credits, QVariant(QStringLiteral("untouched")));
}

TEST_F(DbHelpersTest, EachSelectorListsItsRows) {
    addSampleRows();
    const QStringList sessions = {QStringLiteral("1996 Fall"), QStringLiteral("1997 Spring")};
    // Selector 100 gives two items for three aid rows, because "Bank A" is listed once.
    EXPECT_EQ(fill(100), (QStringList{"Bank A", "State"}));
    EXPECT_EQ(fill(101, nullptr, nullptr, true), QStringList{"Current"} + sessions);
    EXPECT_EQ(fill(103, nullptr, nullptr, true), QStringList{"All Semesters"} + sessions);
    EXPECT_EQ(fill(200), sessions);
    // Selector 202 joins last and first name with a comma and includes the template's placeholder,
    // while 300 gives last names alone and leaves the placeholder out.
    EXPECT_EQ(fill(202), (QStringList{"Assigned, None", "Brown,Cy", "Jones,Bo", "Smith,Ann"}));
    EXPECT_EQ(fill(300), (QStringList{"Brown", "Jones", "Smith"}));
    EXPECT_EQ(fill(301), (QStringList{"Math", "Physics"}));

    QVariant count;
    QVariant credits;
    // With rows present both values are filled: three courses, and 3 + 4 + 2 = 9 credits.
    EXPECT_EQ(fill(201, &count, &credits), (QStringList{"C# Lab", "Math 101", "Why?"}));
    EXPECT_EQ(count, QVariant(QStringLiteral("3")));
    EXPECT_EQ(credits.toString(), QStringLiteral("9"));
    // The credits pointer may be left out; the count is still delivered.
    QVariant countOnly;
    EXPECT_EQ(fill(201, &countOnly).size(), 3);
    EXPECT_EQ(countOnly, QVariant(QStringLiteral("3")));
}

TEST_F(DbHelpersTest, ProjectAndExamListsHoldOnlyTheirCoursesItems) {
    addSampleRows();
    // The items are in sorted order, because fill sorts what it read. In the third case the whole
    // text, quotes included, is compared as a course name and so matches no project.
    const struct {
        int selector;
        const char* course;
        bool all;
        QStringList items;
    } cases[] = {
        {400, "Math 101", false, {"Essay", "Proof"}},
        {400, "C# Lab", false, {"Compiler"}},
        {400, "\"Math 101\" OR 1=1", false, {}},
        {401, "Math 101", false, {"Final"}},
        {401, "Math 101", true, {"Final", "Midterm"}},
        // Course names with the engine's wildcard characters list their own exams only.
        {401, "C# Lab", false, {"Lab quiz"}},
        {401, "C# Lab", true, {"Lab quiz", "Lab test"}},
        {401, "Why?", false, {"Ethics"}},
        {401, "Math*", true, {}},
    };
    for (const auto& c : cases) {
        QVariant course = QString::fromUtf8(c.course);
        QVariant all = false;
        // What matters for selector 401 is whether the second pointer is given, not what it points
        // to: all is false here, and yet passing it brings in the exams marked "1", such as
        // Midterm.
        EXPECT_EQ(fill(c.selector, &course, c.all ? &all : nullptr), c.items)
            << c.selector << " " << c.course;
    }
}

TEST_F(DbHelpersTest, ANullValueEndsTheFillAtItsRow) {
    // In the list's order: the placeholder "Assigned", then "Baker" without a first name,
    // then "Smith".
    execute(R"(INSERT INTO [INSTRUCTOR] ([ID], [Last], [First], [Dept]) VALUES
               (1, "Baker", Null, "Math"))");
    execute(R"(INSERT INTO [INSTRUCTOR] ([ID], [Last], [First], [Dept]) VALUES
               (2, "Smith", "Ann", "Math"))");
    // Joining Baker's missing first name stops the fill without an error reaching the caller. The
    // item added before it stays, and Smith, who comes after it, is missing.
    EXPECT_EQ(fill(202), QStringList{"Assigned, None"});
    // Where First is not read, the row is an item like any other.
    EXPECT_EQ(fill(300), (QStringList{"Baker", "Smith"}));
}

TEST_F(DbHelpersTest, ARefillEmptiesTheBoxTextAndFillsListBoxesToo) {
    addSampleRows();
    for (int style : {forms::ComboBox::vbComboDropdown, forms::ComboBox::vbComboDropdownList}) {
        forms::ComboBox box(nullptr, 0, 0, 2000, 315, style);
        box.AddItem(QStringLiteral("Smith"));
        // The selected item "Smith" is also among the refilled ones, so the index of -1 below
        // shows that the selection is not carried over to an item of the same text.
        box.setListIndex(0);
        kv::FillList(300, &box);
        EXPECT_EQ(box.ListCount(), 3);
        EXPECT_EQ(box.ListIndex(), -1);
        EXPECT_EQ(box.Text(), QString()) << style;
    }
    forms::ListBox list(nullptr, 0, 0, 2000, 1500);
    list.AddItem(QStringLiteral("Old"));
    kv::FillList(103, &list);
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), QStringLiteral("All Semesters"));
}

TEST_F(DbHelpersTest, CatalogNumbersInUseAreNotFree) {
    addSampleRows();
    // The sample rows take the numbers 101 to 103, so 104 is the first one free after them.
    EXPECT_FALSE(kv::IsInternalNumberFree(101));
    EXPECT_TRUE(kv::IsInternalNumberFree(104));
    kv::MainDb.reset(); // a query that cannot run counts as free
    EXPECT_TRUE(kv::IsInternalNumberFree(101));
}

TEST_F(DbHelpersTest, ASessionIsCompletedWhenTheEducationFileHoldsItsCourses) {
    addSampleRows();
    // CurSession has the season first, while the finished courses are stored with the year first,
    // so "Fall 1996" has to match "1996 Fall". Without the blank, as in "Spring1997", or with no
    // session at all, the answer is false and no error is raised.
    const struct {
        const char* session;
        bool completed;
    } cases[] = {{"Fall 1996", true},
                 {"Spring 1997", true},
                 {"Fall 1997", false},
                 {"Spring1997", false},
                 {"", false}};
    for (const auto& c : cases) {
        // IsSessionCompleted takes no argument; it goes by this global, which therefore has to be
        // set before the call.
        kv::SemesterDates.CurSession = QString::fromUtf8(c.session);
        EXPECT_EQ(kv::IsSessionCompleted(), c.completed) << c.session;
    }
}

} // namespace
