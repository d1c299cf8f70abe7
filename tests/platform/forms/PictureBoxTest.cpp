// The picture box as a drawing surface: twips with y downward, the pen after each mark, the
// colour read back, text at the pen, and the drawing kept through repaints and growth.
#include "platform/forms/PictureBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

// Colours keep red in the lowest byte and blue in the highest, the reverse of the usual RRGGBB
// notation.
constexpr long Red = 0x0000FF, Blue = 0xFF0000, Back = 0x808080, White = 0xFFFFFF;

class PictureBoxSurfaceTest : public kvtest::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // Without a border the drawing area is the whole box, so ScaleWidth and ScaleHeight equal
        // the 3000 by 1500 given below.
        box.setBorderStyle(forms::PictureBox::vbBSNone);
        box.setBackColor(Back);
        box.setForeColor(White);
        box.show();
        // Comes after the colours are set, so that the surface starts out in Back.
        box.Cls();
    }
    forms::PictureBox box{&form, 300, 300, 3000, 1500};
};

TEST_F(PictureBoxSurfaceTest, MarksInTwipsWithThePenAfterEach) {
    EXPECT_EQ(box.ScaleWidth(), 3000);
    EXPECT_EQ(box.ScaleHeight(), 1500);
    EXPECT_EQ(box.Point(1500, 750), Back);

    box.Line(150, 300, 1500, 300, Red);
    EXPECT_EQ(box.Point(750, 300), Red);
    EXPECT_EQ(box.Point(750, 600), Back);
    EXPECT_EQ(box.CurrentX(), 1500);
    EXPECT_EQ(box.CurrentY(), 300);
    // A line ends where it is told: the point just past it keeps the background.
    EXPECT_EQ(box.Point(1520, 300), Back);

    // Relative to the pen: from (1500, 300) it runs to (1500, 900).
    box.LineBy(0, 600, Blue); // downward
    EXPECT_EQ(box.Point(1500, 600), Blue);
    EXPECT_EQ(box.CurrentY(), 900);

    // The corners are given from bottom left to top right; their order must not matter.
    box.FilledBox(2000, 1200, 2400, 900, Red);
    EXPECT_EQ(box.Point(2200, 1050), Red);
    EXPECT_EQ(box.Point(2400, 1200), Red); // both corners belong to the box
    EXPECT_EQ(box.Point(2460, 1050), Back);

    box.PSet(90, 90, Blue);
    EXPECT_EQ(box.Point(90, 90), Blue);
    // Outside the surface Point gives -1. With a width of 3000, the last column starts at 2985, so
    // 3000 is already outside.
    EXPECT_EQ(box.Point(-15, 90), -1);
    EXPECT_EQ(box.Point(3000, 90), -1);

    box.Cls();
    EXPECT_EQ(box.Point(750, 300), Back);
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_EQ(box.CurrentY(), 0);
}

TEST_F(PictureBoxSurfaceTest, TextStartsAtThePenAndThePenGoesToTheNextLine) {
    // A line of no length serves to put the pen at (600, 600).
    box.Line(600, 600, 600, 600, Red);
    EXPECT_GT(box.TextWidth(QStringLiteral("WWWW")), box.TextWidth(QStringLiteral("W")));
    box.Print(QStringLiteral("WWWW"));
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_GT(box.CurrentY(), 600);
    const QImage drawn = box.Drawing();
    // Device pixels per twip: at a ratio of 1, 600 twips are 40 pixels. The check below allows one
    // pixel of slack, so white counts as left or above only under 39.
    const qreal perTwip = drawn.devicePixelRatio() / 15;
    int white = 0, whiteLeftOrAbove = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) > 200) {
                ++white;
                whiteLeftOrAbove += x < 600 * perTwip - 1 || y < 600 * perTwip - 1;
            }
    EXPECT_GT(white, 10);
    EXPECT_EQ(whiteLeftOrAbove, 0);
}

TEST_F(PictureBoxSurfaceTest, TheDrawingOutlastsRepaintsAndGrowth) {
    box.FilledBox(150, 150, 450, 450, Red);
    box.repaint();
    QCoreApplication::processEvents();
    const QImage shown = box.grab().toImage();
    // 20 pixels are 300 twips, the middle of the red box that spans 150 to 450.
    EXPECT_EQ(shown.pixelColor(shown.rect().topLeft() + QPoint(20, 20) * shown.devicePixelRatio()),
              QColor(255, 0, 0));
    // Growing keeps the old marks and gives the new area the back colour; the line below shows
    // that the new area takes marks too.
    box.Move(300, 300, 4500, 2250);
    EXPECT_EQ(box.Point(300, 300), Red);
    EXPECT_EQ(box.Point(4000, 2000), Back);
    box.Line(4000, 2000, 4400, 2000, Blue);
    EXPECT_EQ(box.Point(4200, 2000), Blue);
}

} // namespace
