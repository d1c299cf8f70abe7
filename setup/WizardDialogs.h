#pragma once
// The wizard dialogs of the setup: welcome, begin (with its drawn install button) and finish.
#include "setup/SetupWindows.h"

#include <QString>

namespace kvsetup {

// False (after saying so) when the path lies in the tree the setup is read from.
bool IsOutsideSourceTree(const QString& path);

class frmWelcome : public SetupForm {
    Q_OBJECT
public:
    frmWelcome();
    forms::Image imgWelcome{this, 2100, 240, 540, 540};
    forms::Label Label1{this, 2820, 300, 3600, 480};
    forms::Label lblRunning{this, 2100, 960, 4320, 1200};
    forms::Label lblInstallationSuccess{this, 2100, 2220, 4320, 900};
    forms::CommandButton cmdOK{this, 3900, 3420, 1200, 375, QStringLiteral("&Next")};
    forms::CommandButton cmdExit{this, 5220, 3420, 1200, 375, QStringLiteral("&Cancel")};
};

// The install button: an icon in a drawn frame that shows pressed while the mouse or Space
// holds it; releasing it on the button starts the installation.
class InstallButton : public forms::PictureBox {
public:
    InstallButton(QWidget* parent, int left, int top, int width, int height);
    bool IsButtonPressed() const { return !Tag().isEmpty(); }
    void setPressed(bool pressed);
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_mouseHeld = false;
};

class frmBegin : public SetupForm {
    Q_OBJECT
public:
    frmBegin();
    InstallButton picInstall{this, 300, 300, 600, 600};
    forms::Label lblInstallMsg{this, 1140, 360, 4080, 480};
    forms::Label lblDestDir{this, 300, 1320, 4980, 255};
    forms::CommandButton cmdChDir{this, 300, 1800, 1800, 375, QStringLiteral("&Change Directory")};
    forms::CommandButton cmdExit{this, 4080, 1800, 1200, 375, QStringLiteral("&Cancel")};
};

class frmBye : public SetupForm {
    Q_OBJECT
public:
    frmBye();
    forms::Image imgWelcome{this, 240, 240, 540, 540};
    forms::Label lblTitle{this, 960, 300, 3000, 255, QStringLiteral("Kestrova\u2122 ")};
    forms::Label Label1{this, 960, 555, 3000, 255, QStringLiteral("Version 2.0")};
    forms::Label lblInstallationSuccess{this, 240, 1020, 5280, 900};
    forms::Label lblUninstall{this, 240, 1980, 5280, 480};
    forms::CommandButton cmdOK{this, 4320, 2700, 1200, 375, QStringLiteral("&Finish")};
};

// The three dialogs and the registration in their places in the sequence.
void InstallWizardDialogs();

} // namespace kvsetup
