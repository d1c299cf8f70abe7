#pragma once
// The platform query of the version API: which Windows the programs believe they run on,
// taken from the machine's platform kind.
#include <cstdint>
#include <QString>

namespace win {

inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1; // the Windows 95 family
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// The version record in its 8-bit-character form; the caller sets the size (148) first.
struct OSVERSIONINFO {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    QString szCSDVersion; // at most 127 characters
};
inline constexpr std::uint32_t OSVERSIONINFO_SIZE = 148;

// Fills the record and returns non-zero; returns 0 and leaves it alone when its size is
// not 148, as the real call refuses a record it does not know.
int GetVersionExA(OSVERSIONINFO* info);

} // namespace win
