#pragma once
// A combo box, either a drop-down combo (the user types or picks) or a pick-only drop-down
// list. Click runs when the user picks an entry from the list (mouse or keyboard) and when
// code sets ListIndex; never when code sets Text. Change (drop-down combo only) runs when the
// text changes by typing or by code setting Text, not for a pick. Code may set any text, also
// on a pick-only list: an entry equal to it (without regard to case) becomes the chosen one,
// else none is chosen and the text stands on its own. Typing over the text of a drop-down
// combo leaves no entry chosen (ListIndex -1). While the list of a pick-only list is open, its
// keys still go to its KeyDown and KeyPress, which may discard them there too (the keys that
// pick from the open list, Return, Enter, F4 and Alt+Down, pick only when KeyDown lets them);
// Escape closes the list without a pick whatever they do. A closed list's entries are not
// on the screen, for the accessibility view too.
#include "platform/forms/Control.h"

#include <functional>
#include <optional>
#include <QComboBox>

namespace forms {

class ComboBox : public Control<QComboBox> {
public:
    enum StyleValue { vbComboDropdown = 0, vbComboDropdownList = 2 };

    ComboBox(QWidget* parent, int left, int top, int width, int height, int style = vbComboDropdown,
             bool sorted = false);

    int Style() const { return m_style; }
    void AddItem(const QString& item, int index = -1); // as ListBox::AddItem
    void RemoveItem(int index);
    void Clear(); // empties the list and the text
    int ListCount() const { return count(); }
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListIndex() const;
    void setListIndex(int index); // runs Click when it changes; error 380 outside -1..count-1
    QString Text() const;
    void setText(const QString& text);
    int ItemData(int index) const;
    void setItemData(int index, int data);
    int NewIndex() const { return m_newIndex; }
    bool Sorted() const { return m_sorted; }

    // As TextBox::textAfterKey, over the typed text of a drop-down combo; a pick-only list
    // keeps its text whatever key comes.
    QString textAfterKey(int keyAscii) const;

    std::function<void()> onClick;
    std::function<void()> onChange;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class EntryList;

    int findEntry(const QString& text, Qt::CaseSensitivity cs) const;
    void chooseQuietly(int index);
    void changed();
    void checkIndex(int index, int error) const;

    EntryList* m_list;
    int m_style;
    bool m_sorted;
    int m_newIndex = -1;
    std::optional<QString> m_ownText; // pick-only list showing a text set by code
    QString m_lastText;
    bool m_byCode = false;
    bool m_listWatched = false;
    int m_decidedKey = 0; // the open list's picking key that KeyDown has judged
    bool m_decidedDiscard = false;
};

} // namespace forms
