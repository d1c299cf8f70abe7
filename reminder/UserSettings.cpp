/*
 * Reads and writes string values in the current user's registry. Both directions open the key,
 * creating it when it is missing, and close it before they return.
 */
#include "reminder/UserSettings.h"

#include "platform/registry/Registry.h"

#include <QStringList>

namespace reminder {

namespace {
bool openOrCreate(const QString& keyPath, win::HKEY* key) {
    return win::RegOpenKeyA(win::HKEY_CURRENT_USER, keyPath, key) == win::ERROR_SUCCESS ||
           win::RegCreateKeyA(win::HKEY_CURRENT_USER, keyPath, key) == win::ERROR_SUCCESS;
}
} // namespace

QString ReadUserSetting(const QString& keyPath, const QString& valueName) {
    win::HKEY key = 0;
    if (!openOrCreate(keyPath, &key))
        return QString();
    unsigned long type = win::REG_NONE;
    unsigned long size = 0;
    QString text;
    // Asked twice: first without a buffer, for the type and size, then for the bytes themselves. A
    // value of another type is left unread.
    if (win::RegQueryValueExA(key, valueName, &type, nullptr, &size) == win::ERROR_SUCCESS &&
        type == win::REG_SZ) {
        QByteArray data(static_cast<qsizetype>(size), '\0');
        if (win::RegQueryValueExA(key, valueName, &type, &data, &size) == win::ERROR_SUCCESS) {
            // The stored size normally counts the closing NUL, so the text is cut there; data
            // without one is taken whole.
            const qsizetype nul = data.indexOf('\0');
            text = QString::fromUtf8(nul < 0 ? data : data.left(nul));
        }
    }
    win::RegCloseKey(key);
    return text;
}

void WriteUserSetting(const QString& keyPath, const QString& valueName, const QString& text) {
    win::HKEY key = 0;
    if (!openOrCreate(keyPath, &key))
        return;
    QByteArray data = text.toUtf8();
    // The NUL belongs to the stored string and to its size: "10" is written as three bytes.
    data.append('\0');
    win::RegSetValueExA(key, valueName, win::REG_SZ, data, static_cast<unsigned long>(data.size()));
    win::RegCloseKey(key);
}

QString DamagedSettingsText() {
    const QStringList kept = win::takeDamagedHives();
    if (kept.isEmpty())
        return QString();
    const QChar cr(QLatin1Char('\r'));
    return QString(2, cr) + QStringLiteral("Settings could not be read. They have been kept as:") +
           cr + kept.join(cr) + cr + QStringLiteral("The settings start afresh.");
}

} // namespace reminder
