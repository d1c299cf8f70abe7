/*
 * Gets a file's version from its version resource or from a text line, and ranks two versions.
 * Both sources fill the same VS_FIXEDFILEINFO, so IsNewerVersion can compare records from either.
 * A false return from a reader means that no version was found.
 */
#include "setup/VersionRules.h"

#include "platform/machine/Machine.h"
#include "platform/setupkit/SetupKit.h"
#include "platform/version/FileVersion.h"
#include "setup/SetupListLine.h"

#include <QFile>
#include <QTextStream>

namespace kvsetup {

bool GetVersionRecord(const QString& path, win::VS_FIXEDFILEINFO& version, bool fromText) {
    if (fromText)
        return ReadVersionLine(path, version);
    unsigned long handle = 0;
    const unsigned long size = win::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return false;
    QByteArray buffer;
    if (!win::GetFileVersionInfoA(path, handle, size, &buffer))
        return false;
    const void* address = nullptr;
    unsigned length = 0;
    if (!win::VerQueryValueA(buffer, QStringLiteral("\\"), &address, &length))
        return false;
    // address points into buffer, so the record is copied out before buffer goes; the length is
    // capped at the size of version so the copy cannot run past it.
    kvstkit::lmemcpy(&version, address, long(std::min<unsigned>(length, sizeof version)));
    return true;
}

bool ReadVersionLine(const QString& path, win::VS_FIXEDFILEINFO& version) {
    // Set before the file is opened, so a failed read leaves NoVersionMajor here and not the
    // caller's old values.
    SetVersion(version, NoVersionMajor, 0, 0, 0);
    QFile file(win::machine::toLinuxPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (!line.startsWith(QLatin1String("Version=")))
            continue;
        ParseVersionText(line.mid(8), version);
        SetVersion(version, VersionMajor(version), VersionMinor(version), 0, VersionBuild(version));
        return true;
    }
    return false;
}

bool IsNewerVersion(const win::VS_FIXEDFILEINFO& a, const win::VS_FIXEDFILEINFO& b) {
    const int pa[] = {VersionMajor(a), VersionMinor(a), VersionBuild(a), VersionRevision(a)};
    const int pb[] = {VersionMajor(b), VersionMinor(b), VersionBuild(b), VersionRevision(b)};
    for (int i = 0; i < 4; ++i)
        if (pa[i] != pb[i])
            return pa[i] > pb[i];
    return false;
}

} // namespace kvsetup
