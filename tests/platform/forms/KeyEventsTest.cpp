/*
 * Simulated key strokes go to a text box or a pick-only combo while KeyDown and KeyPress handlers
 * record or alter them. Both handlers take the code by reference, so what they write back decides
 * whether the control acts on the key: 0 discards it, and another character put in by KeyPress
 * takes its place. The checks then compare the text or choice left in the control, and for the
 * table of cases also the order in which the handlers ran.
 */
#include "platform/forms/ComboBox.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using kvtest::FormFixture;

// In the two fields for handler results -1 means hands off, because 0 is itself a result to test.
struct KeyCase {
    const char* name;
    QString before; // text; the caret stands at its end
    Qt::Key key;
    QString text; // typed text when it is not the key's own
    Qt::KeyboardModifiers modifiers;
    int keyDownSets;  // -1 keeps the code, else the value KeyDown sets
    int keyPressSets; // -1 keeps the character, else the value KeyPress sets
    QString after;
    // Written as D code/shift for KeyDown and P character for KeyPress, split by blanks. Ctrl+A
    // gives D17/2 D65/2 P1: the modifier has a KeyDown of its own, and the letter arrives as
    // control character 1.
    QString events; // what the handlers saw
};

TEST_F(FormFixture, KeyDownThenKeyPressEachMayDiscardOrReplace) {
    // A discard in KeyDown outlasts what KeyPress does: in the case that sets 0 and then 'B',
    // KeyPress still sees 97 and writes 66, yet x stays x.
    const KeyCase cases[] = {
        {"kept", "", Qt::Key_A, "", {}, -1, -1, "a", "D65/0 P97"},
        {"shifted", "", Qt::Key_A, "A", Qt::ShiftModifier, -1, -1, "A", "D16/1 D65/1 P65"},
        {"discarded in KeyPress", "x", Qt::Key_A, "", {}, -1, 0, "x", "D65/0 P97"},
        {"discarded in KeyDown, KeyPress still runs",
         "x",
         Qt::Key_A,
         "",
         {},
         0,
         -1,
         "x",
         "D65/0 P97"},
        {"replaced in KeyPress", "x", Qt::Key_A, "", {}, -1, 'A', "xA", "D65/0 P97"},
        {"replaced by Backspace", "xy", Qt::Key_A, "", {}, -1, 8, "x", "D65/0 P97"},
        {"replaced but discarded in KeyDown", "x", Qt::Key_A, "", {}, 0, 'B', "x", "D65/0 P97"},
        {"Backspace is a character", "xy", Qt::Key_Backspace, "", {}, -1, -1, "x", "D8/0 P8"},
        {"Backspace discarded", "xy", Qt::Key_Backspace, "", {}, -1, 0, "xy", "D8/0 P8"},
        {"Home types no character", "xy", Qt::Key_Home, "", {}, -1, -1, "xy", "D36/0"},
        {"Enter", "x", Qt::Key_Return, "", {}, -1, -1, "x", "D13/0 P13"},
        {"Ctrl with a letter", "xy", Qt::Key_A, "", Qt::ControlModifier, -1, -1, "xy",
         "D17/2 D65/2 P1"},
        {"non-ASCII character", "", Qt::Key_unknown, "é", {}, -1, -1, "é", "P233"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        forms::TextBox box(&form, 120, 120, 2000, 300);
        box.show();
        box.setText(c.before);
        QString seen;
        box.onKeyDown = [&](int& keyCode, int shift) {
            seen += QStringLiteral("D%1/%2 ").arg(keyCode).arg(shift);
            if (c.keyDownSets >= 0)
                keyCode = c.keyDownSets;
        };
        box.onKeyPress = [&](int& keyAscii) {
            seen += QStringLiteral("P%1 ").arg(keyAscii);
            if (c.keyPressSets >= 0)
                keyAscii = c.keyPressSets;
        };
        // QTest presses a modifier key first, as a user does, and types no shifted text.
        if (!c.text.isEmpty())
            QTest::sendKeyEvent(QTest::Click, box.editor(), c.key, c.text, c.modifiers);
        else
            QTest::keyClick(box.editor(), c.key, c.modifiers);
        EXPECT_EQ(box.Text(), c.after);
        EXPECT_EQ(seen.trimmed(), c.events);
    }
}

TEST_F(FormFixture, DiscardedKeysDoNotReachTheControl) {
    forms::TextBox box(&form, 120, 120, 2000, 300);
    box.show();
    box.setText(QStringLiteral("abc"));
    // Delete removes what follows the caret, so at the end of the text the check would pass even
    // if the key got through.
    box.setSelStart(0);
    box.onKeyDown = [](int& keyCode, int) {
        if (keyCode == forms::vbKeyDelete)
            keyCode = 0;
    };
    QTest::keyClick(box.editor(), Qt::Key_Delete);
    EXPECT_EQ(box.Text(), QStringLiteral("abc"));

    // A digit box refuses a paste of letters: Ctrl+V is the character 22.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    box.onKeyDown = nullptr;
    box.onKeyPress = [](int& keyAscii) {
        if (!(keyAscii >= '0' && keyAscii <= '9') && keyAscii != 8)
            keyAscii = 0;
    };
    // The caret is still at 0: 1 goes in, a is set to 0 and dropped, 2 follows, which leaves 12
    // before abc.
    QTest::keyClicks(box.editor(), QStringLiteral("1a2"));
    QTest::keyClick(box.editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("12abc"));
}

TEST_F(FormFixture, PickOnlyComboWithKeysDiscardedOnlyTakesPicks) {
    forms::ComboBox combo(&form, 120, 120, 2000, 315, forms::ComboBox::vbComboDropdownList);
    combo.show();
    for (const char* item : {"Extreme", "Gotta do it", "Choice"})
        combo.AddItem(QString::fromLatin1(item));
    int clicks = 0;
    combo.onClick = [&] { ++clicks; };
    combo.onKeyDown = [](int& keyCode, int) { keyCode = 0; };
    // Either key would pick an entry if it got through, C by search and Down by moving, so an
    // index still at -1 shows that both were stopped.
    QTest::keyClick(&combo, Qt::Key_C);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);

    combo.onKeyDown = nullptr;
    QTest::keyClick(&combo, Qt::Key_C); // keyboard search: a pick
    EXPECT_EQ(combo.Text(), QStringLiteral("Choice"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
