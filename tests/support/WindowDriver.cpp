/*
 * Turns user actions into Qt test events on the real widgets, so that the windows' own handlers
 * run. Text box variants pass the inner editor to the widget versions, since that is the widget
 * that takes the input. The date picker runs its own modal loop, so its actions are queued before
 * the click that opens it.
 */
#include "tests/support/WindowDriver.h"

#include "organizer/session/Calendar.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace kvtest {

// The popup is opened first so that the entry has a place on screen to click. An unknown entry
// fails before anything opens.
void choose(forms::ComboBox& combo, const QString& entry) {
    const int target = combo.findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(target, 0)).center());
    ASSERT_EQ(combo.currentIndex(), target);
}

void pick(forms::ListBox& list, const QString& line) {
    const QList<QListWidgetItem*> found = list.findItems(line, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << line.toStdString();
    // Brings the line into view; the rectangle of a line scrolled out would lie outside the
    // viewport and the click would miss it.
    list.scrollToItem(found.front());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(found.front()).center());
}

void type(QWidget& control, const QString& text) {
    control.setFocus();
    QTest::keyClicks(&control, text);
}

void type(forms::TextBox& box, const QString& text) {
    type(*box.editor(), text);
}

void press(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    control.setFocus();
    QTest::keyClick(&control, key, modifiers);
}

void press(forms::TextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    press(*box.editor(), key, modifiers);
}

void click(QWidget& control) {
    QTest::mouseClick(&control, Qt::LeftButton);
}

void click(forms::TextBox& box) {
    click(*box.editor());
}

void chooseTab(forms::TabControl& tabs, int tab) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// Must be called before the click that opens the picker. The zero timer fires once an event loop
// runs, which is then the picker's modal one. The function is copied into the timer, so it may
// outlive the caller's variables.
void whenPickerShows(std::function<void(kv::Calendar&)> drive) {
    QTimer::singleShot(0, [drive] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* picker = qobject_cast<kv::Calendar*>(top); picker && picker->isVisible()) {
                drive(*picker);
                return;
            }
        }
        ADD_FAILURE() << "no date picker on screen";
    });
}

// Year and month are set first, so that the cells are searched for the wanted month. Captions
// carry a leading blank: the 7th is looked for as " 7". Hidden cells are skipped, as they offer
// nothing to click.
bool doubleClickDay(kv::Calendar& picker, const QDate& day) {
    picker.cld_YearScroll.setValue(day.year());
    picker.cld_Scroll.setValue(day.month());
    for (int i = 0; i <= 37; ++i) {
        forms::Label& cell = picker.cld_Day[i];
        if (cell.Visible() && cell.Caption() == QLatin1Char(' ') + QString::number(day.day())) {
            QTest::mouseDClick(&cell, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void pickDateWith(QWidget& control, const QDate& day) {
    whenPickerShows([day](kv::Calendar& picker) {
        if (!doubleClickDay(picker, day))
            ADD_FAILURE() << "no cell for " << day.toString().toStdString();
        // A picker still open, because the day was refused or not found, is cancelled; otherwise
        // its modal loop would go on and the click below would not return.
        if (picker.isVisible())
            picker.cld_Cancel.click();
    });
    click(control);
}

void pickDateWith(forms::TextBox& box, const QDate& day) {
    pickDateWith(*box.editor(), day);
}

// The cancel is queued first, because the click returns only after the picker has closed.
void cancelPickerWith(QWidget& control) {
    whenPickerShows([](kv::Calendar& picker) { picker.cld_Cancel.click(); });
    click(control);
}

void cancelPickerWith(forms::TextBox& box) {
    cancelPickerWith(*box.editor());
}

} // namespace kvtest
