#pragma once
// Where a sorted list or combo box puts a new entry: after the entries that sort before it
// or equal to it, without regard to case, as the list controls sort.
#include <QString>

namespace forms {

template <class ItemText> int sortedPosition(int count, const QString& text, ItemText itemText) {
    int low = 0, high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(itemText(mid), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace forms
