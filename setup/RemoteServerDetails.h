#pragma once
// The remote server details window: asks for a network address or protocol the setup list
// left out, offering only the protocols this machine can use.
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "setup/SetupWindows.h"

#include <QString>

namespace kvsetup {

class frmRemoteServerDetails : public SetupForm {
    Q_OBJECT
public:
    frmRemoteServerDetails();
    forms::Label lblRemoteServerDetails{this, 120, 120, 7440, 495};
    forms::Frame fraServer{this, 120, 660, 7440, 1695};
    forms::Label lblServerName{&fraServer, 120, 300, 7200, 1275};
    forms::Label lblNetworkAddress{this, 120, 2595, 2400, 255};
    forms::TextBox txtNetworkAddress{this, 2640, 2535, 4920, 375};
    forms::Label lblNetworkProtocol{this, 120, 3225, 2400, 255};
    forms::ComboBox cboNetworkProtocol{this, 2640, 3165, 4920, 315,
                                       forms::ComboBox::vbComboDropdownList};
    forms::CommandButton cmdOK{this, 2175, 3630, 1695, 375};
    forms::CommandButton cmdCancel{this, 3930, 3630, 1695, 375};

    // Completes a missing address or protocol; false when the setup was ended meanwhile.
    bool GetServerDetails(const QString& strRegFile, QString& strNetworkAddress,
                          QString& strNetworkProtocol);

private:
    void Form_Load();
    bool FillProtocolList();
    bool InputsComplete() const;
    QString chosenProtocol() const;

    bool m_addressKnown = false;
    bool m_protocolKnown = false;
    bool m_ended = false;
    QStringList m_protSeqs; // the protocol sequence of each entry of the list
};

// Whether the protocol sequence can be used here; the first time one cannot, the user is
// told that the machine's protocols could not be determined.
bool fIsProtocolSeqSupported(const QString& strProto, const QString& strProtoFriendlyName);
// A protocol the server needs that this machine lacks: the user may go on without it.
void CheckServerProtocol(const QString& protseq, const QString& description);
QString ReadServerDescription(const QString& path);

struct Protocol {
    QString ProtSeq;
    QString FriendlyName;
};
// The [Setup] "Protocol" lines of the setup list, read again at each use; false for a
// malformed line.
bool ReadProtocolList(std::vector<Protocol>& list);

} // namespace kvsetup
