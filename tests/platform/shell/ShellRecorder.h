#pragma once
// For a test's life, every program start, desktop opening and help call is recorded instead
// of carried out; each is answered as done.
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellOpen.h"

#include <QUrl>
#include <vector>

namespace kvtest {

struct ShellRecorder {
    ShellRecorder() {
        win::setProgramStarter([this](const win::ProgramStart& what) {
            starts.push_back(what);
            return true;
        });
        win::setDocumentOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        win::setHelpRecorder([this](const win::HelpCall& call) {
            help.push_back(call);
            return true;
        });
    }
    ~ShellRecorder() {
        win::setProgramStarter({});
        win::setDocumentOpener({});
        win::setHelpRecorder({});
    }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<win::ProgramStart> starts;
    std::vector<QUrl> opened;
    std::vector<win::HelpCall> help;
};

} // namespace kvtest
