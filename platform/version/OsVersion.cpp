/*
 * Answers the version query from the machine's platform kind, once the record's size field has
 * passed the check.
 */
#include "platform/version/OsVersion.h"

#include "platform/machine/Machine.h"

namespace win {

int GetVersionExA(OSVERSIONINFO* info) {
    if (!info || info->dwOSVersionInfoSize != OSVERSIONINFO_SIZE)
        return 0;
    const machine::PlatformKind kind = machine::platformKind();
    // Windows 95 reports 4.0 build 950, Windows NT 4.0 build 1381.
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = kind.nt ? 1381 : 950;
    info->dwPlatformId = kind.nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
    // Cleared so that text from an earlier use of the record does not remain.
    info->szCSDVersion.clear();
    return 1;
}

} // namespace win
