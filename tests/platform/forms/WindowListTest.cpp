/*
 * Checks the list of top-level windows that processes share through files in one folder, and the
 * Win32-like calls that read it. Each process publishes its windows as JSON in a file named after
 * its pid and start time; walk() goes from the desktop's first child through the siblings and so
 * sees this process's own forms and those of other live processes. Helpers here write and read
 * such files directly to play the other side. The last part covers the per-program lock, held by a
 * forked child, and the removal of a process's file when it exits.
 */
#include "platform/forms/WindowList.h"
#include "platform/forms/Form.h"
#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using kvtest::MachineTest;
using win::HWND;

struct Listed {
    HWND hwnd;
    QString windowClass;
    QString caption;
};

// The walk the organizer's single-instance test makes: the desktop's first child, then
// each next sibling.
std::vector<Listed> walk() {
    std::vector<Listed> found;
    for (HWND h = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); h != 0;
         h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        QString cls, caption;
        // The size of 256 leaves ample room for the names used here, so nothing is cut in the
        // walk.
        win::GetClassNameA(h, &cls, 256);
        win::GetWindowTextA(h, &caption, 256);
        found.push_back({h, cls, caption});
        // A limit, so that a chain of siblings that never reached 0 would end in a failed check
        // and not in a hang.
        if (found.size() > 100)
            break;
    }
    return found;
}

bool listed(const QString& windowClass, const QString& caption) {
    for (const Listed& l : walk())
        if (l.windowClass == windowClass && l.caption == caption)
            return true;
    return false;
}

QString startTimeOf(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that is gone has no such file; its start time is then empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = f.readAll();
    // The process name stands in parentheses and may itself contain blanks or a closing one, so
    // the split begins behind the last ")". The rest starts at the third field of the line, which
    // makes index 19 the 22nd field, the start time.
    return QString::fromLatin1(s.mid(s.lastIndexOf(')') + 2).split(' ').value(19));
}

// Publishes a window for another process the way that process would.
QString writeWindowFile(pid_t pid, const QString& start, const QString& caption) {
    const QString folder = win::windowListFolder();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/%1-%2.lst").arg(pid).arg(start);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The handle carries the pid above its low ten bits and the window's number within them: pid
    // 1000 and window 1 give 1000 * 1024 + 1 = 1024001.
    const QJsonObject window{{QStringLiteral("hwnd"), (static_cast<qint64>(pid) << 10) | 1},
                             {QStringLiteral("class"), QStringLiteral("KVWindowClass")},
                             {QStringLiteral("caption"), caption}};
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("windows"), QJsonArray{window}}}).toJson());
    return path;
}

// Returns the pid of a process that has ended and been waited for, so that nothing of it is left
// under /proc. The child leaves by _exit, which skips the exit handlers and buffered output it
// inherited from the test program.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(MachineTest, FormIsListedUnderItsClassWithItsCurrentCaption) {
    // Held by pointer so that the window can be destroyed in the middle of the test.
    auto form =
        std::make_unique<forms::Form>(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    form->setCaption(QStringLiteral("Kestrova - Fall 1997"));
    EXPECT_TRUE(listed(QStringLiteral("KVWindowClass"), QStringLiteral("Kestrova - Fall 1997")));

    // While minimised the program shows another caption; the list follows the window.
    form->setWindowState(forms::Form::vbMinimized);
    form->setCaption(QStringLiteral("Fall 1997"));
    EXPECT_TRUE(listed(QStringLiteral("KVWindowClass"), QStringLiteral("Fall 1997")));
    EXPECT_FALSE(listed(QStringLiteral("KVWindowClass"), QStringLiteral("Kestrova - Fall 1997")));

    // A hidden window is still found; one that is gone is not.
    form->hide();
    EXPECT_TRUE(listed(QStringLiteral("KVWindowClass"), QStringLiteral("Fall 1997")));
    // The handle is taken while the form lives, to ask for it afterwards: both calls must then
    // return 0.
    const HWND h = form->hWnd();
    form.reset();
    EXPECT_TRUE(walk().empty());
    QString text;
    EXPECT_EQ(win::GetWindowTextA(h, &text, 30), 0);
    EXPECT_EQ(win::GetClassNameA(h, &text, 30), 0);
}

// This process's windows as another process reads them from its file.
QString ownListFile() {
    // The pid alone would not do, since the system hands pids out again; pid and start time
    // together name one process.
    return win::windowListFolder() +
           QStringLiteral("/%1-%2.lst").arg(::getpid()).arg(startTimeOf(::getpid()));
}

QStringList publishedCaptions() {
    QFile f(ownListFile());
    // A missing file and a list without windows both come out empty, so the test that needs the
    // difference also checks that the file exists.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList captions;
    const QJsonArray windows =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("windows")).toArray();
    for (const QJsonValue& v : windows)
        captions << v.toObject().value(QStringLiteral("caption")).toString();
    return captions;
}

TEST_F(MachineTest, OtherProcessesSeeAWindowOnceTheEventLoopTurnsOrItIsShown) {
    auto form =
        std::make_unique<forms::Form>(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    form->setCaption(QStringLiteral("Kestrova"));
    // Stands in for one turn of the event loop, which is when a changed caption gets written out.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(publishedCaptions(), QStringList{QStringLiteral("Kestrova")});

    form->setCaption(QStringLiteral("Kestrova - Fall 1997"));
    // Showing the form publishes at once; no events are sent between this and the check.
    form->show();
    EXPECT_EQ(publishedCaptions(), QStringList{QStringLiteral("Kestrova - Fall 1997")});

    // A window that is gone is gone at once: the process keeps no file.
    form.reset();
    EXPECT_TRUE(publishedCaptions().isEmpty());
    EXPECT_FALSE(QFile::exists(ownListFile()));
}

TEST_F(MachineTest, WindowsOfALiveProcessAreSeenAndOfAnEndedOneNever) {
    // The parent process is alive while the test runs, so a file with its pid and true start time
    // counts as that of a live process.
    const pid_t parent = ::getppid();
    writeWindowFile(parent, startTimeOf(parent), QStringLiteral("Kestrova"));

    const pid_t ended = endedProcess();
    const QString stale[] = {
        writeWindowFile(ended, QStringLiteral("1"), QStringLiteral("Ended")),
        // The pid of a process that ended, taken again by a live one (here this one).
        writeWindowFile(::getpid(), QStringLiteral("1"), QStringLiteral("Reused")),
    };

    const std::vector<Listed> all = walk();
    // Three files were written, but only the parent's window may turn up.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].caption, QStringLiteral("Kestrova"));
    EXPECT_EQ(all[0].hwnd, (static_cast<HWND>(parent) << 10) | 1);
    // Reading the list also clears away the files of processes that no longer exist.
    for (const QString& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST_F(MachineTest, TextIsCutAtSizeMinusOneCharacters) {
    forms::Form form(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    form.setCaption(QStringLiteral("Kestrova™ a\U0001F600b"));
    // The caption has 13 characters, the emoji counted as one although it takes two UTF-16 units.
    // Size 13 leaves room for 12 characters, and the emoji must come through whole; sizes 1 and 0
    // leave room for none.
    const struct {
        int size;
        QString text;
        int count;
    } cases[] = {{30, QStringLiteral("Kestrova™ a\U0001F600b"), 13},
                 {10, QStringLiteral("Kestrova™"), 9},
                 {12, QStringLiteral("Kestrova™ a"), 11},
                 {13, QStringLiteral("Kestrova™ a\U0001F600"), 12},
                 {1, QString(), 0},
                 {0, QString(), 0}};
    for (const auto& c : cases) {
        QString buffer;
        EXPECT_EQ(win::GetWindowTextA(form.hWnd(), &buffer, c.size), c.count) << c.size;
        EXPECT_EQ(buffer, c.text) << c.size;
    }
    // A buffer made beforehand is filled as the Win32 call fills it: text, NUL, the rest.
    QString buffer(30, QChar(0));
    // Returns the length of the class name, 13, while the buffer keeps its 30 characters; the name
    // is read up to the first NUL.
    EXPECT_EQ(win::GetClassNameA(form.hWnd(), &buffer, 30), 13);
    EXPECT_EQ(buffer.size(), 30);
    EXPECT_EQ(buffer.left(buffer.indexOf(QChar(0))), QStringLiteral("KVWindowClass"));
}

TEST_F(MachineTest, DesktopHasTheTopLevelWindowsAsChildrenAndTheyHaveNone) {
    forms::Form a(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    forms::Form b(QStringLiteral("frmCurrent"), QStringLiteral("KVWindowClass"));
    a.setCaption(QStringLiteral("A"));
    b.setCaption(QStringLiteral("B"));
    EXPECT_NE(a.hWnd(), b.hWnd());
    EXPECT_NE(a.hWnd(), win::GetDesktopWindow());

    const std::vector<Listed> all = walk();
    ASSERT_EQ(all.size(), 2u);
    // The order of the siblings is the order in which the forms were made.
    EXPECT_EQ(all[0].hwnd, a.hWnd());
    EXPECT_EQ(all[1].hwnd, b.hWnd());
    EXPECT_EQ(win::GetWindow(a.hWnd(), win::GW_CHILD), 0u);
    // The last window ends the chain with 0, the value on which walk() stops.
    EXPECT_EQ(win::GetWindow(b.hWnd(), win::GW_HWNDNEXT), 0u);
    EXPECT_EQ(win::GetWindow(win::GetDesktopWindow(), win::GW_HWNDNEXT), 0u);
    EXPECT_EQ(win::GetWindow(0, win::GW_CHILD), 0u);
    QString text = QStringLiteral("kept");
    EXPECT_EQ(win::GetWindowTextA(0, &text, 30), 0);
}

// A process of this machine that holds the lock of a kind until it is killed; only system
// calls between fork and its end.
class LockHolder {
public:
    explicit LockHolder(const QString& kind) {
        // The path is built and the folder made before the fork, so that the child needs no
        // library code that could depend on another thread's state.
        const QByteArray path =
            QFile::encodeName(win::windowListFolder() + QLatin1Char('/') + kind + ".lock");
        QDir().mkpath(win::windowListFolder());
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            // LOCK_NB makes flock fail at once where the lock is taken, so the child reports "n"
            // and does not wait.
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            // The child keeps the descriptor open, and with it the lock, until a signal ends it.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // Stays "n" if the child dies before it writes. The parent has closed its own write end,
        // so the read then returns 0 and does not block. Once "y" arrives the lock is known to be
        // held.
        char ok = 'n';
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(ok, 'y');
    }
    ~LockHolder() { kill(); }
    void kill() {
        // Waiting for the child after the signal makes sure its descriptors are closed, and so the
        // lock is free, before the caller goes on. Clearing m_pid turns a second call, such as the
        // one from the destructor, into nothing, so a pid already given back is not signalled.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

private:
    pid_t m_pid = 0;
};

TEST_F(MachineTest, OneProcessOfAKindHoldsItsLockUntilItEndsHoweverItEnds) {
    {
        LockHolder other(QStringLiteral("Kestrova"));
        // Refused while the child holds the lock of the same kind.
        EXPECT_FALSE(win::holdProgramLock(QStringLiteral("Kestrova")));
        EXPECT_TRUE(win::holdProgramLock(QStringLiteral("KVRemind"))); // another kind
        other.kill(); // killed: the system lets the lock go
        EXPECT_TRUE(win::holdProgramLock(QStringLiteral("Kestrova")));
    }
    // Held now by this process for its life: asked again it still holds it, and no other
    // process can take it.
    EXPECT_TRUE(win::holdProgramLock(QStringLiteral("Kestrova")));
    // flock belongs to the open file, not to the process, so a second open of the same path meets
    // the lock just as another process would.
    const int fd = ::open(QFile::encodeName(win::windowListFolder() + "/Kestrova.lock").constData(),
                          O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// Names the environment variable that carries the machine's root folder to the second process;
// being set is also what lets the test below run.
const char* endingVariable = "KV_TEST_WINDOW_LIST_END";

// Run by the test below as a process of its own: a window listed, then the end at once.
TEST(WindowListEnd, ProgramEndsWithItsWindowOpen) {
    const QString root = qEnvironmentVariable(endingVariable);
    // In an ordinary run the variable is absent and the test is skipped, since it would end the
    // whole test program.
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the second process of the test below";
    win::machine::setRoot(root);
    // Never deleted, so the window is still open when the process exits.
    auto* form = new forms::Form(QStringLiteral("frmMain"), QStringLiteral("KVWindowClass"));
    form->setCaption(QStringLiteral("Kestrova"));
    // Called directly, because no event loop turns here to write the list.
    win::publishWindowList();
    ASSERT_TRUE(QFile::exists(ownListFile()));
    // exit() still runs exit handlers and the destructors of static objects, but not that of the
    // form on the heap.
    std::exit(0); // as the program ends: no window is closed
}

TEST_F(MachineTest, AProgramThatEndsTakesItsListWith) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both processes must work under the same root, or the check at the end would look into a
    // folder the second one never used.
    env.insert(QString::fromLatin1(endingVariable), machine.root());
    program.setProcessEnvironment(env);
    // Starts this same test program again, limited to the one test above.
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=WindowListEnd.ProgramEndsWithItsWindowOpen")});
    ASSERT_TRUE(program.waitForFinished(60000));
    // If the assertion in the second process fails, the test returns before its exit(0) and the
    // program ends with another code.
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().constData();
    EXPECT_TRUE(QDir(win::windowListFolder()).entryList(QDir::Files).isEmpty())
        << QDir(win::windowListFolder()).entryList(QDir::Files).join(' ').toStdString();
}

} // namespace
