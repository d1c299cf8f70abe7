#pragma once
// Twips: the forms' unit of geometry, 15 to a pixel at 96 DPI (1440 to an inch).
namespace forms {

inline constexpr int TwipsPerPixel = 15;
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// The screen (the primary screen's available geometry) in twips.
int screenWidth();
int screenHeight();

} // namespace forms
