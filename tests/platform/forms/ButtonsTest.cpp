/*
 * Drives check boxes, option buttons and command buttons with simulated Qt mouse and key events
 * and with their setters, and checks which handlers run and in what order. Each test builds its
 * controls on the fixture's form, and handlers append to a local list or counter that is compared
 * at the end. Because those lists are cumulative, moving a step inside a test changes what later
 * expectations see. Painting is checked by grabbing a control's image and reading single pixels.
 */
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <optional>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

using kvtest::FormFixture;

// The handler records the value at each Click: code sets 1, the repeated set adds nothing, the
// mouse clears to 0, Space sets 1 again and code sets 2, giving 1, 0, 1, 2.
TEST_F(FormFixture, CheckBoxClickRunsWhenTheValueChangesByCodeOrUser) {
    forms::CheckBox chk(&form, 120, 120, 2000, 255, QStringLiteral("Exam has been &taken"));
    chk.show();
    QList<int> seen;
    chk.onClick = [&] { seen << chk.Value(); };
    chk.setValue(forms::CheckBox::vbChecked);
    chk.setValue(forms::CheckBox::vbChecked); // no change, no Click
    // The point is near the left edge at mid height, where the box is drawn, instead of QTest's
    // default, the widget's centre.
    QTest::mouseClick(&chk, Qt::LeftButton, {}, QPoint(6, chk.height() / 2));
    QTest::keyClick(&chk, Qt::Key_Space);
    chk.setValue(forms::CheckBox::vbGrayed);
    EXPECT_EQ(seen, QList<int>({1, 0, 1, 2}));
    EXPECT_THROW(chk.setValue(3), vb::RuntimeError);

    // The key code is passed by reference, and a handler that zeroes it swallows the key, so Space
    // leaves the value grayed.
    chk.onKeyPress = [](int& keyAscii) { keyAscii = 0; };
    QTest::keyClick(&chk, Qt::Key_Space);
    EXPECT_EQ(chk.Value(), forms::CheckBox::vbGrayed);
}

// A check box fills itself with its BackColor, the button face unless set, over whatever its
// window shows behind it; its box stays white.
TEST_F(FormFixture, CheckBoxPaintsItsOwnBackColor) {
    const struct {
        // Colours are longs with red in the lowest byte: 0x00800000 has only blue, and 0x0000FFFF
        // has red and green, which is the yellow expected below.
        long windowColour;
        std::optional<long> checkColour; // unset: as designed
        QColor painted;
    } cases[] = {
        {0x00800000L, std::nullopt, forms::vbColor(forms::vbButtonFace)}, // on a navy window
        {forms::vbButtonFace, std::nullopt, forms::vbColor(forms::vbButtonFace)},
        {0x00800000L, 0x0000FFFFL, QColor(0xFF, 0xFF, 0)},
    };
    for (const auto& c : cases) {
        // The case's index in the array, found by pointer difference, names the failing row.
        const int row = int(&c - cases);
        form.setBackColor(c.windowColour);
        forms::CheckBox chk(&form, 120, 120, 2000, 255, QStringLiteral("Disable Sound"));
        if (c.checkColour)
            chk.setBackColor(*c.checkColour);
        EXPECT_EQ(chk.BackColor(), c.checkColour.value_or(forms::vbButtonFace)) << row;
        chk.show();
        const QImage shown = chk.grab().toImage();
        // Two pixels in from the right edge lies past the caption, so only the background fill can
        // be there.
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), c.painted) << row;
        QStyleOptionButton option;
        option.initFrom(&chk);
        // The style reports where it draws the box. The check box is never checked here, so no
        // tick covers the centre pixel.
        const QRect box = chk.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &chk);
        EXPECT_EQ(shown.pixelColor(box.center()), forms::vbColor(forms::vbWindowBackground)) << row;
    }
}

// Buttons exclude each other by parent: Fall and Spring share the frame, while Other sits directly
// on the form and keeps its own choice.
TEST_F(FormFixture, OptionButtonsOfAContainerExcludeEachOther) {
    forms::Frame frame(&form, 120, 120, 3000, 1500, QStringLiteral("Select new session"));
    forms::OptionButton fall(&frame, 120, 240, 2000, 255, QStringLiteral("Fall"));
    forms::OptionButton spring(&frame, 120, 600, 2000, 255, QStringLiteral("Spring"));
    forms::OptionButton elsewhere(&form, 120, 1800, 2000, 255, QStringLiteral("Other"));
    frame.show();
    elsewhere.show();
    QStringList clicks;
    fall.onClick = [&] { clicks << "Fall"; };
    spring.onClick = [&] { clicks << "Spring"; };
    elsewhere.onClick = [&] { clicks << "Other"; };

    fall.setValue(true);
    elsewhere.setValue(true); // another container: Fall stays chosen
    QTest::mouseClick(&spring, Qt::LeftButton, {}, QPoint(6, spring.height() / 2));
    EXPECT_TRUE(spring.Value());
    EXPECT_FALSE(fall.Value());
    EXPECT_TRUE(elsewhere.Value());
    spring.setValue(false); // code may leave none chosen, with no Click
    EXPECT_FALSE(spring.Value());
    EXPECT_FALSE(fall.Value());
    // Fall loses its value when Spring is clicked but runs no Click for it, so three choices give
    // exactly three entries.
    EXPECT_EQ(clicks, QStringList({"Fall", "Other", "Spring"}));
}

TEST_F(FormFixture, CommandButtonClicksByMouseKeysAndCode) {
    forms::CommandButton cmd(&form, 120, 120, 1290, 375, QStringLiteral("&Close"));
    cmd.show();
    int clicks = 0;
    cmd.onClick = [&] { ++clicks; };
    QTest::mouseClick(&cmd, Qt::LeftButton);
    QTest::keyClick(&cmd, Qt::Key_Space);
    QTest::keyClick(&cmd, Qt::Key_Return);
    cmd.click();
    EXPECT_EQ(clicks, 4);
    // A button whose keys are discarded is pressed only with the mouse.
    cmd.onKeyPress = [](int& keyAscii) { keyAscii = 0; };
    QTest::keyClick(&cmd, Qt::Key_Space);
    QTest::keyClick(&cmd, Qt::Key_Return);
    // Still 4, one each for the mouse, Space, Return and click() above; the two discarded keys
    // added nothing.
    EXPECT_EQ(clicks, 4);
    cmd.setEnabled(false);
    QTest::mouseClick(&cmd, Qt::LeftButton);
    EXPECT_EQ(clicks, 4);
}

// Esc anywhere presses the window's Cancel button and Enter its Default button; a focused
// button takes its own Enter; one button of each kind a window; a disabled one is not pressed.
TEST_F(FormFixture, CancelAndDefaultButtonsTakeEscAndEnter) {
    forms::TextBox txt(&form, 120, 120, 2000, 315);
    forms::CommandButton ok(&form, 120, 600, 1290, 375, QStringLiteral("OK"));
    forms::CommandButton other(&form, 1500, 600, 1290, 375, QStringLiteral("Other"));
    forms::CommandButton cancel(&form, 2880, 600, 1290, 375, QStringLiteral("Cancel"));
    // The element type is spelled out because the text box and the buttons are different classes,
    // which a plain braced list could not deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{&txt, &ok, &other, &cancel})
        w->show();
    QStringList pressed;
    ok.onClick = [&] { pressed << QStringLiteral("OK"); };
    other.onClick = [&] { pressed << QStringLiteral("Other"); };
    cancel.onClick = [&] { pressed << QStringLiteral("Cancel"); };
    // Without the properties the keys press nothing.
    QTest::keyClick(txt.editor(), Qt::Key_Escape);
    QTest::keyClick(txt.editor(), Qt::Key_Return);
    EXPECT_TRUE(pressed.isEmpty());

    ok.setDefault(true);
    cancel.setCancel(true);
    EXPECT_TRUE(ok.Default());
    EXPECT_TRUE(cancel.Cancel());
    txt.editor()->setFocus();
    QTest::keyClick(txt.editor(), Qt::Key_Escape);
    QTest::keyClick(txt.editor(), Qt::Key_Return);
    // Qt gives the keypad's Enter its own key code, distinct from Return, so both need to reach
    // the Default button.
    QTest::keyClick(txt.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_Return); // the focused button, not the Default one
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(pressed, QStringList({QStringLiteral("Cancel"), QStringLiteral("OK"),
                                    QStringLiteral("OK"), QStringLiteral("Other"),
                                    QStringLiteral("Cancel")}));

    pressed.clear();
    // One button may hold both roles, and taking them clears the flags on OK and Cancel.
    other.setDefault(true);
    other.setCancel(true);
    EXPECT_FALSE(ok.Default());
    EXPECT_FALSE(cancel.Cancel());
    txt.editor()->setFocus();
    QTest::keyClick(txt.editor(), Qt::Key_Return);
    QTest::keyClick(txt.editor(), Qt::Key_Escape);
    // Disabling the holder does not hand the roles back: the last two keys press neither OK nor
    // Cancel, so the list stays at two entries.
    other.setEnabled(false);
    QTest::keyClick(txt.editor(), Qt::Key_Return);
    QTest::keyClick(txt.editor(), Qt::Key_Escape);
    EXPECT_EQ(pressed, QStringList({QStringLiteral("Other"), QStringLiteral("Other")}));
}

// MouseDown and MouseUp come from the mouse only, and MouseUp sees what the release did.
TEST_F(FormFixture, CheckBoxMouseUpSeesTheNewValue) {
    forms::CheckBox chk(&form, 120, 120, 2000, 255, QStringLiteral("Do not list"));
    QStringList events;
    chk.onClick = [&] { events << QStringLiteral("Click"); };
    chk.onMouseDown = [&](int button, int, int, int) {
        events << QStringLiteral("Down %1 %2").arg(button).arg(chk.Value());
    };
    // The value read here shows the order: Down still sees 0, then Click runs, then Up sees 1.
    chk.onMouseUp = [&](int button, int, int, int) {
        events << QStringLiteral("Up %1 %2").arg(button).arg(chk.Value());
    };
    QTest::mouseClick(&chk, Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"Down 1 0", "Click", "Up 1 1"}));
    events.clear();
    chk.setFocus();
    QTest::keyClick(&chk, Qt::Key_Space);
    // Space has just cleared the box from 1 to 0, so this set is a real change and runs the second
    // Click.
    chk.setValue(forms::CheckBox::vbChecked);
    EXPECT_EQ(events, (QStringList{"Click", "Click"}));
}

} // namespace
