#pragma once
// The setup's own windows: the backdrop that runs the sequence, the status message, the
// copy dialog with its progress bar and the disk-space window; and the two drawing helpers
// every setup window shares.
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

#include <functional>
#include <memory>
#include <QPixmap>
#include <vector>

namespace kvsetup {

// Centres the window in the upper 85% of the screen.
void CentreOnScreen(forms::Form& frm);
// The dialog's Cancel button (and Esc) and every close not made by the program ask whether
// to quit (code 3); a declined quit leaves the dialog as it was.
void QuitOnCancel(forms::Form& dialog, forms::CommandButton& cancel);
// An etched line from (x, y), width long, in twips of the window.
void DrawEtchedLine(forms::Form& frm, int x, int y, int width);

// The progress bar: the percentage centred, inverted where the bar covers it.
class ProgressBox : public forms::PictureBox {
public:
    ProgressBox(QWidget* parent, int left, int top, int width, int height)
        : forms::PictureBox(parent, left, top, width, height) {}
    void DrawProgress(double fraction, bool allowExtremes = false);
    double Fraction() const { return m_fraction; }
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QString m_text;
};

// A window with etched lines drawn behind its controls.
class SetupForm : public forms::Form {
    Q_OBJECT
public:
    using forms::Form::Form;
    void addEtchedLine(int x, int y, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        int x, y, width;
    };
    std::vector<Line> m_lines;
};

class frmMessage : public SetupForm {
    Q_OBJECT
public:
    frmMessage();
    forms::Image imgMsg{this, 270, 165, 540, 540};
    forms::Label lblMsg{this, 945, 360, 4110, 255};
    // Lays the text out beside the icon and shows the window.
    void ShowText(const QString& text);
};

class frmCopy : public SetupForm {
    Q_OBJECT
public:
    frmCopy();
    forms::Label lblCopy{this, 30, 60, 5595, 255};
    forms::Label lblDestFile{this, 30, 300, 5595, 255};
    ProgressBox picStatus{this, 30, 570, 5595, 270};
    forms::CommandButton cmdExit{this, 2167, 930, 1380, 345, QStringLiteral("&Cancel")};
    bool closingByCode = false;
};

class frmDskSpace : public SetupForm {
    Q_OBJECT
public:
    frmDskSpace();
    forms::Label lblNoSpace{this, 240, 120, 4980, 420};
    forms::Label lblDiskH{this, 240, 600, 504, 420};
    forms::Label lblReqH{this, 804, 600, 1260, 420};
    forms::Label lblAvailH{this, 2352, 600, 1260, 420};
    forms::Label lblNeedH{this, 3888, 600, 1260, 420};
    forms::CommandButton cmdChgDrv{this, 1740, 0, 1140, 360};
    forms::CommandButton cmdInstall{this, 2895, 0, 1140, 360};
    forms::CommandButton cmdExit{this, 4050, 0, 1140, 360};
    std::vector<std::unique_ptr<forms::Label>> rows; // four labels a drive
    int Result = 0; // 1 Install Now, 2 Change Drive

private:
    void Form_Load();
};

class frmSetupMain : public forms::Form {
    Q_OBJECT
public:
    frmSetupMain();
    forms::Label lblTopTitle0{this, 240, 240, 9000, 720};
    forms::Label lblTopTitle1{this, 180, 180, 9000, 720};
    forms::Label lblTellurinAdd0{this, 225, 840, 9000, 480};
    forms::Label lblTellurinAdd1{this, 165, 780, 9000, 480};
    forms::Label lblDDE{this, 0, 0, 3000, 255};
};

// The setup's windows, made once for the run.
frmSetupMain& SetupMain();
frmCopy* CopyDialog();          // while shown
frmMessage* StatusMessage();    // while shown
void ShowStatusMessage(const QString& text);
void CloseStatusMessage();
void OpenCopyDialog();
void CloseCopyDialog();
// The disk-space window over the drive tables, modally; its result.
int ShowDiskSpaceWindow();

// The steps the wizard dialogs and the component registration take; the setup program's
// own dialogs fill them in. Unset, a dialog is passed over as if left with Next.
struct SequenceSteps {
    std::function<void()> welcome;
    std::function<void()> begin;
    std::function<bool(const QString& mode)> askForPath; // true: left with Next
    std::function<void()> bye;
    std::function<void()> registerInstalledFiles;
};
void setSequenceSteps(SequenceSteps steps);
const SequenceSteps& CurrentSequenceSteps();

// The program group's file: AppExe (else AppName) up to and with its first ".", then "GRP".
QString ProductGroupFile(const QString& appExe, const QString& appName);

// The program's windows in the places EndSetup and the disk-space check show them.
void InstallSetupWindows();
// The start-up sequence from the command line to EndSetup (the backdrop's Load).
void RunSetupSequence(const QString& commandLine);

} // namespace kvsetup
