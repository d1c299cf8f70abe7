#pragma once
// The dates of [PROJECT] as the reminder shows them. Reading and writing the stored
// "mm dd yy" form, and the two-digit-year window, are the product's common date rules.
#include "common/DateText.h"

#include <QDate>
#include <QString>

namespace reminder {

// The form of the to-do list: "Jan 05 2026".
QString listedDateText(const QDate& date);

} // namespace reminder
