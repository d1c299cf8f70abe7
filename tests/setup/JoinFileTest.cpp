/*
 * Checks how the parts of a split file are joined into one temporary file. OpenJoinFile creates
 * it, AppendSplitPart adds one part per call, and CloseJoinFile keeps the file when given false or
 * deletes it when given true. Parts can be added only between opening and closing, and
 * JoinFileNumber is 1 during that time and 0 otherwise. Failures are brought about with a folder
 * that does not exist, a file size limit and a missing part.
 */
#include "setup/JoinFile.h"
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <memory>

using kvtest::q;
using namespace kvsetup;

namespace {

class JoinFile : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The join file is made in this folder; without it OpenJoinFile would fail and ask.
        QDir().mkpath(c + q("/WINDOWS/TEMP"));
    }
    void TearDown() override {
        // Deletes a join file that a test left open or kept.
        CloseJoinFile(true);
        SetupTest::TearDown();
    }
    QByteArray pattern(int size, char seed) {
        QByteArray b(size, '\0');
        // The bytes repeat every 251. That number is prime, so the pattern does not line up with
        // blocks whose size is a power of two, and a block lost, doubled or swapped shows in the
        // comparison.
        for (int i = 0; i < size; ++i)
            b[i] = char(seed + i % 251);
        return b;
    }
    QString joined() const { return c + q("/WINDOWS/TEMP/KVSTTMP.CCT"); }
};

TEST_F(JoinFile, PartsAreAppendedInListOrder) {
    const QByteArray p1 = pattern(100, 'a');
    const QByteArray p2; // an empty part writes nothing
    // Two full blocks and 5 bytes, so that both whole blocks and a short last one are copied.
    const QByteArray p3 = pattern(int(JoinBlockBytes) * 2 + 5, 'x');
    writeFile(c + q("/SOURCE/P1"), p1);
    writeFile(c + q("/SOURCE/P2"), p2);
    writeFile(c + q("/SOURCE/P3"), p3);
    // An old file of the same name must be emptied on opening, or its text would stay in front of
    // the parts.
    writeFile(joined(), "left over");
    ASSERT_EQ(OpenJoinFile(), 1);
    EXPECT_EQ(JoinFileNumber, 1);
    EXPECT_EQ(QFileInfo(joined()).size(), 0);
    for (const char* part : {"P1", "P2", "P3"})
        EXPECT_TRUE(AppendSplitPart(q("C:\\SOURCE\\") + q(part)));
    CloseJoinFile(false);
    EXPECT_EQ(JoinFileNumber, 0);
    EXPECT_EQ(kvtest::readAll(joined()), p1 + p2 + p3);
    EXPECT_TRUE(machine.boxes.empty());
    // The file is already closed here, yet true still deletes it.
    CloseJoinFile(true);
    EXPECT_FALSE(QFileInfo::exists(joined()));
}

TEST_F(JoinFile, AJoinFileThatCannotBeMadeMayBeIgnored) {
    TempDir = q("C:\\NOWHERE\\");
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    EXPECT_EQ(OpenJoinFile(), -1);
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("Could not create the file named:\n\nC:\\NOWHERE\\KVSTTMP.CCT\n\n") +
                  LoadResText(422));
    EXPECT_EQ(machine.boxes[0].buttons,
              vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2);
    EXPECT_EQ(JoinFileNumber, 0);
}

TEST_F(JoinFile, APartThatCannotBeWrittenIsReportedWithItsStage) {
    writeFile(c + q("/SOURCE/P1"), pattern(5000, 'a'));
    ASSERT_EQ(OpenJoinFile(), 1);
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    {
        // The part has 5000 bytes and cannot fit under the limit of 1000, so the Retry fails as
        // well and Ignore gives false.
        const kvtest::FileSizeLimit limit(1000);
        EXPECT_FALSE(AppendSplitPart(q("C:\\SOURCE\\P1")));
    }
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_TRUE(machine.boxes[0].prompt.endsWith(
        q("\n\nCould not write to the file named:\nC:\\SOURCE\\P1\n\n") + LoadResText(406)))
        << machine.boxes[0].prompt.toStdString();

    // Retried after the disk has room again: the part is there once, whole.
    CloseJoinFile(true);
    ASSERT_EQ(OpenJoinFile(), 1);
    machine.boxes.clear();
    {
        // Held by pointer so that the responder can lift the limit while the question is open. The
        // failed try may have written some bytes already, so the retry has to go back to where the
        // part began, or they would be in the file twice.
        auto limit = std::make_unique<kvtest::FileSizeLimit>(1000);
        vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
            machine.boxes.push_back(call);
            limit.reset();
            return vb::vbRetry;
        });
        EXPECT_TRUE(AppendSplitPart(q("C:\\SOURCE\\P1")));
    }
    CloseJoinFile(false);
    EXPECT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(kvtest::readAll(joined()), pattern(5000, 'a'));
    machine.answers.clear();

    // A missing part is asked for first; Ignore skips it.
    machine.boxes.clear();
    // A new responder is needed because the one before refers to limit, which ended with its
    // block.
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        machine.boxes.push_back(call);
        return vb::vbIgnore;
    });
    EXPECT_FALSE(AppendSplitPart(q("C:\\SOURCE\\NONE")));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(q("Could not open the file named:")));
}

} // namespace
