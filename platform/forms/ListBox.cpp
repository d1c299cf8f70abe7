/*
 * Keeps the chosen line in m_chosen, apart from Qt's own selection, so that Click runs only on a
 * real change. User selections arrive through selectionChanged, while changes by code raise
 * m_byCode around the Qt call to silence that slot and then update m_chosen themselves.
 */
#include "platform/forms/ListBox.h"

#include "platform/forms/ListOrder.h"

namespace forms {

ListBox::ListBox(QWidget* parent, int left, int top, int width, int height, bool sorted)
    : Control(parent, left, top, width, height), m_sorted(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    events().watch(this, ControlEvents::Keys | ControlEvents::Focus);
    events().watch(viewport(), ControlEvents::Mouse);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
}

QListWidgetItem* ListBox::itemOrRaise(int index, int error) const {
    QListWidgetItem* it = index >= 0 ? item(index) : nullptr;
    if (!it)
        vb::raise(error);
    return it;
}

void ListBox::AddItem(const QString& text, int index) {
    if (index < -1 || index > count())
        vb::raise(vb::errInvalidProcedureCall);
    // Resolves -1 to a real row, which the shift of m_chosen below relies on.
    if (index == -1)
        index = m_sorted ? sortedPosition(count(), text, [this](int i) { return item(i)->text(); })
                         : count();
    m_byCode = true;
    insertItem(index, text);
    m_byCode = false;
    // The chosen line moves down when the new one lands at or above it: with 3 chosen, inserting
    // at 2 makes it 4.
    if (m_chosen >= index)
        ++m_chosen;
    m_newIndex = index;
}

void ListBox::RemoveItem(int index) {
    QListWidgetItem* removed = itemOrRaise(index, vb::errInvalidProcedureCall);
    m_byCode = true;
    delete removed;
    m_byCode = false;
    // Qt may select a neighbour of the deleted line, so the selection is cleared explicitly and no
    // line stays chosen.
    if (m_chosen == index)
        choose(-1);
    else if (m_chosen > index)
        --m_chosen;
    m_newIndex = -1;
}

void ListBox::Clear() {
    m_byCode = true;
    clear();
    m_byCode = false;
    m_chosen = -1;
    m_newIndex = -1;
}

QString ListBox::List(int index) const {
    const QListWidgetItem* it = index >= 0 ? item(index) : nullptr;
    return it ? it->text() : QString();
}

void ListBox::setList(int index, const QString& text) {
    itemOrRaise(index, 381)->setText(text);
}

int ListBox::ListIndex() const {
    return m_chosen;
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count())
        vb::raise(380);
    if (index == m_chosen)
        return;
    choose(index);
    if (onClick)
        onClick();
}

void ListBox::choose(int index) {
    m_byCode = true;
    if (index < 0) {
        // Qt tracks the selection and the current row separately, so both are reset.
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_byCode = false;
    m_chosen = index;
}

void ListBox::selectionChanged() {
    if (m_byCode)
        return;
    const QList<QListWidgetItem*> chosen = selectedItems();
    const int index = chosen.isEmpty() ? -1 : row(chosen.front());
    if (index == m_chosen)
        return;
    // Stored before the handler runs, so that onClick reads the new ListIndex and Text.
    m_chosen = index;
    if (onClick)
        onClick();
}

QString ListBox::Text() const {
    return List(m_chosen);
}

int ListBox::ItemData(int index) const {
    // A line never given data reads as 0, because an unset QVariant converts to 0.
    return itemOrRaise(index, 381)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int data) {
    itemOrRaise(index, 381)->setData(Qt::UserRole, data);
}

} // namespace forms
