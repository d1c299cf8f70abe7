#pragma once
// What the parts of the simulated machine share and no program sees: the drive map, the
// machine's settings files and the reading of a folder's names.
#include "platform/machine/Machine.h"

#include <cstdint>
#include <dirent.h>
#include <map>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

namespace win::machine::detail {

bool isDriveLetter(QChar c);

struct Drive {
    QString linuxRoot;
    DriveType type = DriveType::NoRootDir;
};
// The drive of a letter; none (an empty root) when the machine has no such drive.
Drive driveOf(QChar letter);
// The drives added by <root>/drives.ini; C: and Z: cannot be redefined.
std::map<QChar, Drive> extraDrives();

// The current drive back to C: and every drive's current directory to its root.
void forgetCurrentDirectories();

// One question about paths, from a program's call to its answer. While the outermost one is
// open on a thread, each of the machine's settings files is looked at once, and the folder
// index applies the changes the kernel reported once. Questions may nest; outside one each
// look is taken afresh.
class Question {
public:
    Question();
    ~Question();
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;
};
// The number of the outermost question open on this thread, unique among all questions; 0
// when none is open.
std::uint64_t openQuestion();

// One of the machine's own settings files in its root folder ("drives.ini", "machine.ini"),
// as it reads now.
IniSections machineFile(const QString& name);

// Appends a name to a clean Linux folder path.
void appendName(QString& folder, const QString& name);
QString joinLinux(QString folder, const QString& name);

// A Linux path as the system calls take it. The paths asked about are mostly short and plain
// ASCII, whose bytes are their characters: those are spelled on the stack, without a
// conversion and a copy on the heap for each look.
class NativePath {
public:
    explicit NativePath(QStringView path) {
        if (!spellPlain(path)) {
            encoded_ = QFile::encodeName(path.toString());
            text_ = encoded_.constData();
        }
    }
    NativePath(const NativePath&) = delete;
    NativePath& operator=(const NativePath&) = delete;
    const char* c_str() const { return text_; }

private:
    // Two sweeps without a branch per character, which the compiler does many at a time.
    bool spellPlain(QStringView path) {
        const qsizetype n = path.size();
        if (n >= qsizetype(sizeof plain_))
            return false;
        const char16_t* in = path.utf16();
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i)
            all |= in[i];
        if (all >= 0x80)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            plain_[i] = char(in[i]);
        plain_[n] = 0;
        text_ = plain_;
        return true;
    }

    char plain_[512];
    QByteArray encoded_;
    const char* text_ = nullptr;
};

// Hands each name in a folder, without "." and "..", to `take`, read straight from the
// folder: nothing is looked up about each entry. False when the folder cannot be read.
template <typename Take> bool readFolderNames(const QString& folder, Take&& take) {
    DIR* dir = ::opendir(NativePath(folder).c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        take(QFile::decodeName(n));
    }
    ::closedir(dir);
    return true;
}

} // namespace win::machine::detail
