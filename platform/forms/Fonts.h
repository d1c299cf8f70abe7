#pragma once
// The fonts the forms name, mapped to the installed metric-compatible ones so that designed
// captions keep their designed size and line breaks on Linux.
#include <QFont>
#include <QString>

class QWidget;

namespace forms {

// "MS Sans Serif", "Arial" and "Small Fonts" -> "Liberation Sans", "Times New Roman" ->
// "Liberation Serif", "Courier New" -> "Liberation Mono" (names matched without regard to
// case); any other name is returned as it is and left to the font configuration.
QString installedFamily(const QString& designedName);

// A font by its designed name and size in points (8.25, 9.75, ...); each name, size and style
// is resolved once and the same font handed out again. "Small Fonts" is narrowed to the width
// of its letters, so that what fitted its designed place fits here too.
QFont designedFont(const QString& name, double size, bool bold = false, bool italic = false,
                   bool underline = false);

// Gives a control its designed font. A control whose container already shows that font
// inherits it instead of setting its own (a combo box that is given a font builds its
// drop-down list at once); a container that changes its font first fixes the fonts of the
// controls inside that inherit from it, so that each keeps its own designed font.
void setControlFont(QWidget& control, const QFont& font);

// What a control carries until its window says otherwise.
inline constexpr const char* DefaultFontName = "MS Sans Serif";
inline constexpr double DefaultFontSize = 8.25;

} // namespace forms
