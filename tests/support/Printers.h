#pragma once
// How GoogleTest shows the product's values in a failure: texts in quotes, lists of texts,
// dates, URLs and the message boxes shown.
#include "platform/forms/MsgBox.h"

#include <ostream>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '(' << list.join(QStringLiteral(" | ")).toStdString() << ')';
}
inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}

namespace vb {
inline void PrintTo(const MsgBoxCall& box, std::ostream* os) {
    *os << '[' << box.title.toStdString() << "] " << box.prompt.toStdString() << " (buttons "
        << box.buttons << ')';
}
} // namespace vb
