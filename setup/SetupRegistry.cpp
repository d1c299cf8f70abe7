/*
 * Opens, creates and writes registry keys and brackets a logged change with an install-log action:
 * opened before the call, committed on success, aborted on failure. Handles and their full paths
 * are kept in one cache, filled by OpenKey and CreateKey, from which the value writers get the
 * readable key name for the log. A handle from elsewhere that is no root therefore has an empty
 * path in the log.
 */
#include "setup/SetupRegistry.h"

#include "platform/forms/MsgBox.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"

#include <vector>

namespace kvsetup {

namespace {

struct CachedKey {
    win::HKEY Handle = 0;
    QString Path;
};

std::vector<CachedKey>& keyCache() {
    static std::vector<CachedKey> cache;
    return cache;
}

void reportRegistryError() {
    ShowSetupMessage(LoadResText(462), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
}

bool setValue(win::HKEY handle, const QString& name, unsigned long type, const QByteArray& data,
              bool log) {
    if (log)
        LogNewAction(QStringLiteral("RegValue"), ActionData(KeyPathOf(handle), name));
    const bool ok = win::RegSetValueExA(handle, name, type, data, (unsigned long)data.size()) ==
                    win::ERROR_SUCCESS;
    if (ok) {
        if (log)
            LogCommit();
        return true;
    }
    reportRegistryError();
    if (log)
        LogAbort();
    return false;
}

} // namespace

QString WinCurrentVersionPath() {
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
}

QString RootKeyName(win::HKEY handle) {
    // The root handles are fixed numbers in Windows, so they are recognised without the cache.
    switch (handle) {
    case 0x80000000u:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case 0x80000001u:
        return QStringLiteral("HKEY_CURRENT_USER");
    case 0x80000002u:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case 0x80000003u:
        return QStringLiteral("HKEY_USERS");
    default:
        return QString();
    }
}

QString KeyPathOf(win::HKEY handle) {
    const QString root = RootKeyName(handle);
    if (!root.isEmpty())
        return root;
    const int i = FindCachedKey(handle);
    return i < 0 ? QString() : keyCache()[std::size_t(i)].Path;
}

int FindCachedKey(win::HKEY handle) {
    const auto& cache = keyCache();
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (cache[i].Handle == handle)
            return int(i);
    return -1;
}

// CloseKey leaves its entry in the cache. When the system hands out the same number again, the new
// path replaces the old one here, so one handle has one entry.
void CacheKeyPath(win::HKEY handle, const QString& path) {
    const int i = FindCachedKey(handle);
    if (i < 0)
        keyCache().push_back({handle, path});
    else
        keyCache()[std::size_t(i)].Path = path;
}

bool OpenKey(win::HKEY root, const QString& path, win::HKEY& handle) {
    if (win::RegOpenKeyA(root, path, &handle) != win::ERROR_SUCCESS)
        return false;
    CacheKeyPath(handle, KeyPathOf(root) + QLatin1Char('\\') + path);
    return true;
}

// With path "SOFTWARE" and subkey "\Kv" the key "SOFTWARE\Kv" is made, and the log gets the root
// name plus "\SOFTWARE" and "Kv" as separate texts. The leading backslash is dropped to avoid a
// doubled one.
bool CreateKey(win::HKEY root, const QString& path, const QString& subkey, win::HKEY& handle) {
    if (path.isEmpty())
        return false;
    const QString sub = subkey.startsWith(QLatin1Char('\\')) ? subkey.mid(1) : subkey;
    const QString full = sub.isEmpty() ? path : path + QLatin1Char('\\') + sub;
    const QString rootName = KeyPathOf(root);
    const bool logged = !sub.isEmpty();
    if (logged)
        LogNewAction(QStringLiteral("RegKey"),
                     ActionData(rootName + QLatin1Char('\\') + path, sub));
    if (win::RegCreateKeyA(root, full, &handle) == win::ERROR_SUCCESS) {
        if (logged)
            LogCommit();
        CacheKeyPath(handle, rootName + QLatin1Char('\\') + full);
        return true;
    }
    reportRegistryError();
    if (logged)
        LogAbort();
    return false;
}

bool CloseKey(win::HKEY handle) {
    return win::RegCloseKey(handle) == win::ERROR_SUCCESS;
}

bool SetTextValue(win::HKEY handle, const QString& name, const QString& text, bool log) {
    if (handle == 0)
        return false;
    // REG_SZ data includes the closing zero byte, so "ab" is written as three bytes.
    QByteArray data = text.toUtf8();
    data.append('\0');
    return setValue(handle, name, win::REG_SZ, data, log);
}

// REG_DWORD is stored with the low byte first: 258 becomes 02 01 00 00. Going through unsigned
// keeps the shifts plain for negative numbers, and -1 becomes four FF bytes.
bool SetDwordValue(win::HKEY handle, const QString& name, std::int32_t number, bool log) {
    const auto n = std::uint32_t(number);
    QByteArray data;
    for (int i = 0; i < 4; ++i)
        data.append(char((n >> (8 * i)) & 0xFF));
    return setValue(handle, name, win::REG_DWORD, data, log);
}

} // namespace kvsetup
