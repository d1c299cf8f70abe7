/*
 * Finds the network address and protocol of a remote server, asking in a window only for what the
 * caller left empty. GetServerDetails is the way in: with both values given it merely checks the
 * protocol, otherwise Load runs Form_Load, which fills the protocol list and takes away the row of
 * a known value, and the modal Show lasts until OK hides the window. The known flags must be set
 * before Load, because Form_Load and InputsComplete depend on them. Filling the list and checking
 * a given protocol share one warning flag, so the warning appears once per run.
 */
#include "setup/RemoteServerDetails.h"

#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <QFile>

namespace kvsetup {

namespace {

// Once shown, the warning that the protocols could not be determined is not shown again.
bool protocolWarned = false;

// EndSetup takes its code by reference, so a constant such as ExitCancel has to go through a local
// variable.
void endWith(forms::Form* frm, int exitCode) {
    int code = exitCode;
    EndSetup(frm, code);
}

} // namespace

// Counts up from Protocol1 and stops at the first number without a value, so a gap in the
// numbering hides the lines after it. No lines at all still gives true with an empty list; after a
// malformed line the list keeps what was read up to then.
bool ReadProtocolList(std::vector<Protocol>& list) {
    list.clear();
    for (int n = 1;; ++n) {
        const QString line =
            ReadListKey(SetupListPath, QStringLiteral("Setup"), QStringLiteral("Protocol%1").arg(n));
        if (line.isEmpty())
            return true;
        // Only the first comma separates: "abc,Net, fast" gives the sequence "abc" and the
        // friendly name "Net, fast".
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        list.push_back({line.left(comma), line.mid(comma + 1)});
        if (list.back().ProtSeq.isEmpty() || list.back().FriendlyName.isEmpty())
            return false;
    }
}

bool fIsProtocolSeqSupported(const QString& strProto, const QString&) {
    if (win::machine::protocolSequenceInstalled(strProto))
        return true;
    if (!protocolWarned) {
        protocolWarned = true;
        ShowWarningMessage(LoadResText(908), vb::vbInformation | vb::vbOKOnly, SetupTitle);
    }
    return false;
}

// The file name stands in whenever the file cannot be opened, has no AppDescription line or has an
// empty one.
QString ReadServerDescription(const QString& path) {
    QString description = FileNamePart(path);
    QFile file(win::machine::toLinuxPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return description;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("AppDescription="), Qt::CaseInsensitive)) {
            // "AppDescription=" is 15 characters long. The first such line decides, even when its
            // value is empty.
            const QString rest = line.mid(15);
            if (!rest.isEmpty())
                description = rest;
            break;
        }
    }
    return description;
}

void CheckServerProtocol(const QString& protseq, const QString& description) {
    // The sequence itself is shown when the list is malformed or does not name it.
    QString friendly = protseq;
    std::vector<Protocol> list;
    if (ReadProtocolList(list))
        for (const Protocol& p : list)
            if (p.ProtSeq.compare(protseq, Qt::CaseInsensitive) == 0) {
                friendly = p.FriendlyName;
                break;
            }
    if (fIsProtocolSeqSupported(protseq, friendly))
        return;
    // Cancel asks to end the setup, and EndSetup comes back when the user declines to quit; the
    // question is then put again, so OK is the only answer that goes on with the installation.
    for (;;) {
        if (ShowSetupMessage(LoadResText(912, {QStringLiteral("|1"), description,
                                               QStringLiteral("|2"), friendly}),
                             vb::vbOKCancel | vb::vbInformation, SetupTitle) == vb::vbOK)
            return;
        endWith(nullptr, ExitCancel);
    }
}

frmRemoteServerDetails::frmRemoteServerDetails()
    : SetupForm(QStringLiteral("frmRemoteServerDetails"), QStringLiteral("KVSetupClass")) {
    setBorderStyle(vbFixedDouble);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 7800, 4545);
    lblRemoteServerDetails.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75);
    lblRemoteServerDetails.setWordWrap(true);
    lblServerName.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    lblServerName.setAlignment(forms::Label::vbCenter);
    lblServerName.setWordWrap(true);
    cmdOK.setDefault(true);
    // Nothing is chosen or typed yet; the two handlers below enable the button again once
    // InputsComplete agrees.
    cmdOK.setEnabled(false);
    onLoad = [this] { Form_Load(); };
    txtNetworkAddress.onChange = [this] { cmdOK.setEnabled(InputsComplete()); };
    cboNetworkProtocol.onClick = [this] { cmdOK.setEnabled(InputsComplete()); };
    // Hiding ends the modal Show but keeps the controls, from which GetServerDetails then reads
    // the answers.
    cmdOK.onClick = [this] { Hide(); };
    QuitOnCancel(*this, cmdCancel);
}

bool frmRemoteServerDetails::FillProtocolList() {
    cboNetworkProtocol.Clear();
    m_protSeqs.clear();
    std::vector<Protocol> list;
    if (!ReadProtocolList(list) || list.empty()) {
        ShowSetupMessage(LoadResText(909), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        endWith(this, ExitFailure);
        return false;
    }
    for (const Protocol& p : list)
        if (fIsProtocolSeqSupported(p.ProtSeq, p.FriendlyName)) {
            // Each entry added here gets its sequence at the same index in m_protSeqs;
            // chosenProtocol relies on the two staying in step, so the box must not be sorted.
            cboNetworkProtocol.AddItem(p.FriendlyName);
            m_protSeqs.push_back(p.ProtSeq);
        }
    if (cboNetworkProtocol.ListCount() > 0)
        return true;
    // Nothing in the list is usable here: the second message names every protocol that would have
    // served, one to a line.
    QString names;
    for (const Protocol& p : list)
        names += LineFeed + QLatin1Char('\t') + p.FriendlyName;
    ShowSetupMessage(LoadResText(910), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
    ShowSetupMessage(LoadResText(911) + LineFeed + names, vb::vbExclamation | vb::vbOKOnly,
                     SetupTitle);
    endWith(this, ExitFailure);
    return false;
}

void frmRemoteServerDetails::Form_Load() {
    setCaption(LoadResText(904));
    lblRemoteServerDetails.setCaption(LoadResText(905));
    lblNetworkAddress.setCaption(LoadResText(900));
    lblNetworkProtocol.setCaption(LoadResText(901));
    cmdOK.setCaption(LoadResText(902));
    cmdCancel.setCaption(LoadResText(903));
    m_ended = !FillProtocolList();
    // The row of a known value goes; what lies below it moves up and the window shrinks.
    int cut = -1;
    // Both values known never gets this far, since GetServerDetails returns before Load; at most
    // one row is removed.
    if (m_addressKnown) {
        txtNetworkAddress.setVisible(false);
        lblNetworkAddress.setVisible(false);
        cut = txtNetworkAddress.Top();
    } else if (m_protocolKnown) {
        cboNetworkProtocol.setVisible(false);
        lblNetworkProtocol.setVisible(false);
        cut = cboNetworkProtocol.Top();
    }
    if (cut >= 0) {
        // The row distance must be taken before anything moves. As designed it is 3165 - 2535 =
        // 630: with the address known, the protocol box rises from 3165 to 2535, the buttons from
        // 3630 to 3000, and the window height falls from 4545 to 3915.
        const int d = cboNetworkProtocol.Top() - txtNetworkAddress.Top();
        auto lift = [&](auto& control) {
            if (control.Top() > cut)
                control.setTop(control.Top() - d);
        };
        lift(lblRemoteServerDetails);
        lift(fraServer);
        lift(lblNetworkAddress);
        lift(txtNetworkAddress);
        lift(lblNetworkProtocol);
        lift(cboNetworkProtocol);
        lift(cmdOK);
        lift(cmdCancel);
        setHeight(Height() - d);
    }
    // Centred last, because the height may just have changed.
    Move((forms::screenWidth() - Width()) / 2, (forms::screenHeight() - Height()) / 2);
}

QString frmRemoteServerDetails::chosenProtocol() const {
    const int i = cboNetworkProtocol.ListIndex();
    // No selection gives an empty string, which InputsComplete takes as a missing answer.
    return i >= 0 && i < m_protSeqs.size() ? m_protSeqs[i] : QString();
}

// A double quote would end the outside tool's quoted value: such an address or protocol is
// refused.
bool frmRemoteServerDetails::InputsComplete() const {
    const QChar quote(QLatin1Char('"'));
    // Only values still asked for are tested; the hidden control of a known value may be empty and
    // would keep OK disabled for good.
    if (!m_protocolKnown && (chosenProtocol().isEmpty() || chosenProtocol().contains(quote)))
        return false;
    if (!m_addressKnown &&
        (txtNetworkAddress.Text().isEmpty() || txtNetworkAddress.Text().contains(quote)))
        return false;
    return true;
}

bool frmRemoteServerDetails::GetServerDetails(const QString& strRegFile,
                                              QString& strNetworkAddress,
                                              QString& strNetworkProtocol) {
    m_addressKnown = !strNetworkAddress.isEmpty();
    m_protocolKnown = !strNetworkProtocol.isEmpty();
    const QString description = ReadServerDescription(strRegFile);
    if (m_addressKnown && m_protocolKnown) {
        CheckServerProtocol(strNetworkProtocol, description);
        return true;
    }
    lblServerName.setCaption(description);
    Load();
    // FillProtocolList has already shown its message and ended the setup, so the window is never
    // shown and the caller's strings stay as they were.
    if (m_ended) {
        Unload();
        return false;
    }
    Show(vbModal);
    if (m_protocolKnown)
        CheckServerProtocol(strNetworkProtocol, description);
    // Only the missing values are written back, and they are read before Unload while the window
    // still holds them.
    if (!m_addressKnown)
        strNetworkAddress = txtNetworkAddress.Text();
    if (!m_protocolKnown)
        strNetworkProtocol = chosenProtocol();
    Unload();
    return true;
}

} // namespace kvsetup
