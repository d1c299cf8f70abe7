#pragma once
// The ways a hive file is found damaged on a student's machine, each as the bytes of a
// user.reg that the reader must refuse.
#include <QByteArray>
#include <QStringEncoder>
#include <vector>

namespace kvtest {

struct DamagedHive {
    const char* kind;
    QByteArray bytes;
};

inline std::vector<DamagedHive> damagedHives() {
    const QByteArray good = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                            "\"DataSource\"=\"C:\\\\Program Files\\\\Kestrova\\\\data.qdb\"\n"
                            "\"Check\"=\"10\"\n";
    return {
        {"binary junk", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\x80\xff\xfe junk\n", 18)},
        {"truncated", good.left(good.indexOf("Program") + 4)},
        {"key header without its bracket",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova\n\"Check\"=\"10\"\n"},
        {"bad escape",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
         "\"DataSource\"=\"C:\\Data\\\"\n"},
        {"UTF-16 without a byte-order mark",
         QStringEncoder(QStringEncoder::Utf16LE)(QString::fromUtf8(good))},
    };
}

} // namespace kvtest
