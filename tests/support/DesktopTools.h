#pragma once
// The desktop's own tools run on the entries we write: Debian's desktop-file-validate and gio
// (tools/bootstrap installs both), so a test fails when a real desktop would refuse an entry.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kvtest {

// What desktop-file-validate finds wrong with an entry; empty when it accepts it. Its hints
// are advice on menus (a program listed under two main categories), not faults.
inline QString entryProblems(const QString& entryPath) {
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {entryPath});
    if (!p.waitForFinished(60000))
        return QStringLiteral("desktop-file-validate did not run: ") + p.errorString();
    QStringList problems;
    const QString said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.contains(QStringLiteral(": hint: ")))
            problems << line;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        problems << QStringLiteral("exit code %1").arg(p.exitCode());
    return problems.join(QLatin1Char('\n'));
}

// Starts the entry as a desktop's launcher does (gio launch), in the environment given; empty
// when gio started it, else what went wrong.
inline QString launchEntry(const QString& entryPath, const QProcessEnvironment& environment) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("gio"), {QStringLiteral("launch"), entryPath});
    if (!p.waitForFinished(60000))
        return QStringLiteral("gio did not run: ") + p.errorString();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return QStringLiteral("gio launch failed: ") +
           QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
}

// The test's own environment as a desktop session would hand it to a launcher: without the
// machine folder, which only the entry may name.
inline QProcessEnvironment desktopEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KV_MACHINE"));
    return env;
}

} // namespace kvtest
