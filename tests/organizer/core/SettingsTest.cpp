/*
 * Runs the settings records against a registry kept in hive files under the test machine's root,
 * and checks both the stored text and what memory holds afterwards. A test fills a global record
 * such as kv::UserData, calls its Save function, then compares the raw text from programValue or
 * storedValue with the record. Saving the user, school or semester record also reloads it, so cut
 * widths and failed writes show in memory. Failed writes arrive as message boxes in machine.boxes.
 * The position tests do the same for the WinX and WinY of a window.
 */
#include "OrganizerTest.h"

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HiveReplaces.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLocale>
#include <QMap>

namespace {

using kvtest::OrganizerTest;
using SettingsTest = OrganizerTest;

// One row of expected registry content. The text is compared raw, before a Load function turns it
// into a number or a blank into an empty text.
struct StoredValue {
    QString subKey; // "" for the program key itself
    QString value;
    QString text;
};

TEST_F(SettingsTest, ProgramSettingsAreWrittenWholeAndReadBack) {
    kv::ProgramSettingsRecord& s = kv::ProgramSettings;
    s.DataSource = QStringLiteral("C:\\Daten\\data.qdb");
    s.Flags = 7;
    s.BackupOnExit = 1;
    s.AutoRemind = 3;
    s.DisableDelete = 1;
    // An empty text is stored as one blank and loads as empty again, so Fix is " " in the table
    // below and QString() in the loaded record. Mail goes the same way.
    s.Fix = QString();
    s.RunKVR = 0;
    s.Bell = 1;
    s.Check = 40;
    s.LastBackup = QStringLiteral("3/5/24 14:07:09");
    s.Editor = QStringLiteral("C:\\WINDOWS\\NOTEPAD.EXE");
    s.Browser = QStringLiteral("Z:\\usr\\bin\\firefox");
    s.Mail = QString();
    s.AddrBook = QStringLiteral("Kestrova");
    s.Toolbar = 1;
    s.ShowTips = 0;
    s.StripOnly = 1;
    s.MainTitle = QStringLiteral("Kestrova\u2122 - Fall 1996");
    s.ShortTitle = QStringLiteral("Fall 1996");
    // A copy, because s refers to the global record itself and would follow any change the save
    // makes to it.
    const kv::ProgramSettingsRecord saved = s;
    kv::SaveProgramSettings();

    // Editor, Browser, Mail and the address book lie under \App, the other values in the program
    // key itself. The value name "Addr Book" has a space that the field name lacks.
    const StoredValue expected[] = {
        {"", "DataSource", "C:\\Daten\\data.qdb"},
        {"", "Flags", "7"},
        {"", "Fix", " "},
        {"", "BackupOnExit", "1"},
        {"", "DisableDelete", "1"},
        {"", "RunKVR", "0"},
        {"", "AutoRemind", "3"},
        {"", "Bell", "1"},
        {"", "Check", "40"},
        {"", "LastBackup", "3/5/24 14:07:09"},
        {"", "Toolbar", "1"},
        {"", "ShowTips", "0"},
        {"", "StripOnly", "1"},
        {"\\App", "Addr Book", "Kestrova"},
        {"\\App", "Browser", "Z:\\usr\\bin\\firefox"},
        {"\\App", "Editor", "C:\\WINDOWS\\NOTEPAD.EXE"},
        {"\\App", "Mail", " "},
    };
    for (const StoredValue& v : expected)
        EXPECT_EQ(programValue(v.subKey, v.value), v.text) << v.value.toStdString();
    // The titles are never stored; memory keeps what it had, empty texts included.
    EXPECT_FALSE(programValue(QString(), QStringLiteral("MainTitle")));
    EXPECT_EQ(kv::ProgramSettings.Mail, QString());

    const kv::ProgramSettingsRecord loaded = kv::LoadProgramSettings();
    // The test neither sets Version nor expects it in the table above, yet loading has to supply
    // it.
    EXPECT_EQ(loaded.Version, QStringLiteral("2.0"));
    EXPECT_EQ(loaded.DataSource, saved.DataSource);
    EXPECT_EQ(loaded.Flags, saved.Flags);
    EXPECT_EQ(loaded.Fix, QString());
    EXPECT_EQ(loaded.BackupOnExit, saved.BackupOnExit);
    EXPECT_EQ(loaded.AutoRemind, saved.AutoRemind);
    EXPECT_EQ(loaded.DisableDelete, saved.DisableDelete);
    EXPECT_EQ(loaded.RunKVR, saved.RunKVR);
    EXPECT_EQ(loaded.Bell, saved.Bell);
    EXPECT_EQ(loaded.Check, saved.Check);
    EXPECT_EQ(loaded.LastBackup, saved.LastBackup);
    EXPECT_EQ(loaded.Editor, saved.Editor);
    EXPECT_EQ(loaded.Browser, saved.Browser);
    EXPECT_EQ(loaded.Mail, QString());
    EXPECT_EQ(loaded.AddrBook, saved.AddrBook);
    EXPECT_EQ(loaded.Toolbar, saved.Toolbar);
    EXPECT_EQ(loaded.ShowTips, saved.ShowTips);
    EXPECT_EQ(loaded.StripOnly, saved.StripOnly);
    // Since the titles are not in the registry, the loaded record can match here only by taking
    // them over from memory.
    EXPECT_EQ(loaded.MainTitle, saved.MainTitle);
    EXPECT_EQ(loaded.ShortTitle, saved.ShortTitle);
}

TEST_F(SettingsTest, AnEmptyRegistryReadsAsEmptyTextsAndZeros) {
    const kv::ProgramSettingsRecord p = kv::LoadProgramSettings();
    EXPECT_EQ(p.DataSource, QString());
    EXPECT_EQ(p.Check, 0);
    EXPECT_EQ(p.BackupOnExit, 0);
    const kv::UserDataRecord u = kv::LoadUserData();
    EXPECT_EQ(u.First, QString());
    // MI, State and Zip have fixed widths of one, two and five characters and come back as that
    // many blanks when nothing is stored, while First is simply empty.
    EXPECT_EQ(u.MI, QStringLiteral(" "));
    EXPECT_EQ(u.UndGPA, 0.0f);
    const kv::SchoolDataRecord s = kv::LoadSchoolData();
    EXPECT_EQ(s.State, QStringLiteral("  "));
    EXPECT_EQ(s.Zip, QStringLiteral("     "));
    EXPECT_EQ(s.R_Core, 0);
    // Reading alone leaves the keys behind, empty.
    win::HKEY key = 0;
    // RegOpenKeyA opens a key but does not create one, so success here shows that the two loads
    // above made the keys.
    for (const char* subKey : {"\\User Data", "\\School Data"}) {
        EXPECT_EQ(win::RegOpenKeyA(win::HKEY_CURRENT_USER, kv::ProgramKey + subKey, &key),
                  win::ERROR_SUCCESS)
            << subKey;
        win::RegCloseKey(key);
    }
}

TEST_F(SettingsTest, StudentAndSchoolRecordsKeepTheirWidthsAndReloadAfterSaving) {
    // The decimal point stays a point whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // XY lands in MI, which holds one character, so only X survives the save. The empty fifth text
    // is Major.
    kv::UserData = {QStringLiteral("Ann"),
                    QStringLiteral("Lee"),
                    QStringLiteral("XY"),
                    QStringLiteral("BSc"),
                    QString(),
                    3.25f};
    kv::SaveUserData();
    // The default locale belongs to the whole process, so it is set back before the checks and
    // does not carry over into later tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(programValue("\\User Data", "UndGPA"), QStringLiteral("3.25"));
    EXPECT_EQ(programValue("\\User Data", "MI"), QStringLiteral("X"));
    EXPECT_EQ(programValue("\\User Data", "Major"), QStringLiteral(" "));
    EXPECT_EQ(kv::UserData.MI, QStringLiteral("X"));
    EXPECT_EQ(kv::UserData.Major, QString()); // reloaded: the blank reads back as empty
    EXPECT_EQ(kv::UserData.UndGPA, 3.25f);
    EXPECT_EQ(kv::UserData.Degree, QStringLiteral("BSc"));

    // State is two characters wide and Zip five: N gains a blank and 1234567 is cut to 12345, in
    // the registry and in the reloaded record alike.
    kv::SchoolData = {QStringLiteral("State College"),
                      QStringLiteral("1 Main St"),
                      QStringLiteral("Springfield"),
                      QStringLiteral("N"),
                      QStringLiteral("1234567"),
                      60,
                      40,
                      20};
    kv::SaveSchoolData();
    EXPECT_EQ(programValue("\\School Data", "State"), QStringLiteral("N "));
    EXPECT_EQ(programValue("\\School Data", "Zip"), QStringLiteral("12345"));
    EXPECT_EQ(programValue("\\School Data", "R_Free"), QStringLiteral("20"));
    EXPECT_EQ(kv::SchoolData.State, QStringLiteral("N "));
    EXPECT_EQ(kv::SchoolData.Zip, QStringLiteral("12345"));
    EXPECT_EQ(kv::SchoolData.R_Major, 60);
}

// Reading starts at the front and stops where the text no longer fits a number: 12abc gives 12,
// abc gives 0. Fractions are rounded, 2.6 to 3, and exponent and &H forms count, so 1e2 is 100 and
// &H1E is 30.
TEST_F(SettingsTest, StoredNumbersReadAsTheirLeadingNumber) {
    const struct {
        const char* text;
        // Held to 0 to 255: -5 reads as 0 and 300 as 255.
        int check;
        // The same upper limit, but the sign is dropped instead of cut off at zero: -5 reads as 5
        // and -1e400 as 255.
        int flags;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 12, 12},
        {" 30 ", 30, 30},
        {"2.6", 3, 3},
        {"-5", 0, 5},
        {"300", 255, 255},
        {"1e2", 100, 100},
        {"+20 minutes", 20, 20},
        {"&H1E", 30, 30},
        // Too large for any number: as far beyond the range as it goes.
        {"1e400", 255, 255},
        {"-1e400", 0, 255},
    };
    for (const auto& c : cases) {
        storeValue(QString(), QStringLiteral("Check"), QString::fromUtf8(c.text));
        storeValue(QString(), QStringLiteral("Flags"), QString::fromUtf8(c.text));
        const kv::ProgramSettingsRecord p = kv::LoadProgramSettings();
        EXPECT_EQ(p.Check, c.check) << c.text;
        EXPECT_EQ(p.Flags, c.flags) << c.text;
    }
}

// Fall takes its dates from b0 and e0, Spring from b2 and e2. The other two fill the gaps: Winter
// runs from e0 to b2, here 12/15/96 to 01/20/97, and Summer from e2 to the date of e0 a year
// later, 12/15/97. Without a session both dates are empty.
TEST_F(SettingsTest, TheSessionDecidesItsBeginAndEnd) {
    const struct {
        const char* session;
        const char* begin;
        const char* end;
    } cases[] = {
        {"Fall 1996", "09/02/96", "12/15/96"},
        {"Spring 1997", "01/20/97", "05/10/97"},
        {"Winter 1997", "12/15/96", "01/20/97"},
        {"Summer 1997", "05/10/97", "12/15/97"},
        {"", "", ""},
    };
    // The four dates stay the same for all cases; only CurSession changes in the loop.
    storeValue("\\School Data", "b0", "09/02/96");
    storeValue("\\School Data", "e0", "12/15/96");
    storeValue("\\School Data", "b2", "01/20/97");
    storeValue("\\School Data", "e2", "05/10/97");
    for (const auto& c : cases) {
        storeValue("\\School Data", "CurSession", QString::fromUtf8(c.session));
        const kv::SemesterDatesRecord d = kv::LoadSemesterDates();
        EXPECT_EQ(d.CurSession, QString::fromUtf8(c.session));
        EXPECT_EQ(d.SessionBegin, QString::fromUtf8(c.begin)) << c.session;
        EXPECT_EQ(d.SessionEnd, QString::fromUtf8(c.end)) << c.session;
    }
}

TEST_F(SettingsTest, SummerEndsOnTheFallEndOneYearOn) {
    // Clearing the record leaves b0 and b2 empty, so the summer dates can come only from e0 and
    // e2.
    kv::SemesterDates = {};
    kv::SemesterDates.e0 = QStringLiteral("12/15/95");
    kv::SemesterDates.e2 = QStringLiteral("05/10/96");
    kv::SemesterDates.CurSession = QStringLiteral("Summer 1996");
    kv::SaveSemesterDates();
    // The save reloads the record and so works out both dates: the begin is e2 as it stands, the
    // end is e0 moved from 12/15/95 to 12/15/96.
    EXPECT_EQ(kv::SemesterDates.SessionBegin, QStringLiteral("05/10/96"));
    EXPECT_EQ(kv::SemesterDates.SessionEnd, QStringLiteral("12/15/96"));
    EXPECT_EQ(programValue("\\School Data", "b0"), QStringLiteral(" "));

    // "Set" is no date, so there is nothing to add a year to, and the session end becomes empty
    // instead of passing the word on.
    kv::SemesterDates.e0 = QStringLiteral("Set");
    kv::SaveSemesterDates();
    EXPECT_EQ(kv::SemesterDates.SessionEnd, QString());
}

TEST_F(SettingsTest, TheLogOnValueFollowsRunKVRAndIsNeverDeleted) {
    kv::ProgramSettings.RunKVR = 1;
    kv::SaveProgramSettings();
    // This value lies in the machine hive, unlike the other program settings, so saving the
    // program settings can touch two hives.
    EXPECT_EQ(storedValue(win::HKEY_LOCAL_MACHINE, kv::RunKey, "KVReminder"),
              QStringLiteral("C:\\Program Files\\Kestrova\\KVRemind.exe"));
    kv::ProgramSettings.RunKVR = 0;
    kv::SaveProgramSettings();
    // Switching off overwrites the path with a blank; the value itself must still be there.
    EXPECT_EQ(storedValue(win::HKEY_LOCAL_MACHINE, kv::RunKey, "KVReminder"), QStringLiteral(" "));
}

TEST_F(SettingsTest, ASaveWritesTheReminderValuesFromMemory) {
    kv::ProgramSettings.Check = 30;
    kv::ProgramSettings.Bell = 0;
    // The reminder changed both meanwhile; the last writer wins.
    storeValue(QString(), "Check", "50");
    storeValue(QString(), "Bell", "1");
    // The save does not merge with the registry: 50 and 1 give way to the 30 and 0 held in memory.
    kv::SaveProgramSettings();
    EXPECT_EQ(programValue(QString(), "Check"), QStringLiteral("30"));
    EXPECT_EQ(programValue(QString(), "Bell"), QStringLiteral("0"));
}

TEST_F(SettingsTest, EachValueThatCannotBeWrittenIsReportedAndTheRestGoOn) {
    // A folder where the user hive should be: nothing can be stored.
    QDir().mkpath(machine.root() + QStringLiteral("/user.reg"));
    kv::UserData.First = QStringLiteral("Ann");
    kv::SaveUserData();
    // One box for each of the six fields of the user record, not one for the whole save.
    ASSERT_EQ(machine.boxes.size(), 6u);
    for (const vb::MsgBoxCall& box : machine.boxes) {
        EXPECT_EQ(box.prompt, QStringLiteral("Registry could not be accessed."));
        EXPECT_EQ(box.title, QStringLiteral("Unable to register"));
        EXPECT_EQ(box.buttons, vb::vbOKOnly | vb::vbInformation);
    }
}

TEST_F(SettingsTest, ARecordThatCannotBeStoredReportsEachValueTheHiveLacks) {
    kv::UserData.First = QStringLiteral("Ann");
    kv::UserData.Last = QStringLiteral("Lee");
    kv::SaveUserData();
    // The first save must succeed, because the hive has to hold the unchanged fields for the
    // second save to pass over them without a box.
    ASSERT_TRUE(machine.boxes.empty());
    // Two fields change; the hive cannot grow (as on a full disk), so those two do not
    // reach it and are reported, while the four it holds already are not.
    kv::UserData.First = QString(3000, QLatin1Char('a'));
    kv::UserData.Major = QString(3000, QLatin1Char('m'));
    {
        // The limit of 2000 is below the 3000 characters of either new text, so neither can reach
        // the hive. It ends with this block.
        const kvtest::FileSizeLimit limit(2000);
        kv::SaveUserData();
    }

    // Two boxes and not six: First and Major differ from the hive, while Last, MI, Degree and
    // UndGPA are already in it.
    ASSERT_EQ(machine.boxes.size(), 2u);
    for (const vb::MsgBoxCall& box : machine.boxes) {
        EXPECT_EQ(box.prompt, QStringLiteral("Registry could not be accessed."));
        EXPECT_EQ(box.title, QStringLiteral("Unable to register"));
    }
    // The reload after a failed save also replaces the text in memory, so the 3000 characters are
    // gone and the last stored name is back.
    EXPECT_EQ(kv::UserData.First, QStringLiteral("Ann")); // reloaded from the hive
    EXPECT_EQ(kv::UserData.Last, QStringLiteral("Lee"));
}

// The records one action saves go to each hive in one replace when the outermost batch ends,
// and are reloaded then; what cannot be stored is reported then, once per value.
TEST_F(SettingsTest, ABatchWritesItsRecordsTogetherWhenItEnds) {
    // The keys exist, so the reads below make none.
    kv::SaveUserData();
    kv::SaveSchoolData();
    // Watching starts after the two saves above, so their replaces are not counted.
    kvtest::HiveReplaces replaces(machine.root());
    // If the watch did not work, the empty result expected inside the batch would prove nothing.
    ASSERT_TRUE(replaces.watching());
    {
        // The batch lasts as long as this object and writes when it is destroyed. It needs a name,
        // since an unnamed temporary would end within its own statement.
        const kv::SettingsBatch action;
        kv::UserData.First = QStringLiteral("Ann");
        kv::SaveUserData();
        {
            // The end of an inner batch writes nothing while the outer one is open, which the
            // empty take() further down confirms.
            const kv::SettingsBatch inner;
            kv::SchoolData.State = QStringLiteral("n");
            kv::SaveSchoolData();
        }
        kv::SemesterDates.b0 = QStringLiteral("09/03/96");
        kv::SemesterDates.CurSession = QStringLiteral("Fall 1996");
        kv::SaveSemesterDates();
        // The log-on value brings the machine hive into the batch, so that system.reg has to be
        // replaced as well.
        kv::ProgramSettings.RunKVR = 1;
        kv::SaveProgramSettings();
        EXPECT_TRUE(replaces.take().isEmpty());
        // A load inside the batch still sees the registry as it was before; the name saved above
        // is not in it yet.
        EXPECT_EQ(kv::LoadUserData().First, QString());
        EXPECT_EQ(kv::SemesterDates.SessionBegin, QString()); // not reloaded yet
    }
    // Four records were saved, yet each hive file is replaced once.
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{{QStringLiteral("user.reg"), 1},
                                                   {QStringLiteral("system.reg"), 1}}));
    EXPECT_EQ(kv::LoadUserData().First, QStringLiteral("Ann"));
    EXPECT_EQ(kv::SchoolData.State, QStringLiteral("n ")); // reloaded at its width
    EXPECT_EQ(kv::SemesterDates.SessionBegin, QStringLiteral("09/03/96"));
    EXPECT_EQ(storedValue(win::HKEY_LOCAL_MACHINE, kv::RunKey, QStringLiteral("KVReminder")),
              machine.programFolder() + QStringLiteral("\\KVRemind.exe"));
    EXPECT_TRUE(machine.boxes.empty());

    {
        // The hive cannot grow meanwhile, as on a full disk.
        const kvtest::FileSizeLimit limit(2000);
        // Must be declared after the limit: locals are destroyed in reverse order, so the batch
        // ends and writes while the limit still holds. The other way round the writes would
        // succeed.
        const kv::SettingsBatch action;
        kv::UserData.Major = QString(3000, QLatin1Char('m'));
        kv::SaveUserData();
        kv::SchoolData.City = QString(3000, QLatin1Char('c'));
        kv::SaveSchoolData();
        // Nothing has been written yet, so nothing can have failed; the boxes come when the batch
        // ends.
        EXPECT_TRUE(machine.boxes.empty());
    }
    // One prompt for Major and one for City. The unchanged values beside them are in the hive
    // already and cause none.
    EXPECT_EQ(machine.prompts(), QStringList(2, QStringLiteral("Registry could not be accessed.")));
    EXPECT_EQ(kv::UserData.Major, QString()); // reloaded from the hive
    EXPECT_EQ(kv::SchoolData.City, QString());
}

// A window as the workspace windows are: remembered under its caption.
class PositionTest : public OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // The caption names the key the position is kept under, here \Windows\Current Session.
        window.setCaption(QStringLiteral("Current Session"));
        // The expected positions below count on this size of 3000 by 2000.
        window.Move(0, 0, 3000, 2000);
    }
    forms::Form window{QStringLiteral("frmCurrent"), kv::OrganizerWindowClass};
    // Asked for at run time, so that the expected values fit whatever screen the tests run on.
    const int screenWidth = forms::screenWidth();
    const int screenHeight = forms::screenHeight();
};

// Each coordinate is held between 0 and the screen size less the window's, so 100000 becomes
// screenWidth - 3000. If one of the two is missing the other is not used either: with WinX 600 and
// no WinY the window is centred both ways.
TEST_F(PositionTest, RestoreKeepsTheWindowOnTheScreen) {
    const struct {
        const char* winX; // nullptr: not stored
        const char* winY;
        int left;
        int top;
    } cases[] = {
        {"450", "300", 450, 300},
        {"-300", "-300", 0, 0},
        {"100000", "100000", screenWidth - 3000, screenHeight - 2000},
        {"600", nullptr, (screenWidth - 3000) / 2, (screenHeight - 2000) / 2},
        {"1e400", "-1e400", screenWidth - 3000, 0},
    };
    for (const auto& c : cases) {
        // A missing coordinate is written as an empty text, not skipped, so the value of the case
        // before cannot stay behind.
        QString x = c.winX ? QString::fromUtf8(c.winX) : QString();
        QString y = c.winY ? QString::fromUtf8(c.winY) : QString();
        kv::WriteProgramSetting("\\Windows\\Current Session", "WinX", x);
        kv::WriteProgramSetting("\\Windows\\Current Session", "WinY", y);
        // A position that no case expects, so a restore that moves nothing fails the checks.
        window.Move(15, 15);
        kv::RestoreFormPosition(window);
        EXPECT_EQ(window.Left(), c.left) << c.winX;
        EXPECT_EQ(window.Top(), c.top) << c.winX;
    }
}

TEST_F(PositionTest, SaveStoresThePositionFlushWithTheScreenEdges) {
    // Only 1000 of the window's 3000 fit on the screen here. The stored left edge is pulled back
    // to screenWidth - 3000, while the top of 600 fits and is stored as it is.
    window.Move(screenWidth - 1000, 600);
    kv::SaveFormPosition(window);
    EXPECT_EQ(programValue("\\Windows\\Current Session", "WinX"),
              QString::number(screenWidth - 3000));
    EXPECT_EQ(programValue("\\Windows\\Current Session", "WinY"), QStringLiteral("600"));
}

TEST_F(PositionTest, TheMainWindowIsRememberedAsMain) {
    forms::Form main(QStringLiteral("frmMain"), kv::OrganizerWindowClass);
    // Other windows are stored under their caption, but this one goes under the fixed name Main,
    // so its caption must not appear in the key.
    main.setCaption(QStringLiteral("Kestrova\u2122"));
    main.Move(1500, 750, 6345, 3015);
    kv::SaveFormPosition(main);
    EXPECT_EQ(programValue("\\Windows\\Main", "WinX"), QStringLiteral("1500"));
    EXPECT_EQ(programValue("\\Windows\\Main", "WinY"), QStringLiteral("750"));
}

} // namespace
