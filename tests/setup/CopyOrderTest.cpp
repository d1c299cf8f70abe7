// The order in which the copy puts its files on the disk, read from the system calls it makes.
// This program has its own flush, link and rename: each is recorded while a copy runs, then
// made by the C library's own.
#include "setup/CopyEngine.h"
#include "setup/DiskSpace.h"
#include "tests/setup/SetupFixture.h"

#include <dlfcn.h>
#include <QDateTime>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList* recording = nullptr;

template <typename Call> Call real(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

QString lastName(const char* path) {
    const QString p = QString::fromUtf8(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    struct stat st {};
    if (recording && ::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            char path[4096] = {};
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
            const ssize_t n = ::readlink(link.constData(), path, sizeof path - 1);
            recording->append(QStringLiteral("flush folder ") + lastName(n > 0 ? path : ""));
        } else {
            recording->append(QStringLiteral("flush %1 bytes").arg(qint64(st.st_size)));
        }
    }
    return call(fd);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (recording)
        recording->append(QStringLiteral("name ") + lastName(to));
    return call(fromFolder, from, toFolder, to, flags);
}

// A file system without unnamed files has the copy renamed to its name instead of linked.
extern "C" int rename(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    if (recording)
        recording->append(QStringLiteral("name ") + lastName(to));
    return call(from, to);
}

namespace {

using kvtest::q;
using namespace kvsetup;

class CopyOrder : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        QDir().mkpath(c + q("/SOURCE"));
        SectionBytes = 0;
        BytesCopied = 0;
    }
    void TearDown() override {
        recording = nullptr;
        SetupTest::TearDown();
    }
};

// Each file's data is on the disk before the file has its name, new or replacing another, and
// each folder written is flushed once, after the last name the section gave in it.
TEST_F(CopyOrder, EachFilesDataIsFlushedBeforeItIsNamedAndEachFolderAtTheEnd) {
    writeFile(c + q("/SOURCE/A"), "aaaaa");
    writeFile(c + q("/SOURCE/B"), "bbb");
    writeFile(c + q("/SOURCE/C"), "c");
    writeFile(c + q("/KV/B"), "old b");
    QFile old(c + q("/KV/B"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(1995, 1, 1), QTime(0, 0)),
                                QFileDevice::FileModificationTime));
    old.close();
    writeFile(c + q("/WINDOWS/SETUP.LST"), "[Files]\n"
                                           "File1=1,,A,A,,,,1/1/96,5\n"
                                           "File2=1,,B,B,,,,1/1/96,3\n"
                                           "File3=1,,C,C,$(AppPath)\\SUB,,,1/1/96,1\n"
                                           "File4=1,,A,A2,,,,1/1/96,5\n");
    machine.answers = {vb::vbNo, vb::vbYes}; // the overwrite warning: go on
    QStringList calls;
    recording = &calls;
    CopySectionFiles(q("Files"));
    recording = nullptr;
    EXPECT_EQ(calls.join(q("\n")).toStdString(), "flush 5 bytes\nname A\n"
                                                 "flush 3 bytes\nname B\n"
                                                 "flush 1 bytes\nname C\n"
                                                 "flush 5 bytes\nname A2\n"
                                                 "flush folder KV\nflush folder SUB");
    EXPECT_EQ(kvtest::readAll(c + q("/KV/B")), QByteArray("bbb"));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/SUB/C")), QByteArray("c"));
}

} // namespace
