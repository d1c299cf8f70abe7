/*
 * Builds the welcome, begin and finish dialogs and hooks them, with the path question and the
 * component registration, into the setup sequence. InstallWizardDialogs stores them as steps, so
 * it has to run before RunSetupSequence. Each dialog wires its buttons in its constructor, leaves
 * centring to onLoad, and is left by Unload, which lets the sequence go on. The begin dialog
 * unloads only once IsOutsideSourceTree accepts DestDir.
 */
#include "setup/WizardDialogs.h"

#include "platform/forms/Colors.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "setup/ComponentRegistration.h"
#include "setup/PathDialog.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kvsetup {

namespace {

QPixmap productIcon() {
    return QApplication::style()->standardPixmap(QStyle::SP_ComputerIcon);
}

void fixedDialog(forms::Form& dialog) {
    dialog.setBorderStyle(forms::Form::vbFixedDouble);
    dialog.setMinButton(false);
    dialog.setMaxButton(false);
    dialog.setShowInTaskbar(false);
}

void wrapped(forms::Label& label, bool bold = false) {
    label.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, bold);
    label.setWordWrap(true);
}

// The search starts at index 3 to skip the root's own backslash: C:\Setup\Disk1 gives C:\Setup\,
// while C:\Setup has no further backslash and comes back whole.
QString leadingPart(const QString& path) {
    const qsizetype slash = path.indexOf(QLatin1Char('\\'), 3);
    return slash < 0 ? path : path.left(slash + 1);
}

} // namespace

// Only the drive and the first folder are compared, ignoring case. With SourceDir C:\Setup\Disk1,
// the path c:\setup\App is refused although it is not below Disk1, and D:\Setup\App passes.
bool IsOutsideSourceTree(const QString& path) {
    if (leadingPart(SourceDir).compare(leadingPart(path), Qt::CaseInsensitive) != 0)
        return true;
    PlainMessageBox(LoadResText(428) + LineFeed + path + LineFeed + LoadResText(420),
                    vb::vbExclamation | vb::vbOKOnly, SetupTitle);
    return false;
}

frmWelcome::frmWelcome() : SetupForm(QStringLiteral("frmWelcome"), QStringLiteral("KVSetupClass")) {
    fixedDialog(*this);
    Move(0, 0, 6720, 4320);
    imgWelcome.setPicture(productIcon());
    imgWelcome.setStretch(true);
    imgWelcome.setBorderStyle(1);
    Label1.setCaption(QStringLiteral("Kestrova Software\nKestrova Version 2.0"));
    Label1.setDesignedFont(QStringLiteral("Arial"), 9.75);
    lblRunning.setCaption(QStringLiteral(
        "Setup program may need to use certain files which may lead to abnormal behavior or "
        "system hanging if such file is under exclusive use of some other program or "
        "application. You should shut down all other programs while running this "
        "installation."));
    wrapped(lblRunning);
    lblInstallationSuccess.setCaption(QStringLiteral(
        "It is strongly advised that if you have any previous version of Tellurin you "
        "uninstall and remove any of its files prior to this installation. "));
    wrapped(lblInstallationSuccess, true);
    lblInstallationSuccess.setForeColor(forms::vbWhite);
    setBackColor(0x00808080L);
    // Transparent labels let the grey of the window show through behind the text.
    lblRunning.setBackStyle(forms::Label::vbTransparent);
    lblInstallationSuccess.setBackStyle(forms::Label::vbTransparent);
    Label1.setBackStyle(forms::Label::vbTransparent);
    cmdOK.onClick = [this] { Unload(); };
    QuitOnCancel(*this, cmdExit);
    onLoad = [this] {
        setCaption(QStringLiteral("Kestrova 2.0"));
        // Room for the caption plus two button widths, in twips. With cmdOK at 1200 and the window
        // at 6720, the window grows only when the caption takes more than 4320. The caption must
        // be set first, as it is what gets measured.
        const int wanted =
            forms::pixelsToTwips(QFontMetrics(font()).horizontalAdvance(Caption())) +
            2 * cmdOK.Width();
        if (wanted > Width())
            setWidth(wanted);
        DrawEtchedLine(*this, 2100, 3240, 4320);
        CentreOnScreen(*this);
    };
}

InstallButton::InstallButton(QWidget* parent, int left, int top, int width, int height)
    : forms::PictureBox(parent, left, top, width, height) {
    // Lets the picture box take the focus by Tab as well as by click; without focus it would get
    // no key events.
    setFocusPolicy(Qt::StrongFocus);
    setPicture(QApplication::style()->standardPixmap(QStyle::SP_DialogApplyButton));
}

// The pressed state lives in the Tag, "1" or empty, which IsButtonPressed reads back; the repaint
// makes the change visible.
void InstallButton::setPressed(bool pressed) {
    setTag(pressed ? QStringLiteral("1") : QString());
    update();
}

void InstallButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, palette().color(QPalette::Button));
    // While pressed, the picture moves one pixel right and down, so the button looks pushed in.
    const int offset = IsButtonPressed() ? 1 : 0;
    const QRect face = all.adjusted(4, 4, -4, -4).translated(offset, offset);
    p.drawPixmap(face.adjusted(2, 2, -2, -2), Picture());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Shadow), 1, Qt::DotLine));
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
        // so it is shrunk by one to keep the right and bottom edges inside the widget.
        p.drawRect(all.adjusted(0, 0, -1, -1));
    }
    const QRect frame = all.adjusted(2, 2, -3, -3);
    // Pressed, the frame is a plain dark outline; the light and shadow edges below, which make it
    // look raised, are left out.
    if (IsButtonPressed()) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(frame);
        return;
    }
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(frame.bottomLeft() + QPoint(1, -1), frame.bottomRight() + QPoint(-1, -1));
    p.drawLine(frame.topRight() + QPoint(-1, 1), frame.bottomRight() + QPoint(-1, -1));
}

void InstallButton::mousePressEvent(QMouseEvent* event) {
    setFocus();
    // A press already begun with Space is not taken over by the mouse, so m_mouseHeld stays false.
    if (event->button() == Qt::LeftButton && !IsButtonPressed()) {
        m_mouseHeld = true;
        setPressed(true);
    }
}

// Dragging off the button shows it released and dragging back shows it pressed again; m_mouseHeld
// stays set meanwhile, so coming back still counts as the same press.
void InstallButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mouseHeld)
        return;
    const bool on = rect().contains(event->position().toPoint());
    if (IsButtonPressed() != on)
        setPressed(on);
}

void InstallButton::mouseReleaseEvent(QMouseEvent*) {
    // Both flags are read before they are cleared, and the state is reset before onClick runs,
    // since the handler may open a message box or unload the dialog. A release outside the button
    // finds it not pressed and starts nothing.
    const bool pressed = IsButtonPressed();
    setPressed(false);
    const bool held = m_mouseHeld;
    m_mouseHeld = false;
    if (pressed && held && onClick)
        onClick();
}

void InstallButton::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out so that holding Space counts as one press. Escape during a press
    // takes it back and is not passed on to the base class; the later release of Space then finds
    // nothing pressed and does not click.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && !IsButtonPressed())
        setPressed(true);
    else if (event->key() == Qt::Key_Escape && IsButtonPressed())
        setPressed(false);
    else
        forms::PictureBox::keyPressEvent(event);
}

void InstallButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && IsButtonPressed()) {
        setPressed(false);
        if (onClick)
            onClick();
        return;
    }
    forms::PictureBox::keyReleaseEvent(event);
}

void InstallButton::focusInEvent(QFocusEvent* event) {
    forms::PictureBox::focusInEvent(event);
    // Repaints so that the dotted focus outline, drawn only while hasFocus is true, appears;
    // focusOutEvent does the same to remove it.
    update();
}

void InstallButton::focusOutEvent(QFocusEvent* event) {
    forms::PictureBox::focusOutEvent(event);
    update();
}

frmBegin::frmBegin() : SetupForm(QStringLiteral("frmBegin"), QStringLiteral("KVSetupClass")) {
    fixedDialog(*this);
    Move(0, 0, 5640, 2760);
    lblInstallMsg.setCaption(QStringLiteral(
        "Click on the icon to begin to instal Kestrova into specified directory."));
    wrapped(lblInstallMsg, true);
    lblDestDir.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    for (forms::CommandButton* b : {&cmdChDir, &cmdExit})
        b->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    picInstall.onClick = [this] {
        // A refused directory leaves the dialog open, so the user can choose another one and click
        // again.
        if (IsOutsideSourceTree(DestDir))
            Unload();
    };
    cmdChDir.onClick = [this] {
        const auto& ask = CurrentSequenceSteps().askForPath;
        // With no step set, or when the question is not left with Next, the shown directory stays
        // as it is.
        if (ask && ask(QStringLiteral("D"))) {
            lblDestDir.setCaption(DestDir);
            cmdChDir.SetFocus();
        }
    };
    QuitOnCancel(*this, cmdExit);
    onLoad = [this] {
        setCaption(QStringLiteral("Kestrova 2.0") + QStringLiteral(" setup"));
        lblDestDir.setCaption(DestDir);
        picInstall.setPressed(false);
        CentreOnScreen(*this);
    };
}

frmBye::frmBye() : SetupForm(QStringLiteral("frmBye"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    // With no control box and no Cancel button, Finish is the one control offered here, and unlike
    // the other two dialogs this one does not use QuitOnCancel.
    setControlBox(false);
    setShowInTaskbar(false);
    Move(0, 0, 5880, 3600);
    imgWelcome.setPicture(productIcon());
    imgWelcome.setStretch(true);
    lblTitle.setDesignedFont(QStringLiteral("Arial"), 9.75);
    Label1.setDesignedFont(QStringLiteral("Arial"), 9.75);
    lblInstallationSuccess.setCaption(QStringLiteral(
        "Kestrova has been installed successfully. Start it from its shortcuts in the Start "
        "Menu; the help file tells more about it."));
    wrapped(lblInstallationSuccess, true);
    lblUninstall.setCaption(QStringLiteral("To remove Kestrova open Add/Remove Applications in "
                                           "the Control Panel and select \"Kestrova 2.0\"."));
    wrapped(lblUninstall);
    cmdOK.onClick = [this] { Unload(); };
    onLoad = [this] {
        DrawEtchedLine(*this, 240, 2520, 5280);
        CentreOnScreen(*this);
    };
}

void InstallWizardDialogs() {
    SequenceSteps s = CurrentSequenceSteps();
    // The dialog is created when the step runs, not when it is installed, so its onLoad sees the
    // values of that moment. It is a local object, so the modal Show must not return before the
    // dialog is closed.
    s.welcome = [] {
        frmWelcome dialog;
        dialog.Show(forms::Form::vbModal);
    };
    s.begin = [] {
        frmBegin dialog;
        dialog.Show(forms::Form::vbModal);
    };
    s.askForPath = &AskForPath;
    s.registerInstalledFiles = &RegisterInstalledFiles;
    s.bye = [] {
        frmBye dialog;
        dialog.Show(forms::Form::vbModal);
    };
    setSequenceSteps(std::move(s));
}

} // namespace kvsetup
