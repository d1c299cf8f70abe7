// Stands in for the organizer in the sharing test: adds [PROJECT] rows one statement at a
// time, as the Project tab saves them, while the reminder works on the same file.
// project_writer <machine root> <data file (Windows path)> <rows> <first number>
#include "platform/jet/JetDatabase.h"
#include "platform/machine/Machine.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    win::machine::setRoot(args[1]);
    const int rows = args[3].toInt();
    const int first = args[4].toInt();
    try {
        std::unique_ptr<jet::Database> db = jet::Database::Open(args[2]);
        for (int i = first; i < first + rows; ++i)
            db->Execute(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], "
                                       "[Importance], [Course], [DueDate], [Remind], [TurnedIn], "
                                       "[Kind]) VALUES (\"new %1\", \"t\", \"High\", \"Biology\", "
                                       "\"12 30 25\", \"12 20 25\", \"\", \"PR\");")
                            .arg(i),
                        jet::dbFailOnError);
        db->Close();
    } catch (const vb::RuntimeError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
