// The dialect's tokenizer and its LIKE, on their own.
#include "platform/jet/JetSql.h"
#include "platform/jet/JetDatabase.h"

#include <gtest/gtest.h>

namespace {

// Folds a translation into one number, the code of the JetError it throws or 0 when it goes
// through, so a table of bad statements can be checked with a plain equality. An exception of
// another type is not caught here and fails the test.
int errorOf(const QString& jetSql) {
    try {
        // The translated text is dropped, because only the throw matters.
        jet::translateSql(jetSql);
    } catch (const jet::JetError& e) {
        return e.number();
    }
    return 0;
}

// Both strings are UTF-8 bytes: the input is decoded with fromUtf8 and the output is compared with
// toStdString, which encodes as UTF-8 again.
struct TranslationCase {
    const char* jet;
    const char* sqlite;
};

// The comparison is on exact text, so spacing, keyword case and the dropped final semicolon all
// count.
TEST(JetSqlTest, TranslatesTokenByToken) {
    // Some cases hide a reason. In SQLite 7/2 is the integer 3, while 7* 1.0 /2 is worked from
    // left to right and gives 3.5. Left as it was, x--1 would open a comment and swallow the rest
    // of the line. Dates are read month first, so 9/4/1996 is the 4th of September, and a time is
    // added only when the literal has one. True becomes -1 as a bare word, but [True] stays a
    // name.
    const TranslationCase cases[] = {
        // Double-quoted literals, with "" inside, become single-quoted ones.
        {R"(SELECT DISTINCTROW * FROM [PROJECT] WHERE [Identifier]="a""b";)",
         R"(SELECT * FROM "PROJECT" WHERE "Identifier"='a"b')"},
        {R"(SELECT * FROM [PROJECT] WHERE [Topic]="O'Brien")",
         R"(SELECT * FROM "PROJECT" WHERE "Topic"='O''Brien')"},
        {R"(SELECT * FROM t WHERE a='it''s')", R"(SELECT * FROM t WHERE a='it''s')"},
        {R"(UPDATE x SET [Notes]="")", R"(UPDATE x SET "Notes"='')"},
        // What is inside a literal stays as it is: quotes, brackets, wildcards, backslashes,
        // semicolons, comment marks, other scripts.
        {R"(INSERT INTO t VALUES ("[Topic]", "50%_off*?#", "C:\dir\", "; --", "Ünï ✓"))",
         R"(INSERT INTO t VALUES ('[Topic]', '50%_off*?#', 'C:\dir\', '; --', 'Ünï ✓'))"},
        // Bracketed names pass as quoted identifiers, whatever they hold.
        {R"(SELECT [COURSE - General].[Code] FROM [COURSE - General])",
         R"(SELECT "COURSE - General"."Code" FROM "COURSE - General")"},
        {R"(SELECT [say "hi"] FROM t)", R"(SELECT "say ""hi""" FROM t)"},
        {R"(UPDATE DISTINCTROW [t] SET [From]="x")", R"(UPDATE "t" SET "From"='x')"},
        {R"(DELETE DISTINCTROW * FROM [Address Book] WHERE [id]=5;)",
         R"(DELETE FROM "Address Book" WHERE "id"=5)"},
        {R"(DELETE [PROJECT].* FROM [PROJECT];)", R"(DELETE FROM "PROJECT")"},
        {R"(DELETE FROM t)", R"(DELETE FROM t)"},
        {R"(SELECT [a] & " " & [b] FROM t)", R"(SELECT "a" || ' ' || "b" FROM t)"},
        {R"(SELECT * FROM t WHERE [Transfer]=True OR x=false OR [True]=1)",
         R"(SELECT * FROM t WHERE "Transfer"=-1 OR x=0 OR "True"=1)"},
        {R"(SELECT * FROM t WHERE d=#9/4/1996# OR d=#1996-12-01 2:05 PM#)",
         R"(SELECT * FROM t WHERE d='1996-09-04' OR d='1996-12-01 14:05:00')"},
        // The engine divides in floating point.
        {R"(SELECT 7/2 AS x)", R"(SELECT 7* 1.0 /2 AS x)"},
        // Neighbours that SQLite would read as one token are kept apart.
        {R"(SELECT [a]"b", x--1, x"y" FROM t)", R"(SELECT "a" 'b', x- -1, x 'y' FROM t)"},
        {"SELECT *\r\n\tFROM t", "SELECT * FROM t"},
        {R"(SELECT * FROM t WHERE NOT [Remind] LIKE "*set*")",
         R"(SELECT * FROM t WHERE NOT "Remind" LIKE '*set*')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::translateSql(QString::fromUtf8(c.jet)).toStdString(), c.sqlite) << c.jet;
}

// A parameter's number is its place in the PARAMETERS clause. Names match as a whole and without
// regard to case: [desc] is ?1, while [Description] stays a column. The qualified t.IntCode stays
// a column too, and the last Desc stays the sort keyword although a parameter shares its name.
TEST(JetSqlTest, TurnsDeclaredParametersIntoNumberedOnes) {
    const jet::sql::Translation tr = jet::sql::translate(QStringLiteral(
        "PARAMETERS [Desc] Text, IntCode Long, [Flag] Bit, Amount Currency, Name Text (50); "
        "SELECT * FROM t WHERE [Description]=[desc] AND [Internal]=IntCode AND x=[Flag] "
        "AND t.IntCode=1 ORDER BY [Description] Desc;"));
    EXPECT_EQ(tr.sql.toStdString(), "SELECT * FROM t WHERE \"Description\"=?1 AND "
                                    "\"Internal\"=?2 AND x=?3 AND t.IntCode=1 ORDER BY "
                                    "\"Description\" Desc");
    // Amount and Name are never used in the statement but still count. This is an ASSERT because
    // the indexing below needs all five entries.
    ASSERT_EQ(tr.parameters.size(), 5);
    EXPECT_EQ(tr.parameters[0].name, QStringLiteral("Desc"));
    EXPECT_EQ(tr.parameters[0].type, jet::sql::ParamType::Text);
    EXPECT_EQ(tr.parameters[1].type, jet::sql::ParamType::Integer);
    EXPECT_EQ(tr.parameters[2].type, jet::sql::ParamType::Bit);
    EXPECT_EQ(tr.parameters[3].type, jet::sql::ParamType::Real);
    // The length in Text (50) is accepted and does not change the type.
    EXPECT_EQ(tr.parameters[4].type, jet::sql::ParamType::Text);

    // Names can also be handed in by the caller, without a PARAMETERS clause, and are matched and
    // numbered the same way.
    EXPECT_EQ(
        jet::translateSql(QStringLiteral("SELECT * FROM t WHERE a=[P]"), {QStringLiteral("p")})
            .toStdString(),
        "SELECT * FROM t WHERE a=?1");
}

// A table is reported only while each result row stands for one of its rows, which DISTINCT,
// aggregates, grouping, joins and unions break. DISTINCTROW does not break it, and an alias gives
// way to the real table name.
TEST(JetSqlTest, TellsWhichSelectsShowRowsOfOneTable) {
    const struct {
        const char* jet;
        // Empty means that no single table is reported.
        const char* table;
    } cases[] = {
        {"SELECT DISTINCTROW [Remind] FROM [PROJECT] WHERE NOT [Remind]=\"\";", "PROJECT"},
        {"SELECT * FROM [Address Book] AS a ORDER BY [last]", "Address Book"},
        {"SELECT * FROM t x WHERE a=1", "t"},
        {"SELECT DISTINCT a FROM t", ""},
        {"SELECT Max([ID]) AS MaxID FROM t", ""},
        {"SELECT a FROM t GROUP BY a", ""},
        {"SELECT a FROM t, u", ""},
        {"SELECT a FROM t INNER JOIN u ON t.x=u.x", ""},
        {"SELECT a FROM t UNION SELECT a FROM u", ""},
        {"SELECT (SELECT 1) AS x", ""},
        {"DELETE FROM t", ""},
    };
    for (const auto& c : cases) {
        const jet::sql::Translation tr = jet::sql::translate(QString::fromUtf8(c.jet));
        EXPECT_EQ(tr.baseTable.toStdString(), c.table) << c.jet;
        if (!tr.baseTable.isEmpty()) {
            // The offset counts in the translated text, not in the input. It falls right after
            // SELECT, even where DISTINCTROW followed in the source, so text inserted there comes
            // before the first column.
            EXPECT_EQ(tr.sql.left(tr.selectListAt).toStdString(), "SELECT") << c.jet;
        }
    }
}

// The code depends on the kind of failure. A semicolon may end the statement, but anything after
// it, even a second one, is errTextAfterEnd. The semicolon that closes a PARAMETERS clause does
// not count as that end, so a clause with nothing behind it is errInvalidStatement.
TEST(JetSqlTest, RefusesWhatIsNotOneStatementOfTheDialect) {
    const struct {
        const char* jet;
        int number;
    } cases[] = {
        {"SELECT * FROM t WHERE a=\"abc", jet::errSyntax},
        {"SELECT * FROM t WHERE a='abc", jet::errSyntax},
        {"SELECT [abc FROM t", jet::errSyntax},
        {"SELECT [] FROM t", jet::errSyntax},
        {"SELECT * FROM t WHERE d=#13/45/1996#", jet::errSyntax},
        {"SELECT * FROM t WHERE d=#1/1/1996", jet::errSyntax},
        // SQLite's own parameter marks, comments and operators are no part of the dialect.
        {"SELECT * FROM t WHERE a=?", jet::errSyntax},
        {"SELECT * FROM t WHERE a=:a", jet::errSyntax},
        {"SELECT * FROM t WHERE a=@a OR b=$b", jet::errSyntax},
        {"SELECT a || b FROM t", jet::errSyntax},
        {"SELECT `a` FROM t", jet::errSyntax},
        {"SELECT (1;) FROM t", jet::errSyntax},
        {"PARAMETERS x Widget; SELECT x", jet::errSyntax},
        {"PARAMETERS x; SELECT x", jet::errSyntax},
        {"SELECT * FROM t; DROP TABLE t", jet::errTextAfterEnd},
        {"SELECT * FROM t;;", jet::errTextAfterEnd},
        {"", jet::errInvalidStatement},
        {" ; ", jet::errInvalidStatement},
        {"PRAGMA writable_schema=1", jet::errInvalidStatement},
        {"ATTACH 'x.db' AS x", jet::errInvalidStatement},
        {"WITH a AS (SELECT 1) SELECT * FROM a", jet::errInvalidStatement},
        {"PARAMETERS x Text;", jet::errInvalidStatement},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(QString::fromUtf8(c.jet)), c.number) << c.jet;
    // A NUL inside a literal is built by hand, because fromUtf8 on a char pointer stops at the
    // first zero byte. In the table the statement would be cut to an unclosed literal and give the
    // same errSyntax for another reason.
    EXPECT_EQ(
        errorOf(QStringLiteral("SELECT * FROM t WHERE a=\"x") + QChar(0) + QStringLiteral("y\"")),
        jet::errSyntax);
}

// The pattern must cover the whole text, so "x" does not match "". A star has to be able to retry:
// in "abcabd" the pattern "*abd" fails at the first "ab" and succeeds once the star has taken
// "abc". Case is ignored inside ranges and beyond ASCII as well. A lone "!" or "-" in brackets
// stands for itself, as does a "[" that is never closed.
TEST(JetSqlTest, LikeUsesTheEngineWildcardsWithoutRegardToCase) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"1996 Fall", "*", true},
        {"", "*", true},
        {"", "", true},
        {"x", "", false},
        {"1996 Fall", "1996*", true},
        {"1996 Fall", "*fall", true},
        {"1996 Fall", "*Spring*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"B", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"x", "[xyz]", true},
        {"a*c", "a[*]c", true},
        {"abc", "a[*]c", false},
        {"a?c", "a[?]c", true},
        {"a#c", "a[#]c", true},
        {"a-c", "a[-]c", true},
        {"!", "[!]", true},
        {"[x", "[x", true},
        {"ABC", "abc", true},
        {"Éte", "éTE", true},
        // SQLite's wildcards are ordinary characters here.
        {"50%", "50%", true},
        {"500", "50%", false},
        {"a_c", "a_c", true},
        {"abc", "a_c", false},
        {"a\\b", "a\\b", true},
        {"abcabd", "*abd", true},
        {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false},
        {"Set", "*set*", true},
        {"mm dd yy", "*set*", false},
    };
    // The text comes first and the pattern second; the two are not interchangeable.
    for (const auto& c : cases)
        EXPECT_EQ(jet::likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
                  c.matches)
            << c.text << " LIKE " << c.pattern;
}

} // namespace
