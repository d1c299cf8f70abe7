#pragma once
// The language's Val: the number a text begins with.
#include <QString>

namespace vb {

// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign, digits
// with an optional decimal point, and an optional exponent (E or D). Reading stops at the
// first character that cannot continue the number ("1,234" reads as 1); 0 when the text
// does not begin with one. The decimal point is always ".", whatever the user's language.
double Val(const QString& text);
double Val(QStringView text);

} // namespace vb
