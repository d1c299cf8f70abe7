#include "organizer/mainwin/frmMain.h"

#include "organizer/core/Settings.h"
#include "organizer/core/Startup.h"

#include <QCloseEvent>
#include <QEvent>

namespace kv {

namespace {
constexpr int DesignWidth = 6345;
constexpr int DesignHeight = 3015;
} // namespace

frmMain::frmMain() : forms::Form(QStringLiteral("frmMain"), OrganizerWindowClass) {
    Move(Left(), Top(), DesignWidth, DesignHeight);
    Form_Load();
}

void frmMain::Form_Load() {
    OpenWorkspaceCount = 0;
    setCaption(ProgramSettings.MainTitle);
    RestoreFormPosition(*this);
}

void frmMain::UpdateMainCaption() {
    repaint();
    setCaption(WindowState() == vbMinimized ? ProgramSettings.ShortTitle
                                            : ProgramSettings.MainTitle);
}

void frmMain::changeEvent(QEvent* event) {
    forms::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateMainCaption();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Each workspace window still open closes through its own close, which saves what the
    // user changed, while the data file is still open.
    closeWorkspaceWindows();
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload() {
    shutdown(*this);
}

} // namespace kv
