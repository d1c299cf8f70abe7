#pragma once
// Colours as the forms give them: &H00BBGGRR& values, or the system colours
// (&H80000000& + index) that follow the desktop's palette.
#include <QColor>

namespace forms {

inline constexpr long vbScrollBars = 0x80000000L;
inline constexpr long vbActiveTitleBar = 0x80000002L;
inline constexpr long vbWindowBackground = 0x80000005L;
inline constexpr long vbWindowText = 0x80000008L;
inline constexpr long vbHighlight = 0x8000000DL;
inline constexpr long vbHighlightText = 0x8000000EL;
inline constexpr long vbButtonFace = 0x8000000FL;
inline constexpr long vbGrayText = 0x80000011L;
inline constexpr long vbButtonText = 0x80000012L;
inline constexpr long vbWhite = 0x00FFFFFFL;
inline constexpr long vbBlack = 0x00000000L;

QColor vbColor(long colour);

} // namespace forms
