#include "platform/forms/MsgBox.h"

#include "platform/forms/ModalOwner.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace vb {

namespace {

MsgBoxResponder& responder() {
    static MsgBoxResponder r;
    return r;
}

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    int escapeCode;       // what closing the box answers
    bool closable = true; // false: the box cannot be closed without a choice
};

// A Yes/No or Abort/Retry/Ignore box has no neutral answer: Esc or the close box must not
// pick one for the user (Qt would take No or Abort), so they are refused, as on Windows.
class ChoiceRequired : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        return false;
    }
};

ButtonSet buttonSet(int buttons) {
    using B = QMessageBox;
    switch (buttons & 7) {
    case vbOKCancel:
        return {{{B::Ok, vbOK}, {B::Cancel, vbCancel}}, vbCancel};
    case vbAbortRetryIgnore:
        return {{{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}}, vbAbort, false};
    case vbYesNoCancel:
        return {{{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}}, vbCancel};
    case vbYesNo:
        return {{{B::Yes, vbYes}, {B::No, vbNo}}, vbNo, false};
    case vbRetryCancel:
        return {{{B::Retry, vbRetry}, {B::Cancel, vbCancel}}, vbCancel};
    default:
        return {{{B::Ok, vbOK}}, vbOK};
    }
}

QMessageBox::Icon icon(int buttons) {
    switch (buttons & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The programs break lines with CR, CR LF or LF alike.
QString displayText(const QString& prompt) {
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A program run by a test of the whole program answers every box with its default button
// and writes it, one line each (buttons, title, text, answer, tab-separated), to the file
// KV_MSGBOX_LOG names.
bool answeredUnattended(const QString& title, const QString& prompt, int buttons, int answer) {
    const QString log = qEnvironmentVariable("KV_MSGBOX_LOG");
    if (log.isEmpty())
        return false;
    QFile f(log);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        QString text = displayText(prompt);
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        f.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(buttons)
                    .arg(title, text)
                    .arg(answer)
                    .toUtf8());
    }
    return true;
}

} // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    if (responder())
        return responder()({prompt, buttons, title});

    const ButtonSet set = buttonSet(buttons);
    const std::size_t defaultIndex = static_cast<std::size_t>((buttons >> 8) & 3);
    const std::size_t chosen = defaultIndex < set.buttons.size() ? defaultIndex : 0;
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;
    if (answeredUnattended(shownTitle, prompt, buttons, set.buttons[chosen].second))
        return set.buttons[chosen].second;
    const forms::ModalOwner owner; // active again once the box is gone
    QMessageBox box(owner.window());
    box.setIcon(icon(buttons));
    box.setWindowTitle(shownTitle);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(prompt));
    std::vector<QPushButton*> made;
    for (const auto& [standard, code] : set.buttons)
        made.push_back(box.addButton(standard));

    box.setDefaultButton(made[chosen]);
    ChoiceRequired choiceRequired;
    if (set.closable) {
        for (std::size_t i = 0; i < made.size(); ++i)
            if (set.buttons[i].second == set.escapeCode)
                box.setEscapeButton(made[i]);
    } else {
        box.installEventFilter(&choiceRequired);
    }

    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return set.buttons[i].second;
    // Only a box torn down from outside ends otherwise; it answers the cautious choice.
    return set.escapeCode;
}

void setMsgBoxResponder(MsgBoxResponder r) {
    responder() = std::move(r);
}

} // namespace vb
