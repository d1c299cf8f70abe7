#pragma once
// The fonts the forms name, mapped to the installed metric-compatible ones so that designed
// captions keep their designed size and line breaks on Linux.
#include <QFont>
#include <QString>

namespace forms {

// "MS Sans Serif" and "Arial" -> "Liberation Sans", "Times New Roman" -> "Liberation Serif",
// "Courier New" -> "Liberation Mono" (names matched without regard to case); any other name
// is returned as it is and left to the font configuration.
QString installedFamily(const QString& designedName);

// A font by its designed name and size in points (8.25, 9.75, ...).
QFont designedFont(const QString& name, double size, bool bold = false, bool italic = false,
                   bool underline = false);

// What a control carries until its window says otherwise.
inline constexpr const char* DefaultFontName = "MS Sans Serif";
inline constexpr double DefaultFontSize = 8.25;

} // namespace forms
