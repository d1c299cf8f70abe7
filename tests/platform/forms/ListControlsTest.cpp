/*
 * Drives list boxes and combo boxes on the fixture's live window, partly through calls that code
 * would make and partly through simulated mouse and key events. Handlers that bump local counters
 * show which of those steps run Click or Change, so most checks compare text, chosen index and
 * counter after one step. The counters build up within a test, which makes the order of the steps
 * part of what is checked. Rules common to both controls sit in one template; the later tests
 * cover sorting, typing, key handlers, and what accessibility reports of a combo's popup.
 */
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <functional>
#include <string>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

using forms::ComboBox;
using forms::ListBox;
using kvtest::FormFixture;

// The list API that list boxes and both combo styles share, with its Click rules.
template <class L> void checkListRules(L& list) {
    // The handler is set before the first entry is added, so a Click caused by filling the list
    // would be counted too.
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    for (const char* item : {"Spring", "fall", "Winter", "Fall"})
        list.AddItem(QString::fromLatin1(item));
    // An explicit index inserts instead of appending: the list becomes Summer, Spring, fall,
    // Winter, Fall. The later steps count on this order, where index 2 is "fall".
    list.AddItem(QStringLiteral("Summer"), 0);
    EXPECT_EQ(list.NewIndex(), 0);
    EXPECT_EQ(list.ListCount(), 5);
    EXPECT_EQ(list.ListIndex(), -1); // adding chooses nothing
    EXPECT_EQ(list.Text(), QString());
    EXPECT_EQ(clicks, 0);

    list.setItemData(2, 1996);
    EXPECT_EQ(list.ItemData(2), 1996);
    EXPECT_EQ(list.List(2), QStringLiteral("fall"));
    // Reading past the end differs by member: List gives an empty string, while ItemData raises a
    // runtime error.
    EXPECT_EQ(list.List(9), QString());
    EXPECT_THROW(list.ItemData(9), vb::RuntimeError);

    // Choosing by code runs Click just as a user's choice does, but only when the index really
    // changes.
    list.setListIndex(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Text(), QStringLiteral("fall"));
    list.setListIndex(2);
    EXPECT_EQ(clicks, 1); // no change, no Click
    // With five entries the last valid index is 4, so 5 is the first one refused.
    EXPECT_THROW(list.setListIndex(5), vb::RuntimeError);

    // Removing an entry in front of the chosen one moves the index from 2 to 1, so that the same
    // entry stays chosen. Removing the chosen entry itself then leaves nothing chosen, and no
    // neighbour takes its place.
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), QStringLiteral("fall"));
    list.RemoveItem(1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_THROW(list.RemoveItem(7), vb::RuntimeError);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    // The single Click is still the one from setListIndex(2): neither the shifted index, nor the
    // loss of the chosen entry, nor Clear counts as a choice.
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormFixture, ListsShareTheListRules) {
    {
        ListBox list(&form, 120, 120, 2000, 1500);
        checkListRules(list);
    }
    // The combo is built anew for each style because the rules expect an empty list and a counter
    // starting at zero.
    for (int style : {ComboBox::vbComboDropdown, ComboBox::vbComboDropdownList}) {
        SCOPED_TRACE(style);
        ComboBox combo(&form, 120, 120, 2000, 315, style);
        checkListRules(combo);
    }
}

// Both controls get the same entries in the same order and must end up alike. The list grows as b;
// b, C; a, b, C; a, b, B, C. A comparison by character code would put "B" and "C" in front of "a".
TEST_F(FormFixture, SortedListsSortWithoutRegardToCase) {
    ListBox list(&form, 120, 120, 2000, 1500, true);
    ComboBox combo(&form, 120, 1800, 2000, 315, ComboBox::vbComboDropdownList, true);
    for (const char* item : {"b", "C", "a", "B"}) {
        list.AddItem(QString::fromLatin1(item));
        combo.AddItem(QString::fromLatin1(item));
    }
    // NewIndex tells where sorting put the latest entry, not how many there are. Code that
    // attaches item data right after AddItem depends on that.
    EXPECT_EQ(list.NewIndex(), 2); // the second "b" behind the first
    QStringList inList, inCombo;
    for (int i = 0; i < 4; ++i) {
        inList << list.List(i);
        inCombo << combo.List(i);
    }
    EXPECT_EQ(inList, QStringList({"a", "b", "B", "C"}));
    EXPECT_EQ(inCombo, inList);
}

TEST_F(FormFixture, ListBoxClickRunsForTheUsersChoice) {
    ListBox list(&form, 120, 120, 2000, 1500);
    list.show();
    for (const char* item : {"one", "two", "three"})
        list.AddItem(QString::fromLatin1(item));
    int clicks = 0, doubleClicks = 0;
    list.onClick = [&] { ++clicks; };
    list.onDblClick = [&] { ++doubleClicks; };
    // visualItemRect answers in viewport coordinates, so the mouse events below go to the
    // viewport, while keys go to the list itself.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Moving with the arrow key changes the choice from index 1 to 2 and therefore counts as a
    // second Click.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.Text(), QStringLiteral("three"));
    EXPECT_EQ(clicks, 2);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(FormFixture, ComboClickIsAPickNeverTextSetByCode) {
    for (int style : {ComboBox::vbComboDropdown, ComboBox::vbComboDropdownList}) {
        SCOPED_TRACE(style);
        ComboBox combo(&form, 120, 120, 2000, 315, style);
        combo.show();
        for (const char* item : {"A", "B+", "B", "Pass"})
            combo.AddItem(QString::fromLatin1(item));
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };

        // The match ignores case but needs the whole text: "b+" finds "B+" at index 1, while
        // "Passed" finds nothing although "Pass" is an entry. Neither call runs Click, unlike
        // setListIndex.
        combo.setText(QStringLiteral("b+")); // names an entry: it becomes the chosen one
        EXPECT_EQ(combo.ListIndex(), 1);
        combo.setText(QStringLiteral("Passed")); // any text, also on a pick-only list
        EXPECT_EQ(combo.Text(), QStringLiteral("Passed"));
        EXPECT_EQ(combo.ListIndex(), -1);
        EXPECT_EQ(clicks, 0);

        // A pick from the open list.
        combo.showPopup();
        // The view's rows are the entries in list order, so row 2 is "B". Nothing is chosen at
        // this point, which makes the pick a real change from -1 to 2.
        QAbstractItemView* view = combo.view();
        const QModelIndex third = view->model()->index(2, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
        EXPECT_EQ(combo.Text(), QStringLiteral("B"));
        EXPECT_EQ(combo.ListIndex(), 2);
        EXPECT_EQ(clicks, 1);

        QTest::keyClick(&combo, Qt::Key_Down); // the keyboard picks too
        EXPECT_EQ(combo.Text(), QStringLiteral("Pass"));
        EXPECT_EQ(clicks, 2);
    }
}

// Change and Click divide the work: edited or assigned text runs Change, a chosen entry runs
// Click, and no step here runs both.
TEST_F(FormFixture, DropdownComboChangeIsForTypingAndCodeNotForPicks) {
    ComboBox combo(&form, 120, 120, 2000, 315);
    combo.show();
    for (const char* item : {"Smith", "Jones"})
        combo.AddItem(QString::fromLatin1(item));
    int changes = 0, clicks = 0;
    combo.onChange = [&] { ++changes; };
    combo.onClick = [&] { ++clicks; };

    // Change runs once per character, five times for "Jones". The finished text equals the entry
    // at index 1, yet the index stays -1.
    QTest::keyClicks(&combo, QStringLiteral("Jones"));
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(combo.ListIndex(), -1);        // typing chooses no entry
    QTest::keyClick(&combo, Qt::Key_Return); // nor does the end of typing
    // Losing focus ends editing in a line edit just as Return does, so both ways out are tried
    // before the text and index are checked.
    combo.clearFocus();
    EXPECT_EQ(combo.Text(), QStringLiteral("Jones"));
    EXPECT_EQ(clicks, 0);

    // Text set by code is one change however long it is, which takes the count from 5 to 6.
    combo.setText(QStringLiteral("Brown"));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(combo.ListIndex(), -1);
    // The shown text goes from "Brown" to "Smith" here, but because an entry was chosen this
    // counts as a Click and changes stays at 6.
    combo.setListIndex(0);
    EXPECT_EQ(combo.Text(), QStringLiteral("Smith"));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(clicks, 1);
}

// The key is a character code, as a KeyPress handler would see it: 8 is Backspace and 13 is
// Return. With "1234" and two characters selected from position 1, '9' replaces "23" and gives
// "194", while 8 just removes them and gives "14". Backspace at the very start and Return leave
// the text alone, as does any digit on the pick-only style, which takes no typing.
TEST_F(FormFixture, ComboTextAfterKeyIsWhatTypingWouldLeave) {
    const struct {
        int style;
        int selStart, selLength, key;
        QString expected;
    } cases[] = {
        {ComboBox::vbComboDropdown, 4, 0, '5', "12345"},
        {ComboBox::vbComboDropdown, 0, 0, '5', "51234"},
        {ComboBox::vbComboDropdown, 1, 2, '9', "194"},
        {ComboBox::vbComboDropdown, 4, 0, 8, "123"},
        {ComboBox::vbComboDropdown, 0, 0, 8, "1234"},
        {ComboBox::vbComboDropdown, 1, 2, 8, "14"},
        {ComboBox::vbComboDropdown, 2, 0, 13, "1234"},
        {ComboBox::vbComboDropdownList, 4, 0, '5', "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ComboBox combo(&form, 120, 120, 2000, 315, c.style);
        combo.AddItem(QStringLiteral("1234"));
        combo.setText(QStringLiteral("1234"));
        // A QComboBox that is not editable has no line edit, so lineEdit() would be null for the
        // pick-only style.
        if (c.style == ComboBox::vbComboDropdown)
            combo.lineEdit()->setSelection(c.selStart, c.selLength);
        EXPECT_EQ(combo.textAfterKey(c.key), c.expected);
        // textAfterKey only predicts; asking must not alter the text, or a handler that checks a
        // key in advance would apply it twice.
        EXPECT_EQ(combo.Text(), QStringLiteral("1234"));
    }
}

// Left to itself, a QComboBox makes the first item added to an empty list current, which would
// replace what the user has typed. Here "Jo" must survive, even when "Jones" is added, which
// begins with it.
TEST_F(FormFixture, FillingADropdownComboKeepsItsTypedTextAndRunsNoEvents) {
    ComboBox combo(&form, 120, 120, 2000, 315, ComboBox::vbComboDropdown, true);
    combo.show();
    QTest::keyClicks(&combo, QStringLiteral("Jo"));
    // The counters are attached after the typing, so its two changes are not counted and the
    // expected sum is zero.
    int changes = 0, clicks = 0;
    combo.onChange = [&] { ++changes; };
    combo.onClick = [&] { ++clicks; };
    // The spy also catches a choice that is made and undone again during filling, which the final
    // ListIndex of -1 would hide.
    QSignalSpy chosen(&combo, &QComboBox::currentIndexChanged);
    for (const char* item : {"Smith", "Jones", "adams"})
        combo.AddItem(QString::fromLatin1(item));
    EXPECT_EQ(combo.Text(), QStringLiteral("Jo"));
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.List(0), QStringLiteral("adams"));
    EXPECT_EQ(changes + clicks, 0);
    EXPECT_EQ(chosen.count(), 0);
}

// A pick-only list whose KeyDown discards every key: no key picks, the list open or closed,
// and Escape still closes the open list. Without a handler the open list picks on Return.
TEST_F(FormFixture, PickOnlyComboKeysGoToItsHandlersAlsoWithTheListOpen) {
    for (bool discard : {true, false}) {
        SCOPED_TRACE(discard);
        ComboBox combo(&form, 120, 120, 2000, 315, ComboBox::vbComboDropdownList);
        for (const char* item : {"Extreme", "Gotta do it", "Choice"})
            combo.AddItem(QString::fromLatin1(item));
        // Starting from the first entry gives the keys something to change. Without handlers, Down
        // leads to index 1, End to index 2, and C finds "Choice" there, so the text ends as
        // "Choice".
        combo.setListIndex(0);
        int clicks = 0;
        QStringList typed;
        combo.onClick = [&] { ++clicks; };
        if (discard) {
            combo.onKeyDown = [](int& keyCode, int) { keyCode = 0; };
            combo.onKeyPress = [&](int& keyAscii) {
                typed << QString::number(keyAscii);
                keyAscii = 0;
            };
        }
        combo.setFocus();
        for (auto [key, mods] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers()},
                                 {Qt::Key_End, {}},
                                 {Qt::Key_C, {}}}) {
            QTest::keyClick(&combo, key, mods);
        }
        EXPECT_EQ(combo.Text(), discard ? QStringLiteral("Extreme") : QStringLiteral("Choice"));
        QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(combo.view()->isVisible(), !discard);

        // The keys above may have moved the choice to index 2, and going back to 0 would then run
        // Click, so the counter is reset after this call.
        combo.setListIndex(0);
        clicks = 0;
        // The popup is opened by code because with the discarding handler Alt+Down has just failed
        // to open it.
        combo.showPopup();
        QAbstractItemView* list = combo.view();
        list->setFocus();
        // In the open list Down merely moves the highlight to "Gotta do it"; Return makes the
        // pick, hence one Click and not two.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(clicks, discard ? 0 : 1);
        EXPECT_EQ(combo.Text(),
                  discard ? QStringLiteral("Extreme") : QStringLiteral("Gotta do it"));
        if (list->isVisible())
            QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(combo.Text(),
                  discard ? QStringLiteral("Extreme") : QStringLiteral("Gotta do it"));
        if (discard) {
            // Zeroing the key code in KeyDown stops the key's action but not the KeyPress that
            // follows: "c" arrives as 99 and Return as 13. Down, End and Alt+Down carry no
            // character and leave no trace in the list.
            EXPECT_EQ(typed, (QStringList{"99", "13"}));
        }
    }
}

// What the accessibility view reports of a combo's entries: showing, at their places, while
// the list is open; not showing, and nowhere, before it first opens and after each way it
// closes. The open list looks as Qt's own combo list.
TEST_F(FormFixture, OnlyAnOpenComboListShowsItsEntries) {
    QAccessible::setActive(true);
    const QStringList entries{QStringLiteral("Extreme"), QStringLiteral("Gotta do it"),
                              QStringLiteral("Choice")};
    const struct {
        const char* how;
        std::function<void(ComboBox&)> close;
    } closings[] = {
        {"hidden by code", [](ComboBox& c) { c.hidePopup(); }},
        {"Escape", [](ComboBox& c) { QTest::keyClick(c.view(), Qt::Key_Escape); }},
        {"a pick", [](ComboBox& c) { QTest::keyClick(c.view(), Qt::Key_Return); }},
    };
    for (int style : {ComboBox::vbComboDropdown, ComboBox::vbComboDropdownList}) {
        for (const auto& closing : closings) {
            SCOPED_TRACE(std::to_string(style) + " " + closing.how);
            ComboBox combo(&form, 120, 120, 2000, 315, style);
            // A plain QComboBox with the same size, font, editability and entries serves as the
            // reference picture, so the comparison holds under whatever style the machine uses.
            QComboBox plain(&form);
            plain.setGeometry(combo.geometry().translated(0, 40));
            plain.setFont(combo.font());
            plain.setEditable(combo.isEditable());
            for (const QString& entry : entries) {
                combo.AddItem(entry);
                plain.addItem(entry);
            }
            combo.show();
            plain.show();
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo.view());
            ASSERT_NE(list, nullptr);
            // This must stop the test on failure, since the lambda below uses the child's number
            // as an index into entries.
            ASSERT_EQ(list->childCount(), 3);
            // Accessible rectangles are in screen coordinates, so the view is mapped to the screen
            // before comparing. Overlap is enough while showing; when hidden, the entry's
            // rectangle must be empty, not merely elsewhere.
            auto expectShowing = [&](bool showing) {
                EXPECT_EQ(list->state().invisible, !showing);
                for (int i = 0; i < list->childCount(); ++i) {
                    QAccessibleInterface* entry = list->child(i);
                    EXPECT_EQ(entry->text(QAccessible::Name), entries[i]);
                    EXPECT_EQ(entry->state().invisible, !showing) << i;
                    const QRect popup(combo.view()->mapToGlobal(QPoint(0, 0)),
                                      combo.view()->size());
                    if (showing) {
                        EXPECT_TRUE(popup.intersects(entry->rect())) << i;
                    } else {
                        EXPECT_TRUE(entry->rect().isEmpty()) << i;
                    }
                }
            };
            expectShowing(false);
            combo.showPopup();
            expectShowing(true);
            // Down moves the highlight before the picture is taken, and it also gives the Return
            // of the "a pick" case an entry to choose.
            QTest::keyClick(combo.view(), Qt::Key_Down);
            // The picture has to be taken before closing. It covers the popup's whole window, so a
            // differing frame or margin would show as well.
            const QImage shown = combo.view()->window()->grab().toImage();
            closing.close(combo);
            EXPECT_FALSE(combo.view()->isVisible());
            plain.showPopup();
            QTest::keyClick(plain.view(), Qt::Key_Down);
            EXPECT_EQ(shown, plain.view()->window()->grab().toImage()) << "drawn as Qt's own list";
            plain.hidePopup();
            expectShowing(false);
        }
    }
}

} // namespace
