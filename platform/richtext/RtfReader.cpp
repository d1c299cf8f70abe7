/*
 * Fills a text document from RTF in one pass over the characters, and escapes plain text for use
 * inside RTF. The reader keeps a stack with one state per open brace group; the state on top says
 * where characters go (document, font table, colour table or nowhere) and how they look. Document
 * text gathers in a pending string and is inserted by flush() in the look of the top state, so
 * flush() has to run before that look changes, a group ends or a paragraph starts. Fonts and
 * colours are kept as table indexes and looked up when a format is built. Text that does not begin
 * as RTF is shown as plain text.
 */
#include "platform/richtext/RtfReader.h"

#include <algorithm>
#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace richtext {

namespace {

// Deeper groups than this are read as if they were not groups at all; no program builds
// more than three levels, and damaged text must not exhaust the stack of states.
constexpr int MaxDepth = 512;
// The size the text has when no \fs is given: 12 points (24 half-points).
constexpr int DefaultHalfPoints = 24;

// Where text() sends a character. Groups inherit it, so whatever is nested in a skipped group is
// skipped too.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct State {
    Destination destination = Destination::Text;
    int font = -1; // index into the font table; -1 = the default font
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    int foreground = -1; // index into the colour table; -1 = automatic
    int background = -1;
    int unicodeSkip = 1; // characters that stand in for each \uN
};

// Windows-1252 beyond Latin-1 (0x80..0x9F); the rest of the code page is Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Example: byte 0x93 is entry 19 of the table, U+201C, the opening double quote; 0xE9 lies outside
// the table's range and stays U+00E9.
QChar fromAnsi(int byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// ASCII letters alone form control words. With QChar::isLetter() an accented letter right after a
// word would be taken as part of its name.
bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiDigit(QChar c) {
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

// Destinations that hold no body text and may come without \*. word_() asks this for the first
// control word of a group, so the same word elsewhere does not hide text.
bool isSkippedDestination(QStringView word) {
    static const char* const names[] = {"stylesheet",
                                        "info",
                                        "pict",
                                        "object",
                                        "fldinst",
                                        "header",
                                        "headerl",
                                        "headerr",
                                        "headerf",
                                        "footer",
                                        "footerl",
                                        "footerr",
                                        "footerf",
                                        "footnote",
                                        "listtable",
                                        "listoverridetable",
                                        "revtbl",
                                        "rsidtbl",
                                        "generator",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "datastore",
                                        "xmlnstbl"};
    return std::any_of(std::begin(names), std::end(names),
                       [word](const char* n) { return word == QLatin1String(n); });
}

class Reader {
public:
    Reader(const QString& rtf, QTextDocument* document, const FontFamilyMap& fontFamily)
        : m_in(rtf), m_cursor(document), m_fontFamily(fontFamily) {}

    void run() {
        // One edit for the whole text: the document tells its views and lays itself out
        // once, not once for every piece.
        m_cursor.beginEditBlock();
        // The base state lies under all groups and closeGroup() never pops it, so state() has an
        // element even when the text has more closing braces than opening ones.
        m_stack.push_back(State{});
        const qsizetype n = m_in.size();
        while (m_pos < n) {
            const QChar c = m_in.at(m_pos);
            if (c == QLatin1Char('{')) {
                ++m_pos;
                openGroup();
            } else if (c == QLatin1Char('}')) {
                ++m_pos;
                closeGroup();
            } else if (c == QLatin1Char('\\')) {
                ++m_pos;
                control();
            } else {
                ++m_pos;
                m_groupStart = false;
                // Line ends in the source are layout of the RTF text, not of the document.
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    text(c);
            }
        }
        // Text after the last format change or paragraph is still pending here, and it belongs to
        // the same edit block.
        flush();
        m_cursor.endEditBlock();
    }

private:
    State& state() { return m_stack.back(); }

    void openGroup() {
        if (static_cast<int>(m_stack.size()) >= MaxDepth) {
            // Counted so that closeGroup() can pair the matching brace with this one and not pop a
            // state that was never pushed.
            ++m_ignoredOpen;
            return;
        }
        m_stack.push_back(m_stack.back());
        m_groupStart = true;
    }

    void closeGroup() {
        m_groupStart = false;
        // Ignored groups are the innermost ones, so their closing braces come first.
        if (m_ignoredOpen > 0) {
            --m_ignoredOpen;
            return;
        }
        if (m_stack.size() <= 1)
            return; // the outermost group has ended; what follows is read on in its state
        // Must come before the pop: the pending text was read in the look of the group that ends
        // here.
        flush();
        const Destination leaving = state().destination;
        m_stack.pop_back();
        if (leaving == Destination::FontTable)
            finishFontName(); // an entry may end with its group instead of a ";"
    }

    // Called with m_pos just after the backslash. Reads a control word as letters, an optional
    // signed number and one optional blank; a character that is no letter is a control symbol
    // instead.
    void control() {
        const qsizetype n = m_in.size();
        if (m_pos >= n)
            return;
        const QChar c = m_in.at(m_pos);
        if (!isAsciiLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && isAsciiLetter(m_in.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QStringView word = QStringView(m_in).mid(start, m_pos - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus belongs to the word when a digit follows; otherwise it stays in the input and is
        // read as text.
        if (m_pos < n && m_in.at(m_pos) == QLatin1Char('-') && m_pos + 1 < n &&
            isAsciiDigit(m_in.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        // Ten digits fit a long long with room to spare. Further ones are consumed but not added,
        // so an overlong number neither overflows nor spills into the text; the result is clamped
        // to the int range below.
        while (m_pos < n && isAsciiDigit(m_in.at(m_pos))) {
            if (digits < 10)
                param = param * 10 + (m_in.at(m_pos).unicode() - '0');
            ++digits;
            ++m_pos;
        }
        hasParam = digits > 0;
        if (negative)
            param = -param;
        if (m_pos < n && m_in.at(m_pos) == QLatin1Char(' '))
            ++m_pos; // the blank that ends a control word belongs to it
        // The flag is cleared before the word is handled, so the second word of a group no longer
        // counts as its first.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        word_(word, hasParam,
              static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL)),
              groupStart);
    }

    void symbol(QChar c) {
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            text(c);
            break;
        case '~':
            text(QChar(0x00A0));
            break;
        case '_':
            text(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // In a CR LF pair the CR makes the paragraph; run() then drops the LF as a source line
            // end, so one break results.
            paragraph();
            break;
        case '*':
            // An optional destination: a reader that does not know it skips it whole.
            if (groupStart)
                state().destination = Destination::Skip;
            break;
        case '\'': {
            // Example: \'e9 gives 14 * 16 + 9 = 233, which is U+00E9. If the first character is no
            // hex digit it is not consumed and is read on as ordinary input.
            const int hi = m_pos < m_in.size() ? hexValue(m_in.at(m_pos)) : -1;
            if (hi < 0)
                break;
            ++m_pos;
            const int lo = m_pos < m_in.size() ? hexValue(m_in.at(m_pos)) : -1;
            if (lo < 0)
                break; // half an escape stands for nothing
            ++m_pos;
            text(fromAnsi(hi * 16 + lo));
            break;
        }
        default:
            break; // \- \| \: and the rest show nothing
        }
    }

    // Sends a control word to the part that understands it in the current destination. In a
    // skipped group even \fonttbl has no effect; elsewhere a table word switches the destination
    // until its group closes.
    void word_(QStringView w, bool hasParam, int param, bool groupStart) {
        State& s = state();
        if (s.destination == Destination::Skip)
            return;
        const int value = hasParam ? param : -1;
        if (w == QLatin1String("fonttbl")) {
            s.destination = Destination::FontTable;
        } else if (w == QLatin1String("colortbl")) {
            s.destination = Destination::ColorTable;
            m_colorPending = false;
        } else if (groupStart && isSkippedDestination(w)) {
            s.destination = Destination::Skip;
        } else if (s.destination == Destination::FontTable) {
            if (w == QLatin1String("f") && hasParam) {
                // The name read so far belongs to the previous index, so it is stored before the
                // index changes. This covers entries that end without a ";".
                finishFontName();
                m_fontIndex = param;
            }
        } else if (s.destination == Destination::ColorTable) {
            // A component without a number arrives as -1 and becomes 0; values above 255 become
            // 255.
            const int component = std::clamp(value, 0, 255);
            if (w == QLatin1String("red")) {
                m_red = component;
                m_colorPending = true;
            } else if (w == QLatin1String("green")) {
                m_green = component;
                m_colorPending = true;
            } else if (w == QLatin1String("blue")) {
                m_blue = component;
                m_colorPending = true;
            }
        } else {
            textWord(w, hasParam, param);
        }
    }

    void textWord(QStringView w, bool hasParam, int param) {
        State& s = state();
        if (w == QLatin1String("par")) {
            paragraph();
        } else if (w == QLatin1String("line")) {
            text(QChar::LineSeparator);
        } else if (w == QLatin1String("tab")) {
            text(QLatin1Char('\t'));
        } else if (w == QLatin1String("u") && hasParam) {
            // A signed 16-bit number: negative values stand for code units above 32767.
            text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipFallback(s.unicodeSkip);
        } else if (w == QLatin1String("uc") && hasParam) {
            // Written straight into the state: the count is no part of the look, so the pending
            // text need not be flushed.
            s.unicodeSkip = std::clamp(param, 0, 16);
        } else if (w == QLatin1String("deff") && hasParam) {
            m_defaultFont = param;
            // States with font -1 compare equal before and after this, so the cached format has to
            // be dropped by hand.
            m_formatValid = false;
        } else {
            formatWord(w, hasParam, param);
        }
    }

    void formatWord(QStringView w, bool hasParam, int param) {
        // Works on a copy, so that setState() can compare the old look with the new one and flush
        // the pending text while the old one still holds.
        State next = state();
        if (w == QLatin1String("plain")) {
            next.font = -1;
            next.halfPoints = DefaultHalfPoints;
            next.bold = false;
            next.foreground = -1;
            next.background = -1;
        } else if (w == QLatin1String("b")) {
            // \b and \b1 turn bold on, \b0 turns it off.
            next.bold = !hasParam || param != 0;
        } else if (w == QLatin1String("f") && hasParam) {
            next.font = param;
        } else if (w == QLatin1String("fs") && hasParam) {
            // The limits are 1 and 1638 points, so a zero or negative size never reaches the font.
            next.halfPoints = std::clamp(param, 2, 3276);
        } else if (w == QLatin1String("cf") && hasParam) {
            next.foreground = param;
        } else if (w == QLatin1String("cb") && hasParam) {
            next.background = param;
        } else {
            return; // \pard and everything else carry nothing this reader shows
        }
        setState(next);
    }

    void setState(const State& next) {
        State& s = state();
        // A word that repeats the current look does not cut the pending text into more pieces.
        // Nothing is lost by returning early, since formatWord() changes no field beyond those
        // compared.
        if (sameLook(s, next))
            return;
        flush();
        s = next;
    }

    // The characters that follow \uN for readers without Unicode: one text character or
    // one \'hh each.
    void skipFallback(int count) {
        // Stops at a brace, so a group's end is never swallowed, and at any control other than
        // \'hh. That escape is four characters long and counts as one; the min() keeps m_pos
        // within a text that ends inside it.
        const qsizetype n = m_in.size();
        while (count > 0 && m_pos < n) {
            const QChar c = m_in.at(m_pos);
            if (c == QLatin1Char('{') || c == QLatin1Char('}'))
                return;
            if (c == QLatin1Char('\\')) {
                if (m_pos + 1 < n && m_in.at(m_pos + 1) == QLatin1Char('\''))
                    m_pos = std::min(n, m_pos + 4);
                else
                    return;
            } else {
                ++m_pos;
            }
            --count;
        }
    }

    void text(QChar c) {
        switch (state().destination) {
        case Destination::Text:
            m_pending.append(c);
            break;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                finishFontName();
            else
                m_fontName.append(c);
            break;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // An entry without any component becomes an invalid colour, meaning automatic. In
                // {\colortbl;\red255\green0\blue0;} entry 0 is automatic and entry 1 is red, so
                // \cf1 gives red text.
                m_colors.push_back(m_colorPending ? QColor(m_red, m_green, m_blue) : QColor());
                m_formatValid = false;
                m_red = m_green = m_blue = 0;
                m_colorPending = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    // May be called at every point where a name could end: with nothing gathered, or before any
    // \fN, it stores nothing. So an entry closed by both ";" and its brace is stored once.
    void finishFontName() {
        const QString name = m_fontName.trimmed();
        m_fontName.clear();
        if (m_fontIndex < 0 || name.isEmpty())
            return;
        if (static_cast<std::size_t>(m_fontIndex) >= m_fonts.size()) {
            // Bounds the table, so a huge \fN in damaged text cannot ask for a huge allocation.
            // Indexes skipped by the resize keep empty names, which charFormat() treats as no
            // family.
            if (m_fontIndex > 4096)
                return;
            m_fonts.resize(static_cast<std::size_t>(m_fontIndex) + 1);
        }
        m_fonts[static_cast<std::size_t>(m_fontIndex)] = name;
        // The index may already be in use by the cached format, under its old name.
        m_formatValid = false;
    }

    void paragraph() {
        if (state().destination != Destination::Text)
            return;
        // The pending text belongs to the paragraph that ends here, so it goes in before the new
        // block.
        flush();
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    }

    QString fontName(int index) const {
        if (index >= 0 && static_cast<std::size_t>(index) < m_fonts.size())
            return m_fonts[static_cast<std::size_t>(index)];
        return QString();
    }

    // An index outside the table, -1 included, gives an invalid colour; charFormat() then sets
    // none and the document's own colour shows.
    QColor color(int index) const {
        if (index >= 0 && static_cast<std::size_t>(index) < m_colors.size())
            return m_colors[static_cast<std::size_t>(index)];
        return QColor();
    }

    static bool sameLook(const State& a, const State& b) {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold &&
               a.foreground == b.foreground && a.background == b.background;
    }

    // The document keeps one copy of each distinct format; building it once per change of
    // the look keeps long lists cheap.
    const QTextCharFormat& charFormat() {
        const State& s = m_stack.back();
        // Equal states are not enough: they hold indexes, and the tables behind these may have
        // changed. m_formatValid is cleared whenever a font, a colour or the default font is set.
        if (m_formatValid && sameLook(s, m_formatState))
            return m_format;
        m_formatState = s;
        m_formatValid = true;
        QTextCharFormat& f = m_format;
        f = QTextCharFormat();
        QString family = fontName(s.font >= 0 ? s.font : m_defaultFont);
        if (!family.isEmpty() && m_fontFamily)
            family = m_fontFamily(family);
        if (!family.isEmpty())
            f.setFontFamilies({family});
        // \fs counts half-points: \fs21 is 10.5 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        if (const QColor fg = color(s.foreground); fg.isValid())
            f.setForeground(fg);
        if (const QColor bg = color(s.background); bg.isValid())
            f.setBackground(bg);
        return f;
    }

    // Inserts the pending text in the look of the state now on top, so callers run it before they
    // change or pop that state.
    void flush() {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, charFormat());
        m_pending.clear();
    }

    // Held by reference, as is m_fontFamily below, so both must outlive the reader; the words
    // passed to word_() are views into this text as well.
    const QString& m_in;
    QTextCursor m_cursor;
    const FontFamilyMap& m_fontFamily;
    qsizetype m_pos = 0;
    std::vector<State> m_stack;
    int m_ignoredOpen = 0;
    bool m_groupStart = false;
    QString m_pending;
    std::vector<QString> m_fonts;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_defaultFont = 0;
    std::vector<QColor> m_colors;
    QTextCharFormat m_format;
    State m_formatState;
    bool m_formatValid = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorPending = false;
};

// Blanks and line ends before the opening brace are allowed.
bool looksLikeRtf(const QString& text) {
    return QStringView(text).trimmed().startsWith(QLatin1String("{\\rtf"));
}

} // namespace

// Replaces the whole content; an empty text leaves an empty document. Undo is off while reading,
// so the steps are not recorded, and the document's own setting is put back at the end.
void readRtf(const QString& rtf, QTextDocument* document, const FontFamilyMap& fontFamily) {
    if (!document)
        return;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    if (looksLikeRtf(rtf)) {
        Reader reader(rtf, document, fontFamily);
        reader.run();
    } else if (!rtf.isEmpty()) {
        document->setPlainText(rtf);
    }
    document->setUndoRedoEnabled(undo);
}

// Returns a fragment without the \rtf header or braces, to be placed in the body of an RTF text.
// Line ends become \line, which stays within the paragraph, and not \par.
QString escapeRtfText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append(QLatin1Char('\\'));
            out.append(c);
        } else if (u == '\t') {
            // The blank ends the control word: without it, a tab before "le" would read as the
            // word \table. control() consumes it, so it does not show.
            out.append(QLatin1String("\\tab "));
        } else if (u == '\r' || u == '\n') {
            // CR LF is one line end: the LF is stepped over and a single \line is written.
            if (u == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out.append(QLatin1String("\\line "));
        } else if (u > 127) {
            // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
            const int n = u > 32767 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
            out.append(QLatin1String("\\u"));
            out.append(QString::number(n));
            out.append(QLatin1Char('?'));
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace richtext
