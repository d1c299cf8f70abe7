/*
 * Converts between twips and whole pixels and measures the primary screen in twips.
 */
#include "platform/forms/Twips.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

namespace forms {

int twipsToPixels(int twips) {
    // Divided as double so that lround sees the fraction: 775 / 15 = 51.67 gives 52, not 51.
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

int pixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

namespace {
QRect screenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is 9600 by 7200 twips.
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}
} // namespace

int screenWidth() {
    return pixelsToTwips(screenRect().width());
}
int screenHeight() {
    return pixelsToTwips(screenRect().height());
}

} // namespace forms
