/*
 * Builds the setup windows and holds the open ones. The status and copy windows live in function
 * statics that are empty while closed, and their accessors then give null; the backdrop is made
 * once and kept. Copying reports file names and progress through hooks that OpenCopyDialog sets
 * and CloseCopyDialog clears. Cancel buttons and closing by the user lead to EndSetup, while the
 * disk-space window leaves its answer in Result for the caller. Positions and sizes are held in
 * twips and turned into pixels for painting and text measuring.
 */
#include "setup/SetupWindows.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "setup/CopyEngine.h"
#include "setup/DiskSpace.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"

#include <cmath>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kvsetup {

namespace {

int tw(int twips) {
    return forms::twipsToPixels(twips);
}

std::unique_ptr<frmMessage>& messageWindow() {
    static std::unique_ptr<frmMessage> w;
    return w;
}
std::unique_ptr<frmCopy>& copyWindow() {
    static std::unique_ptr<frmCopy> w;
    return w;
}

void setDialogFont(forms::Label& label, bool bold = true) {
    label.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, bold);
}

} // namespace

void QuitOnCancel(forms::Form& dialog, forms::CommandButton& cancel) {
    cancel.setCancel(true);
    cancel.onClick = [&dialog] {
        int code = ExitCancel;
        EndSetup(&dialog, code);
    };
    // Closing by the user is held back with keep = 1, so that EndSetup decides whether the dialog
    // goes. An unload from code passes at once; without that test the Unload done on behalf of
    // EndSetup would ask again.
    dialog.onQueryUnload = [&dialog](int& keep, int mode) {
        if (mode == forms::Form::vbFormCode)
            return;
        int code = ExitCancel;
        EndSetup(&dialog, code);
        keep = 1;
    };
}

void CentreOnScreen(forms::Form& frm) {
    SetBusyPointer(11);
    // The form sits a little above the middle: on a screen 11520 twips high the centre line is
    // 9792 / 2 = 4896, and a form 1200 high gets top 4296.
    const int top = int(std::lround(forms::screenHeight() * 0.85)) / 2 - frm.Height() / 2;
    const int left = forms::screenWidth() / 2 - frm.Width() / 2;
    frm.Move(left, top);
    SetBusyPointer(0);
}

// Forms other than SetupForm keep no lines, and the call does nothing for them.
void DrawEtchedLine(forms::Form& frm, int x, int y, int width) {
    if (auto* form = qobject_cast<SetupForm*>(&frm))
        form->addEtchedLine(x, y, width);
}

void SetupForm::addEtchedLine(int x, int y, int width) {
    // The line is stored, not just drawn, because each paint has to draw it again.
    m_lines.push_back({x, y, width});
    update();
}

void SetupForm::paintEvent(QPaintEvent* event) {
    forms::Form::paintEvent(event);
    QPainter painter(this);
    for (const Line& l : m_lines) {
        // A dark line with a light one 20 twips below looks engraved. The light one reaches 5
        // twips further on both sides.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(tw(l.x), tw(l.y), tw(l.x + l.width), tw(l.y));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(tw(l.x + l.width + 5), tw(l.y + 20), tw(l.x - 5), tw(l.y + 20));
    }
}

void ProgressBox::DrawProgress(double fraction, bool allowExtremes) {
    m_fraction = fraction;
    m_text = QString::number(ProgressPercent(fraction, allowExtremes)) + QLatin1Char('%');
    // repaint draws at once, while update would wait for the event loop, which a long copy may not
    // reach.
    repaint();
}

void ProgressBox::paintEvent(QPaintEvent* event) {
    forms::PictureBox::paintEvent(event);
    QPainter painter(this);
    const QRect box = contentsRect();
    const QColor fore = forms::vbColor(0x800000);
    painter.fillRect(box, Qt::white);
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(m_text);
    const int h = metrics.height();
    const QRect textBox(box.left() + int(std::lround(box.width() / 2.0 - w / 2.0)),
                        box.top() + int(std::lround(box.height() / 2.0 - h / 2.0)), w, h);
    painter.setPen(fore);
    painter.drawText(textBox, Qt::AlignCenter, m_text);
    // Half of a box 200 pixels wide gives a bar of 100; a fraction above 1 is held to the full
    // width.
    if (m_fraction > 0) {
        // Not-xor over the bar: white turns dark blue, the dark blue text turns white.
        const QRect bar(box.topLeft(),
                        QSize(int(std::lround(std::min(m_fraction, 1.0) * box.width())),
                              box.height()));
        painter.save();
        // The text is drawn a second time in white but clipped to the bar, so a digit crossed by
        // its edge shows both colours.
        painter.setClipRect(bar);
        painter.fillRect(bar, fore);
        painter.setPen(Qt::white);
        painter.drawText(textBox, Qt::AlignCenter, m_text);
        painter.restore();
    }
}

frmMessage::frmMessage() : SetupForm(QStringLiteral("frmMessage"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    setControlBox(false);
    setShowInTaskbar(false);
    setBackColor(0x00808080L);
    Move(0, 0, 5400, 1200);
    imgMsg.setStretch(true);
    imgMsg.setPicture(QApplication::style()->standardPixmap(QStyle::SP_MessageBoxInformation));
    setDialogFont(lblMsg);
    lblMsg.setWordWrap(true);
    lblMsg.setBackStyle(forms::Label::vbTransparent);
}

// Sizes the window to the text and can be called again on an open window. With an image 480 high
// the inner height is 960; a label of 1200 exceeds that and gives 1200 + 240 = 1440, with the
// image at 480 and the label at 120.
void frmMessage::ShowText(const QString& text) {
    lblMsg.setCaption(text);
    // The label grows with its text at its width.
    const int labelHeight = forms::pixelsToTwips(lblMsg.heightForWidth(tw(lblMsg.Width())));
    lblMsg.setHeight(std::max(labelHeight, 255));
    int inner = 2 * imgMsg.Height();
    if (lblMsg.Height() > inner)
        inner = lblMsg.Height() + imgMsg.Height() / 2;
    // Height covers the frame as well, height() the inside alone, so the difference is added back.
    // A negative one is taken as 0.
    const int frame = Height() - forms::pixelsToTwips(height());
    setHeight(inner + std::max(frame, 0));
    imgMsg.setTop(inner / 2 - imgMsg.Height() / 2);
    lblMsg.setTop(inner / 2 - lblMsg.Height() / 2);
    CentreOnScreen(*this);
    Show();
    Refresh();
}

frmCopy::frmCopy() : SetupForm(QStringLiteral("frmCopy"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(0x00808080L);
    Move(0, 0, 5715, 1380 + 420);
    setDialogFont(lblCopy);
    setDialogFont(lblDestFile);
    lblCopy.setBackStyle(forms::Label::vbTransparent);
    lblDestFile.setBackStyle(forms::Label::vbTransparent);
    picStatus.setBorderStyle(forms::PictureBox::vbFixedSingle);
    picStatus.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    cmdExit.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    // The texts are read at load time, so SetupTitle has to be set by then.
    onLoad = [this] {
        lblCopy.setCaption(LoadResText(706));
        lblDestFile.setCaption(QString());
        setCaption(SetupTitle);
    };
    QuitOnCancel(*this, cmdExit);
}

frmDskSpace::frmDskSpace()
    : SetupForm(QStringLiteral("frmDskSpace"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 5520, 3000);
    for (forms::Label* l : {&lblNoSpace, &lblDiskH, &lblReqH, &lblAvailH, &lblNeedH}) {
        setDialogFont(*l);
        l->setWordWrap(true);
    }
    for (forms::Label* l : {&lblDiskH, &lblReqH, &lblAvailH, &lblNeedH})
        l->setAlignment(forms::Label::vbRightJustify);
    for (forms::CommandButton* b : {&cmdChgDrv, &cmdInstall, &cmdExit})
        b->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    onLoad = [this] { Form_Load(); };
    // Result has to be set before Unload, which ends the modal Show.
    cmdInstall.onClick = [this] {
        Result = 1;
        Unload();
    };
    cmdChgDrv.onClick = [this] {
        Result = 2;
        Unload();
    };
    QuitOnCancel(*this, cmdExit);
}

void frmDskSpace::Form_Load() {
    cmdExit.setCaption(LoadResText(703));
    cmdInstall.setCaption(LoadResText(707));
    cmdChgDrv.setCaption(LoadResText(708));
    lblDiskH.setCaption(LoadResText(709));
    lblAvailH.setCaption(LoadResText(710));
    lblNeedH.setCaption(LoadResText(711));
    lblReqH.setCaption(LoadResText(712));
    lblNoSpace.setCaption(LoadResText(713));
    setCaption(SetupTitle);
    // The division drops the remainder: 1536 bytes show as "1 K" and a shortfall under 1024 bytes
    // as "0 K".
    const auto kilobytes = [](std::int64_t bytes) {
        return QString::number(bytes / 1024) + QStringLiteral(" K");
    };
    // 345.6 rounds to 346, so the rows stand at 1140, 1486, 1832 and so on.
    const int rowHeight = int(std::lround(216 * 1.6));
    const int firstTop = 1140;
    int top = firstTop;
    // Clearing destroys the labels of an earlier load, so rows do not pile up.
    rows.clear();
    for (std::size_t i = 0; i < DriveSpaceTable.size(); ++i) {
        const DriveSpaceRecord& r = DriveSpaceTable[i];
        const std::int64_t shortfall =
            r.NeededBytes > r.FreeBytes ? r.NeededBytes - r.FreeBytes : 0;
        // DriveLetters and DriveSpaceTable run in parallel: the same index means the same drive in
        // both.
        const QString texts[] = {QString(DriveLetters.at(qsizetype(i))) + QLatin1Char(':'),
                                 kilobytes(r.NeededBytes), kilobytes(r.FreeBytes),
                                 kilobytes(shortfall)};
        const int lefts[] = {240, 804, 2352, 3888};
        const int widths[] = {504, 1260, 1260, 1260};
        for (int column = 0; column < 4; ++column) {
            auto label = std::make_unique<forms::Label>(this, lefts[column], top, widths[column],
                                                        216, texts[column]);
            setDialogFont(*label, false);
            label->setAlignment(column == 0 ? forms::Label::vbLeftJustify
                                            : forms::Label::vbRightJustify);
            label->show();
            rows.push_back(std::move(label));
        }
        top += rowHeight;
    }
    const int buttonsTop = top + cmdExit.Height();
    for (forms::CommandButton* b : {&cmdChgDrv, &cmdInstall, &cmdExit})
        b->setTop(buttonsTop);
    const int frame = 420;
    setHeight(buttonsTop + int(std::lround(2.5 * cmdExit.Height())) + frame / 2);
    DrawEtchedLine(*this, 100, buttonsTop - cmdExit.Height() / 2, Width() - 200 - 120);
    // Centring comes last since it uses the height just set, which grows with the number of rows.
    CentreOnScreen(*this);
}

frmSetupMain::frmSetupMain()
    : forms::Form(QStringLiteral("frmSetupMain"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(0x00808000L);
    const auto title = [](forms::Label& l, long colour, double size) {
        l.setDesignedFont(QStringLiteral("Times New Roman"), size, true, true);
        l.setForeColor(colour);
        l.setBackStyle(forms::Label::vbTransparent);
    };
    title(lblTopTitle0, forms::vbBlack, 27.75);
    title(lblTopTitle1, forms::vbWhite, 27.75);
    // A doubled ampersand in a caption shows as a single one.
    const QString add = QStringLiteral("Organizer && Database Software for Students");
    lblTellurinAdd0.setCaption(add);
    lblTellurinAdd1.setCaption(add);
    title(lblTellurinAdd0, forms::vbBlack, 14.25);
    title(lblTellurinAdd1, forms::vbWhite, 14.25);
    lblDDE.setCaption(QStringLiteral("This label is used for DDE connection to the Program Manager"));
    lblDDE.hide();
}

// The form is made at the first call and not deleted here; later calls give the same one.
frmSetupMain& SetupMain() {
    static frmSetupMain* backdrop = new frmSetupMain;
    return *backdrop;
}

frmMessage* StatusMessage() {
    return messageWindow().get();
}

frmCopy* CopyDialog() {
    return copyWindow().get();
}

void ShowStatusMessage(const QString& text) {
    // A window already open is reused, and its text and size change.
    if (!messageWindow())
        messageWindow() = std::make_unique<frmMessage>();
    messageWindow()->ShowText(text);
}

void CloseStatusMessage() {
    if (messageWindow())
        messageWindow()->Unload();
    messageWindow().reset();
}

void OpenCopyDialog() {
    copyWindow() = std::make_unique<frmCopy>();
    frmCopy& copy = *copyWindow();
    copy.Load();
    CentreOnScreen(copy);
    copy.Show();
    copy.Refresh();
    copy.cmdExit.SetFocus();
    // The hooks look the window up at each call instead of keeping a pointer, since it may be
    // closed while copying still reports.
    setCopyDialogHooks(
        [](const QString& path) {
            if (CopyDialog())
                CopyDialog()->lblDestFile.setCaption(path);
        },
        [](double fraction, bool allowExtremes) {
            if (CopyDialog())
                CopyDialog()->picStatus.DrawProgress(fraction, allowExtremes);
        });
}

void CloseCopyDialog() {
    // The hooks go first, so no report arrives while the window is being taken down.
    setCopyDialogHooks({}, {});
    if (copyWindow())
        copyWindow()->Unload();
    copyWindow().reset();
}

// Show returns after the modal window is closed, and the local object still holds Result then.
int ShowDiskSpaceWindow() {
    frmDskSpace window;
    window.Show(forms::Form::vbModal);
    return window.Result;
}

} // namespace kvsetup
