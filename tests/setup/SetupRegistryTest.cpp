/*
 * Checks that keys and values go into the registry through the setup's helpers and that the
 * install log records the changes. A logged action starts with OPEN and ends with COMMIT or ABORT.
 * The calls carry only handles while the log needs names, so a handle must be traceable to its
 * full key path.
 */
#include "setup/SetupRegistry.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

using SetupRegistry = kvtest::SetupTest;

TEST_F(SetupRegistry, KeysAndValuesAreLoggedUnderTheirFullNames) {
    startLog();
    win::HKEY parent = 0;
    win::HKEY key = 0;
    // Without a subkey: opened or created, not logged.
    ASSERT_TRUE(CreateKey(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Ortolan"), q(""), parent));
    EXPECT_EQ(KeyPathOf(parent), q("HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan"));
    // A leading backslash of the subkey is dropped.
    ASSERT_TRUE(CreateKey(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Ortolan"), q("\\Kestrova"), key));
    EXPECT_EQ(KeyPathOf(key), q("HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova"));
    EXPECT_TRUE(SetTextValue(key, q("Path"), q("C:\\KV")));
    EXPECT_TRUE(SetDwordValue(key, q("Count"), 7));
    // The last argument turns logging off, so Quiet is written but missing from the log below.
    EXPECT_TRUE(SetTextValue(key, q("Quiet"), q("x"), false));
    // Handle 0 is refused without a log entry or a message, unlike the unknown handle in the next
    // test.
    EXPECT_FALSE(SetTextValue(0, q("Path"), q("C:\\KV")));
    EXPECT_TRUE(CloseKey(key));
    EXPECT_TRUE(CloseKey(parent));
    EXPECT_EQ(
        logText(),
        q("OPEN\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\", \"Kestrova\"\n"
          "COMMIT\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\", \"Kestrova\"\n"
          "OPEN\t1\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova\", \"Path\"\n"
          "COMMIT\t1\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova\", \"Path\"\n"
          "OPEN\t1\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova\", \"Count\"\n"
          "COMMIT\t1\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova\", \"Count\"\n"));

    win::HKEY opened = 0;
    ASSERT_TRUE(OpenKey(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\Ortolan\\Kestrova"), opened));
    QString text;
    EXPECT_TRUE(common::QueryTextValue(opened, q("Path"), text));
    // Text read from the registry can still carry its closing NUL, so it is cut before the
    // comparison.
    EXPECT_EQ(common::CutAtNul(text), q("C:\\KV"));
    CloseKey(opened);
    EXPECT_FALSE(OpenKey(win::HKEY_LOCAL_MACHINE, q("SOFTWARE\\None"), opened));
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(SetupRegistry, FailuresAreReportedAndTheActionAborted) {
    startLog();
    win::HKEY key = 0;
    EXPECT_FALSE(CreateKey(win::HKEY_LOCAL_MACHINE, q(""), q("X"), key)); // silently
    EXPECT_TRUE(machine.boxes.empty());
    // A handle that names no key: the value cannot be written.
    EXPECT_FALSE(SetTextValue(12345, q("Path"), q("x")));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(462));
    // The action is opened before the write is tried. Its key name is empty because the handle
    // leads to no path, and ABORT must close it as the last entry.
    EXPECT_TRUE(logText().contains(q("OPEN\t1\tRegValue\t\"\", \"Path\"\n")));
    EXPECT_TRUE(logText().endsWith(q("ABORT\t1\tRegValue\t\"\", \"Path\"\n")));
    EXPECT_EQ(KeyPathOf(12345), q(""));
    // A predefined root is known by its fixed handle value, without having been opened.
    EXPECT_EQ(RootKeyName(0x80000003u), q("HKEY_USERS"));
}

} // namespace
