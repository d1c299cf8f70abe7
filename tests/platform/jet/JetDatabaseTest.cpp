// The engine over a real data file: opening, statements, recordsets, transactions, sessions.
#include "tests/platform/jet/JetTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using kvtest::errorOf;
using kvtest::quote;

// The fixture adds nothing of its own. The base supplies an open database db, the file's path in
// two forms (path for the engine, linuxPath for direct file calls) and the helpers exec, rows and
// count. Once db is closed exec throws errObjectInvalid, so a test that closes db opens it again
// before its next statement.
class JetDatabaseTest : public kvtest::JetTest {};

// A refusal must also leave the disk as it was: no file appears for a missing name, and a foreign
// file keeps its bytes. The engine is given backslash paths under programFolder, while the checks
// look at the same files through programFolderLinux.
TEST_F(JetDatabaseTest, OpenRefusesMissingFilesAndFilesThatAreNotDatabases) {
    const QString folder = machine.programFolder();
    const QString missing = folder + QStringLiteral("\\none.qdb");
    try {
        // This case is written out with try and catch because errorOf yields the number alone, and
        // here the description must name the path as well.
        jet::Database::Open(missing);
        ADD_FAILURE() << "a missing file opened";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), jet::errFileNotFound);
        EXPECT_EQ(e.description(), QStringLiteral("Couldn't find file '") + missing + "'.");
    }
    // SQLite's plain open creates a file that is missing. This check fails if the engine opened
    // that way and left an empty none.qdb behind.
    EXPECT_FALSE(QFile::exists(machine.programFolderLinux() + QStringLiteral("/none.qdb")));
    EXPECT_EQ(errorOf([&] { jet::Database::Open(folder); }), jet::errFileNotFound);

    // The empty file matters most: SQLite takes zero bytes for a valid new database, so the engine
    // has to refuse it by a check of its own. The other two hold bytes that do not begin with
    // SQLite's header, one short and one 4096 bytes long.
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"notes.qdb", "These are my notes, not a database.\n"},
        {"empty.qdb", QByteArray()},
        {"block.qdb", QByteArray(4096, 'x')},
    };
    for (const auto& f : files) {
        const QString linux = machine.programFolderLinux() + '/' + f.name;
        QFile out(linux);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.content);
        out.close();
        EXPECT_EQ(errorOf([&] { jet::Database::Open(folder + '\\' + f.name); }),
                  jet::errUnrecognizedFormat)
            << f.name;
        // The file was closed before the engine saw it, so its content was already on disk.
        // Reading it back through a new handle shows that the failed open wrote nothing.
        QFile in(linux);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), f.content) << f.name << " was changed";
    }

    // A database of the engine's own format that never had a table is no data file either.
    const QString bare = machine.programFolderLinux() + QStringLiteral("/bare.qdb");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(bare).constData(), &raw), SQLITE_OK);
    // Setting user_version forces a write. Without one SQLite leaves a new file at zero bytes, and
    // this would only repeat the empty.qdb case; the size check below guards against that.
    sqlite3_exec(raw, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_GT(QFileInfo(bare).size(), 0);
    EXPECT_EQ(errorOf([&] { jet::Database::Open(folder + QStringLiteral("\\bare.qdb")); }),
              jet::errUnrecognizedFormat);
}

TEST_F(JetDatabaseTest, AFileWithAWriteAheadLogIsTurnedBackToARollbackJournal) {
    // The raw connection needs the file to itself to switch the journal mode, so db is closed
    // first. The mode is stored in the file and outlasts the raw connection.
    db->Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(linuxPath).constData(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    // Bytes 18 and 19 of an SQLite file are its write and read format versions: 1 for a rollback
    // journal, 2 for a write-ahead log. Reading 20 bytes and dropping 18 leaves just these two. A
    // file that cannot be opened gives an empty array, which equals neither expected value.
    auto header = [&] {
        QFile f(linuxPath);
        return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18) : QByteArray();
    };
    ASSERT_EQ(header(), QByteArray("\x02\x02", 2));

    db = jet::Database::Open(path);
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"x\")"));
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 1);
    EXPECT_FALSE(QFile::exists(linuxPath + QStringLiteral("-wal")));
    // The header is read while db is still open, so the change back must already be on disk and
    // not be put off until the close.
    EXPECT_EQ(header(), QByteArray("\x01\x01", 2));
}

TEST_F(JetDatabaseTest, TheTemplateHoldsTheSixTablesInTheirColumnOrder) {
    // The names come back in alphabetical order. MSysKVQueries, the table of stored queries that
    // another test writes to, is not among them.
    EXPECT_EQ(db->tableNames(),
              QStringList({"COURSE - Availability", "COURSE - Finished", "COURSE - General",
                           "FINANCIAL AID", "INSTRUCTOR", "PROJECT"}));
    QStringList availability{"Internal"},
        instructor{"ID",       "Title", "Last",  "First", "Dept",
                   "Building", "Room",  "Phone", "Ext",   "Comments"};
    // Builds the names that repeat for the six days, such as MONFrom, MONTo, MONBuilding and
    // MONKind. Availability ends with 1 + 6 * 4 = 25 columns and the instructor table with 10 + 6
    // * 2 = 22.
    for (const char* day : {"MON", "TUE", "WED", "THU", "FRI", "SAT"}) {
        for (const char* part : {"From", "To", "Building", "Kind"})
            availability << QString::fromLatin1(day) + part;
        instructor << QString::fromLatin1(day) + "From" << QString::fromLatin1(day) + "To";
    }
    // The order counts as much as the names, because an INSERT without a column list fills the
    // columns by position. The next test writes a course that way.
    const struct {
        const char* table;
        QStringList columns;
    } tables[] = {
        {"COURSE - General",
         {"Internal", "Code", "Credits", "Description", "Instructor", "Reserved6", "Requirement",
          "Reserved8"}},
        {"COURSE - Availability", availability},
        {"COURSE - Finished",
         {"ID", "Code", "Description", "Instructor", "Grade", "Credits", "Requirement", "Completed",
          "Transfer", "From"}},
        {"FINANCIAL AID",
         {"ID", "Institution", "Address1", "Address2", "Phone", "Ext", "Contact", "Kind", "Applied",
          "Received"}},
        {"INSTRUCTOR", instructor},
        {"PROJECT",
         {"Identifier", "Topic", "Importance", "Course", "DueDate", "Remind", "Notes", "File",
          "Grade", "TurnedIn", "Kind"}},
    };
    for (const auto& t : tables) {
        // A table is found by its name without regard to case.
        auto rs = db->OpenRecordset(QString::fromLatin1(t.table).toLower(), jet::dbOpenTable);
        QStringList names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names << rs->fieldName(i);
        EXPECT_EQ(names, t.columns) << t.table;
    }
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("No Such Table")); }),
              jet::errNoSuchTable);
}

TEST_F(JetDatabaseTest, ExecuteCountsTheRowsAndLeavesNothingOfAFailedStatement) {
    // Without a column list the eight values go to the eight columns in order: 101 to Internal,
    // "CS101" to Code, 3 to Credits and so on. The closing semicolon is accepted.
    exec(QStringLiteral("INSERT INTO [COURSE - General] VALUES (101, \"CS101\", 3, \"Intro\", -1, "
                        "\"0\", 1, \"0\");"));
    EXPECT_EQ(db->RecordsAffected(), 1);
    // Two courses never share a catalog number.
    EXPECT_EQ(errorOf([&] {
                  exec(QStringLiteral("INSERT INTO [COURSE - General] ([Internal], [Code]) "
                                      "VALUES (101, \"MA\")"));
              }),
              jet::errDuplicateKey);
    EXPECT_EQ(count(QStringLiteral("COURSE - General")), 1);

    // A statement over several rows that fails on its second row keeps not even the first.
    exec(QStringLiteral("INSERT INTO [COURSE - Finished] ([Code], [Completed]) VALUES (\"A1\", "
                        "\"1996 Fall\")"));
    exec(QStringLiteral("INSERT INTO [COURSE - Finished] ([Code], [Completed]) VALUES (\"A2\", "
                        "\"1996 Fall\")"));
    // The SELECT yields the rows A1 and A2, both with the constant key 500. The first insert
    // succeeds and the second collides with it, so the engine has to take back the first for the
    // count to stay at 1.
    EXPECT_EQ(errorOf([&] {
                  exec(QStringLiteral("INSERT INTO [COURSE - General] ([Internal], [Code]) "
                                      "SELECT 500, [Code] FROM [COURSE - Finished]"));
              }),
              jet::errDuplicateKey);
    EXPECT_EQ(count(QStringLiteral("COURSE - General")), 1);
    // The insert of A2 before it had left 1 here, so a failed statement must set the counter back
    // and not keep the old number.
    EXPECT_EQ(db->RecordsAffected(), 0);

    // A condition that matches no row is a success with a count of 0, not an error. The DELETE
    // after it then counts the two rows A1 and A2.
    exec(QStringLiteral("UPDATE DISTINCTROW [COURSE - General] SET [Credits]=4 WHERE "
                        "[Internal]=999;"));
    EXPECT_EQ(db->RecordsAffected(), 0);
    exec(QStringLiteral("DELETE DISTINCTROW * FROM [COURSE - Finished];"));
    EXPECT_EQ(db->RecordsAffected(), 2);

    // One statement for each kind of failure. An unknown column is reported as a missing
    // parameter, because the engine takes a name it cannot resolve for a parameter. The value
    // count error comes from two values offered to a table of eight columns.
    const struct {
        const char* sql;
        int number;
    } failures[] = {
        {"INSERT INTO [PROJECT] VALUS (1)", jet::errSyntax},
        {"UPDATE [PROJECT] SET [Nope]=1", jet::errTooFewParameters},
        {"DELETE FROM [Nope]", jet::errNoSuchTable},
        {"INSERT INTO [COURSE - General] VALUES (1, 2)", jet::errValueCount},
        {"INSERT INTO [COURSE - General] ([Internal]) VALUES (\"abc\")", jet::errConversion},
        {"UPDATE [PROJECT] SET [Topic]=Nofunc(1)", jet::errUndefinedFunction},
        {"SELECT * FROM [PROJECT]", jet::errCannotExecuteSelect},
    };
    for (const auto& f : failures)
        EXPECT_EQ(errorOf([&] { exec(QString::fromLatin1(f.sql)); }), f.number) << f.sql;
    // The counterpart of the last case above: Execute refuses a SELECT, and OpenRecordset refuses
    // a statement that returns no rows.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("DELETE FROM [PROJECT]")); }),
              jet::errInvalidOperation);
    EXPECT_EQ(count(QStringLiteral("COURSE - General")), 1);
}

// A list of keys names rows by their values as they were read: Null only as Null, texts by
// their characters, numbers by value and never as texts, each key by its whole length.
TEST_F(JetDatabaseTest, AKeyListFindsExactlyTheRowsOfItsKeys) {
    // Rows 2 to 6 differ from row 1 in one way or another: letter case, Null code, empty code,
    // Null credits, and a control character inside the code. The literal is split after \x1f
    // because a hex escape runs on through all following hex digits and would swallow the 101.
    exec(QStringLiteral("INSERT INTO [COURSE - General] ([Internal], [Code], [Credits]) VALUES "
                        "(1, \"CS101\", 3), (2, \"cs101\", 3), (3, Null, 3), (4, \"\", 3), "
                        "(5, \"CS101\", Null), (6, \"CS\x1f" "101\", 3)"));
    // Keys of different lengths share one list: three of two parts and two of one part. The number
    // is given once as 3.0 and once as 3, and both must match a stored 3.
    db->CreateKeyList(QStringLiteral("picked"),
                      {{QStringLiteral("CS101"), 3.0},
                       {jet::Value(), 3},
                       {QStringLiteral("CS101"), jet::Value()},
                       {QStringLiteral("")},
                       {QStringLiteral("3")}});
    // The arguments become the columns handed to picked in the WHERE clause. Their number decides
    // which keys can match: two columns meet only the two-part keys, one column only the one-part
    // keys.
    auto picked = [&](const char* arguments) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT [Internal] FROM [COURSE - General] "
                                                   "WHERE picked(%1) ORDER BY [Internal]")
                                        .arg(QLatin1String(arguments)),
                                    jet::dbOpenSnapshot);
        return rows(*rs);
    };
    // Row 1 matches ("CS101", 3.0), row 3 matches (Null, 3) and row 5 matches ("CS101", Null). Row
    // 2 fails on letter case, row 4 because an empty text is not Null, and row 6 on its extra
    // character.
    EXPECT_EQ(picked("[Code], [Credits]"), QStringList({"1", "3", "5"}));
    // Only row 4 has the empty text. Row 3 holds Null, which is a different value, and "CS101"
    // occurs only as the first part of longer keys, which does not count.
    EXPECT_EQ(picked("[Code]"), QStringList({"4"}));
    // The stored credits are the number 3 while the one-part key is the text "3", so nothing
    // matches.
    EXPECT_EQ(picked("[Credits]"), QStringList());
    // True is the engine's -1.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT picked(\"\") AS a, picked(\"x\") AS b"),
                                jet::dbOpenSnapshot);
    EXPECT_EQ(rows(*rs), QStringList({"-1|0"}));
    rs->Close();

    // Names that are not plain, or that the engine already calls, are refused; the list stays.
    for (const char* name : {"", "1a", "a b", "a-b", "pick\xe9", "lower", "like", "Count", "select"})
        EXPECT_EQ(errorOf([&] { db->CreateKeyList(QString::fromLatin1(name), {{1}}); }),
                  jet::errInvalidArgument)
            << name;
    EXPECT_EQ(picked("[Code]"), QStringList({"4"}));

    // Made anew in place of the old one (names without regard to case; none, or one key twice,
    // as well), untouched by a rollback, gone when dropped.
    db->CreateKeyList(QStringLiteral("PICKED"), {});
    EXPECT_EQ(picked("[Internal]"), QStringList());
    db->BeginTrans();
    // This replaces the empty list made just before. 2 and 2.0 are the same key, so the list names
    // rows 2 and 6, and it still does after the rollback.
    db->CreateKeyList(QStringLiteral("picked"), {{2}, {6}, {2.0}});
    db->Rollback();
    EXPECT_EQ(picked("[Internal]"), QStringList({"2", "6"}));
    db->DropKeyList(QStringLiteral("picked"));
    EXPECT_EQ(errorOf([&] { picked("[Internal]"); }), jet::errUndefinedFunction);
    // Dropping a list a second time, or one that was never made, passes without an error.
    db->DropKeyList(QStringLiteral("picked"));
    db->DropKeyList(QStringLiteral("never"));

    // A list does not outlive its database, though the file's connection is kept for the next
    // open.
    db->CreateKeyList(QStringLiteral("picked"), {{1}});
    db->Close();
    db = jet::Database::Open(path);
    EXPECT_EQ(errorOf([&] { picked("[Internal]"); }), jet::errUndefinedFunction);
}

TEST_F(JetDatabaseTest, TransactionsNestAndAFailedStatementUndoesOnlyItself) {
    auto insert = [&](int internal) {
        exec(QStringLiteral("INSERT INTO [COURSE - General] ([Internal]) VALUES (%1)")
                 .arg(internal));
    };
    db->BeginTrans();
    insert(1);
    // The duplicate fails inside an open transaction. Only that statement is undone: the first row
    // 1 stays, the transaction remains open, and row 2 can still be added and committed with it.
    EXPECT_EQ(errorOf([&] { insert(1); }), jet::errDuplicateKey);
    insert(2);
    db->CommitTrans();
    EXPECT_EQ(count(QStringLiteral("COURSE - General")), 2);

    db->BeginTrans();
    insert(3);
    db->Rollback();
    EXPECT_EQ(count(QStringLiteral("COURSE - General")), 2);

    // Two inner transactions run one after the other inside an outer one. The first takes row 5
    // back, the second hands row 6 to the outer one, and the last CommitTrans stores 4 and 6
    // together.
    db->BeginTrans();
    insert(4);
    db->BeginTrans();
    insert(5);
    db->Rollback(); // the inner one only
    db->BeginTrans();
    insert(6);
    db->CommitTrans();
    db->CommitTrans();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Internal] FROM [COURSE - General] ORDER BY 1")),
              QStringList({"1", "2", "4", "6"}));

    // All the pairs above are closed by now, so there is no level left to end. Both calls report
    // that and do not pass silently.
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), jet::errNoTransaction);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), jet::errNoTransaction);
}

TEST_F(JetDatabaseTest, ValuesComeBackUnchangedAndTouchOnlyTheirOwnRow) {
    // Topic, Course and Identifier are columns of PROJECT. SQLite reads a double-quoted word as a
    // column name where one fits, so an untranslated [Topic]="Topic" would compare the column with
    // itself and match nearly every row. The other values carry quotes, brackets, wildcards,
    // comment marks, parameter marks and date marks, which must all remain plain text.
    const QStringList values = {
        QStringLiteral("Topic"),
        QStringLiteral("Course"),
        QStringLiteral("Code"),
        QStringLiteral("Identifier"),
        QString(),
        QStringLiteral("a\"b"),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("it's"),
        QStringLiteral("'"),
        QStringLiteral("x]y"),
        QStringLiteral("[Kind]"),
        QStringLiteral("50%_off"),
        QStringLiteral("C:\\dir\\"),
        QStringLiteral("\\"),
        QStringLiteral("*?#[!]"),
        QStringLiteral("Ünïcödé ✓ 数学"),
        QStringLiteral("\" OR \"\"=\""),
        QStringLiteral("'); DELETE FROM [PROJECT]; --"),
        QStringLiteral("-- not a comment"),
        QStringLiteral("/* nor this */"),
        QStringLiteral("?1 :a @b $c"),
        QStringLiteral("#1/1/1996#"),
        QStringLiteral(" blanks around "),
        QStringLiteral("line\r\nbreak"),
    };
    // All 25 values are stored before the first is looked up. A condition that matches too much
    // then finds a second row, which the MoveNext in the next loop brings to light.
    for (const QString& v : values)
        exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Course], [Kind]) "
                            "VALUES (") +
             quote(v) + ", " + quote(v) + ", " + quote(v) + ", \"PR\");");
    for (const QString& v : values) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT DISTINCTROW * FROM [PROJECT] WHERE "
                                                   "[Topic]=") +
                                        quote(v) + " AND [Course]=" + quote(v) + ";",
                                    jet::dbOpenSnapshot);
        // This has to be an ASSERT: with no current row the Fields calls below would throw instead
        // of reporting which value failed.
        ASSERT_FALSE(rs->EOF()) << v.toStdString();
        EXPECT_EQ(rs->Fields("Identifier").toString(), v);
        EXPECT_EQ(rs->Fields("Topic").toString(), v);
        EXPECT_EQ(rs->Fields("Course").toString(), v);
        rs->MoveNext();
        EXPECT_TRUE(rs->EOF()) << v.toStdString();
    }
    long left = count(QStringLiteral("PROJECT"));
    for (const QString& v : values) {
        // LIKE "pr" matches the stored "PR" because letter case does not count. The table must
        // shrink by one row per value, from 25 down to 0, so a DELETE that took in another row
        // shows at once.
        exec(QStringLiteral("DELETE DISTINCTROW * FROM [PROJECT] WHERE [Identifier]=") + quote(v) +
             " AND [Kind] LIKE \"pr\";");
        EXPECT_EQ(db->RecordsAffected(), 1) << v.toStdString();
        EXPECT_EQ(count(QStringLiteral("PROJECT")), --left) << v.toStdString();
    }
}

TEST_F(JetDatabaseTest, ASnapshotIsAStaticCopyWhileADynasetReadsTheRowsAsTheyAreNow) {
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Notes]) VALUES (\"A\", \"old\")"));
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Notes]) VALUES (\"B\", \"old\")"));
    const QString sql = QStringLiteral("SELECT * FROM [PROJECT] ORDER BY [Identifier]");
    auto snapshot = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    auto dynaset = db->OpenRecordset(sql, jet::dbOpenDynaset);
    // Both recordsets are open on their first row while this session writes. Its UPDATE can
    // succeed only if neither of them holds a read lock on the file.
    auto other = jet::Database::Open(path); // another session of the same file
    other->Execute(QStringLiteral("UPDATE [PROJECT] SET [Notes]=\"new\" WHERE [Identifier]=\"A\""),
                   jet::dbFailOnError);
    exec(QStringLiteral("DELETE FROM [PROJECT] WHERE [Identifier]=\"B\""));

    EXPECT_EQ(snapshot->Fields("Notes").toString(), QStringLiteral("old"));
    EXPECT_EQ(dynaset->Fields("Notes").toString(), QStringLiteral("new"));
    snapshot->MoveNext();
    dynaset->MoveNext();
    EXPECT_EQ(snapshot->Fields("Identifier").toString(), QStringLiteral("B"));
    // The deleted row B keeps its place in the dynaset, so MoveNext reaches it without an error.
    // Reading it then fails, because the values are fetched only when they are asked for.
    EXPECT_EQ(errorOf([&] { dynaset->Fields("Identifier"); }), jet::errRecordDeleted);
}

TEST_F(JetDatabaseTest, ADynasetAddsEditsAndDeletesRows) {
    auto table = db->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenDynaset);
    EXPECT_TRUE(table->BOF() && table->EOF());
    // std::tuple deduces const char* for the literals, whatever their lengths. The four elements
    // therefore have one type, as the braced list requires.
    for (const auto& [id, remind, turnedIn] :
         {std::tuple{"Essay", "09/04/96", "0"}, std::tuple{"Quiz", "Set", "0"},
          std::tuple{"Lab", "", "0"}, std::tuple{"Final", "09/05/96", "1"}}) {
        // AddNew starts a pending row, setField fills it and Update stores it. The order matters,
        // since setField and Update throw errUpdateWithoutEdit when no row is pending. Columns not
        // set here, such as Notes, stay Null, which a check below relies on.
        table->AddNew();
        table->setField(QStringLiteral("identifier"), QString::fromLatin1(id));
        table->setField(QStringLiteral("Remind"), QString::fromLatin1(remind));
        table->setField(QStringLiteral("TurnedIn"), QString::fromLatin1(turnedIn));
        table->Update();
    }
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Identifier], [Remind] FROM [PROJECT] ORDER BY "
                                  "[Identifier]")),
              QStringList({"Essay|09/04/96", "Final|09/05/96", "Lab|", "Quiz|Set"}));

    // The reminder rewrites the pending dates through a dynaset on one column.
    auto pending = db->OpenRecordset(
        QStringLiteral("SELECT DISTINCTROW [Remind] FROM [PROJECT] WHERE NOT [Remind]=\"\" AND "
                       "NOT [Remind] LIKE \"*set*\" AND [TurnedIn] <> \"1\";"),
        jet::dbOpenDynaset);
    // Only Essay qualifies: Lab has an empty reminder, Quiz holds "Set", which matches *set*
    // without regard to case, and Final is turned in.
    int edited = 0;
    while (!pending->EOF()) {
        pending->Edit();
        pending->setField(QStringLiteral("Remind"), QStringLiteral("09 04 96"));
        pending->Update();
        ++edited;
        pending->MoveNext();
    }
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Remind] FROM [PROJECT] WHERE [Identifier]=\"Essay\"")),
              QStringList({"09 04 96"}));

    // An edit that is cancelled or left by moving changes nothing.
    table->MoveFirst();
    // While the edit is pending, Fields returns the new value and not the stored one. CancelUpdate
    // discards it, and Notes is Null again as it was when the row was added.
    table->Edit();
    table->setField(QStringLiteral("Notes"), QStringLiteral("draft"));
    EXPECT_EQ(table->Fields("Notes").toString(), QStringLiteral("draft"));
    table->CancelUpdate();
    EXPECT_TRUE(table->Fields("Notes").isNull());

    // After Delete the row is gone; the next one moves up.
    table->MoveFirst();
    const QString first = table->Fields("Identifier").toString();
    // Delete does not move: the recordset still stands on the deleted row and reading it throws
    // until MoveNext leaves it. The count of the open dynaset drops from 4 to 3 as well.
    table->Delete();
    EXPECT_EQ(errorOf([&] { table->Fields("Identifier"); }), jet::errRecordDeleted);
    table->MoveNext();
    EXPECT_NE(table->Fields("Identifier").toString(), first);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 3);
    EXPECT_EQ(table->RecordCount(), 3);

    EXPECT_EQ(errorOf([&] { table->setField(QStringLiteral("Notes"), 1); }),
              jet::errUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { table->Update(); }), jet::errUpdateWithoutEdit);
    // Edit has to succeed first. Without it setField would fail with errUpdateWithoutEdit, and the
    // unknown column name would not be what is tested.
    EXPECT_EQ(errorOf([&] {
                  table->Edit();
                  table->setField(QStringLiteral("Nope"), 1);
              }),
              jet::errItemNotFound);

    auto snapshot = db->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenSnapshot);
    EXPECT_EQ(errorOf([&] { snapshot->Edit(); }), jet::errNotUpdatable);
    EXPECT_EQ(errorOf([&] { snapshot->AddNew(); }), jet::errNotUpdatable);
    EXPECT_EQ(errorOf([&] { snapshot->Delete(); }), jet::errNotUpdatable);
    // A Count(*) result stands for no single stored row. It opens as a dynaset all the same, and
    // only the attempt to edit it is refused.
    auto total = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM [PROJECT]"),
                                   jet::dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { total->Edit(); }), jet::errNotUpdatable);
    // The table type takes the name of a table. A SELECT is refused even when it returns the whole
    // of one.
    EXPECT_EQ(errorOf([&] {
                  db->OpenRecordset(QStringLiteral("SELECT * FROM [PROJECT]"), jet::dbOpenTable);
              }),
              jet::errInvalidOperation);
}

TEST_F(JetDatabaseTest, MovingAndCountingFollowTheEngine) {
    auto empty = db->OpenRecordset(QStringLiteral("SELECT * FROM [PROJECT]"), jet::dbOpenSnapshot);
    // With no rows both ends are true at the same time. Even the moves throw then, so a caller has
    // to test EOF before it calls MoveFirst.
    EXPECT_TRUE(empty->BOF());
    EXPECT_TRUE(empty->EOF());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), jet::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty->MoveLast(); }), jet::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty->MoveNext(); }), jet::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty->Fields("Topic"); }), jet::errNoCurrentRecord);

    for (const char* id : {"a", "b", "c"})
        exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"%1\")").arg(id));
    auto table = db->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenTable);
    // A recordset of the table type knows its full count at once. The snapshot below counts only
    // the rows reached so far: 1 after opening, 2 after MoveNext and 3 after MoveLast.
    EXPECT_EQ(table->RecordCount(), 3);

    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [PROJECT] ORDER BY [Identifier]"),
                                jet::dbOpenSnapshot);
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields("IDENTIFIER").toString(), QStringLiteral("c"));
    // The place behind the last row is a valid position without a record. The first MoveNext goes
    // there, a second one throws, and MovePrevious returns to the last row, "c". The place before
    // the first row works the same way with BOF.
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF());
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), jet::errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Fields("Identifier"); }), jet::errNoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("c"));
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), jet::errNoCurrentRecord);
    rs->MoveFirst();
    EXPECT_EQ(errorOf([&] { rs->Fields("Nope"); }), jet::errItemNotFound);
    // PROJECT has 11 columns, numbered 0 to 10, so 11 is the first index out of range.
    EXPECT_EQ(errorOf([&] { rs->Fields(11); }), jet::errItemNotFound);
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), jet::errObjectInvalid);
}

TEST_F(JetDatabaseTest, NullIsNotTheEmptyText) {
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Notes]) VALUES (\"x\", \"\")"));
    auto rs = db->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenSnapshot);
    // Topic was not named in the INSERT and is Null, while Notes was given an empty text. Fetching
    // a Null field is allowed; turning it into a text or a number is what raises the error, and
    // that number comes from vb, not from jet.
    EXPECT_TRUE(rs->Fields("Topic").isNull());
    EXPECT_EQ(errorOf([&] { rs->Fields("Topic").toString(); }), vb::errInvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { rs->Fields("Topic").toLong(); }), vb::errInvalidUseOfNull);
    EXPECT_FALSE(rs->Fields("Notes").isNull());
    EXPECT_EQ(rs->Fields("Notes").toString(), QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Identifier] FROM [PROJECT] WHERE [Topic] Is Null")),
              QStringList({"x"}));
    // A comparison with Null gives Null and not true, so the row drops out here. The same holds
    // for LIKE below, even with a pattern that matches any text. Only Is Null finds the row.
    EXPECT_TRUE(
        rows(QStringLiteral("SELECT [Identifier] FROM [PROJECT] WHERE [Topic]=\"\"")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("SELECT [Identifier] FROM [PROJECT] WHERE [Topic] LIKE \"*\""))
                    .isEmpty());
}

// The pattern is read once per statement while it stays the same; a pattern that changes
// from row to row, or with a new value of its parameter, is read again each time.
TEST_F(JetDatabaseTest, LikeReadsEachPatternAsItStandsForTheRowOrTheRun) {
    // Each pair is a text and the pattern stored beside it. # stands for one digit, so "## ## 96"
    // fits "10 20 96" while "a#" does not fit "ab". "éTE" must fit "Éte", which needs case folding
    // beyond ASCII.
    for (const char* row : {"\"10 20 96\", \"## ## 96\"", "\"Set\", \"*set*\"",
                            "\"Éte\", \"éTE\"", "\"ab\", \"a#\""})
        exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic]) VALUES (") +
             QString::fromUtf8(row) + QLatin1Char(')'));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Identifier] FROM [PROJECT] WHERE [Identifier] LIKE "
                                  "[Topic] ORDER BY [Identifier]")),
              QStringList({"10 20 96", "Set", "Éte"}));
    // Two constant patterns in one statement must be kept apart: *E* finds Set and Éte, and 1#*
    // finds 10 20 96. If one took the place of the other, rows would be missing.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Identifier] FROM [PROJECT] WHERE [Identifier] LIKE "
                                  "\"*E*\" OR [Identifier] LIKE \"1#*\" ORDER BY [Identifier]")),
              QStringList({"10 20 96", "Set", "Éte"}));
    // A stored query is a row of MSysKVQueries made of its name and its text, and QueryDefs finds
    // it by that name.
    exec(QStringLiteral("INSERT INTO MSysKVQueries VALUES (\"PRJ - Like\", ") +
         kvtest::quote(QStringLiteral("PARAMETERS [Pattern] Text; SELECT [Identifier] FROM "
                                      "[PROJECT] WHERE [Identifier] LIKE [Pattern] ORDER BY "
                                      "[Identifier];")) +
         QStringLiteral(")"));
    // "[!a-z]*" leaves out Set as well as ab, because the range ignores letter case too. É lies
    // outside a to z, so Éte is found along with the text that starts with a digit.
    const struct {
        const char* pattern;
        QStringList found;
    } runs[] = {{"*t*", {"Set", "Éte"}}, {"a?", {"ab"}}, {"ÉT*", {"Éte"}}, {"[!a-z]*", {"10 20 96", "Éte"}}};
    // One query object serves all four runs, so a pattern kept from the run before would return
    // that run's rows.
    auto q = db->QueryDefs(QStringLiteral("PRJ - Like"));
    for (const auto& run : runs) {
        q->setParameter(QStringLiteral("Pattern"), QString::fromUtf8(run.pattern));
        auto rs = q->OpenRecordset();
        EXPECT_EQ(rows(*rs), run.found) << run.pattern;
    }
}

TEST_F(JetDatabaseTest, YesNoColumnsHoldMinusOneOrZeroWhateverIsWritten) {
    // Any value other than zero reads back as -1, including 5 and the text "1". Null becomes 0, so
    // the column does not hold Null.
    const struct {
        const char* written;
        int read;
    } cases[] = {{"1", -1},   {"-1", -1},   {"0", 0},     {"5", -1},
                 {"Null", 0}, {"True", -1}, {"False", 0}, {"\"1\"", -1}};
    int id = 0;
    for (const auto& c : cases) {
        exec(QStringLiteral("INSERT INTO [COURSE - Finished] ([ID], [Transfer]) VALUES (%1, %2)")
                 .arg(++id)
                 .arg(QString::fromLatin1(c.written)));
        EXPECT_EQ(
            rows(
                QStringLiteral("SELECT [Transfer] FROM [COURSE - Finished] WHERE [ID]=%1").arg(id)),
            QStringList({QString::number(c.read)}))
            << "inserted " << c.written;
        // UPDATE writes the same raw value once more. Insert and update must both convert it, or a
        // written 1 would read back as 1 here.
        exec(QStringLiteral("UPDATE [COURSE - Finished] SET [Transfer]=%1 WHERE [ID]=%2")
                 .arg(QString::fromLatin1(c.written))
                 .arg(id));
        EXPECT_EQ(
            rows(
                QStringLiteral("SELECT [Transfer] FROM [COURSE - Finished] WHERE [ID]=%1").arg(id)),
            QStringList({QString::number(c.read)}))
            << "updated to " << c.written;
    }
    // The loop used the numbers 1 to 8, so a row without an ID receives 9, and its unset Transfer
    // reads 0. The comparison with "new" finds "NEW", since texts compare without regard to case.
    exec(QStringLiteral("INSERT INTO [COURSE - Finished] ([Code]) VALUES (\"NEW\")"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [ID], [Transfer] FROM [COURSE - Finished] WHERE "
                                  "[Code]=\"new\"")),
              QStringList({QString::number(id + 1) + "|0"}));

    auto rs = db->OpenRecordset(QStringLiteral("COURSE - Finished"), jet::dbOpenDynaset);
    // The third way to write the column is a recordset. After Update the field shows the stored -1
    // and not the 1 that was set.
    rs->Edit();
    rs->setField(QStringLiteral("Transfer"), 1);
    rs->Update();
    EXPECT_EQ(rs->Fields("Transfer").toLong(), -1);
    EXPECT_TRUE(rs->Fields("Transfer").toBool());
}

TEST_F(JetDatabaseTest, ASecondSessionWaitsForTheFirstThenGivesUp) {
    // With no time to wait, the blocked statements below fail at once instead of holding up the
    // test.
    jet::Database::setBusyTimeout(0);
    auto first = jet::Database::Open(path);
    auto second = jet::Database::Open(path);
    const QString insert = QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"%1\")");

    first->BeginTrans();
    first->Execute(insert.arg("mine"), jet::dbFailOnError);
    // The other session still reads the file as it was, and cannot write to it.
    auto seen = second->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenSnapshot);
    // The row "mine" is written but not committed, so the second session still finds the table
    // empty.
    EXPECT_TRUE(seen->EOF());
    try {
        second->Execute(insert.arg("theirs"), jet::dbFailOnError);
        ADD_FAILURE() << "wrote past the other session's lock";
    } catch (const jet::JetError& e) {
        EXPECT_EQ(e.number(), jet::errCouldNotLock);
        EXPECT_FALSE(e.description().isEmpty());
    }
    // An open snapshot holds no lock, so the first session can commit.
    first->CommitTrans();
    second->Execute(insert.arg("theirs"), jet::dbFailOnError);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 2);

    // Three other sessions are open here but idle, and they do not stand in the way. From now on a
    // new Open fails with errFileLocked, while a session that is already open fails at its next
    // statement with errCouldNotLock.
    auto exclusive = jet::Database::Open(path, true);
    EXPECT_EQ(errorOf([&] { jet::Database::Open(path); }), jet::errFileLocked);
    EXPECT_EQ(errorOf([&] { second->Execute(insert.arg("later"), jet::dbFailOnError); }),
              jet::errCouldNotLock);
    exclusive->Close();
    // The same session works again once the exclusive one is closed, without being reopened. The
    // rows are now mine, theirs and later.
    second->Execute(insert.arg("later"), jet::dbFailOnError);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 3);
}

// Another program's change, made without the engine.
void insertElsewhere(const QString& linuxPath, const char* identifier) {
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(linuxPath.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const QByteArray sql =
        QByteArray("INSERT INTO PROJECT (Identifier) VALUES ('") + identifier + "')";
    EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(JetDatabaseTest, OpeningAgainFindsTheFileAsItIsNow) {
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"mine\")"));
    db->Close();
    db = jet::Database::Open(path); // opened again at once, as every start does
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 1);
    db->Close();

    // The row is added while db is closed. The engine keeps its connection for the next open, so
    // that open must notice the change and not answer from what it read before.
    insertElsewhere(linuxPath, "theirs");
    db = jet::Database::Open(path);
    EXPECT_EQ(rows(QStringLiteral("SELECT Identifier FROM PROJECT ORDER BY Identifier")),
              (QStringList{QStringLiteral("mine"), QStringLiteral("theirs")}));
    db->Close();

    // A copy put in its place; the file it was goes on elsewhere.
    const QString fresh = machine.programFolderLinux() + QStringLiteral("/fresh.qdb");
    // The rename takes the original file along to fresh.qdb, and a kept connection would follow it
    // there. The copy at the old path is a different file with the same two rows.
    ASSERT_TRUE(QFile::rename(linuxPath, fresh) && QFile::copy(fresh, linuxPath));
    QFile::setPermissions(linuxPath, QFile::permissions(fresh) | QFileDevice::WriteOwner);
    // Only the file that was moved away gets a third row. If the next open used the old connection
    // the count would be 3; 2 proves that it reads the copy.
    insertElsewhere(fresh, "aside");
    db = jet::Database::Open(path);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 2);
    db->Close();

    // A text in its place.
    QFile::rename(linuxPath, fresh + QStringLiteral(".old"));
    QFile text(linuxPath);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are my notes, not a database.\n");
    text.close();
    EXPECT_EQ(errorOf([&] { jet::Database::Open(path); }), jet::errUnrecognizedFormat);
    // The refused open must leave nothing behind that affects the path. With the copy back in its
    // place the file opens again and has its two rows.
    ASSERT_TRUE(QFile::remove(linuxPath) &&
                QFile::rename(fresh + QStringLiteral(".old"), linuxPath));
    db = jet::Database::Open(path);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 2);
}

// The reminder opens its file for a check every few minutes: what a check read is not held
// in between, though the connection is kept for the next open.
TEST_F(JetDatabaseTest, AFileClosedBetweenUsesHoldsNoPagesOfIt) {
    // Asks SQLite for the bytes its page cache holds for this connection; the last argument leaves
    // the highest mark as it is. The handle is taken from db at each call, so the function also
    // works after db has been opened again.
    auto cacheUsed = [&] {
        int used = 0, highest = 0;
        sqlite3_db_status(db->handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    // One transaction around the 2000 inserts makes a single commit of them. The notes alone come
    // to 2000 * 200 = 400,000 bytes, well over the 262,144 asserted below, so the cache is known
    // to be full before the close.
    db->BeginTrans();
    for (int i = 0; i < 2000; ++i)
        exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Notes]) VALUES (\"%1\", "
                            "\"%2\")")
                 .arg(i)
                 .arg(QString(200, QLatin1Char('n'))));
    db->CommitTrans();
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 2000);
    ASSERT_GT(cacheUsed(), 256 * 1024);
    sqlite3* const handle = db->handle();
    db->Close();

    db = jet::Database::Open(path);
    // A new connection would start with an empty cache and pass the next check for the wrong
    // reason. The handle must therefore be the same one as before the close; the old pointer is
    // only compared, never used.
    ASSERT_EQ(db->handle(), handle); // the kept one
    EXPECT_LT(cacheUsed(), 16 * 1024);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 2000);
}

TEST_F(JetDatabaseTest, ATransactionLeftOpenIsUndoneAndTheFileCanBeTakenExclusivelyAtOnce) {
    jet::Database::setBusyTimeout(50);
    db->BeginTrans();
    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"pending\")"));
    // The close comes in the middle of a transaction. The connection is kept for the next open, so
    // the pending insert has to be undone here, or the count below would still see it.
    db->Close();
    db = jet::Database::Open(path);
    EXPECT_EQ(count(QStringLiteral("PROJECT")), 0);
    // A closed database's file can be opened exclusively at once.
    db->Close();
    // An exclusive open succeeds only if the connection kept from the closed database holds no
    // lock on the file. The refused open after it shows that the exclusive hold is real.
    auto exclusive = jet::Database::Open(path, true);
    EXPECT_EQ(errorOf([&] { jet::Database::Open(path); }), jet::errFileLocked);
}

TEST_F(JetDatabaseTest, ReadOnlyAndClosedDatabasesRefuseTheirUse) {
    // The second argument asks for exclusive use and the third for read only. The DELETE is
    // refused with the same number as an edit of a snapshot, and the one instructor row of the
    // template stays.
    auto reader = jet::Database::Open(path, false, true);
    EXPECT_EQ(errorOf([&] {
                  reader->Execute(QStringLiteral("DELETE FROM [INSTRUCTOR]"), jet::dbFailOnError);
              }),
              jet::errNotUpdatable);
    EXPECT_EQ(count(QStringLiteral("INSTRUCTOR")), 1);

    exec(QStringLiteral("INSERT INTO [PROJECT] ([Identifier]) VALUES (\"x\")"));
    // A rollback journal: nothing beside the file once a change is done.
    EXPECT_FALSE(QFile::exists(linuxPath + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(linuxPath + QStringLiteral("-wal")));
    // The recordset and the query are made before the close and outlive it. Their next use must
    // report errObjectInvalid and not reach for the closed database.
    auto rs = db->OpenRecordset(QStringLiteral("PROJECT"), jet::dbOpenDynaset);
    auto q = db->QueryDefs(QStringLiteral("OH - Get Last ID"));
    db->Close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_EQ(errorOf([&] { rs->Fields("Identifier"); }), jet::errObjectInvalid);
    EXPECT_EQ(errorOf([&] { q->OpenRecordset(); }), jet::errObjectInvalid);
    EXPECT_EQ(errorOf([&] { exec(QStringLiteral("DELETE FROM [PROJECT]")); }),
              jet::errObjectInvalid);
}

TEST_F(JetDatabaseTest, TheAddressBookKeepsAHiddenFirstRow) {
    machine.installShippedFile(QStringLiteral("kvab.dbf"));
    auto book = jet::Database::Open(machine.programFolder() + QStringLiteral("\\kvab.dbf"));
    EXPECT_EQ(book->tableNames(), QStringList({"Address Book"}));
    {
        // The name list needs a first row even in a book without entries.
        auto rs = book->OpenRecordset(
            QStringLiteral("SELECT [id],[last],[first] From [Address Book];"), jet::dbOpenSnapshot);
        // MoveFirst throws errNoCurrentRecord on an empty recordset. The row with id 0 keeps that
        // from happening in a book that has no entries yet.
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields("id").toLong(), 0);
    }
    // A new entry takes the highest id plus one, read while the new row is pending.
    auto table = book->OpenRecordset(QStringLiteral("Address Book"), jet::dbOpenTable);
    // The pending row is not in the file yet, so Max(ID) sees only the hidden row and gives 0. The
    // new entry becomes 0 + 1 = 1.
    table->AddNew();
    auto max = book->OpenRecordset(QStringLiteral("SELECT Max(ID) AS MaxOfID FROM [Address Book];"),
                                   jet::dbOpenSnapshot);
    table->setField(QStringLiteral("id"), int(max->Fields("MaxOfID").toLong() + 1));
    for (const char* column : {"last", "first", "address", "phone", "ext", "email", "www", "note"})
        table->setField(QString::fromLatin1(column), QStringLiteral("x"));
    table->Update();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(rows(*book->OpenRecordset(QStringLiteral("SELECT [id], [last] FROM [Address Book] "
                                                       "ORDER BY [id]"),
                                        jet::dbOpenSnapshot)),
              QStringList({"0|", "1|x"}));

    // Deleting the hidden row by its id is no error but affects nothing. A DELETE without a
    // condition takes entry 1 and counts only that, so the book is back to its first row.
    book->Execute(QStringLiteral("DELETE DISTINCTROW * FROM [Address Book] WHERE [id]=0;"),
                  jet::dbFailOnError);
    EXPECT_EQ(book->RecordsAffected(), 0);
    book->Execute(QStringLiteral("DELETE DISTINCTROW * FROM [Address Book];"), jet::dbFailOnError);
    EXPECT_EQ(book->RecordsAffected(), 1);
    EXPECT_EQ(rows(*book->OpenRecordset(QStringLiteral("SELECT [id] FROM [Address Book]"),
                                        jet::dbOpenSnapshot)),
              QStringList({"0"}));
}

} // namespace
