/*
 * Reads RTF into a QTextDocument and compares the result with what the control words ask for.
 * Tests of formatting split the document into runs, while those of escapes, skipped groups and
 * damaged input compare its plain text. Many inputs begin with a shared header, whose font and
 * colour tables give the numbers in \f, \cf and \cb their meaning.
 */
#include "platform/richtext/RtfReader.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace {

// One stretch of text with a uniform format, reduced to the properties the tests compare.
struct TextRun {
    QString text;
    QString family;
    double points;
    bool bold;
    QColor foreground; // invalid: automatic
    QColor background; // invalid: none
};

// Goes through the paragraphs and, within each, the fragments, which Qt ends where the format
// changes. An empty paragraph has no fragment and adds no run. The brushes are asked for only
// where set, since an unset brush also reports black and would pass for \cf0.
std::vector<TextRun> runsOf(const QTextDocument& doc) {
    std::vector<TextRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            runs.push_back(
                {f.text(), families.value(0), c.fontPointSize(), c.fontWeight() == QFont::Bold,
                 c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color() : QColor(),
                 c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color() : QColor()});
        }
    }
    return runs;
}

QString plain(const QString& rtf) {
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    return doc.toPlainText();
}

// The outer group stays open, so the text added must end with "}". Colours count from 0: black,
// dark red, dark yellow. The blank at the end closes \pard; without it, letters that follow would
// be read as part of that word.
const QString Head = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f2\\fcourier Courier New;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red192\\green192\\blue0;}\\pard ");

TEST(RtfReader, FontsSizesBoldAndColoursFollowTheControlWords) {
    QTextDocument doc;
    // \fs counts half points, so \fs10 is 5 points and \fs20 is 10. \par ends the paragraph but
    // leaves the format alone, which is why "Essay" is still bold; \plain then turns bold off.
    richtext::readRtf(Head + QStringLiteral("\\plain\\f0\\fs10\\b\\cf0[DUE]\\par \\f2\\cf1\\fs20   "
                                            "Essay\\par \\plain \\f2\\cf0\\cb2\\fs20 Jan 05 2026"
                                            "\\par }"),
                      &doc);
    const std::vector<TextRun> runs = runsOf(doc);
    const QColor black(0, 0, 0), darkRed(192, 0, 0), darkYellow(192, 192, 0);
    // The loop below indexes the three expected runs by position, so a different count has to end
    // the test here.
    ASSERT_EQ(runs.size(), 3u);
    const TextRun expected[] = {
        {"[DUE]", "MS Sans Serif", 5, true, black, QColor()},
        {"  Essay", "Courier New", 10, true, darkRed, QColor()}, // \fs20 takes the first blank
        {"Jan 05 2026", "Courier New", 10, false, black, darkYellow},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].family, expected[i].family);
        EXPECT_DOUBLE_EQ(runs[i].points, expected[i].points);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
        EXPECT_EQ(runs[i].foreground, expected[i].foreground);
        EXPECT_EQ(runs[i].background, expected[i].background);
    }
    // The last \par opens an empty paragraph, hence the line end after the date.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("[DUE]\n  Essay\nJan 05 2026\n"));
}

TEST(RtfReader, GroupsRestoreTheFormatAndPlainResetsIt) {
    QTextDocument doc;
    // The inner group turns bold off and sets a colour; its closing brace undoes both, so "again"
    // is bold with no colour of its own. \plain goes back to RTF's default of 24 half points, 12
    // points.
    richtext::readRtf(Head + QStringLiteral("\\b bold{\\b0\\cf1 inner}again\\plain plain}"), &doc);
    const std::vector<TextRun> runs = runsOf(doc);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].foreground, QColor(192, 0, 0));
    EXPECT_TRUE(runs[2].bold);
    EXPECT_FALSE(runs[2].foreground.isValid());
    EXPECT_FALSE(runs[3].bold);
    EXPECT_DOUBLE_EQ(runs[3].points, 12);
    EXPECT_EQ(runs[3].family, QStringLiteral("MS Sans Serif")); // \deff0
}

TEST(RtfReader, EscapesGiveTheirCharacters) {
    const struct {
        const char* rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1 a\\\\b\\{c\\}}", QStringLiteral("a\\b{c}")},
        {"{\\rtf1 caf\\'e9 \\'80}", QStringLiteral("caf\u00e9 \u20ac")},
        {"{\\rtf1 \\u26085?\\u26412?}", QStringLiteral("\u65e5\u672c")},
        {"{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("\xf0\x9f\x98\x80")}, // a pair
        {"{\\rtf1\\uc2 \\u233\\'65\\'65x}", QStringLiteral("\u00e9x")}, // two stand-ins skipped
        {"{\\rtf1 a\\tab b\\line c}", QStringLiteral("a\tb\nc")},
        {"{\\rtf1 a\r\nb}", QStringLiteral("ab")}, // line ends of the source are not text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(plain(QString::fromUtf8(c.rtf)), c.text);
    }
}

TEST(RtfReader, EscapedValuesReadBackAsTyped) {
    const QString values[] = {
        QStringLiteral("C:\\Courses\\notes.txt"),
        QStringLiteral("{not a group}"),
        QStringLiteral("\\par \\b0 not control words"),
        QStringLiteral("Café Müller – 3€"),
        QStringLiteral("数学 試験"),
        QString::fromUtf8("\xf0\x9f\x93\x9a books"),
        QStringLiteral("? after \u00e9?"),
    };
    // Escaping must leave pure ASCII and survive a round trip. The last value has real question
    // marks beside an escaped letter, so skipping one too many or too few would show.
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        const QString escaped = richtext::escapeRtfText(v);
        for (const QChar c : escaped)
            EXPECT_LT(c.unicode(), 128);
        EXPECT_EQ(plain(Head + escaped + QLatin1Char('}')), v);
    }
}

TEST(RtfReader, DestinationsThatHoldNoTextAreSkipped) {
    // An unknown word is dropped with its number and the blank that ends it, but the text behind
    // it stays.
    EXPECT_EQ(plain(QStringLiteral("{\\rtf1{\\*\\generator Writer 1.0;}{\\info{\\title T}}"
                                   "{\\stylesheet{\\s0 Normal;}}\\unknownword7 shown}")),
              QStringLiteral("shown"));
}

TEST(RtfReader, TextThatIsNotRtfIsShownAsPlainText) {
    EXPECT_EQ(plain(QStringLiteral("just {text} \\par")), QStringLiteral("just {text} \\par"));
    EXPECT_EQ(plain(QString()), QString());
}

TEST(RtfReader, DamagedTextGivesWhatCouldBeRead) {
    // Missing closing braces end with the text and surplus ones are ignored. Half an escape yields
    // nothing, and numbers out of range must not stop the reading. The blank before "ok" is kept
    // because it follows a brace, not a control word. The last case nests 100000 groups, more than
    // a reader recursing once per group could be expected to bear.
    const struct {
        QString rtf;
        QString text;
    } cases[] = {
        {QStringLiteral("{\\rtf1 open"), QStringLiteral("open")},
        {QStringLiteral("{\\rtf1 a}}}b"), QStringLiteral("ab")},
        {QStringLiteral("{\\rtf1 x\\'4"), QStringLiteral("x")},
        {QStringLiteral("{\\rtf1 x\\"), QStringLiteral("x")},
        {QStringLiteral("{\\rtf1 \\fs99999999999999 \\cf-5 \\f77 big}"), QStringLiteral("big")},
        {QStringLiteral("{\\rtf1{\\colortbl;;\\red300;}{\\fonttbl\\f999999 X;} ok}"),
         QStringLiteral(" ok")},
        {QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("deep"),
         QStringLiteral("deep")},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters, or a failure would print all the braces of the deepest case.
        SCOPED_TRACE(c.rtf.left(60).toStdString());
        EXPECT_EQ(plain(c.rtf), c.text);
    }
}

TEST(RtfReader, ReadingReplacesTheWholeDocument) {
    QTextDocument doc;
    richtext::readRtf(Head + QStringLiteral("first\\par second}"), &doc);
    richtext::readRtf(Head + QStringLiteral("third}"), &doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("third"));
    // Undo must not bring the first text back.
    EXPECT_FALSE(doc.isUndoAvailable());
}

} // namespace
