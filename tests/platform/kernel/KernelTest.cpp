/*
 * Checks that the kernel calls answer from the test machine's folders and drive map, and from the
 * running process. The directory test compares the returned length and the buffer, then looks for
 * the folder on the Linux disk; the drive test writes drives.ini before it asks.
 */
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using kvtest::MachineTest;

namespace {

using kvtest::q;

TEST_F(MachineTest, DirectoryCallsFollowTheWin32BufferRule) {
    using Call = unsigned (*)(QString*, unsigned);
    // GetTempPathA takes the size first, so it is wrapped to fit Call; a lambda without captures
    // converts to a plain function pointer.
    auto tempPath = [](QString* buffer, unsigned size) { return win::GetTempPathA(size, buffer); };
    struct Case {
        Call call;
        const char* text;
        const char* linux; // below drive_c
    } cases[] = {
        {&win::GetWindowsDirectoryA, "C:\\WINDOWS", "/WINDOWS"},
        {&win::GetSystemDirectoryA, "C:\\WINDOWS\\SYSTEM", "/WINDOWS/SYSTEM"},
        {tempPath, "C:\\WINDOWS\\TEMP\\", "/WINDOWS/TEMP"},
    };
    for (const Case& c : cases) {
        const auto length = unsigned(qstrlen(c.text));
        // length + 1 is the smallest size that works: C:\WINDOWS has 10 characters, so size 11
        // returns 10 and size 10 returns 11.
        for (unsigned size : {255u, length + 1}) {
            QString buffer;
            EXPECT_EQ(c.call(&buffer, size), length) << c.text << " size " << size;
            EXPECT_EQ(buffer, q(c.text));
        }
        // Too small for the text and its NUL: the size needed, and the buffer untouched.
        for (unsigned size : {length, 1u, 0u}) {
            QString buffer = q("untouched");
            EXPECT_EQ(c.call(&buffer, size), length + 1) << c.text << " size " << size;
            EXPECT_EQ(buffer, q("untouched"));
        }
        EXPECT_TRUE(QFileInfo(machine.root() + q("/drive_c") + q(c.linux)).isDir()) << c.text;
    }
}

TEST_F(MachineTest, DriveTypesComeFromTheDriveMap) {
    QFile ini(machine.root() + q("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Drives]\nA=/tmp,removable\nE=/mnt/cd,cdrom\n");
    // Closed before the first query, since QFile may hold the text in its buffer until then.
    ini.close();
    struct Case {
        const char* root;
        unsigned type;
    } cases[] = {
        {"C:\\", 3}, {"c:", 3},          {"Z:/", 3}, {"A:\\", 2}, {"E:\\", 5},
        {"Q:\\", 1}, {"C:\\WINDOWS", 1}, {"", 3},    {"\\", 3},   {"1:\\", 1},
    };
    // C:\WINDOWS gives 1 because it is a folder and not a drive's root.
    for (const Case& c : cases)
        EXPECT_EQ(win::GetDriveTypeA(q(c.root)), c.type) << c.root;
}

TEST(Kernel, ProcessIdIsTheLinuxOne) {
    EXPECT_EQ(win::GetCurrentProcessId(), unsigned(::getpid()));
}

} // namespace
