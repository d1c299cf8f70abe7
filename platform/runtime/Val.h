#pragma once
// The language's Val: the number a text begins with.
#include <QString>

namespace vb {

// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign, digits
// with an optional decimal point, and an optional exponent (E or D). Reading stops at the
// first character that cannot continue the number ("1,234" reads as 1); 0 when the text
// does not begin with one. The decimal point is always ".", whatever the user's language.
// "&H" or "&O" (either case) begins a hexadecimal or octal number: up to FFFF it is a signed
// 16-bit number ("&HFFFF" is -1), up to FFFFFFFF a signed 32-bit one. A number beyond a
// Double's range, or a hexadecimal or octal one beyond 32 bits, raises the overflow error (6).
double Val(const QString& text);
double Val(QStringView text);

} // namespace vb
