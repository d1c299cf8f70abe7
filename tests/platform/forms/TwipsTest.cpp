/*
 * Checks the conversion between twips and pixels, at 15 twips to a pixel, and the screen size
 * derived from it.
 */
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(Twips, ConvertsAtFifteenToAPixelRoundingToTheNearest) {
    // 7/15 rounds down to 0 and 8/15 up to 1; -8 gives -1, so negative values round by the same
    // distance.
    const struct {
        int twips;
        int pixels;
    } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {-8, -1}, {6345, 423}, {3015, 201}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(forms::pixelsToTwips(423), 6345);
}

TEST(Twips, ScreenSizeIsTheAvailableAreaInTwips) {
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(forms::screenWidth(), r.width() * 15);
    EXPECT_EQ(forms::screenHeight(), r.height() * 15);
}

} // namespace
