#pragma once
// The path dialog: a typed path, a drive list over the machine's drives and a folder list of
// the chosen drive; and AskForPath, which drives it.
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "setup/SetupWindows.h"

namespace kvsetup {

// The folder list: the chain from the drive root down to Path, then Path's own folders.
class DirList : public forms::ListBox {
public:
    DirList(QWidget* parent, int left, int top, int width, int height)
        : forms::ListBox(parent, left, top, width, height) {}
    QString Path() const { return m_path; }
    // Raises 76 (path not found) for a folder that is not there.
    void setPath(const QString& path);
    QString PathOfLine(int index) const;
    std::function<void()> onChange;

private:
    QString m_path;
    QStringList m_lines; // Windows path of each line
};

class frmPath : public SetupForm {
    Q_OBJECT
public:
    explicit frmPath(const QString& mode);
    forms::Label lblPrompt{this, 240, 180, 5160, 480};
    forms::Label lblPath{this, 240, 720, 2400, 255};
    forms::TextBox txtPath{this, 240, 990, 5160, 315};
    forms::Label lblDirs{this, 240, 1440, 2400, 255};
    DirList dirDirs{this, 240, 1680, 3240, 1800};
    forms::ComboBox drvDrives{this, 3660, 1680, 1740, 315, forms::ComboBox::vbComboDropdownList};
    forms::CommandButton cmdOK{this, 2940, 3840, 1200, 375, QStringLiteral("&Next")};
    forms::CommandButton cmdCancel{this, 4200, 3840, 1200, 375, QStringLiteral("&Cancel")};
    int Result = 2;
    QString Chosen; // the normalised path when left with Next

private:
    void Form_Load();
    void dirsChanged();
    void driveChanged();
    void next();
    void fillDrives();
    bool m_source;
    bool m_mustExist;
    bool m_inDirs = false;
    bool m_inDrives = false;
    bool m_keepTypedPath = false;
    QString m_lastDrive;
};

// Shows the path dialog in mode "S" (source) or "D" (destination); the chosen path goes to
// SourceDir, respectively (left with Next) DestDir. True when left with Next.
bool AskForPath(const QString& mode);

} // namespace kvsetup
