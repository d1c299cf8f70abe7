/*
 * Checks that a form gives back its name, caption, position, size and window state as they were
 * set. The sizes are outer sizes in twips and must survive the conversion to pixels.
 */
#include "platform/forms/Form.h"
#include "tests/support/TestMachine.h"

namespace {

using kvtest::MachineTest;

TEST_F(MachineTest, FormKeepsItsNameCaptionAndGeometryInTwips) {
    forms::Form form(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    EXPECT_EQ(form.Name(), QStringLiteral("frmMain"));
    form.setCaption(QStringLiteral("Kestrova"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Kestrova"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kestrova"));

    // Set before the window is on screen, as a load handler does, and read back at once.
    form.Move(300, 450, 6345, 3015);
    form.setHeight(3705);
    EXPECT_EQ(form.Height(), 3705);
    form.show();
    EXPECT_EQ(form.Left(), 300);
    EXPECT_EQ(form.Top(), 450);
    EXPECT_EQ(form.Width(), 6345);
    EXPECT_EQ(form.Height(), 3705);
    form.Move(0, 15);
    form.setHeight(775);
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 15);
    EXPECT_EQ(form.Width(), 6345);
    // 775 twips is about 51.67 pixels, so the exact answer shows that the set value is kept rather
    // than worked out from the window. Move with two arguments left the width alone.
    EXPECT_EQ(form.Height(), 775);
}

TEST_F(MachineTest, FormWindowStateRoundTrips) {
    forms::Form form(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    form.show();
    // Normal comes after both minimised and maximised, so the way back from each is checked.
    for (int state : {forms::Form::vbMinimized, forms::Form::vbNormal, forms::Form::vbMaximized,
                      forms::Form::vbNormal}) {
        form.setWindowState(state);
        EXPECT_EQ(form.WindowState(), state);
    }
}

} // namespace
