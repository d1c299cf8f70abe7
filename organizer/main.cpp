// The organizer: start-up, then the window events until the main window closes.
#include "organizer/core/Startup.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/MsgBox.h"

#include <algorithm>
#include <QApplication>
#include <QFile>
#include <QStringList>

namespace {

// Tests that start the built organizer read its boxes from a file of the folder named by
// KV_TEST_BOXES, one line each, and every box is answered with its first button.
void answerBoxesForTests() {
    const QString folder = qEnvironmentVariable("KV_TEST_BOXES");
    if (folder.isEmpty())
        return;
    vb::setMsgBoxResponder([folder](const vb::MsgBoxCall& call) {
        QFile log(folder + QStringLiteral("/%1.boxes").arg(QCoreApplication::applicationPid()));
        if (log.open(QIODevice::Append)) {
            QString line = call.title + QLatin1Char('\t') + call.prompt;
            line.replace(QLatin1Char('\r'), QLatin1Char('|')).replace(QLatin1Char('\n'), QString());
            log.write(line.toUtf8() + '\n');
        }
        // By the buttons of the box: OK, OK Cancel, Abort Retry Ignore, Yes No Cancel, Yes No,
        // Retry Cancel.
        constexpr int firstButton[] = {vb::vbOK,  vb::vbOK,  vb::vbAbort,
                                       vb::vbYes, vb::vbYes, vb::vbRetry};
        return firstButton[std::min(call.buttons & 7, 5)];
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
    answerBoxesForTests();
    // The program has always read its command line as one text.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    kv::ProvideCurrentSessionWindow();
    kv::Main(commandLine);
    return QApplication::exec();
}
