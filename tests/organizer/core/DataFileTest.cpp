/*
 * Checks which data file the organizer opens at its start and what becomes of a file it cannot
 * use. Each test lays out files and the stored DataSource value, runs kv::Main or restart, and
 * then looks at the boxes, the open database and the bytes on the disk. A default data file may be
 * made from the template, copied or moved aside, whereas a configured one is used or left as it
 * is. Rows and bytes that differ from the template show whether the user's data survived.
 */
#include "OrganizerTest.h"

#include <gtest/gtest.h>
#include <QDir>
#include <sqlite3.h>

namespace {

using kvtest::OrganizerTest;

// Adds a user's data file that can be told from the template, a test for its row, and a list of
// the files moved aside.
class DataFileTest : public OrganizerTest {
protected:
    QString defaultPath() const { return windowsPath(QStringLiteral("data.qdb")); }

    // A data file with one row of its own, so it can be told from the template.
    void makeUserFile(const QString& name) {
        ASSERT_TRUE(QFile::copy(linuxPath(QStringLiteral("qdb.dbf")), linuxPath(name)));
        QFile::setPermissions(linuxPath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The file is opened directly, without the organizer, and closed again so that the row is
        // stored before the start under test.
        auto db = jet::Database::Open(windowsPath(name));
        db->Execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID], [Last], [First]) VALUES "
                                   "(7, \"Mine\", \"Own\")"),
                    jet::dbFailOnError);
        db->Close();
    }
    static bool openFileHasUsersRow() {
        auto rs = kv::MainDb->OpenRecordset(
            QStringLiteral("SELECT [Last] FROM [INSTRUCTOR] WHERE [ID]=7"), jet::dbOpenSnapshot);
        // With no matching row the recordset is at its end at once, and the field must not be read
        // then.
        return !rs->EOF() && rs->Fields("Last").toString() == QStringLiteral("Mine");
    }
    QStringList damagedCopies() const {
        return QDir(machine.programFolderLinux())
            .entryList({QStringLiteral("data-damaged-*")}, QDir::Files, QDir::Name);
    }
};

TEST_F(DataFileTest, FirstStartMakesTheDataFileFromTheTemplate) {
    kv::Main(QString());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join("|").toStdString();
    EXPECT_EQ(machine.ends, 0);
    // A first start leaves the new file byte for byte equal to the template.
    EXPECT_EQ(contents("data.qdb"), contents("qdb.dbf"));
    EXPECT_EQ(kv::ProgramSettings.DataSource, defaultPath());
    // The chosen path is also written back, so the next start finds it configured.
    EXPECT_EQ(programValue(QString(), "DataSource"), defaultPath());
    ASSERT_TRUE(kv::MainDb);
    EXPECT_EQ(kv::MainDb->Name(), defaultPath());
    ASSERT_TRUE(kv::MainForm.loaded());
    EXPECT_TRUE(kv::MainForm.loaded()->isVisible());
    EXPECT_EQ(kv::MainForm.loaded()->Caption(), QStringLiteral("Kestrova\u2122"));
    EXPECT_EQ(kv::ProgramSettings.ShortTitle, QStringLiteral("No session"));
    // The first save wrote every value of the program key.
    EXPECT_EQ(programValue(QString(), "Check"), QStringLiteral("0"));
    // An empty setting is stored as a single blank.
    EXPECT_EQ(programValue("\\App", "Editor"), QStringLiteral(" "));
}

TEST_F(DataFileTest, AConfiguredFileThatIsNotUsableGivesWayToTheDefaultFile) {
    makeUserFile(QStringLiteral("data.qdb"));
    // The folder exists, so that in the first case the file alone is missing.
    QDir().mkpath(machine.root() + "/drive_c/Other");
    for (const QString& configured : {QStringLiteral("C:\\Other\\gone.qdb"), QStringLiteral("None"),
                                      QStringLiteral("   "), QString()}) {
        // Each start stores the default path in this value, so every round has to set its own
        // again.
        storeValue(QString(), "DataSource", configured);
        restart();
        EXPECT_TRUE(prompts().isEmpty()) << configured.toStdString();
        EXPECT_EQ(kv::ProgramSettings.DataSource, defaultPath());
        EXPECT_EQ(programValue(QString(), "DataSource"), defaultPath());
        ASSERT_TRUE(kv::MainDb);
        // The row shows that the fallback took the file already there and did not make a fresh one
        // from the template.
        EXPECT_TRUE(openFileHasUsersRow()) << "the existing default file is kept";
    }
}

TEST_F(DataFileTest, AConfiguredFileThatIsThereIsUsed) {
    QDir().mkpath(machine.root() + "/drive_c/Other");
    ASSERT_TRUE(QFile::copy(linuxPath("qdb.dbf"), machine.root() + "/drive_c/Other/mine.qdb"));
    QFile::setPermissions(machine.root() + "/drive_c/Other/mine.qdb",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    storeValue(QString(), "DataSource", "C:\\Other\\mine.qdb");
    kv::Main(QString());
    ASSERT_TRUE(kv::MainDb);
    EXPECT_EQ(kv::MainDb->Name(), QStringLiteral("C:\\Other\\mine.qdb"));
    // No default file may be made when the configured one can be used.
    EXPECT_FALSE(exists("data.qdb"));
}

TEST_F(DataFileTest, AnOutdatedDefaultFileIsCopiedThenUsed) {
    makeUserFile(QStringLiteral("data.qdb"));
    // The date is set last, since writing the row would give the file a new one.
    setFileDate(QStringLiteral("data.qdb"), QDate(1996, 3, 2));
    kv::Main(QString());
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(
        machine.boxes[0].prompt,
        QStringLiteral("Data file is too old. Old file was copied into\r\n\"old_data.qdb\"."));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Notice"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbOKOnly | vb::vbInformation);
    // The old file is copied, not moved: both names hold the same bytes afterwards, and the
    // organizer goes on with data.qdb.
    EXPECT_EQ(contents("old_data.qdb"), contents("data.qdb"));
    ASSERT_TRUE(kv::MainDb);
    EXPECT_EQ(kv::MainDb->Name(), defaultPath());
    EXPECT_TRUE(openFileHasUsersRow());
}

TEST_F(DataFileTest, AnOutdatedDefaultFileThatCannotBeCopiedIsReportedAndStillUsed) {
    makeUserFile(QStringLiteral("data.qdb"));
    setFileDate(QStringLiteral("data.qdb"), QDate(1996, 3, 2));
    QDir().mkpath(linuxPath("old_data.qdb")); // a folder in the way of the copy
    kv::Main(QString());
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.contains(QStringLiteral("could not be copied")));
    // The failed copy is no reason to stop. The file itself can be opened, so it is used and not
    // treated as damaged.
    EXPECT_EQ(machine.ends, 0);
    ASSERT_TRUE(kv::MainDb);
    EXPECT_TRUE(openFileHasUsersRow());
    EXPECT_TRUE(damagedCopies().isEmpty());
}

TEST_F(DataFileTest, AnOutdatedConfiguredFileIsLeftAlone) {
    QDir().mkpath(machine.root() + "/drive_c/Other");
    const QString other = machine.root() + "/drive_c/Other/old.qdb";
    ASSERT_TRUE(QFile::copy(linuxPath("qdb.dbf"), other));
    // Qt sets a file time only on an open file, so it is opened here although nothing is written.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime oldDate(QDate(1996, 9, 4), QTime(8, 0));
    ASSERT_TRUE(file.setFileTime(oldDate, QFileDevice::FileModificationTime));
    file.close();
    storeValue(QString(), "DataSource", "C:\\Other\\old.qdb");
    kv::Main(QString());
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_FALSE(exists("old_data.qdb"));
    // The date would change if the file were written to, so this shows it was left alone.
    EXPECT_EQ(QFileInfo(other).lastModified(), oldDate);
    // An outdated configured file is passed over for the default one, without a box, unlike an
    // outdated default file, which stays in use.
    EXPECT_EQ(kv::ProgramSettings.DataSource, defaultPath());
    EXPECT_EQ(contents("data.qdb"), contents("qdb.dbf"));
}

TEST_F(DataFileTest, OnlyFilesDatedBeforeTheFifthOfOctober1996AreOutdated) {
    const struct {
        QDate date;
        bool outdated;
    } cases[] = {
        {QDate(1996, 9, 4), true},  {QDate(1996, 3, 2), true},   {QDate(1995, 1, 1), true},
        {QDate(1996, 9, 5), false}, {QDate(1995, 12, 1), false}, {QDate(1996, 10, 4), false},
        {QDate(1997, 1, 1), false}, {QDate(2024, 3, 2), false},
    };
    // The content is no database, because only the file's date is to be judged.
    writeFile(QStringLiteral("dated.qdb"), "x");
    for (const auto& c : cases) {
        setFileDate(QStringLiteral("dated.qdb"), c.date);
        EXPECT_EQ(kv::IsDataFileOutdated(windowsPath("dated.qdb")), c.outdated)
            << c.date.toString().toStdString();
    }
    // A missing file has no date to judge, so the call raises an error and does not answer false.
    EXPECT_THROW(kv::IsDataFileOutdated(windowsPath("none.qdb")), vb::RuntimeError);
}

// A default file that is there but cannot be opened is moved aside, never overwritten, and
// each such file keeps a name of its own.
TEST_F(DataFileTest, ADamagedDefaultFileIsMovedAsideAndReplaced) {
    const QByteArray first = "not a database, but the user's bytes";
    const QByteArray second = "another damaged file";
    // The clock stands still for both rounds, so the time alone cannot tell the two files moved
    // aside from each other.
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    for (const QByteArray& damaged : {first, second}) {
        resetOrganizer();
        writeFile(QStringLiteral("data.qdb"), damaged);
        restart();
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.ends, 0);
        ASSERT_TRUE(kv::MainDb);
        // The replacement comes from the template, so the start succeeds with a fresh file.
        EXPECT_EQ(contents("data.qdb"), contents("qdb.dbf"));
    }
    const QStringList copies = damagedCopies();
    // Two files here mean that the second did not overwrite the first.
    ASSERT_EQ(copies.size(), 2);
    QList<QByteArray> kept;
    for (const QString& name : copies)
        kept << contents(name);
    EXPECT_TRUE(kept.contains(first));
    EXPECT_TRUE(kept.contains(second));
    // The box said where the last one went.
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [this](const QString& name) {
        // Each round had exactly one box, so the first box here is that of the last round.
        return machine.boxes[0].prompt.contains(windowsPath(name));
    })) << machine.boxes[0].prompt.toStdString();
}

TEST_F(DataFileTest, ADefaultFileInUseIsNeitherMovedNorReplaced) {
    makeUserFile(QStringLiteral("data.qdb"));
    const QByteArray before = contents("data.qdb");
    // Another session holds the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(linuxPath("data.qdb").toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections out, which makes the file impossible to use
    // though it is not damaged.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The short wait keeps the test quick. The timeout is set for the whole class, so it is put
    // back right after the start.
    jet::Database::setBusyTimeout(50);
    kv::Main(QString());
    jet::Database::setBusyTimeout(5000);
    // The lock is released before the first ASSERT, so a failed check cannot leave the file
    // locked.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(QStringLiteral("Error: 1027\r\n")));
    EXPECT_EQ(machine.ends, 1);
    // A file that is merely busy must not be taken for a damaged one, or another session would
    // lose its data file.
    EXPECT_TRUE(damagedCopies().isEmpty());
    EXPECT_EQ(contents("data.qdb"), before);
}

TEST_F(DataFileTest, ADamagedDefaultFileStaysWhenThereIsNoTemplate) {
    writeFile(QStringLiteral("data.qdb"), "damaged");
    QFile::remove(linuxPath("qdb.dbf"));
    // The template is one of the required files, so without the switch the start would end at that
    // check and never reach the data file.
    kv::Main(QStringLiteral("NoFinal"));
    EXPECT_EQ(contents("data.qdb"), QByteArray("damaged"));
    // With nothing to put in its place, the damaged file keeps its name and the program ends.
    EXPECT_TRUE(damagedCopies().isEmpty());
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(QStringLiteral("Error: 1027\r\n")));
    EXPECT_EQ(machine.ends, 1);
    EXPECT_FALSE(kv::MainForm.loaded());
}

TEST_F(DataFileTest, ADamagedConfiguredFileIsReportedAndLeftAsItIs) {
    QDir().mkpath(machine.root() + "/drive_c/Other");
    QFile file(machine.root() + "/drive_c/Other/broken.qdb");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("broken");
    file.close();
    storeValue(QString(), "DataSource", "C:\\Other\\broken.qdb");
    kv::Main(QString());
    // The replacement from the template is for the default file only. A configured file that
    // cannot be opened is reported, and the program ends without falling back.
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(QStringLiteral("Error: 1027\r\n")));
    EXPECT_EQ(machine.ends, 1);
    // The same QFile is opened again for reading, to compare the bytes after the start.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("broken"));
    EXPECT_FALSE(exists("data.qdb"));
}

TEST_F(DataFileTest, AMissingTemplateEndsTheProgramWithAMessage) {
    QFile::remove(linuxPath("qdb.dbf"));
    // The switch gets past the check for required files, so the error comes from making the data
    // file.
    kv::Main(QStringLiteral("NoFinal"));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(QStringLiteral("Error: 1027\r\n")));
    EXPECT_EQ(machine.ends, 1);
    EXPECT_FALSE(exists("data.qdb"));
    EXPECT_FALSE(kv::MainForm.loaded());
}

TEST_F(DataFileTest, ADamagedHiveIsKeptAndTheOrganizerStarts) {
    // Bytes that are no registry text. None of them is a NUL, so the array takes in the whole
    // literal.
    const QByteArray garbage = "\xff\xfe not a registry file [[[\n\x01\x02";
    QFile hive(machine.root() + "/user.reg");
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
    hive.write(garbage);
    hive.close();
    kv::Main(QString());
    EXPECT_EQ(machine.ends, 0);
    ASSERT_TRUE(kv::MainDb);
    // The value can be read, so the organizer has a working registry again in spite of the damaged
    // file.
    EXPECT_EQ(programValue(QString(), "DataSource"), defaultPath());
    // The damaged hive's bytes are still somewhere under the machine root.
    bool kept = false;
    // The name under which the bytes are kept is left open, so every file directly in the machine
    // root is compared.
    for (const QFileInfo& info : QDir(machine.root()).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        kept = kept || (f.open(QIODevice::ReadOnly) && f.readAll() == garbage);
    }
    EXPECT_TRUE(kept);
}

} // namespace
