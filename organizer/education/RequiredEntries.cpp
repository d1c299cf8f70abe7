/*
 * Remembers the latest missing entry and the control that holds it, so check is called for each
 * entry before complete reports the outcome.
 */
#include "organizer/education/RequiredEntries.h"

#include "organizer/core/InputHelpers.h"
#include "platform/forms/MsgBox.h"

#include <QWidget>

namespace kv {

void RequiredEntries::check(bool missing, const char* name, QWidget& control) {
    if (missing) {
        m_name = QString::fromLatin1(name);
        m_control = &control;
    }
}

bool RequiredEntries::complete() const {
    if (!m_control)
        return true;
    vb::MsgBox(QStringLiteral("Following required antry has been left empty:\r[") + m_name +
                   QStringLiteral("]\r\rEntry could not be saved."),
               vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error while save"));
    // A disabled control cannot take the focus, so the focus then stays where it was.
    if (m_control->isEnabled())
        m_control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool IsOneDigit(const QString& credits) {
    // The length is tested first, so an empty text never reaches at(0).
    return credits.size() == 1 && IsDigitKey(credits.at(0).unicode());
}

} // namespace kv
