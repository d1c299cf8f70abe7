// The organizer: start-up, then the window events until the main window closes.
#include "organizer/app/Startup.h"
#include "organizer/education/frmSetup.h"
#include "organizer/education/frmSummary.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmNewSession.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
    // The program has always read its command line as one text.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    kv::ProvideCurrentSessionWindow();
    kv::ProvideNewSessionWindow();
    kv::ProvideSetupWindow();
    kv::ProvideSummaryWindow();
    kv::Main(commandLine);
    return QApplication::exec();
}
