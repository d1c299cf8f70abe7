/*
 * Checks how a designed filter string turns into Qt's form, and how a file chosen in the open
 * dialog comes back as a Windows path. A responder stands in for the dialog, recording the
 * arguments and supplying the answer.
 */
#include "platform/forms/CommonDialog.h"
#include "tests/platform/forms/FormsFixture.h"

#include <vector>

namespace {

TEST(CommonDialog, FiltersAsTheProgramsWriteThemBecomeTheDialogs) {
    const struct {
        const char* designed;
        const char* dialog;
    } cases[] = {
        {"ASCII Files|*.txt|All files|*.*", "ASCII Files (*.txt);;All files (*)"},
        {"Pictures|*.bmp;*.gif", "Pictures (*.bmp *.gif)"},
        {"Text|*.txt|Dangling", "Text (*.txt)"},
        {"", ""},
    };
    // Descriptions and patterns alternate between the bars. A description without a pattern is
    // dropped, semicolons become spaces, and *.* becomes *, since Linux names need no dot.
    for (const auto& c : cases)
        EXPECT_EQ(forms::fileDialogFilter(QString::fromLatin1(c.designed)),
                  QString::fromLatin1(c.dialog));
}

class ShowOpen : public kvtest::MachineTest {
protected:
    // The responder outlives a single call and captures the test's locals by reference, so it must
    // be removed before another test runs.
    void TearDown() override { forms::setFileDialogResponder({}); }
};

TEST_F(ShowOpen, AsksWithTheDesignedArgumentsAndAnswersAWindowsPath) {
    const struct {
        QString chosen; // Linux path; "" cancels
        QString expected;
    } cases[] = {
        {machine.root() + QStringLiteral("/drive_c/Papers/toads.doc"),
         QStringLiteral("C:\\Papers\\toads.doc")},
        {QStringLiteral("/tmp/notes.txt"), QStringLiteral("Z:\\tmp\\notes.txt")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        std::vector<forms::FileDialogCall> calls;
        forms::setFileDialogResponder([&](const forms::FileDialogCall& call) {
            calls.push_back(call);
            return c.chosen;
        });
        EXPECT_EQ(forms::ShowOpen(QStringLiteral("Word|*.doc"), QStringLiteral("Attach"),
                                  QStringLiteral("C:\\Papers")),
                  c.expected);
        // Stops the test here if the count is wrong, because the next lines index the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].filter, QStringLiteral("Word|*.doc"));
        EXPECT_EQ(calls[0].dialogTitle, QStringLiteral("Attach"));
        EXPECT_EQ(calls[0].initDir, QStringLiteral("C:\\Papers"));
    }
}

} // namespace
