// The build's stamp: writes the version record that the version API reads onto a program or
// library. Usage: kvstampver <file> <major.minor.build.revision>
#include "platform/version/FileVersion.h"

#include <cstdio>
#include <QString>
#include <QStringList>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvstampver <file> <major.minor.build.revision>\n");
        return 2;
    }
    const QStringList parts = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('.'));
    std::uint32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = parts.at(i).toUInt() & 0xFFFF;
    win::VS_FIXEDFILEINFO info;
    info.dwStrucVersion = 0x00010000;
    info.dwFileVersionMS = info.dwProductVersionMS = (v[0] << 16) | v[1];
    info.dwFileVersionLS = info.dwProductVersionLS = (v[2] << 16) | v[3];
    info.dwFileOS = 0x00040004; // the 32-bit Windows family, as the programs were built for
    info.dwFileType = 1;        // an application
    if (!win::WriteFileVersion(QString::fromLocal8Bit(argv[1]), info)) {
        std::fprintf(stderr, "kvstampver: cannot stamp %s\n", argv[1]);
        return 1;
    }
    return 0;
}
