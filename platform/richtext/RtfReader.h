#pragma once
// Our reader for the rich text the programs build: font and colour tables, \b \f \fs \cf \cb
// \par \pard \plain, \uN and \'hh escapes, \\ \{ \}, \tab and \line. Everything else is
// passed over; destinations marked \* and the known non-text ones are skipped whole.
#include <functional>
#include <QString>

class QTextDocument;

namespace richtext {

// Replaces the document's content by the RTF text. A text that does not begin with "{\rtf"
// is taken as plain text, as the rich-text box does. Never fails: damaged RTF gives what
// could be read of it. fontFamily, when given, turns a font table's name into the family
// to show.
using FontFamilyMap = std::function<QString(const QString& name)>;
void readRtf(const QString& rtf, QTextDocument* document, const FontFamilyMap& fontFamily = {});

// RTF for a plain text value: \ { } escaped, characters beyond ASCII as \uN? escapes.
QString escapeRtfText(const QString& text);

} // namespace richtext
