#pragma once
// The reminder's own reader and writer of the organizer's settings: string values under
// HKEY_CURRENT_USER. Neither reports a failure.
#include <QString>

namespace reminder {

// The organizer's program key, where DataSource, Check and Bell live.
inline const QString ProgramKey = QStringLiteral("Software\\Ortolan\\Kestrova");

// The stored text; "" when the value is missing or not a string. A missing key is created
// empty.
QString ReadUserSetting(const QString& keyPath, const QString& valueName);
void WriteUserSetting(const QString& keyPath, const QString& valueName, const QString& text);

} // namespace reminder
