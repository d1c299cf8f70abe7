/*
 * Keeps a 60-byte version trailer at the end of a file. The readers go through readTrailer, which
 * yields either the whole 52-byte block or nothing. The Windows-style calls translate a Windows
 * path first, while ReadFileVersion and WriteFileVersion take Linux paths as they are. Nothing is
 * cached, so the size query and the fetch each read the file anew.
 */
#include "platform/version/FileVersion.h"

#include "platform/machine/Machine.h"

#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

const QByteArray kTag("KVVERS01");
constexpr qint64 kTrailerSize = qint64(kVersionBlockSize) + 8;

// The block at the end of the file, or an empty one. Read with one look at the file and one
// read of its end: version checks run for every file a setup copies.
QByteArray readTrailer(const QString& linuxPath) {
    if (linuxPath.isEmpty())
        return QByteArray();
    const int fd = ::open(QFile::encodeName(linuxPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray trailer(kTrailerSize, Qt::Uninitialized);
    // The size test comes before the read so that the offset cannot go negative; a short read
    // counts as no trailer.
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kTrailerSize &&
                      ::pread(fd, trailer.data(), std::size_t(kTrailerSize),
                              off_t(st.st_size - kTrailerSize)) == kTrailerSize;
    ::close(fd);
    if (!read || !trailer.endsWith(kTag))
        return QByteArray();
    const QByteArray block = trailer.left(qsizetype(kVersionBlockSize));
    std::uint32_t signature = 0;
    // Goes from the highest byte down: BD 04 EF FE in the file gives 0xFEEF04BD on any host.
    for (int i = 3; i >= 0; --i)
        signature = (signature << 8) | std::uint8_t(block.at(i));
    return signature == VS_FFI_SIGNATURE ? block : QByteArray();
}

} // namespace

unsigned long GetFileVersionInfoSizeA(const QString& path, unsigned long* handle) {
    if (handle)
        *handle = 0;
    return (unsigned long)readTrailer(machine::toLinuxPath(path)).size();
}

// A size below 52 cuts the block short and still returns true; VerQueryValueA then refuses it.
bool GetFileVersionInfoA(const QString& path, unsigned long /*handle*/, unsigned long size,
                         QByteArray* data) {
    const QByteArray block = readTrailer(machine::toLinuxPath(path));
    if (block.isEmpty() || !data)
        return false;
    *data = block.left(qsizetype(size));
    return true;
}

bool VerQueryValueA(const QByteArray& block, const QString& subBlock, const void** address,
                    unsigned* length) {
    if (subBlock != QLatin1String("\\") || block.size() < qsizetype(kVersionBlockSize))
        return false;
    // The address points into the caller's block, so it holds only while that array lives
    // unchanged.
    if (address)
        *address = block.constData();
    if (length)
        *length = kVersionBlockSize;
    return true;
}

bool ReadFileVersion(const QString& linuxPath, VS_FIXEDFILEINFO& info) {
    const QByteArray block = readTrailer(linuxPath);
    if (block.size() != qsizetype(kVersionBlockSize))
        return false;
    std::memcpy(&info, block.constData(), sizeof info);
    return true;
}

bool WriteFileVersion(const QString& linuxPath, const VS_FIXEDFILEINFO& info) {
    QFile file(linuxPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    qint64 end = file.size();
    // An old trailer is overwritten, not stacked: a stamped file of 1060 bytes gives end 1000 and
    // finishes at 1060 again.
    if (!readTrailer(linuxPath).isEmpty())
        end -= kTrailerSize;
    VS_FIXEDFILEINFO stamped = info;
    // Set whatever the caller passed, since readTrailer rejects a block without it.
    stamped.dwSignature = VS_FFI_SIGNATURE;
    std::uint32_t fields[kVersionBlockSize / 4];
    std::memcpy(fields, &stamped, sizeof fields);
    QByteArray block;
    for (unsigned i = 0; i < kVersionBlockSize / 4; ++i)
        for (int b = 0; b < 4; ++b)
            block.append(char((fields[i] >> (8 * b)) & 0xFF));
    block += kTag;
    return file.resize(end) && file.seek(end) && file.write(block) == block.size();
}

} // namespace win
