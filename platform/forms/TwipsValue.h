#pragma once
// One coordinate of a window or control as the program set it in twips. Designed values
// often fall between pixels (a height of 775 twips is 51.7 pixels); they read back as set
// while the pixel they became is unchanged, and as the pixel in twips once the user or the
// layout moved it.
#include "platform/forms/Twips.h"

namespace forms {

class TwipsValue {
public:
    // Returns the pixels to apply.
    int set(int twips) {
        m_twips = twips;
        m_pixels = twipsToPixels(twips);
        m_set = true;
        return m_pixels;
    }
    int read(int currentPixels) const {
        return m_set && currentPixels == m_pixels ? m_twips : pixelsToTwips(currentPixels);
    }

private:
    int m_twips = 0;
    int m_pixels = 0;
    bool m_set = false;
};

} // namespace forms
