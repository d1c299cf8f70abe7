#pragma once
// The version API's file calls. A file's version record is a block of our own that the
// build appends to our executables and libraries: the 52-byte fixed file-version information
// (thirteen 32-bit fields, low byte first) followed by the 8-byte tag "KVVERS01". A file
// without that trailer has no version, as a Windows file without a version resource.
#include "platform/version/FileVersionInfo.h"

#include <QByteArray>
#include <QString>

namespace win {

inline constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BDu;
inline constexpr unsigned long kVersionBlockSize = 52;

// The size of the version block of the file (a Windows path), 0 when it has none. The handle
// is set to 0, as the real call does.
unsigned long GetFileVersionInfoSizeA(const QString& path, unsigned long* handle);
// The block into data (size bytes at most); false when the file has none.
bool GetFileVersionInfoA(const QString& path, unsigned long handle, unsigned long size,
                         QByteArray* data);
// "\" gives the fixed information inside the block: its address and length.
bool VerQueryValueA(const QByteArray& block, const QString& subBlock, const void** address,
                    unsigned* length);

// The build's side: appends (or replaces) the version trailer of a Linux file.
bool WriteFileVersion(const QString& linuxPath, const VS_FIXEDFILEINFO& info);
// The platform's side: the record of a Linux file, read with one open; false when it has none.
bool ReadFileVersion(const QString& linuxPath, VS_FIXEDFILEINFO& info);

} // namespace win
