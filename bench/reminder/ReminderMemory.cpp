// Resident memory of the reminder after its first check and after 1,000 checks back to
// back, against a bare Qt application showing a tray icon and one window. Run without
// arguments: each is measured in a process of its own, the reminder on a typical session
// file (200 [PROJECT] rows, 10 due) and on the benchmark's large one (100,000 rows, 1,000
// due), and compared.
#include "bench/reminder/BenchData.h"
#include "bench/support/BenchSetup.h"

#include "platform/runtime/RuntimeError.h"
#include "reminder/ReminderMain.h"
#include "reminder/TaskList.h"

#include <cstdio>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

namespace {

constexpr int Checks = 1000;

// Takes the VmRSS line of the process's own status, which the kernel gives in kB: "VmRSS:   51200
// kB" loses its six-character label and its padding, the first word is 51200, and the result is
// 50.0. An unreadable file or an absent line gives 0, which compare() treats as a failed
// measurement of the bare application.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents() called outside a running event loop leaves deleteLater() objects waiting, so
    // they are deleted here; otherwise they would pile up over the checks and count as growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int bare() {
    QSystemTrayIcon icon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    icon.show();
    QWidget window;
    window.resize(511, 254);
    window.show();
    settle();
    // Read while the icon and window are still alive; this single number is all that compare()
    // expects on standard output.
    std::printf("%.2f\n", residentMiB());
    return 0;
}

int reminderRun(int rows, int due) {
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    kvbench::makeReminderMachine(folder, rows, due);
    // Fixed before the window is made, so every check sees 9:00 on the same day, whatever the real
    // date.
    vb::setClock([] { return QDateTime(kvbench::BenchToday, QTime(9, 0)); });
    std::unique_ptr<reminder::TaskList> window = reminder::ReminderMain();
    if (!window)
        return 2;
    auto check = [&] {
        // The timer's handler is called directly with the counter already at the interval, so no
        // real minutes have to pass between checks.
        window->MinuteCount = static_cast<std::uint8_t>(window->MaxTimeInterval.Value());
        window->qrm_Timer_Timer();
        settle();
        // The list laid out to its end, as it is once the user has looked through it.
        window->todo_List.document()->documentLayout()->documentSize();
    };
    // One check runs before the first reading, so its one-time costs belong to the baseline and
    // not to the growth.
    check();
    const double first = residentMiB();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Checks; ++i)
        check();
    const double after = residentMiB();
    // Four fields separated by spaces. The status text comes last because it may hold spaces
    // itself; compare() joins everything from the fourth field on.
    std::printf("%.2f %.2f %.1f %s\n", first, after, static_cast<double>(timer.elapsed()) / Checks,
                window->StatusText.toUtf8().constData());
    return 0;
}

QStringList run(const QString& self, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, args);
    // -1 waits without limit, as the default of 30 seconds could cut off a long run. The exit code
    // is not passed on: callers recognise a failure by missing output.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

int compare(const QString& self) {
    const QStringList b = run(self, {QStringLiteral("bare")});
    // Splitting empty output still gives one empty string, so a child that printed nothing is
    // caught by the conversion to 0.
    if (b.isEmpty() || b[0].toDouble() <= 0) {
        std::fprintf(stderr, "the bare application could not be measured\n");
        return 1;
    }
    const double bareMiB = b[0].toDouble();
    std::printf("bare application (tray icon and one window): %7.2f MiB\n\n", bareMiB);
    bool ok = true;
    const struct {
        const char* what;
        int rows, due;
        double target; // times the bare application after the first check
    } files[] = {
        {"typical session file (200 rows, 10 due)", 200, 10, 1.25},
        {"large file (100,000 rows, 1,000 due)", kvbench::BenchRows, kvbench::BenchDueRows, 1.5}};
    for (const auto& f : files) {
        const QStringList r = run(
            self, {QStringLiteral("reminder"), QString::number(f.rows), QString::number(f.due)});
        if (r.size() < 4) {
            std::fprintf(stderr, "the reminder could not be measured\n");
            return 1;
        }
        const double first = r[0].toDouble();
        const double after = r[1].toDouble();
        // With a bare application of 40 MiB and a target of 1.25, the first reading may reach 50
        // MiB. Readings of 49.5 and then 50.4 pass; 49.5 and then 50.6 fail on growth.
        const bool within = first <= f.target * bareMiB && after - first <= 1.0;
        // A missed target does not stop the loop, so the other file is still reported before the
        // exit code becomes 1.
        ok = ok && within;
        std::printf("%s\n", f.what);
        std::printf("  after its first check:     %7.2f MiB  %.2fx the bare application "
                    "(target <= %.3gx)\n",
                    first, first / bareMiB, f.target);
        std::printf("  after %d more checks:    %7.2f MiB  growth %+.2f MiB (target <= 1 MiB)\n",
                    Checks, after, after - first);
        std::printf("  one check %s ms on average; \"%s\"; %s\n\n", r[2].toUtf8().constData(),
                    r.mid(3).join(QLatin1Char(' ')).toUtf8().constData(),
                    within ? "within the targets" : "OUTSIDE the targets");
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    kvbench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The child modes are tested first; anything else, including "reminder" without both counts,
    // runs the whole comparison.
    if (args.size() > 1 && args[1] == QLatin1String("bare"))
        return bare();
    if (args.size() > 3 && args[1] == QLatin1String("reminder"))
        return reminderRun(args[2].toInt(), args[3].toInt());
    return compare(QCoreApplication::applicationFilePath());
}
