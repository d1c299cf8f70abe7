/*
 * Lets the user choose the source or destination folder by typing, by folder list or by drive
 * list. AskForPath shows the window and stores the result. A change in the folder list runs
 * dirsChanged, which updates the typed path and the drive list; a change of drive runs
 * driveChanged, which sets the folder list. Because each control changes the others, m_inDirs and
 * m_inDrives mark changes made by the code, and the handlers return at once while their flag is
 * set.
 */
#include "setup/PathDialog.h"

#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/WizardDialogs.h"


namespace kvsetup {

namespace {

QString withBackslash(QString path) {
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return path;
}

} // namespace

void DirList::setPath(const QString& typed) {
    QString path = typed;
    // A bare drive such as "C:" means its current folder, so the backslash is added to get the
    // root.
    if (path.size() == 2 && path.at(1) == QLatin1Char(':'))
        path += QLatin1Char('\\');
    const win::machine::PathFacts facts = win::machine::inspect(path);
    // Checked before anything is cleared: after a failure the list still shows the old folder.
    if (!facts.exists || !facts.isDir)
        vb::raise(vb::errPathNotFound);
    // The Windows name as the disk spells it.
    QString full = win::machine::toWindowsPath(facts.onLinux);
    // Only a root such as "C:\" keeps its closing backslash.
    if (full.size() > 3 && full.endsWith(QLatin1Char('\\')))
        full.chop(1);
    const QString root = full.left(3);
    QStringList parts = full.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    m_lines.clear();
    Clear();
    // For "C:\KV\APP" the lines stand for C:\, C:\KV and C:\KV\APP, followed by the folders inside
    // APP. Each AddItem needs its own entry in m_lines at the same place, because PathOfLine looks
    // paths up by line number.
    QString chain = root;
    AddItem(root.toLower());
    m_lines << root;
    for (const QString& part : parts) {
        chain = withBackslash(chain) + part;
        AddItem(QStringLiteral("  ") + part);
        m_lines << chain;
    }
    // The line of the folder itself, taken before its subfolders are added: 2 in the example
    // above.
    const int current = ListCount() - 1;
    for (const auto& entry : win::machine::listFolder(facts.onLinux)) {
        if (!entry.info.isDir())
            continue;
        AddItem(QStringLiteral("    ") + entry.windowsName);
        m_lines << withBackslash(chain) + entry.windowsName;
    }
    const bool changed = m_path.compare(chain, Qt::CaseInsensitive) != 0;
    // Set before the line is selected, so that a click raised by the selection finds its line
    // equal to Path and does nothing.
    m_path = chain;
    setListIndex(current);
    if (changed && onChange)
        onChange();
}

QString DirList::PathOfLine(int index) const {
    return index >= 0 && index < m_lines.size() ? m_lines.at(index) : QString();
}

// m_mustExist is initialised from m_source, so m_source has to stay declared before it.
frmPath::frmPath(const QString& mode)
    : SetupForm(QStringLiteral("frmPath"), QStringLiteral("KVSetupClass")),
      m_source(mode == QLatin1String("S")), m_mustExist(m_source) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 5760, 4740);
    lblPrompt.setWordWrap(true);
    lblDirs.setCaption(QStringLiteral("&Directories:"));
    txtPath.setMaxLength(240);
    cmdCancel.setCancel(true);
    dirDirs.onClick = [this] {
        const QString line = dirDirs.PathOfLine(dirDirs.ListIndex());
        // A click on the folder already shown would only build the same list again.
        if (line.isEmpty() || line.compare(dirDirs.Path(), Qt::CaseInsensitive) == 0)
            return;
        try {
            dirDirs.setPath(line);
        } catch (const vb::RuntimeError&) {
        }
    };
    dirDirs.onChange = [this] { dirsChanged(); };
    drvDrives.onClick = [this] { driveChanged(); };
    cmdOK.onClick = [this] { next(); };
    cmdCancel.onClick = [this] {
        // Without a source there is nothing to install, so Cancel ends the setup here. For a
        // destination it only closes the window, and the caller sees Result 2.
        if (m_source) {
            int code = ExitCancel;
            EndSetup(this, code);
            return;
        }
        Result = 2;
        Unload();
    };
    onQueryUnload = [this](int& cancel, int unloadMode) {
        // Unload called from code may always close the window. Closing it by other means counts as
        // Cancel, and in source mode goes to EndSetup; cancel = 1 then keeps the window open if
        // the setup goes on.
        if (unloadMode == vbFormCode || !m_source) {
            if (unloadMode != vbFormCode)
                Result = 2;
            return;
        }
        int code = ExitCancel;
        EndSetup(this, code);
        cancel = 1;
    };
    onLoad = [this] { Form_Load(); };
}

void frmPath::fillDrives() {
    // Filling the list must not count as the user choosing a drive.
    m_inDrives = true;
    drvDrives.Clear();
    // The entries are lower case, "c:", and dirsChanged compares with them in that form.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (!win::machine::driveRoot(QLatin1Char(letter)).isEmpty())
            drvDrives.AddItem(QString(QLatin1Char(letter)).toLower() + QLatin1Char(':'));
    m_inDrives = false;
}

void frmPath::Form_Load() {
    SetBusyPointer(11);
    fillDrives();
    lblPath.setCaption(LoadResText(717));
    const QString ownRoot = win::machine::programFolder().left(3);
    const auto tryPath = [this](const QString& path) {
        try {
            dirDirs.setPath(path);
            return true;
        } catch (const vb::RuntimeError&) {
            return false;
        }
    };
    // The typed path is set after the folder list, whose changes write into it.
    m_inDirs = true;
    if (m_source) {
        setCaption(LoadResText(305));
        lblPrompt.setCaption(LoadResText(300, {QStringLiteral("|1"), AppName}));
        if (!tryPath(SourceDir))
            tryPath(ownRoot);
    } else {
        setCaption(LoadResText(304));
        lblPrompt.setCaption(LoadResText(301));
        // Falls back step by step: for "D:\KV\APP" the folder itself, then "D:\", then the root of
        // the drive the program runs from.
        if (!tryPath(DestDir) &&
            !(DestDir.size() >= 2 && DestDir.at(1) == QLatin1Char(':') &&
              tryPath(DestDir.left(2) + QLatin1Char('\\'))))
            tryPath(ownRoot);
    }
    m_inDirs = false;
    // The destination chosen before shows, also when its folder is not there yet; the
    // folder list's first change leaves it.
    txtPath.setText(m_source ? dirDirs.Path() : DestDir);
    m_keepTypedPath = !m_source;
    m_lastDrive = dirDirs.Path().left(2);
    // Called by hand because the changes above were held back: it makes the folder current and
    // selects its drive.
    dirsChanged();
    m_keepTypedPath = false;
    SetBusyPointer(0);
    CentreOnScreen(*this);
    txtPath.setSelStart(0);
    txtPath.setSelLength(int(txtPath.Text().size()));
    vb::clearPendingError();
}

void frmPath::dirsChanged() {
    if (m_inDirs)
        return;
    m_inDirs = true;
    try {
        // Comes first on purpose: if the folder cannot be made current, the typed path and the
        // drive list stay unchanged.
        vb::ChDir(dirDirs.Path());
        if (!m_keepTypedPath)
            txtPath.setText(dirDirs.Path());
        const QString drive = dirDirs.Path().left(2).toLower();
        m_inDrives = true;
        for (int i = 0; i < drvDrives.ListCount(); ++i)
            if (drvDrives.List(i) == drive)
                drvDrives.setListIndex(i);
        m_inDrives = false;
        m_lastDrive = drive;
    } catch (const vb::RuntimeError&) {
        vb::clearPendingError();
    }
    m_inDirs = false;
}

void frmPath::driveChanged() {
    if (m_inDrives)
        return;
    m_inDrives = true;
    const QString drive = drvDrives.Text();
    if (CheckDriveReady(drive, Caption())) {
        m_lastDrive = drive;
        try {
            dirDirs.setPath(drive + QLatin1Char('\\'));
        } catch (const vb::RuntimeError&) {
        }
    } else {
        // The drive is not ready, so the selection goes back to the last one that worked.
        for (int i = 0; i < drvDrives.ListCount(); ++i)
            if (drvDrives.List(i).compare(m_lastDrive, Qt::CaseInsensitive) == 0)
                drvDrives.setListIndex(i);
    }
    m_inDrives = false;
}

void frmPath::next() {
    SetBusyPointer(11);
    const QString path = NormalizeDirPath(txtPath.Text(), m_mustExist, true);
    // An empty result means the path was not accepted; the window stays open for another try.
    if (path.isEmpty()) {
        txtPath.SetFocus();
        SetBusyPointer(0);
        return;
    }
    // A destination equal to the present DestDir, apart from case, skips both checks. Otherwise a
    // folder that is not there needs a Yes, and the path must lie outside the source tree.
    if (!m_source && path.compare(DestDir, Qt::CaseInsensitive) != 0) {
        if (!DirectoryExists(path) &&
            PlainMessageBox(LoadResText(302) + TwoLineFeeds + path + TwoLineFeeds + LoadResText(303),
                            vb::vbYesNo | vb::vbQuestion, SetupTitle) == vb::vbNo) {
            txtPath.SetFocus();
            SetBusyPointer(0);
            return;
        }
        if (!IsOutsideSourceTree(path)) {
            txtPath.SetFocus();
            SetBusyPointer(0);
            return;
        }
    }
    Chosen = path;
    Result = 1;
    SetBusyPointer(0);
    Unload();
}

bool AskForPath(const QString& mode) {
    frmPath dialog(mode);
    dialog.Show(forms::Form::vbModal);
    // Chosen is filled only when the window is left with Next, so after Cancel SourceDir and
    // DestDir keep their values.
    if (mode == QLatin1String("S") && !dialog.Chosen.isEmpty())
        SourceDir = dialog.Chosen;
    if (mode == QLatin1String("D") && dialog.Result == 1)
        DestDir = dialog.Chosen;
    return dialog.Result == 1;
}

} // namespace kvsetup
