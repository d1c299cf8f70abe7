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

// When the settings were found damaged (and so the data file's setting is gone): two line
// breaks and where the damaged settings were kept; else "".
QString DamagedSettingsText();

} // namespace reminder
