/*
 * Drives the address book window on a test machine and checks the SQLite file behind it. The tests
 * click, type and pick as a user would, while the helpers sql, rows and stored open kvab.dbf on a
 * connection of their own, so what they see is in the file and not just in the window. Row 0 of
 * the shipped book is counted by rows() but not listed by the window, so the expected sizes are
 * one higher unless the book was emptied. Message boxes are collected in machine.boxes, and their
 * answers are queued in machine.answers.
 */
#include "organizer/mainwin/AddressBook.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "tests/organizer/core/OrganizerTest.h"
#include "tests/platform/shell/ShellRecorder.h"
#include "tests/support/Printers.h"
#include "tests/support/WindowDriver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QUrl>
#include <sqlite3.h>
#include <vector>

namespace {

using kvtest::q;

struct Row {
    int id;
    QString last, first, phone, email, www;
    bool operator==(const Row&) const = default;
};

// The shipped address book in the program folder; the window opened on it as the main
// window's button opens it.
class AddressBookTest : public kvtest::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // These switches are globals and would otherwise carry over from the test before.
        kv::AddressRemoveEnabled = kv::AddressApplyEnabled = kv::AddressAddNewEnabled = false;
    }
    // The window is deleted before the shared database is let go, and both before the base class
    // takes its part down. A test may have closed the window already; deleting a null pointer does
    // nothing.
    void TearDown() override {
        delete kv::AddressBookForm.loaded();
        kv::AddressDb.reset();
        OrganizerTest::TearDown();
    }
    kv::frmAddressBook& open() {
        kv::frmAddressBook& book = kv::AddressBookForm();
        book.Show();
        QApplication::setActiveWindow(&book);
        return book;
    }
    // Unload leaves the window to a deferred delete, which is delivered here by hand because no
    // event loop runs. The reference passed in must not be used after this.
    void close(kv::frmAddressBook& book) {
        book.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Statements straight on the file, beside the organizer.
    void sql(const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(linuxPath(q("kvab.dbf")).toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The trigger protects row 0, so it has to be dropped before the DELETE can empty the table.
    void emptyBook() { sql("DROP TRIGGER \"Address Book keeps row 0\"; DELETE FROM \"Address Book\";"); }
    std::vector<Row> rows() {
        std::vector<Row> list;
        sqlite3* db = nullptr;
        sqlite3_open(linuxPath(q("kvab.dbf")).toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, last, first, phone, email, www FROM \"Address Book\" "
                               "ORDER BY id", -1, &st, nullptr);
        // Copies the text at once, since SQLite's pointer is good only until the next step. A NULL
        // column gives an empty string.
        auto text = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            list.push_back({sqlite3_column_int(st, 0), text(1), text(2), text(3), text(4), text(5)});
        // The statement is finalised first; sqlite3_close refuses a connection that still has one
        // open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return list;
    }
    // One column of an entry as the file holds it.
    QString stored(int id, const char* column) {
        sqlite3* db = nullptr;
        sqlite3_open(linuxPath(q("kvab.dbf")).toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        // A column name cannot be bound as a parameter, so it is joined into the statement.
        // Without a matching row the result is empty.
        const QByteArray query = QByteArray("SELECT ") + column +
                                 " FROM \"Address Book\" WHERE id = " + QByteArray::number(id);
        sqlite3_prepare_v2(db, query.constData(), -1, &st, nullptr);
        QString text;
        if (sqlite3_step(st) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    }
    static QStringList lines(const kv::frmAddressBook& book) {
        QStringList list;
        for (int i = 0; i < book.lstNameList.ListCount(); ++i)
            list << book.lstNameList.List(i);
        return list;
    }
    // A new entry typed in and applied.
    void add(kv::frmAddressBook& book, const QString& last, const QString& first = QString()) {
        kvtest::click(book.cmdAddNew);
        book.tbxLast.setText(last);
        book.tbxFirst.setText(first);
        kvtest::click(book.cmdApply);
    }
    // The line clicked, and the one-second wait over.
    void show(kv::frmAddressBook& book, const QString& line) {
        // Picking the line only starts the retrieve timer. Its handler is then called directly, so
        // no test has to wait a real second.
        kvtest::pick(book.lstNameList, line);
        book.tmrRetrieve_Timer();
    }
    QStringList prompts() const {
        QStringList list;
        for (const vb::MsgBoxCall& box : machine.boxes)
            list << box.prompt;
        return list;
    }
    // The links the desktop was asked to open.
    std::vector<QString> opened() const {
        std::vector<QString> links;
        for (const QUrl& url : shell.opened)
            links.push_back(url.toString());
        return links;
    }
    kvtest::ShellRecorder shell;
};

TEST_F(AddressBookTest, AnEmptyBookOpensEmptyAndNumbersItsEntriesFromOne) {
    emptyBook();
    kv::frmAddressBook& book = open();
    EXPECT_TRUE(book.isVisible());
    EXPECT_EQ(book.Caption(), q("Address Book"));
    EXPECT_EQ(book.lstNameList.ListCount(), 0);
    EXPECT_FALSE(book.cmdRemove.isEnabled());
    EXPECT_FALSE(book.cmdApply.isEnabled());
    add(book, q("Doe"));
    add(book, q("Roe"), q("Jane"));
    EXPECT_EQ(lines(book), QStringList({"Doe", "Roe,Jane"}));
    // Row 0 went with the emptied book, so there are exactly two rows. The first entry gets number
    // 1, and a later one gets the highest number in the file plus one.
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0].id, 1);
    EXPECT_EQ(rows()[1].id, 2);
    // Removing the highest entry gives its number to the next.
    show(book, q("Roe,Jane"));
    EXPECT_EQ(book.tbxFirst.Text(), q("Jane"));
    kvtest::click(book.cmdRemove);
    add(book, q("Poe"));
    EXPECT_EQ(rows().back().id, 2);
    // Removing every entry leaves the book empty and usable.
    for (const char* line : {"Doe", "Poe"}) {
        show(book, q(line));
        kvtest::click(book.cmdRemove);
    }
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(book.lstNameList.ListCount(), 0);
    add(book, q("Moe"));
    EXPECT_EQ(lines(book), QStringList({"Moe"}));
    // The removals asked for confirmation, so the list of prompts is not empty; only prompts with
    // Error in them are ruled out.
    EXPECT_TRUE(prompts().filter(q("Error")).isEmpty()) << prompts().join(q("|")).toStdString();
}

TEST_F(AddressBookTest, LinesFindTheirOwnRowWhateverTheNames) {
    // Rows 4 and 5 read "Doe, Jr., Ann" and "Doe, Jr.,Ann", which differ by one blank, and rows 7
    // and 8 read exactly alike. A line therefore cannot be turned back into its row by its text;
    // each list item carries the row's id in ItemData.
    sql("INSERT INTO \"Address Book\" (id, last, first) VALUES "
        "(4, 'Doe, Jr.', ' Ann'), (5, 'Doe', ' Jr.,Ann'), (6, 'O\"Hara', 'Kim'), (7, 'Lee', NULL),"
        "(8, 'Lee', NULL)");
    kv::frmAddressBook& book = open();
    EXPECT_EQ(book.lstNameList.ListCount(), 5); // row 0 is never listed
    EXPECT_EQ(lines(book).filter(q("Lee")).size(), 2);
    for (int i = 0; i < book.lstNameList.ListCount(); ++i) {
        book.lstNameList.setListIndex(i);
        book.tmrRetrieve_Timer();
        const int id = book.lstNameList.ItemData(i);
        EXPECT_EQ(book.itmIndexID.Text(), QString::number(id)) << i;
        for (const Row& row : rows()) {
            if (row.id == id) {
                EXPECT_EQ(kv::EntryText(book.tbxLast.Text(), book.tbxFirst.Text()),
                          kv::EntryText(row.last, row.first));
            }
        }
    }
    // Change one of two lines that read alike, then remove the other: each its own row.
    book.lstNameList.setListIndex(lines(book).indexOf(q("Lee")));
    const int changed = book.lstNameList.ItemData(book.lstNameList.ListIndex());
    book.tmrRetrieve_Timer();
    book.tbxFirst.setText(q("Sam"));
    kvtest::click(book.cmdApply);
    show(book, q("Lee"));
    // After the Apply just one line still reads Lee. If it loaded the changed row, the click below
    // would remove the wrong entry, so the test stops here in that case.
    ASSERT_NE(book.itmIndexID.Text(), QString::number(changed));
    kvtest::click(book.cmdRemove);
    EXPECT_EQ(lines(book).filter(q("Lee")), QStringList({"Lee,Sam"}));
    show(book, q("Doe, Jr., Ann"));
    EXPECT_EQ(book.tbxLast.Text(), q("Doe, Jr."));
    EXPECT_EQ(book.tbxFirst.Text(), q(" Ann"));
}

TEST_F(AddressBookTest, RemoveWithNothingLoadedRemovesNothing) {
    sql("INSERT INTO \"Address Book\" (id, last) VALUES (1, 'Doe')");
    kv::frmAddressBook& book = open();
    // After an Apply the button is on, but nothing is shown.
    add(book, q("Roe"));
    ASSERT_TRUE(book.cmdRemove.isEnabled());
    kvtest::pick(book.lstNameList, q("Doe")); // the second's wait not over
    kvtest::click(book.cmdRemove);
    // Row 0, Doe and Roe are all still there. With no entry loaded, the click asks nothing and
    // turns the button off, and DeleteAddress called directly reports false.
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_FALSE(book.cmdRemove.isEnabled());
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_FALSE(kv::DeleteAddress());
}

TEST_F(AddressBookTest, RemovalAsksAndObeysTheLock) {
    sql("INSERT INTO \"Address Book\" (id, last) VALUES (1, 'Doe')");
    kv::frmAddressBook& book = open();
    show(book, q("Doe"));
    machine.answers = {vb::vbCancel};
    kvtest::click(book.cmdRemove);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(prompts(), QStringList({"Confirm permanent record removal."}));
    // The lock is set both in the stored settings and in memory, so it holds whichever of them the
    // removal reads. No new answer is queued; without the lock such a removal goes through, as in
    // the first test.
    storeValue(QString(), q("DisableDelete"), q("1"));
    kv::ProgramSettings.DisableDelete = 1;
    kvtest::click(book.cmdRemove);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(prompts().last().contains(q("User-lock. Cannot remove record.")));
}

TEST_F(AddressBookTest, WhatIsTypedIsFilteredAndFormatted) {
    kv::frmAddressBook& book = open();
    kvtest::click(book.cmdAddNew);
    kvtest::type(book.tbxLast, q("van doe"));
    EXPECT_EQ(book.tbxLast.Text(), q("Van Doe"));
    kvtest::type(book.tbxEMail, q("Jo:e/@x@Y.org"));
    EXPECT_EQ(book.tbxEMail.Text(), q("joe@xy.org"));
    kvtest::type(book.tbxWWW, q("Www.X.org/~a_b:8"));
    EXPECT_EQ(book.tbxWWW.Text(), q("Www.X.org/a_b:8"));
    // The letter is refused while typing. The mask is put on when the focus leaves the box and
    // taken off when it returns, so editing works on plain digits.
    kvtest::type(book.tbxPhoneNumber, q("555a1234567"));
    kvtest::click(book.tbxNote);
    EXPECT_EQ(book.tbxPhoneNumber.Text(), q(" (555) 123-4567"));
    kvtest::click(book.tbxPhoneNumber);
    EXPECT_EQ(book.tbxPhoneNumber.Text(), q("5551234567"));
    kvtest::type(book.tbxExtension, q("12x34567"));
    EXPECT_EQ(book.tbxExtension.Text(), q("12345"));
    EXPECT_TRUE(book.cmdGoMail.isEnabled());
    EXPECT_TRUE(book.cmdGoWWW.isEnabled());
}

TEST_F(AddressBookTest, OnlyALeadingHttpIsLeftOutAndLinksOpenWhole) {
    kv::frmAddressBook& book = open();
    struct Case {
        const char* typed;
        const char* shown;
        const char* opens;
    };
    const Case cases[] = {
        {"HTTP://School.example/x", "School.example/x", "http://School.example/x"},
        {"https://school.example/", "https://school.example/", "https://school.example/"},
        {"school.example/http://a", "school.example/http://a", "http://school.example/http://a"},
    };
    for (const Case& c : cases) {
        shell.opened.clear();
        // The box drops the prefix when it loses the focus, so it is entered and left once more
        // after the text is set.
        book.tbxWWW.setText(q(c.typed));
        kvtest::click(book.tbxNote);
        kvtest::click(book.tbxWWW);
        kvtest::click(book.tbxNote);
        EXPECT_EQ(book.tbxWWW.Text(), q(c.shown)) << c.typed;
        kvtest::click(book.cmdGoWWW);
        ASSERT_EQ(opened().size(), 1u) << c.typed;
        // Compared as URLs because QUrl turns the host into small letters, so School.example and
        // school.example have to count as equal.
        EXPECT_EQ(QUrl(opened()[0]), QUrl(q(c.opens))) << c.typed;
    }
    kvtest::click(book.tbxEMail);
    book.tbxEMail.setText(q("mailto:jane@school.example"));
    kvtest::click(book.tbxNote);
    EXPECT_EQ(book.tbxEMail.Text(), q("jane@school.example"));
    shell.opened.clear();
    kvtest::click(book.cmdGoMail);
    EXPECT_EQ(opened(), std::vector<QString>({q("mailto:jane@school.example")}));
}

TEST_F(AddressBookTest, ChoosingALineLoadsItASecondLaterOrAtOnce) {
    sql("INSERT INTO \"Address Book\" (id, last, first, phone) VALUES (1, 'Doe', 'Jane', "
        "' (555) 123-4567'), (2, 'Roe', '', '')");
    kv::frmAddressBook& book = open();
    kvtest::pick(book.lstNameList, q("Doe,Jane"));
    EXPECT_TRUE(book.tmrRetrieve.isRunning());
    EXPECT_TRUE(book.tbxLast.Text().isEmpty());
    const int starts = book.tmrRetrieve.startCount();
    kvtest::pick(book.lstNameList, q("Roe"));
    EXPECT_GT(book.tmrRetrieve.startCount(), starts); // the second counts from the last click
    book.tmrRetrieve_Timer();
    EXPECT_FALSE(book.tmrRetrieve.isRunning());
    EXPECT_EQ(book.tbxLast.Text(), q("Roe"));
    EXPECT_TRUE(book.cmdRemove.isEnabled());
    EXPECT_FALSE(book.cmdApply.isEnabled());
    book.lstNameList.setListIndex(0);
    // Return loads the chosen line at once and stops the timer, so no second load follows.
    kvtest::press(book.lstNameList, Qt::Key_Return);
    EXPECT_FALSE(book.tmrRetrieve.isRunning());
    EXPECT_EQ(book.tbxPhoneNumber.Text(), q(" (555) 123-4567"));
}

// An Apply writes back what the user left alone as it was stored: a note with LF breaks from
// another program, an extension longer than the box takes.
TEST_F(AddressBookTest, ApplyKeepsWhatTheUserDidNotChange) {
    sql("INSERT INTO \"Address Book\" (id, last, first, ext, note) VALUES "
        "(1, 'Doe', 'Jane', '12345678', 'Room 12\nSecond floor\n'), "
        "(2, 'Roe', 'Ann', '1', 'Room 3\nBack door')");
    kv::frmAddressBook& book = open();
    show(book, q("Doe,Jane"));
    kvtest::type(book.tbxFirst, q("t"));
    kvtest::press(book.tbxExtension, Qt::Key_End);
    kvtest::type(book.tbxExtension, q("9")); // the box is full: nothing is added
    kvtest::click(book.cmdApply);
    // Janet shows that the row was written, so the next two checks prove that Apply kept the rest:
    // all eight characters of an extension whose box takes five, and the LF breaks of the note.
    EXPECT_EQ(stored(1, "first"), q("Janet"));
    EXPECT_EQ(stored(1, "ext"), q("12345678"));
    EXPECT_EQ(stored(1, "note"), q("Room 12\nSecond floor\n"));

    // A note the user changes is written with the box's own breaks.
    show(book, q("Roe,Ann"));
    kvtest::press(book.tbxNote, Qt::Key_End, Qt::ControlModifier);
    kvtest::type(book.tbxNote, q("s"));
    kvtest::click(book.cmdApply);
    // One added letter makes the whole note count as changed, so its LF break is stored as CR LF,
    // while the untouched extension stays 1.
    EXPECT_EQ(stored(2, "note"), q("Room 3\r\nBack doors"));
    EXPECT_EQ(stored(2, "ext"), q("1"));
}

TEST_F(AddressBookTest, ApplyNeedsALastNameAndClosingAsksAboutChanges) {
    kv::frmAddressBook& book = open();
    kvtest::click(book.cmdAddNew);
    kvtest::type(book.tbxFirst, q("Jane"));
    kvtest::click(book.cmdApply);
    // value(0) gives an empty string when no prompt came, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(prompts().value(0).contains(q("\"Last Name\" value is not a valid entry.")));
    EXPECT_EQ(rows().size(), 1u);
    kvtest::type(book.tbxLast, q("Doe"));
    // Answering No discards Doe and leaves only row 0. The second round answers Yes, and closing
    // then stores the entry without a click on Apply.
    machine.answers = {vb::vbNo};
    close(book);
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_EQ(rows().size(), 1u);
    kv::frmAddressBook& again = open();
    EXPECT_FALSE(again.cmdApply.isEnabled()); // as designed on every opening
    kvtest::click(again.cmdAddNew);
    kvtest::type(again.tbxLast, q("Doe"));
    machine.answers = {vb::vbYes};
    close(again);
    EXPECT_EQ(rows().back().last, q("Doe"));
}

TEST_F(AddressBookTest, ClosingTheMainWindowAsksAboutChangesFirst) {
    kv::Main(QString());
    kv::frmAddressBook& book = open();
    kvtest::click(book.cmdAddNew);
    kvtest::type(book.tbxLast, q("Doe"));
    machine.answers = {vb::vbYes};
    // Unloads the main window with the reason given when a user closes it from its title bar. The
    // open address book has to ask its question and save before it goes.
    kv::MainForm().Unload(forms::Form::vbFormControlMenu);
    EXPECT_TRUE(prompts().value(0).contains(q("save"), Qt::CaseInsensitive))
        << prompts().join(q("|")).toStdString();
    EXPECT_EQ(rows().back().last, q("Doe"));
}

TEST_F(AddressBookTest, AMissingFileIsNamedAndTheWindowStaysClosed) {
    QFile::remove(linuxPath(q("kvab.dbf")));
    kv::frmAddressBook& book = kv::AddressBookForm();
    book.Show();
    EXPECT_FALSE(book.isVisible());
    EXPECT_TRUE(prompts().value(0).contains(q("One or more required files not found.")));
}

TEST_F(AddressBookTest, NamePartSplitsAtTheFirstComma) {
    // Part 0 is the text before the first comma and part 1 is what follows it, both without outer
    // blanks. A second comma stays in part 1, as in Jane,B.
    EXPECT_EQ(kv::NamePart(0, q(" Doe , Jane ")), q("Doe"));
    EXPECT_EQ(kv::NamePart(1, q(" Doe , Jane,B")), q("Jane,B"));
    EXPECT_EQ(kv::NamePart(0, q(" Doe ")), q("Doe"));
    EXPECT_EQ(kv::NamePart(1, q("Doe")), QString());
    EXPECT_EQ(kv::NamePart(2, q("Doe")), QString());
    EXPECT_TRUE(machine.boxes.empty());
    // A part number of 2 gives empty text either way, but it puts up a message only when the name
    // has a comma; the calls above stayed silent.
    EXPECT_EQ(kv::NamePart(2, q("Doe,Jane")), QString());
    EXPECT_EQ(machine.boxes.size(), 1u);
}

} // namespace
