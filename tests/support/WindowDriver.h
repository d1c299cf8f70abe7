#pragma once
// Drives the organizer's windows as a user does, with the mouse and the keyboard, for every
// window test. The answers to message boxes come from the TestMachine (answers, boxes).
//     choose(w.Project.cbxPrjDescription, "Biology");   // open the list, click the entry
//     type(w.Project.tbxPrjTopic, "Cells");              // keys into a text box
//     chooseTab(w.SSTab1, 3);  click(w.cmdApply);
//     pickDateWith(w.Exam.btnExmDueDate, QDate(2026, 11, 20));  // the picker answers
#include <functional>
#include <QDate>
#include <QString>
#include <Qt>

class QWidget;

namespace forms {
class ComboBox;
class ListBox;
class TabControl;
class TextBox;
} // namespace forms

namespace kv {
class Calendar;
}

namespace kvtest {

// Opens the combo's list and clicks the entry: a pick also when it is the entry shown.
void choose(forms::ComboBox& combo, const QString& entry);
// Clicks the first line of the list that reads `line`.
void pick(forms::ListBox& list, const QString& line);
// Gives the control the focus and types the text, key by key.
void type(QWidget& control, const QString& text);
void type(forms::TextBox& box, const QString& text);
// One key, with its modifiers, into the control (given the focus first).
void press(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void press(forms::TextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click in the middle of the control.
void click(QWidget& control);
void click(forms::TextBox& box);
// Clicks the tab's caption.
void chooseTab(forms::TabControl& tabs, int tab);

// The date picker: `drive` runs on it once it is on screen (inside its modal loop).
void whenPickerShows(std::function<void(kv::Calendar&)> drive);
// Double-clicks the day's cell; false when the month shows no such cell.
bool doubleClickDay(kv::Calendar& picker, const QDate& day);
// Clicks the control and picks the day in the picker it opens; a refused day cancels it.
void pickDateWith(QWidget& control, const QDate& day);
void pickDateWith(forms::TextBox& box, const QDate& day);
// Clicks the control and cancels the picker it opens.
void cancelPickerWith(QWidget& control);
void cancelPickerWith(forms::TextBox& box);

} // namespace kvtest
