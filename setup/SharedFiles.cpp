#include "setup/SharedFiles.h"

#include "common/SharedHelpers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"
#include "setup/SetupPaths.h"
#include "setup/SetupRegistry.h"

#include <cmath>
#include <limits>

namespace kvsetup {

namespace {
// Builds the number from the last byte down, so 02 01 00 00 gives 258; data must hold at least
// four bytes.
std::int32_t littleEndian(const QByteArray& data) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | std::uint8_t(data.at(i));
    return std::int32_t(n);
}
} // namespace

bool QueryCountValue(win::HKEY key, const QString& name, std::int32_t& count) {
    unsigned long type = 0;
    unsigned long size = 0;
    if (win::RegQueryValueExA(key, name, &type, nullptr, &size) != win::ERROR_SUCCESS)
        return false;
    if (type == win::REG_SZ) {
        QString text;
        if (!common::QueryTextValue(key, name, text))
            return false;
        double value = 0;
        try {
            value = std::nearbyint(vb::Val(text));
        } catch (const vb::RuntimeError&) {
            return false; // too large for any count
        }
        if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return false;
        count = std::int32_t(value);
        return true;
    }
    if ((type != win::REG_DWORD && type != win::REG_BINARY) || size != 4)
        return false;
    QByteArray data(4, '\0');
    if (win::RegQueryValueExA(key, name, &type, &data, &size) != win::ERROR_SUCCESS ||
        data.size() < 4)
        return false;
    count = littleEndian(data);
    return true;
}

void BumpSharedCount(const QString& path, bool shared, bool existed) {
    if (shared)
        IncrementSharedCount(path, existed);
}

void IncrementSharedCount(const QString& path, bool existed) {
    const QString keyPath = WinCurrentVersionPath() + QStringLiteral("\\SharedDLLs");
    const QString longPath = LongPathOf(path);
    win::HKEY key = 0;
    if (!CreateKey(win::HKEY_LOCAL_MACHINE, keyPath, QString(), key))
        return;
    std::int32_t count = 0;
    // A value in a form that cannot be read counts as missing too and is overwritten.
    if (!QueryCountValue(key, longPath, count))
        count = existed ? 1 : 0;
    // At 2147483647 the count stays put, since adding one would overflow.
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
    SetDwordValue(key, longPath, count, false);
    CloseKey(key);
}

} // namespace kvsetup
