#pragma once
// kvuninst: removes Kestrova through the uninstall entry the setup wrote. Every step is
// tried; a failing one is reported and the next one runs.
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/registry/Registry.h"

#include <QString>
#include <memory>

namespace uninstall {

class frmUninstall : public forms::Form {
    Q_OBJECT
public:
    frmUninstall();
    forms::Label Label1_0{this, 180, 180, 3000, 540, QStringLiteral("Kestrova")};
    forms::Label Label1_1{this, 150, 150, 3000, 540, QStringLiteral("Kestrova")};
    forms::Label Label2{this, 3300, 360, 2400, 255, QStringLiteral("REMOVAL UTILITY")};
    forms::Frame fraComplete{this, 150, 840, 6225, 1740};
    forms::Label lblRemoveCompleteTop{&fraComplete, 120, 240, 5985, 480};
    forms::Label lblRemoveCompleteDir{&fraComplete, 120, 780, 5985, 255};
    forms::Label lblRemoveCompleteBot{&fraComplete, 120, 1140, 5985, 480};
    forms::CommandButton cmdExit{this, 5175, 2700, 1200, 375, QStringLiteral("&Exit")};
};

// The start-up: shows the window, checks the argument, asks and removes. The window is
// returned, still shown until Exit, only when the removal ran; the command line is the
// entry's key name.
std::unique_ptr<frmUninstall> UninstallMain(const QString& commandLine);
bool RemoveApplication(const QString& commandLine);
bool RemoveStartMenuGroup(const QString& group);
void ShowRemovalComplete(frmUninstall& window);
bool DeleteUninstallEntry(const QString& name);
bool OpenRegKey(win::HKEY root, const QString& path, win::HKEY& handle);
QString UninstallKeyPath();
QString GetAppFolder();
// The group name as the registry holds it, trimmed; empty when it cannot name one folder
// under the Start Menu's programs (empty, ".", "..", or holding a separator).
QString SafeGroupName(const QString& group);

// The files removed from the program folder, in order.
extern const QStringList RemovalPatterns;

} // namespace uninstall
