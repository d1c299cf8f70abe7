#include "platform/version/VerInstall.h"

#include "platform/machine/Machine.h"
#include "platform/version/FileVersion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace win {

namespace {

QString joined(const QString& dir, const QString& name) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('\\') + name;
}

bool versionOf(const QString& path, VS_FIXEDFILEINFO& info) {
    unsigned long handle = 0;
    QByteArray block;
    const void* address = nullptr;
    unsigned length = 0;
    if (GetFileVersionInfoSizeA(path, &handle) == 0 ||
        !GetFileVersionInfoA(path, handle, kVersionBlockSize, &block) ||
        !VerQueryValueA(block, QStringLiteral("\\"), &address, &length) ||
        length != kVersionBlockSize)
        return false;
    std::memcpy(&info, address, sizeof info);
    return true;
}

bool older(const VS_FIXEDFILEINFO& a, const VS_FIXEDFILEINFO& b) {
    if (a.dwFileVersionMS != b.dwFileVersionMS)
        return a.dwFileVersionMS < b.dwFileVersionMS;
    return a.dwFileVersionLS < b.dwFileVersionLS;
}

} // namespace

unsigned long VerInstallFileA(unsigned long flags, const QString& srcName, const QString& destName,
                              const QString& srcDir, const QString& destDir,
                              const QString& /*curDir*/, QString* tmpFile, unsigned tmpFileLength) {
    const QString source = joined(srcDir, srcName);
    const QString dest = joined(destDir, destName);
    const QString sourceOnLinux = machine::toLinuxPath(source);
    const QString destOnLinux = machine::toLinuxPath(dest);
    const QFileInfo sourceInfo(sourceOnLinux);
    if (sourceOnLinux.isEmpty() || !sourceInfo.isFile() || !sourceInfo.isReadable())
        return VIF_CANNOTREADSRC;
    if (destOnLinux.isEmpty())
        return VIF_CANNOTCREATE;
    const QFileInfo destInfo(destOnLinux);
    if (destInfo.exists()) {
        if (!destInfo.isFile())
            return VIF_CANNOTDELETE;
        if (!(destInfo.permissions() & QFileDevice::WriteOwner))
            return VIF_WRITEPROT;
        VS_FIXEDFILEINFO have{};
        VS_FIXEDFILEINFO offered{};
        if (!(flags & VIFF_FORCEINSTALL) && versionOf(dest, have) && versionOf(source, offered) &&
            older(offered, have))
            return VIF_SRCOLD;
    }

    const QString tempName =
        QStringLiteral("VIF%1.TMP")
            .arg(QRandomGenerator::global()->generate() & 0xFFFFF, 5, 16, QLatin1Char('0'));
    const QString tempOnLinux = destInfo.absolutePath() + QLatin1Char('/') + tempName;
    QFile in(sourceOnLinux);
    QFile out(tempOnLinux);
    if (!in.open(QIODevice::ReadOnly))
        return VIF_CANNOTREADSRC;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return VIF_CANNOTCREATE;
    // The kernel copies between the two files itself; a file system that cannot falls back
    // to one buffer for the run (a fresh megabyte for every small file costs more than its
    // copy).
    bool copied = false;
    {
        const int from = in.handle();
        const int to = out.handle();
        qint64 left = sourceInfo.size();
        while (left > 0) {
            const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t(left), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        copied = left == 0;
        if (!copied) {
            // Start over with plain reads and writes.
            ::lseek(from, 0, SEEK_SET);
            ::lseek(to, 0, SEEK_SET);
            if (::ftruncate(to, 0) != 0) {
                out.close();
                QFile::remove(tempOnLinux);
                return VIF_OUTOFSPACE;
            }
        }
    }
    static QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (!copied) {
        const qint64 n = ::read(in.handle(), buffer.data(), std::size_t(buffer.size()));
        if (n < 0) {
            out.close();
            QFile::remove(tempOnLinux);
            return VIF_CANNOTREADSRC;
        }
        if (n == 0)
            break;
        if (::write(out.handle(), buffer.constData(), std::size_t(n)) != n) {
            out.close();
            QFile::remove(tempOnLinux);
            return VIF_OUTOFSPACE;
        }
    }
    if (!out.flush()) {
        out.close();
        QFile::remove(tempOnLinux);
        return VIF_OUTOFSPACE;
    }
    out.setFileTime(sourceInfo.lastModified(), QFileDevice::FileModificationTime);
    out.setPermissions(sourceInfo.permissions() | QFileDevice::WriteOwner);
    out.close();
    if (std::rename(QFile::encodeName(tempOnLinux).constData(),
                    QFile::encodeName(destOnLinux).constData()) != 0) {
        if (tmpFile)
            *tmpFile = tempName.left(qsizetype(tmpFileLength) - 1);
        return VIF_CANNOTRENAME | VIF_TEMPFILE;
    }
    return 0;
}

} // namespace win
