#pragma once
// Reference counts of shared files: HKLM ...\CurrentVersion\SharedDLLs holds one REG_DWORD
// per shared file, named by its full long path, counting the applications that use it.
#include "platform/registry/Registry.h"

#include <cstdint>
#include <QString>

namespace kvsetup {

// After a shared file was copied or found up to date; existed: it was on the target before.
void BumpSharedCount(const QString& path, bool shared, bool existed);
// A new file gets 1; one that was there without a count gets 2; a count n becomes n + 1.
// Neither the key nor the value is an install-log action.
void IncrementSharedCount(const QString& path, bool existed);
// A count stored as REG_DWORD, as four REG_BINARY bytes or as a number in a REG_SZ text of
// any length (the buffer is sized by a first query); false for anything else.
bool QueryCountValue(win::HKEY key, const QString& name, std::int32_t& count);

} // namespace kvsetup
