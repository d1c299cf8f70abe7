// The stored queries of the template data file, on a small education record.
#include "tests/platform/jet/JetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using kvtest::errorOf;

// Each test starts from its own fresh copy of the data file, opened by the base class, so rows
// added by one test never reach another. A test that needs records calls fill first; one that
// checks empty tables leaves it out. The expected lists further down are worked out from the rows
// of fill, so a change to one of those rows has to be carried through to them.
class JetStoredQueriesTest : public kvtest::JetTest {
protected:
    // Instructor rows: ID, title, last, first, department; office hours on Monday only.
    void addInstructor(int id, const char* title, const char* last, const char* first,
                       const char* dept) {
        // The statement names no columns, so the values go by position and their number must equal
        // that of the table's fields. Twelve stand here, the last two being Monday's from and to.
        // The second arg call fills %2 to %5 in one pass, so a percent sign within a name would
        // not be taken for a place marker.
        QString sql = QStringLiteral("INSERT INTO [INSTRUCTOR] VALUES (%1, \"%2\", \"%3\", \"%4\", "
                                     "\"%5\", \"Hall\", \"101\", \"5551234567\", \"12\", \"\", "
                                     "\"9:00\", \"10:00\"")
                          .arg(id)
                          .arg(title, last, first, dept);
        // Five more days with a from and a to each make ten empty texts, 12 + 10 = 22 values in
        // all.
        for (int i = 0; i < 10; ++i)
            sql += QStringLiteral(", \"\"");
        // The loop leaves the value list open; the bracket that ends it is added only here.
        exec(sql + QStringLiteral(");"));
    }
    // The rows hold repeated, blank and differently ordered values on purpose for the queries that
    // group, filter and sort. Call it once per test, since the expected totals count each row
    // once.
    void fill() {
        addInstructor(1, "Dr.", "Smith", "Anna", "Math");
        addInstructor(2, "Prof.", "Jones", "Bob", "Physics");
        addInstructor(3, "Ms.", "Adams", "Cleo", "Math");

        // The third value is the credits, and 3 + 4 + 2 over the three courses gives the 9 of CRS
        // - Sum Of Credits. The fifth is the instructor's ID; the -1 of the last course belongs to
        // none of the instructors 1 to 3.
        exec(QStringLiteral("INSERT INTO [COURSE - General] VALUES (101, \"MATH101\", 3, "
                            "\"Calculus I\", 1, \"0\", 3, \"0\");"));
        exec(QStringLiteral("INSERT INTO [COURSE - General] VALUES (202, \"PHYS202\", 4, "
                            "\"Mechanics\", 2, \"0\", 1, \"0\");"));
        exec(QStringLiteral("INSERT INTO [COURSE - General] VALUES (303, \"ART100\", 2, "
                            "\"Drawing\", -1, \"0\", 2, \"0\");"));
        // Again by position: the course number, then from, to, place and kind for each of six
        // days. Monday is filled here and the loop adds 5 x 4 = 20 empty texts, 25 values in all.
        QString availability =
            QStringLiteral("INSERT INTO [COURSE - Availability] VALUES (101, \"9:00\", \"10:00\", "
                           "\"Hall A\", \"Lecture\"");
        for (int i = 0; i < 20; ++i)
            availability += QStringLiteral(", \"\"");
        exec(availability + QStringLiteral(");"));

        // ID, code, description, instructor, grade, credits, requirement, completed,
        // transfer, from. Row 3 is a pass, row 4 a fail.
        for (const char* row : {
                 R"(1, "ENG101", "Composition", "Smith", 40, 3, 3, "1995 Summer", 0, "")",
                 R"(2, "HIS110", "History", "Jones", 30, 4, 1, "1996 Spring", 0, " ")",
                 R"(3, "PE100", "Swimming", "Adams", 0, 3, 2, "1995 Winter", 0, "")",
                 R"(4, "CHE100", "Chemistry", "Smith", 0, 0, 1, "1996 Fall", 0, "")",
                 R"(5, "BIO100", "Biology", "", 35, 3, 3, "1996 Fall", -1, "State College")",
                 R"(6, "CHM110", "Chem Lab", "", 20, 1, 2, "1996 Fall", -1, "State College")",
                 R"(7, "SOC100", "Sociology", "", 25, 3, 2, "1996 Winter", 1, "City College")",
             })
            exec(QStringLiteral("INSERT INTO [COURSE - Finished] VALUES (") +
                 QString::fromUtf8(row) + QStringLiteral(");"));

        // One institution stands here twice, under IDs 1 and 3, so a list of institutions must
        // drop the repeat while a list of items must keep both.
        for (
            const char* row : {
                R"(1, "State Grant Office", "1 Main St", "Town, ST 12345", "5550000000", "", "Kim", "State Aid", "1996 Fall", 1500)",
                R"(2, "Bank", "2 High St", "Town, ST 12345", "", "", "", "Subsidized Loan", "1996 Spring", 2000)",
                R"(3, "State Grant Office", "1 Main St", "Town, ST 12345", "", "", "", "State Aid", "1996 Spring", 1000)",
            })
            exec(QStringLiteral("INSERT INTO [FINANCIAL AID] VALUES (") + QString::fromUtf8(row) +
                 QStringLiteral(");"));

        // The columns are named here, so the order of the values follows this list and not the
        // table. Due dates are texts with the month first, which matters to any comparison with
        // them. Only the Final is graded and turned in, and only the Essay is of another kind than
        // EX.
        for (
            const char* row : {
                R"("Midterm", "", "High", "Calculus I", "10 15 96", "10 10 96", "", "", "", "0", "EX")",
                R"("Final", "", "High", "Calculus I", "12 15 96", "Set", "", "", "A", "1", "EX")",
                R"("Quiz 1", "", "Low", "Mechanics", "10 01 96", "Set", "", "", "", "0", "EX")",
                R"("Essay", "Shapes", "Low", "Drawing", "11 01 96", "Set", "", "", "", "", "PR")",
            })
            exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Importance], "
                                "[Course], [DueDate], [Remind], [Notes], [File], [Grade], "
                                "[TurnedIn], [Kind]) VALUES (") +
                 QString::fromUtf8(row) + QStringLiteral(");"));
    }
    static QStringList names(jet::Recordset& rs) {
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i);
        return out;
    }
    // Opens the query anew at each call, so the result follows the parameter values set last. The
    // rows are turned into texts before the recordset goes out of scope.
    QStringList run(jet::QueryDef& q) {
        auto rs = q.OpenRecordset(jet::dbOpenSnapshot);
        return rows(*rs);
    }
};

TEST_F(JetStoredQueriesTest, TheTemplateHoldsTheTwentyThreeQueries) {
    // Grouped by the form each query serves; the sort below brings the list into the order that
    // queryNames gives.
    QStringList expected = {"CRS - Populate Descriptions",  "CRS - Sum Of Credits",
                            "CRS - Populate Instructors",   "CRS - Retrieve General",
                            "CRS - Retrieve Availability",  "CRS - Retrieve Schools",
                            "FAID - Get Last ID",           "FAID - List Items",
                            "FAID - Select Institutions",   "FAID - Select Sessions",
                            "GEN - Begin Education",        "OH - Get Last ID",
                            "OH - Populate Departments",    "OH - Populate Instructors",
                            "OH - Retrieve Data",           "OH - Retrieve Data by ID",
                            "PRJ - Select Exams",           "PRJ - Select Exams NL",
                            "SUM ED - Core Completed",      "SUM ED - Required Completed",
                            "SUM ED - Electives Completed", "SUM ED - GPA",
                            "SUM ED - Select All Taken"};
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(db->queryNames(), expected);
    // The queries are stored as rows of this table, yet it must not show up among the user's
    // tables.
    EXPECT_FALSE(db->tableNames().contains(QStringLiteral("MSysKVQueries")));

    const struct {
        const char* query;
        QStringList parameters;
    } withParameters[] = {{"CRS - Retrieve General", {"Desc"}},
                          {"CRS - Retrieve Availability", {"IntCode"}},
                          {"FAID - List Items", {"SelectedPeriod"}},
                          {"OH - Retrieve Data", {"LastName"}},
                          {"OH - Retrieve Data by ID", {"thisID"}}};
    // The inner loop checks only the queries listed above. The count covers the others: if an
    // unlisted query had a parameter, it would come to 6.
    int parameterised = 0;
    for (const QString& name : std::as_const(expected)) {
        // Name must give back the spelling stored in the file, not the upper case text used for
        // the search.
        auto q = db->QueryDefs(name.toUpper()); // by name, without regard to case
        EXPECT_EQ(q->Name(), name);
        if (!q->parameterNames().isEmpty())
            ++parameterised;
        for (const auto& w : withParameters) {
            if (name == QLatin1String(w.query)) {
                EXPECT_EQ(q->parameterNames(), w.parameters) << w.query;
            }
        }
    }
    EXPECT_EQ(parameterised, 5);
}

TEST_F(JetStoredQueriesTest, EachQueryWithoutParametersGivesItsColumnsAndRows) {
    fill();
    // The three sums differ by requirement number. Core takes number 3: ENG101 and BIO100, 3 + 3 =
    // 6. Required takes number 1: HIS110 with 4 and the failed CHE100 with 0, 4 in all. Electives
    // takes number 2: PE100, CHM110 and SOC100, 3 + 1 + 3 = 7. The passed course thus counts for
    // credits here, though not for the grade average.
    const struct {
        const char* query;
        QStringList columns;
        QStringList rows;
    } cases[] = {
        {"CRS - Populate Descriptions", {"Description"}, {"Calculus I", "Drawing", "Mechanics"}},
        {"CRS - Sum Of Credits", {"SumOfCredits"}, {"9"}},
        {"CRS - Populate Instructors",
         {"Last", "First"},
         {"Adams|Cleo", "Assigned| None", "Jones|Bob", "Smith|Anna"}},
        {"CRS - Retrieve Schools", {"From"}, {"City College", "State College"}},
        {"FAID - Get Last ID", {"MaxID"}, {"3"}},
        {"FAID - Select Institutions", {"Institution"}, {"Bank", "State Grant Office"}},
        // Sessions in the order of time: within a year Winter, Spring, Summer, Fall.
        {"FAID - Select Sessions",
         {"Completed"},
         {"1995 Winter", "1995 Summer", "1996 Winter", "1996 Spring", "1996 Fall"}},
        {"GEN - Begin Education", {"MinOfCompleted"}, {"1995 Winter"}},
        {"OH - Get Last ID", {"MaxID"}, {"3"}},
        {"OH - Populate Departments", {"Dept"}, {"Math", "Physics"}},
        {"OH - Populate Instructors", {"Last"}, {"Adams", "Jones", "Smith"}},
        {"PRJ - Select Exams",
         {"Course", "Identifier"},
         {"Calculus I|Final", "Calculus I|Midterm", "Mechanics|Quiz 1"}},
        {"PRJ - Select Exams NL",
         {"Course", "Identifier"},
         {"Calculus I|Midterm", "Mechanics|Quiz 1"}},
        {"SUM ED - Core Completed", {"SumOfCredits"}, {"6"}},
        {"SUM ED - Required Completed", {"SumOfCredits"}, {"4"}},
        {"SUM ED - Electives Completed", {"SumOfCredits"}, {"7"}},
        {"SUM ED - Select All Taken",
         {"Code", "Description", "ID"},
         {"BIO100|Biology|5", "CHE100|Chemistry|4", "CHM110|Chem Lab|6", "ENG101|Composition|1",
          "HIS110|History|2", "PE100|Swimming|3", "SOC100|Sociology|7"}},
    };
    // Rows are compared as ordered lists, so a query that loses its sort order fails just like one
    // that loses a row. The query's name goes into each message because all cases share these two
    // checks.
    for (const auto& c : cases) {
        // Opened by name as the list filler opens them.
        auto rs = db->OpenRecordset(QString::fromLatin1(c.query), jet::dbOpenSnapshot);
        EXPECT_EQ(names(*rs), c.columns) << c.query;
        EXPECT_EQ(rows(*rs), c.rows) << c.query;
    }
}

TEST_F(JetStoredQueriesTest, TheGradePointAverageLeavesPassedCoursesOut) {
    fill();
    // Graded: 40x3, 30x4, 35x3, 20x1, 25x3 = 440 points over 14 credits. The pass (3 credits,
    // 0 points) and the fail (0 credits) do not count; counting the pass would give 2.59.
    auto rs = db->OpenRecordset(QStringLiteral("SUM ED - GPA"), jet::dbOpenSnapshot);
    EXPECT_EQ(names(*rs), QStringList({"GPA"}));
    // Grades are stored as ten times their points, 40 for 4.0, hence the last division: 440 / 14
    // is about 31.43, and a tenth of that 3.143.
    EXPECT_NEAR(rs->Fields("GPA").toDouble(), 440.0 / 14 / 10, 1e-9);
    EXPECT_EQ(QString::number(rs->Fields("GPA").toDouble(), 'f', 2), QStringLiteral("3.14"));

    // Only the pass and the fail remain, both with grade 0, so no course counts. The query must
    // then give one row with Null and not fail on a division by zero credits.
    exec(QStringLiteral("DELETE FROM [COURSE - Finished] WHERE [Grade] > 0"));
    rs = db->OpenRecordset(QStringLiteral("SUM ED - GPA"), jet::dbOpenSnapshot);
    EXPECT_TRUE(rs->Fields("GPA").isNull());
}

TEST_F(JetStoredQueriesTest, TheEarliestSessionFollowsTheOrderOfTheSeasons) {
    // A plain text minimum would be wrong here: "1996 Fall" sorts before "1996 Spring" although it
    // comes later. The year decides first, so 1995 Fall precedes 1996 Winter. The last case shows
    // that the season is recognised in any case, and that the answer keeps the spelling of the
    // row.
    const struct {
        QStringList completed;
        const char* earliest;
    } cases[] = {
        {{"1996 Fall", "1996 Spring"}, "1996 Spring"},
        {{"1996 Summer", "1996 Spring", "1996 Winter"}, "1996 Winter"},
        {{"1995 Fall", "1996 Winter"}, "1995 Fall"},
        {{"1996 Fall", "1995 Summer", "1995 Winter", "1997 Winter"}, "1995 Winter"},
        {{"1995 fall", "1995 SUMMER"}, "1995 SUMMER"},
    };
    for (const auto& c : cases) {
        // The data file lives as long as the test, so the sessions of the previous case must go
        // first. On the first pass the table is already empty, and deleting nothing is no error.
        exec(QStringLiteral("DELETE FROM [COURSE - Finished]"));
        for (const QString& s : c.completed)
            exec(QStringLiteral("INSERT INTO [COURSE - Finished] ([Completed]) VALUES (") +
                 kvtest::quote(s) + QStringLiteral(")"));
        // This overload of rows accepts a stored query's name as well as a statement, since it
        // hands the text on to OpenRecordset.
        EXPECT_EQ(rows(QStringLiteral("GEN - Begin Education")),
                  QStringList({QString::fromLatin1(c.earliest)}))
            << c.completed.join(',').toStdString();
    }
}

TEST_F(JetStoredQueriesTest, OnAnEmptyFileTheTotalsGiveOneRowWithNull) {
    // A total without grouping gives exactly one row even when there is nothing to add up, and its
    // value is Null, not 0. Code that reads the last ID of a new file has to expect that.
    for (const char* query :
         {"GEN - Begin Education", "SUM ED - GPA", "FAID - Get Last ID", "OH - Get Last ID",
          "CRS - Sum Of Credits", "SUM ED - Core Completed"})
        EXPECT_EQ(rows(QString::fromLatin1(query)), QStringList({"<null>"})) << query;
    // Queries that list records give no row at all on empty tables, unlike the totals above.
    EXPECT_TRUE(rows(QStringLiteral("OH - Populate Instructors")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("FAID - Select Sessions")).isEmpty());
    // This row comes from the query itself and not from the table, so it is there without any
    // instructor. The space before None belongs to the value.
    EXPECT_EQ(rows(QStringLiteral("CRS - Populate Instructors")), QStringList({"Assigned| None"}));
}

TEST_F(JetStoredQueriesTest, ParametersAreBoundByName) {
    fill();
    auto general = db->QueryDefs(QStringLiteral("CRS - Retrieve General"));
    EXPECT_TRUE(general->SQL().startsWith(QLatin1String("PARAMETERS")));
    // Neither the parameter's name nor the compared text depends on case: desc finds Desc, and the
    // value finds the course Calculus I.
    general->setParameter(QStringLiteral("desc"), QStringLiteral("calculus i"));
    {
        auto rs = general->OpenRecordset();
        EXPECT_EQ(names(*rs),
                  QStringList({"Instructor", "Internal", "Code", "Credits", "Requirement"}));
        EXPECT_EQ(rows(*rs), QStringList({"1|101|MATH101|3|3"}));
    }
    // Pasted between quotes into the statement, this text would make a condition that is true for
    // every course. Bound as a value it is just one long description, which no course has.
    general->setParameter(QStringLiteral("Desc"), QStringLiteral("Mechanics\" OR \"\"=\""));
    EXPECT_TRUE(run(*general).isEmpty());

    auto availability = db->QueryDefs(QStringLiteral("CRS - Retrieve Availability"));
    // The course number is stored as a number but may be given as text, as long as the text can be
    // read as one.
    availability->setParameter(QStringLiteral("IntCode"), QStringLiteral("101"));
    {
        auto rs = availability->OpenRecordset();
        // Six days with four fields each; the course number itself is not among the columns.
        EXPECT_EQ(rs->fieldCount(), 24);
        EXPECT_EQ(rs->fieldName(0), QStringLiteral("MONFrom"));
        EXPECT_EQ(rs->fieldName(23), QStringLiteral("SATKind"));
        EXPECT_EQ(rs->Fields("MONKind").toString(), QStringLiteral("Lecture"));
        EXPECT_EQ(rs->Fields("TUEFrom").toString(), QString());
    }
    // Setting the value raises nothing, as the call stands outside errorOf. The mismatch shows
    // only when the query is opened and the text is compared with a number.
    availability->setParameter(QStringLiteral("IntCode"), QStringLiteral("one"));
    EXPECT_EQ(errorOf([&] { availability->OpenRecordset(); }), jet::errCriteriaMismatch);

    auto aid = db->QueryDefs(QStringLiteral("FAID - List Items"));
    // The value is a pattern in which the asterisk stands for any text, while the percent sign is
    // an ordinary character and so finds nothing. Without an asterisk the whole period must match,
    // in any case. Rows of the same institution follow by ID.
    const struct {
        const char* period;
        QStringList rows;
    } periods[] = {
        {"*", {"Bank|2", "State Grant Office|1", "State Grant Office|3"}},
        {"1996 spring", {"Bank|2", "State Grant Office|3"}},
        {"*Fall", {"State Grant Office|1"}},
        {"1996 Fall%", {}},
        {"Current", {}},
    };
    for (const auto& p : periods) {
        aid->setParameter(QStringLiteral("SelectedPeriod"), QString::fromLatin1(p.period));
        EXPECT_EQ(run(*aid), p.rows) << p.period;
    }

    QStringList officeColumns{"ID",       "Title", "Last",  "First", "Dept",
                              "Building", "Room",  "Phone", "Ext",   "Comments"};
    // Adds twelve names to the ten above, 22 in the same order in which addInstructor gives its
    // values.
    for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT"})
        officeColumns << QString::fromLatin1(day) + "From" << QString::fromLatin1(day) + "To";
    auto byName = db->QueryDefs(QStringLiteral("OH - Retrieve Data"));
    byName->setParameter(QStringLiteral("LastName"), QStringLiteral("jones"));
    {
        auto rs = byName->OpenRecordset();
        EXPECT_EQ(names(*rs), officeColumns);
        EXPECT_EQ(rs->Fields("ID").toLong(), 2);
        EXPECT_EQ(rs->Fields("MONFrom").toString(), QStringLiteral("9:00"));
    }
    auto byId = db->QueryDefs(QStringLiteral("OH - Retrieve Data by ID"));
    byId->setParameter(QStringLiteral("thisID"), 1);
    {
        auto rs = byId->OpenRecordset();
        EXPECT_EQ(names(*rs), officeColumns);
        EXPECT_EQ(rs->Fields("Last").toString(), QStringLiteral("Smith"));
    }

    // ID is a column of this query but its parameter is called thisID, so only the latter can be
    // set. An unknown query gives the same error number.
    EXPECT_EQ(errorOf([&] { byId->setParameter(QStringLiteral("ID"), 1); }), jet::errItemNotFound);
    EXPECT_EQ(errorOf([&] { db->QueryDefs(QStringLiteral("No Such Query")); }),
              jet::errItemNotFound);
    // Caught by hand because errorOf gives back only the number, and the text with its count of
    // missing values is checked too.
    try {
        db->OpenRecordset(QStringLiteral("OH - Retrieve Data by ID"), jet::dbOpenSnapshot);
        ADD_FAILURE() << "a query with a parameter opened without its value";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), jet::errTooFewParameters);
        EXPECT_EQ(e.description(), QStringLiteral("Too few parameters. Expected 1."));
    }
}

TEST_F(JetStoredQueriesTest, AnActionQueryRunsWithItsParameter) {
    fill();
    // A query stored after the file was opened is found at once.
    exec(QStringLiteral("INSERT INTO MSysKVQueries VALUES (\"PRJ - Remove Before\", ") +
         kvtest::quote(QStringLiteral("PARAMETERS [Before] Text; DELETE * FROM [PROJECT] WHERE "
                                      "[DueDate] < [Before] AND [Kind] = \"EX\";")) +
         QStringLiteral(")"));
    auto q = db->QueryDefs(QStringLiteral("PRJ - Remove Before"));
    // The dates are compared as texts. "10 01 96" and "10 15 96" sort before this value and are
    // exams, so two rows go; "12 15 96" sorts after it and stays.
    q->setParameter(QStringLiteral("Before"), QStringLiteral("10 20 96"));
    q->Execute(jet::dbFailOnError);
    // The count must be the same on the query and on the database that ran it.
    EXPECT_EQ(q->RecordsAffected(), 2);
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_EQ(rows(QStringLiteral("PRJ - Select Exams")), QStringList({"Calculus I|Final"}));
    // A query that deletes has no rows to give, so it can be executed but not opened.
    EXPECT_EQ(errorOf([&] { q->OpenRecordset(); }), jet::errInvalidOperation);
}

} // namespace
