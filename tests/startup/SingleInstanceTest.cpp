// Eight copies of each program started at the same moment on a fresh machine: one runs,
// every other one ends (the organizer's after message 2002, the reminder's silently).
#include "platform/forms/WindowList.h"
#include "platform/machine/Machine.h"
#include "reminder/TaskList.h"
#include "tests/support/TestMachine.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTimer>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using kvtest::q;

constexpr int Copies = 8;
constexpr int Patience = 60000; // ms; the sanitizers make eight starts at once slow

class SingleInstanceTest : public kvtest::MachineTest {
protected:
    // Failures here are EXPECTs because GoogleTest's ASSERT macros return from the function, which
    // a constructor does not allow.
    SingleInstanceTest() {
        // The settings and the data file of a student who has run the organizer once.
        const QString data = machine.root() + q("/drive_c/data.qdb");
        QDir().mkpath(machine.root() + q("/drive_c"));
        QFile::copy(q(KV_BIN_DIR "/qdb.dbf"), data);
        // QFile::copy carries the source's permissions over, so the copy is made writable whatever
        // the built file allows.
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile hive(machine.root() + q("/user.reg"));
        EXPECT_TRUE(hive.open(QIODevice::WriteOnly));
        hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                   "\"DataSource\"=\"C:\\\\data.qdb\"\n\"Check\"=\"10\"\n\"Bell\"=\"1\"\n");
        QDir().mkpath(boxes());
    }
    // The survivor still runs when a test ends. It is killed and waited for here, before the base
    // class destroys the machine and its temporary folder; for copies that have already ended both
    // calls do nothing.
    ~SingleInstanceTest() override {
        for (auto& p : m_processes) {
            p->kill();
            p->waitForFinished();
        }
    }

    QString boxes() const { return machine.root() + q("/boxes"); }

    // Starts the copies one right after the other and waits until all but one have ended.
    void startAtOnce(const QString& program) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(q("KV_MACHINE"), machine.root());
        env.insert(q("XDG_RUNTIME_DIR"), machine.root() + q("/run"));
        env.insert(q("XDG_CONFIG_HOME"), machine.root() + q("/config"));
        env.insert(q("QT_QPA_PLATFORM"), q("offscreen"));
        QEventLoop loop;
        int ended = 0;
        for (int i = 0; i < Copies; ++i) {
            auto& p = m_processes.emplace_back(std::make_unique<QProcess>());
            // Each copy answers its boxes unattended and writes them to a file of its own.
            QProcessEnvironment own = env;
            own.insert(q("KV_MSGBOX_LOG"), boxesFile(static_cast<std::size_t>(i)));
            p->setProcessEnvironment(own);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // With the loop as context object the connection ends when the loop is destroyed. The
            // survivor's later end, in the destructor, thus never reaches the local counter. A
            // copy that cannot be started emits no finished signal, so the count stays short and
            // the wait runs to its time limit.
            QObject::connect(p.get(), &QProcess::finished, &loop, [&] {
                if (++ended == Copies - 1)
                    loop.quit();
            });
        }
        for (auto& p : m_processes)
            p->start(program, {});
        QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
        loop.exec();
        // Seven is the only passing count: fewer means the time ran out, and eight means that the
        // last copy ended too before the loop returned.
        ASSERT_EQ(ended, Copies - 1);
    }

    // Gives the running process, or null when none is left. With several running it records a
    // failure and returns the last one found, so the test can go on.
    QProcess* survivor() const {
        QProcess* running = nullptr;
        for (const auto& p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                EXPECT_EQ(running, nullptr) << "more than one copy runs";
                running = p.get();
            }
        }
        return running;
    }

    // Whether another process holds the lock of the program kind now.
    bool lockHeld(const char* kind) const {
        const QByteArray path = QFile::encodeName(win::windowListFolder() + '/' + q(kind) +
                                                  q(".lock"));
        // Opened without O_CREAT: a lock file that does not exist counts as not held and is not
        // created by the question.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Tries to take the lock without waiting. EWOULDBLOCK means someone else has it; any other
        // error counts as not held. If the try succeeds, the close below gives the lock back at
        // once.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }

    // Waits for a window of the class that the process lists, as the next start would see it.
    bool waitForWindow(qint64 pid, const QString& windowClass) const {
        auto listed = [&] {
            QString name;
            for (win::HWND h = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); h != 0;
                 h = win::GetWindow(h, win::GW_HWNDNEXT)) {
                // The buffer is filled to 64 characters before each call, and the returned length
                // cuts the name out of it.
                name.fill(QChar(0), 64);
                // The bits of a handle above the lowest ten are compared with the process id: for
                // process 5000 the matching handles run from 5120000 to 5121023.
                if ((h >> 10) == win::HWND(pid) &&
                    name.left(win::GetClassNameA(h, &name, 64)) == windowClass)
                    return true;
            }
            return false;
        };
        // QFileSystemWatcher can only watch a folder that exists, and the copies may not have made
        // it yet.
        QDir().mkpath(win::windowListFolder());
        QFileSystemWatcher watcher({win::windowListFolder()});
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
            if (listed())
                loop.quit();
        });
        if (listed())
            return true;
        QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
        loop.exec();
        return listed();
    }

    QString boxesFile(std::size_t copy) const {
        return boxes() + QStringLiteral("/%1.boxes").arg(copy);
    }

    // The position in m_processes is the number in the log's name, as startAtOnce() gave it. A log
    // that cannot be opened reads as no boxes.
    QStringList boxesOf(const QProcess* process) const {
        std::size_t copy = 0;
        while (copy < m_processes.size() && m_processes[copy].get() != process)
            ++copy;
        QFile f(boxesFile(copy));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Filled by startAtOnce() and never reordered, because the index names each copy's box log.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(SingleInstanceTest, OfEightOrganizersOneRunsAndSevenEndAfterMessage2002) {
    ASSERT_NO_FATAL_FAILURE(startAtOnce(q(KV_ORGANIZER)));
    QProcess* running = survivor();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(lockHeld("Kestrova"));
    EXPECT_TRUE(waitForWindow(running->processId(), q("KVWindowClass")));
    EXPECT_TRUE(boxesOf(running).isEmpty());
    for (const auto& p : m_processes) {
        if (p.get() == running)
            continue;
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Each ended copy showed message 2002 alone.
    const QStringList logs = QDir(boxes()).entryList(QDir::Files);
    // Seven files for eight copies: the survivor must not even have created a log.
    EXPECT_EQ(logs.size(), Copies - 1);
    for (const QString& log : logs) {
        QFile f(boxes() + '/' + log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Fatal, since the checks below index the first line.
        ASSERT_EQ(lines.size(), 1) << log.toStdString();
        EXPECT_TRUE(lines[0].contains(q("Kestrova already running."))) << lines[0].toStdString();
    }
}

TEST_F(SingleInstanceTest, OfEightRemindersOneRunsAndSevenEndSilently) {
    ASSERT_NO_FATAL_FAILURE(startAtOnce(q(KV_REMINDER)));
    QProcess* running = survivor();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(lockHeld("KVRemind"));
    EXPECT_TRUE(waitForWindow(running->processId(), reminder::ReminderWindowClass));
    for (const auto& p : m_processes) {
        if (p.get() == running)
            continue;
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
}

} // namespace
