/*
 * Checks vb::MsgBox in two ways. With a responder in place, a test queues an answer on the machine
 * and then reads back the prompt, buttons and title recorded there. The RealMsgBox tests clear the
 * responder, so a real QMessageBox comes up; run() queues a callback before the blocking call, and
 * that callback notes what the box shows and ends it. The return value of MsgBox and the noted
 * fields are then compared with tables of flag combinations.
 */
#include "platform/forms/MsgBox.h"
#include "tests/support/TestMachine.h"

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using kvtest::MachineTest;

TEST_F(MachineTest, MsgBoxGoesToTheResponderWithItsArguments) {
    // The answer has to be queued before the call, because MsgBox returns only once it has one.
    machine.answers.push_back(vb::vbNo);
    const int answer = vb::MsgBox(QStringLiteral("Delete?"), vb::vbYesNo + vb::vbQuestion,
                                  QStringLiteral("System Message"));
    EXPECT_EQ(answer, vb::vbNo);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("Delete?"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo + vb::vbQuestion);
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("System Message"));
}

// The real box, driven as a user would once it is on screen.
class RealMsgBox : public MachineTest {
protected:
    // With an empty responder MsgBox shows a box of its own, which run() then finds as the active
    // modal widget.
    void SetUp() override { vb::setMsgBoxResponder({}); }

    // Runs MsgBox; `act` gets the box once it is shown and must end it.
    int run(const QString& prompt, int buttons, const QString& title,
            const std::function<void(QMessageBox*)>& act) {
        // Queued before MsgBox blocks, so it fires inside the box's own event loop. Capturing by
        // reference holds because run() is still waiting in MsgBox at that moment.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no box on screen";
                return;
            }
            seen = box;
            // The properties are copied while the box is up, since the tests compare them after
            // MsgBox has returned.
            text = box->text();
            windowTitle = box->windowTitle();
            icon = box->icon();
            buttonCount = static_cast<int>(box->buttons().size());
            defaultButton = box->standardButton(box->defaultButton());
            act(box);
        });
        return vb::MsgBox(prompt, buttons, title);
    }

    QMessageBox* seen = nullptr;
    QString text, windowTitle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The default button and the pressed one are separate fields, so a row can answer with a button
// that is not the default.
struct ButtonCase {
    int flags;
    int buttonCount;
    QMessageBox::StandardButton expectedDefault;
    QMessageBox::StandardButton press;
    int expectedCode;
};

TEST_F(RealMsgBox, ButtonSetsDefaultsAndCodes) {
    using B = QMessageBox;
    // Row three, for example: OK and Cancel with the second button as default gives two buttons
    // and Cancel as default, yet pressing OK must still return vbOK.
    const ButtonCase cases[] = {
        {vb::vbOKOnly, 1, B::Ok, B::Ok, vb::vbOK},
        {vb::vbOKCancel, 2, B::Ok, B::Cancel, vb::vbCancel},
        {vb::vbOKCancel + vb::vbDefaultButton2, 2, B::Cancel, B::Ok, vb::vbOK},
        {vb::vbAbortRetryIgnore, 3, B::Abort, B::Abort, vb::vbAbort},
        {vb::vbAbortRetryIgnore + vb::vbDefaultButton3, 3, B::Ignore, B::Retry, vb::vbRetry},
        {vb::vbAbortRetryIgnore, 3, B::Abort, B::Ignore, vb::vbIgnore},
        {vb::vbYesNoCancel + vb::vbDefaultButton3, 3, B::Cancel, B::Yes, vb::vbYes},
        {vb::vbYesNo + vb::vbDefaultButton2, 2, B::No, B::No, vb::vbNo},
        {vb::vbYesNo + vb::vbDefaultButton3, 2, B::Yes, B::Yes, vb::vbYes}, // no third button
        {vb::vbRetryCancel, 2, B::Retry, B::Retry, vb::vbRetry},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.flags);
        // The click ends the modal loop, and its code comes back through run().
        const int code = run(QStringLiteral("x"), c.flags, QStringLiteral("t"),
                             [&](QMessageBox* box) { box->button(c.press)->click(); });
        EXPECT_EQ(buttonCount, c.buttonCount);
        EXPECT_EQ(defaultButton, c.expectedDefault);
        EXPECT_EQ(code, c.expectedCode);
    }
}

TEST_F(RealMsgBox, IconsTitleAndLineBreaks) {
    const struct {
        int flags;
        QMessageBox::Icon icon;
    } cases[] = {{vb::vbCritical, QMessageBox::Critical},
                 {vb::vbQuestion, QMessageBox::Question},
                 {vb::vbExclamation, QMessageBox::Warning},
                 {vb::vbInformation, QMessageBox::Information},
                 {0, QMessageBox::NoIcon}};
    for (const auto& c : cases) {
        // CR LF, a lone CR and a lone LF must each become one LF; the pair must not turn into two
        // breaks.
        run(QStringLiteral("one\r\ntwo\rthree\nfour"), c.flags, QStringLiteral("Unable to run"),
            [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, QStringLiteral("one\ntwo\nthree\nfour"));
        EXPECT_EQ(windowTitle, QStringLiteral("Unable to run"));
    }
    run(QStringLiteral("x"), 0, QString(),
        [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    // An empty title falls back to the application's name.
    EXPECT_EQ(windowTitle, QCoreApplication::applicationName());
}

TEST_F(RealMsgBox, EscapeAnswersCancelOrOkAndCannotEndAChoice) {
    const struct {
        int flags;
        int expected; // after Esc; 0: Esc is refused and the box stays
    } cases[] = {{vb::vbOKOnly, vb::vbOK},
                 {vb::vbOKCancel, vb::vbCancel},
                 {vb::vbYesNoCancel, vb::vbCancel},
                 {vb::vbRetryCancel, vb::vbCancel},
                 {vb::vbYesNo, 0},
                 {vb::vbAbortRetryIgnore, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        bool stayed = false;
        const int code = run(QStringLiteral("x"), c.flags, QString(), [&](QMessageBox* box) {
            // Both ways of dismissing the box are tried, Esc and closing the window; a box that
            // demands a choice must withstand both.
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            stayed = box->isVisible();
            // A box that stayed has to be ended by a button, or the modal loop would never return
            // to run().
            if (stayed)
                box->buttons().constLast()->click();
        });
        // Here the code is that of the button clicked to get out, so only the refusal is checked.
        if (c.expected == 0) {
            EXPECT_TRUE(stayed);
        } else {
            EXPECT_FALSE(stayed);
            EXPECT_EQ(code, c.expected);
        }
    }
}

} // namespace
