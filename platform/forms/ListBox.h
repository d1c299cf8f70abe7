#pragma once
// A list box with one chosen line. Click runs when the chosen line changes: by the mouse, by
// the keyboard, or by code setting ListIndex. AddItem, RemoveItem and Clear run no Click.
#include "platform/forms/Control.h"

#include <functional>
#include <QListWidget>

namespace forms {

class ListBox : public Control<QListWidget> {
public:
    ListBox(QWidget* parent, int left, int top, int width, int height, bool sorted = false);

    // index -1: at the end, or in its sorted place in a sorted list; error 5 beyond the end.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index); // error 5 for a line that does not exist
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const; // "" for a line that does not exist
    void setList(int index, const QString& text);
    int ListIndex() const;         // -1: no line chosen
    void setListIndex(int index);  // -1 chooses none; error 380 outside -1 to ListCount - 1
    QString Text() const;          // the chosen line, "" when none
    int ItemData(int index) const; // error 381 for a line that does not exist
    void setItemData(int index, int data);
    int NewIndex() const { return m_newIndex; }
    bool Sorted() const { return m_sorted; }

    std::function<void()> onClick;

private:
    void choose(int index);
    void selectionChanged();
    QListWidgetItem* itemOrRaise(int index, int error) const;

    bool m_sorted;
    int m_newIndex = -1;
    int m_chosen = -1;
    bool m_byCode = false;
};

} // namespace forms
