#include "platform/forms/ComboBox.h"

#include "platform/forms/KeyCodes.h"
#include "platform/forms/ListOrder.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

namespace forms {

// The combo's list. A closed list has no entries on the screen: its entries have no place
// there, so the accessibility view reports them as not showing, as it reports the list.
// Otherwise it looks and measures as Qt's own list of a combo.
class ComboBox::EntryList : public QListView {
public:
    explicit EntryList(ComboBox* combo) : m_combo(combo) {}

    // The combo measures the entries just before its list opens.
    bool opening = false;

    QRect visualRect(const QModelIndex& index) const override {
        if (!isVisible() && !opening)
            return QRect();
        return QListView::visualRect(index);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        resizeContents(viewport()->width(), contentsSize().height());
        QListView::resizeEvent(event);
    }
    void initViewItemOption(QStyleOptionViewItem* option) const override {
        QListView::initViewItemOption(option);
        option->showDecorationSelected = true;
        option->font = m_combo->font();
    }
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionComboBox combo;
        combo.initFrom(m_combo);
        combo.editable = m_combo->isEditable();
        if (m_combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &combo, m_combo)) {
            // A list drawn as a menu fills what its entries leave empty as a menu does.
            QStyleOptionMenuItem menu;
            menu.initFrom(this);
            menu.palette = palette();
            menu.state = QStyle::State_None;
            menu.checkType = QStyleOptionMenuItem::NotCheckable;
            menu.menuRect = event->rect();
            menu.maxIconWidth = 0;
            menu.reservedShortcutWidth = 0;
            QPainter painter(viewport());
            m_combo->style()->drawControl(QStyle::CE_MenuEmptyArea, &menu, &painter, this);
        }
        QListView::paintEvent(event);
    }

private:
    ComboBox* m_combo;
};

ComboBox::ComboBox(QWidget* parent, int left, int top, int width, int height, int style,
                   bool sorted)
    : Control(parent, left, top, width, height), m_style(style), m_sorted(sorted) {
    setMaxVisibleItems(8);
    // The list's delegate is the combo's own choice for its style; it stays with the new list.
    QAbstractItemDelegate* delegate = itemDelegate();
    delegate->setParent(this);
    m_list = new EntryList(this);
    setView(m_list);
    setItemDelegate(delegate);
    if (m_style == vbComboDropdown) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // Qt chooses the entry that a typed text names when typing ends, and reports it as a
        // pick; here only a pick from the list is one.
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { changed(); });
        events().watch(lineEdit(), ControlEvents::Mouse);
    }
    events().watch(this);
    connect(this, &QComboBox::activated, this, [this] {
        m_ownText.reset();
        m_lastText = Text();
        update();
        if (onClick)
            onClick();
    });
}

void ComboBox::checkIndex(int index, int error) const {
    if (index < 0 || index >= count())
        vb::raise(error);
}

int ComboBox::findEntry(const QString& text, Qt::CaseSensitivity cs) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, cs) == 0)
            return i;
    return -1;
}

// Changes the chosen entry without the Qt side effects the list controls do not have:
// the text of a drop-down combo stays what it was unless `index` says otherwise.
void ComboBox::chooseQuietly(int index) {
    const QString text = m_style == vbComboDropdown ? lineEdit()->text() : QString();
    m_byCode = true;
    setCurrentIndex(index);
    if (m_style == vbComboDropdown && index < 0)
        lineEdit()->setText(text);
    m_byCode = false;
}

void ComboBox::AddItem(const QString& text, int index) {
    const int entries = count();
    if (index < -1 || index > entries)
        vb::raise(vb::errInvalidProcedureCall);
    // An explicit index is used as given, even on a sorted list; only -1 asks for the sorted place
    // or the end. With 3 entries, -1 to 3 are accepted.
    if (index == -1)
        index = m_sorted ? sortedPosition(entries, text, [this](int i) { return itemText(i); })
                         : entries;
    m_byCode = true;
    if (entries > 0) {
        insertItem(index, text);
    } else {
        // Qt chooses the first entry of an empty list; the list controls choose none, and
        // that passing choice is not reported to anyone.
        const QString editText = m_style == vbComboDropdown ? lineEdit()->text() : QString();
        const QSignalBlocker quiet(this);
        insertItem(index, text);
        setCurrentIndex(-1);
        // Choosing -1 empties the editor, so what the user had typed before the first entry came
        // is put back.
        if (m_style == vbComboDropdown)
            lineEdit()->setText(editText);
    }
    m_byCode = false;
    m_newIndex = index;
}

void ComboBox::RemoveItem(int index) {
    checkIndex(index, vb::errInvalidProcedureCall);
    const bool wasChosen = currentIndex() == index;
    // Read before the removal, because Qt moves the choice to a neighbouring entry and writes its
    // text into the editor. Removing the chosen entry leaves none chosen and the typed text
    // unchanged.
    const QString editText = m_style == vbComboDropdown ? lineEdit()->text() : QString();
    m_byCode = true;
    removeItem(index);
    if (wasChosen) {
        setCurrentIndex(-1);
        if (m_style == vbComboDropdown)
            lineEdit()->setText(editText);
    }
    m_byCode = false;
    m_newIndex = -1;
}

void ComboBox::Clear() {
    m_byCode = true;
    clear();
    if (m_style == vbComboDropdown)
        lineEdit()->clear();
    m_byCode = false;
    m_ownText.reset();
    m_newIndex = -1;
    // Runs after the editor is empty, so onChange is called once, and not at all if the text was
    // already empty.
    changed();
}

QString ComboBox::List(int index) const {
    // Reading outside the list gives an empty string, whereas setList raises error 381 for the
    // same index.
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::setList(int index, const QString& text) {
    checkIndex(index, 381);
    setItemText(index, text);
}

int ComboBox::ListIndex() const {
    // Qt keeps its current index while the user types. With "Red" chosen, the text "red" still
    // returns its index, but "Redd" returns -1.
    if (m_style != vbComboDropdownList && currentIndex() >= 0 &&
        itemText(currentIndex()).compare(lineEdit()->text(), Qt::CaseInsensitive) != 0)
        return -1; // typed over the chosen entry
    return currentIndex();
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= count())
        vb::raise(380);
    // With an own text showing, ListIndex() is already -1, yet setting -1 must go on to remove
    // that text and run onClick.
    if (index == ListIndex() && !m_ownText)
        return;
    m_ownText.reset();
    chooseQuietly(index);
    // chooseQuietly keeps the editor's text for -1; here no entry also means no text.
    if (m_style == vbComboDropdown && index < 0)
        lineEdit()->clear();
    m_lastText = Text();
    update();
    if (onClick)
        onClick();
}

QString ComboBox::Text() const {
    if (m_style == vbComboDropdown)
        return lineEdit()->text();
    if (m_ownText)
        return *m_ownText;
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void ComboBox::setText(const QString& text) {
    // An exact match wins over an earlier one that differs in case: with entries "abc" and "ABC",
    // the text "ABC" chooses index 1. Among equal entries the first is taken.
    int entry = findEntry(text, Qt::CaseSensitive);
    if (entry < 0)
        entry = findEntry(text, Qt::CaseInsensitive);
    if (m_style == vbComboDropdown) {
        m_byCode = true;
        setCurrentIndex(entry);
        // Must follow setCurrentIndex, which writes the entry's own spelling into the editor; the
        // caller's spelling is the one that stays.
        lineEdit()->setText(text);
        m_byCode = false;
        changed();
        return;
    }
    chooseQuietly(entry);
    if (entry >= 0)
        m_ownText.reset();
    else
        m_ownText = text;
    update();
}

QString ComboBox::textAfterKey(int keyAscii) const {
    if (m_style != vbComboDropdown)
        return Text();
    const QLineEdit* editor = lineEdit();
    // A selection counts from its start, wherever the caret is: with "bc" selected in "abcd",
    // start is 1 and the length passed on is 2.
    const int start =
        editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
    return textAfterTyping(editor->text(), start, static_cast<int>(editor->selectedText().size()),
                           keyAscii, false);
}

void ComboBox::changed() {
    if (m_style != vbComboDropdown)
        return;
    const QString text = lineEdit()->text();
    if (text == m_lastText)
        return;
    // Stored before the handler runs, so a handler that sets the same text again does not call
    // itself endlessly.
    m_lastText = text;
    if (onChange)
        onChange();
}

int ComboBox::ItemData(int index) const {
    checkIndex(index, 381);
    return itemData(index).toInt();
}

void ComboBox::setItemData(int index, int data) {
    checkIndex(index, 381);
    QComboBox::setItemData(index, data);
}

void ComboBox::showPopup() {
    m_list->opening = true;
    const auto opened = qScopeGuard([this] { m_list->opening = false; });
    if (m_style == vbComboDropdownList) {
        if (!m_listWatched)
            events().watch(view(), ControlEvents::Keys);
        m_listWatched = true;
        QComboBox::showPopup();
        // The list's own key filters come and go with the popup; these go before them, and
        // Escape before the handlers.
        view()->installEventFilter(&events());
        view()->installEventFilter(this);
        return;
    }
    QComboBox::showPopup();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (!m_listWatched || watched != view())
        return QComboBox::eventFilter(watched, event);
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The open list picks on these keys before they arrive as keys: KeyDown is asked
        // first, and the key press that follows belongs to this decision.
        const bool picks = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_F4 ||
                           (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (!picks)
            return false;
        int keyCode = keyCodeOf(*key);
        if (onKeyDown)
            onKeyDown(keyCode, shiftOf(key->modifiers()));
        // Kept for the KeyPress that follows, so that KeyDown is not asked twice about one key.
        m_decidedKey = key->key();
        m_decidedDiscard = keyCode == 0;
        if (!m_decidedDiscard)
            return false;
        // Accepting and swallowing the override keeps the list from picking; the key then arrives
        // as an ordinary KeyPress and is finished below.
        key->accept();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        hidePopup();
        return true;
    }
    // Other keys go on to events(), which runs KeyDown and KeyPress for them.
    if (key->key() != m_decidedKey)
        return false;
    m_decidedKey = 0;
    int keyAscii = keyAsciiOf(*key);
    // A discarded picking key has had its KeyDown but still gets its KeyPress if it types a
    // character. Returning true then keeps it from events() and the list.
    if (m_decidedDiscard && keyAscii != 0 && onKeyPress)
        onKeyPress(keyAscii);
    return true;
}

void ComboBox::paintEvent(QPaintEvent* event) {
    if (!m_ownText) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // No entry is chosen while an own text stands, so the style option would otherwise draw an
    // empty label.
    option.currentText = *m_ownText;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace forms
