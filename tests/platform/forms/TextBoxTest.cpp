/*
 * Checks one text box class in its single-line and multi-line forms, typing into the inner editor
 * with simulated keys while reading and setting text through the box itself. The thread running
 * through the tests is the difference between code and user: code may write any breaks and any
 * length, while typing and pasting are held to the limit and turn breaks into CR LF. Selection
 * positions are always counted in the text as Text() returns it, so they shift when the breaks are
 * rewritten.
 */
#include "platform/forms/TextBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <utility>
#include <vector>

namespace {

using forms::TextBox;
using kvtest::FormFixture;

TEST_F(FormFixture, MaxLengthHoldsTypingAndPastingButNotCode) {
    for (unsigned options : {TextBox::SingleLine, TextBox::MultiLine}) {
        SCOPED_TRACE(options);
        TextBox box(&form, 120, 120, 3000, 900, options);
        box.show();
        box.setMaxLength(5);
        QTest::keyClicks(box.editor(), QStringLiteral("abcdefg"));
        EXPECT_EQ(box.Text(), QStringLiteral("abcde"));

        // With two characters present and a limit of 5 there is room for three, so the paste is
        // cut to "123" and not refused as a whole.
        box.setText(QStringLiteral("ab"));
        box.setSelStart(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
        QTest::keyClick(box.editor(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.Text(), QStringLiteral("a123b"));

        // Sixteen characters go in against a limit of 5, because the limit does not apply to code.
        box.setText(QStringLiteral("longer than five"));
        EXPECT_EQ(box.Text(), QStringLiteral("longer than five"));
    }
}

TEST_F(FormFixture, MultiLineBreaksAreCrLfAndCountTwice) {
    TextBox box(&form, 120, 120, 3000, 900, TextBox::MultiLine);
    box.show();
    // Untouched, the text reads as code wrote it and each break counts as written.
    box.setText(QStringLiteral("one\rtwo\nthree\r\nfour"));
    EXPECT_EQ(box.Text(), QStringLiteral("one\rtwo\nthree\r\nfour"));
    // As written, the CR at 3 and the LF at 7 take one position each, which puts "three" at 8.
    // Counting each break as two would give 9.
    box.setSelStart(8); // "t" of "three", behind LF
    box.setSelLength(5);
    EXPECT_EQ(box.SelText(), QStringLiteral("three"));
    box.setSelStart(4);
    box.setSelLength(3);
    EXPECT_EQ(box.SelText(), QStringLiteral("two"));

    // Once changed, every break is CR LF and counts twice.
    box.setSelText(QStringLiteral("2"));
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\n2\r\nthree\r\nfour"));
    // The insertion point lands behind the new text: "one" takes 0 to 2, CR LF 3 and 4, and "2"
    // sits at 5.
    EXPECT_EQ(box.SelStart(), 6);
    box.setSelStart(5);
    box.setSelLength(1);
    EXPECT_EQ(box.SelText(), QStringLiteral("2"));

    // The text is 19 characters long with its breaks, so the limit is 20. Return needs two and is
    // refused completely, never leaving half a break, while X needs one and fits.
    box.setMaxLength(static_cast<int>(box.Text().size()) +
                     1); // room for one character, not a break
    box.setSelStart(3);
    QTest::keyClick(box.editor(), Qt::Key_Return);
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\n2\r\nthree\r\nfour"));
    QTest::keyClick(box.editor(), Qt::Key_X);
    EXPECT_EQ(box.Text(), QStringLiteral("onex\r\n2\r\nthree\r\nfour"));
}

// What code put into a box is what the box gives back until the user changes it, whatever its
// breaks and its length: only the user's own typing is held to CR LF and to MaxLength.
TEST_F(FormFixture, TextSetByCodeStaysAsItWasUntilTheUserChangesIt) {
    // A limit of 0 means no limit, as the typed "x" shows. In the over-long rows an insertion is
    // refused wherever the caret is, but Backspace still shortens 8 characters to 7 without
    // cutting down to 5. Typing over the full selection works because the length is judged after
    // the eight characters are gone. In the last row End stops at the end of the first line, and
    // since the key is refused the LF stays as it was.
    const struct {
        const char* rule;
        unsigned options;
        QString text;
        int maxLength;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys; // typed from the start
        QString expected;
    } cases[] = {
        {"untouched LF breaks", TextBox::MultiLine, "a\nb\nc", 0, {}, "a\nb\nc"},
        {"untouched CR breaks", TextBox::MultiLine, "a\rb\r\nc", 0, {}, "a\rb\r\nc"},
        {"typed: every break CR LF", TextBox::MultiLine, "a\nb", 0, {{Qt::Key_X, {}}}, "xa\r\nb"},
        {"typed and taken back", TextBox::MultiLine, "a\nb", 0,
         {{Qt::Key_X, {}}, {Qt::Key_Backspace, {}}}, "a\nb"},
        {"too long: typing adds nothing", TextBox::SingleLine, "12345678", 5,
         {{Qt::Key_End, {}}, {Qt::Key_9, {}}}, "12345678"},
        {"too long: typing in front adds nothing", TextBox::SingleLine, "12345678", 5,
         {{Qt::Key_0, {}}}, "12345678"},
        {"too long: Backspace takes one", TextBox::SingleLine, "12345678", 5,
         {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}}, "1234567"},
        {"too long: typing over a selection", TextBox::SingleLine, "12345678", 5,
         {{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_9, {}}}, "9"},
        {"too long, several lines", TextBox::MultiLine, "1234\n5678", 5,
         {{Qt::Key_End, {}}, {Qt::Key_9, {}}}, "1234\n5678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        TextBox box(&form, 120, 120, 3000, 900, c.options);
        box.show();
        // The limit is set before the text, so the check right after setText proves that a limit
        // already in force does not cut it.
        box.setMaxLength(c.maxLength);
        box.setText(c.text);
        EXPECT_EQ(box.Text(), c.text);
        box.setFocus();
        // The keys in the table are meant from position 0, so the caret is put there explicitly
        // after the box gets focus.
        box.setSelStart(0);
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(box.editor(), key, modifiers);
        EXPECT_EQ(box.Text(), c.expected);
    }
}

// The rules match the combo's, with breaks added. In "a\r\nb" position 3 lies behind the break,
// and Backspace there removes CR and LF together, giving "ab". Return inserts both characters in a
// multi-line box and nothing in a single-line one.
TEST_F(FormFixture, TextAfterKeyIsWhatTypingWouldLeave) {
    const struct {
        unsigned options;
        QString text;
        int selStart, selLength, key;
        QString expected;
    } cases[] = {
        {TextBox::SingleLine, "1234", 4, 0, '5', "12345"},
        {TextBox::SingleLine, "1234", 0, 0, '5', "51234"},
        {TextBox::SingleLine, "1234", 1, 2, '9', "194"},
        {TextBox::SingleLine, "1234", 4, 0, 8, "123"},
        {TextBox::SingleLine, "1234", 0, 0, 8, "1234"},
        {TextBox::SingleLine, "1234", 1, 2, 8, "14"},
        {TextBox::SingleLine, "1234", 2, 0, 13, "1234"},
        {TextBox::MultiLine, "a\r\nb", 3, 0, 8, "ab"},
        {TextBox::MultiLine, "ab", 1, 0, 13, "a\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        TextBox box(&form, 120, 120, 3000, 900, c.options);
        box.setText(c.text);
        box.setSelStart(c.selStart);
        box.setSelLength(c.selLength);
        EXPECT_EQ(box.textAfterKey(c.key), c.expected);
        EXPECT_EQ(box.Text(), c.text);
    }
}

TEST_F(FormFixture, ChangeRunsForTypingAndForCodeButNotForTheSameText) {
    for (unsigned options : {TextBox::SingleLine, TextBox::MultiLine}) {
        TextBox box(&form, 120, 120, 3000, 900, options);
        box.show();
        int changes = 0;
        box.onChange = [&] { ++changes; };
        box.setText(QStringLiteral("ab"));
        EXPECT_EQ(changes, 1);
        // Assigning equal text must stay silent; otherwise a Change handler that writes the text
        // back would keep calling itself.
        box.setText(QStringLiteral("ab"));
        EXPECT_EQ(changes, 1);
        QTest::keyClick(box.editor(), Qt::Key_C);
        EXPECT_EQ(changes, 2);
        box.setSelStart(0);
        box.setSelLength(1);
        // Replacing a selection removes "a" and inserts "x", yet counts as one change, from 2 to
        // 3.
        box.setSelText(QStringLiteral("x"));
        EXPECT_EQ(changes, 3);
        EXPECT_EQ(box.Text(), QStringLiteral("xbc"));
    }
}

TEST_F(FormFixture, LockedBoxKeepsItsTextButStillHearsKeys) {
    TextBox box(&form, 120, 120, 3000, 300);
    box.show();
    box.setText(QStringLiteral("10"));
    box.setLocked(true);
    int presses = 0;
    box.onKeyPress = [&](int&) { ++presses; };
    QTest::keyClicks(box.editor(), QStringLiteral("5"));
    // Backspace reaches KeyPress as a character too, so together with "5" it makes two presses,
    // although neither alters the locked text.
    QTest::keyClick(box.editor(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), QStringLiteral("10"));
    EXPECT_EQ(presses, 2);
    EXPECT_THROW(box.setSelStart(-1), vb::RuntimeError);
}

TEST_F(FormFixture, TextBoxClickIsALeftClickOfTheMouseOnIt) {
    for (unsigned options : {TextBox::SingleLine, TextBox::MultiLine}) {
        SCOPED_TRACE(options);
        TextBox box(&form, 120, 120, 3000, 900, options);
        box.show();
        int clicks = 0;
        box.onClick = [&] { ++clicks; };
        auto* multi = qobject_cast<QPlainTextEdit*>(box.editor());
        // QPlainTextEdit is a scroll area and takes its mouse events on the viewport, whereas the
        // single-line editor takes them directly. Keys go to the editor in both forms.
        QWidget* surface = multi ? multi->viewport() : box.editor();
        const QPoint inside(10, 10);

        QTest::mouseClick(surface, Qt::LeftButton, {}, inside);
        EXPECT_EQ(clicks, 1);
        QTest::mouseClick(surface, Qt::RightButton, {}, inside);
        // Press and release are sent separately because a click needs both on the box; the
        // negative point lies beyond its top left corner. The right click, the typing and the text
        // set by code must not count either, so the total stays at 1.
        QTest::mousePress(surface, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(-20, -20)); // let go outside
        QTest::keyClicks(box.editor(), QStringLiteral("ab"));
        box.setText(QStringLiteral("by code"));
        EXPECT_EQ(clicks, 1);
        box.setLocked(true); // a locked box still clicks
        QTest::mouseClick(surface, Qt::LeftButton, {}, inside);
        EXPECT_EQ(clicks, 2);
    }
}

} // namespace
