/*
 * Shows help from one HTML file, either whole in a reusable window or one topic in a pop-up beside
 * the pointer. WinHelp() hands the call to the recorder when one is set; otherwise it translates
 * the path, reads the file afresh and looks for the topic before it touches the screen. Window and
 * pop-up both delete themselves on closing, so they are held in guarded pointers that turn null by
 * themselves. The pop-up is closed by an event filter that it owns.
 */
#include "platform/shell/HelpViewer.h"

#include "platform/machine/Machine.h"

#include <cmath>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <utility>

namespace win {

namespace {

HelpRecorder& recorder() {
    static HelpRecorder r;
    return r;
}

QString readHelpFile(const QString& linuxPath) {
    QFile file(linuxPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The match ends at the first closing div tag, so a topic must hold no div of its own. The quotes
// around the number keep topic 1 from matching id 12. An absent topic and a blank one both give an
// empty string.
QString topicOf(const QString& text, int topic) {
    const QRegularExpression section(
        QStringLiteral("<div class=\"topic\" id=\"%1\">(.*?)</div>").arg(topic),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = section.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The help window: one for the program, reused by every call.
QTextBrowser* helpWindow() {
    static QPointer<QTextBrowser> window;
    // Null at the first call and again after the user has closed the window.
    if (!window) {
        window = new QTextBrowser();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenExternalLinks(false);
        window->resize(560, 480);
    }
    return window;
}

// Closes the pop-up at the next click or key anywhere in the program, or when the program
// goes behind another; it takes no grab, which a menu closing at that moment may still hold.
class PopupCloser : public QObject {
public:
    // As a child of the pop-up the filter is destroyed with it, so m_popup cannot dangle.
    explicit PopupCloser(QWidget* popup) : QObject(popup), m_popup(popup) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ApplicationDeactivate:
            // Taken off first, so that events raised by the closing do not come back here.
            qApp->removeEventFilter(this);
            m_popup->close();
            // The key that closes the pop-up is swallowed, while a click still reaches what it
            // hit.
            return event->type() == QEvent::KeyPress;
        default:
            return false;
        }
    }

private:
    QWidget* m_popup;
};

// The pop-up: a small window beside the pointer, gone at the next click or key.
void showPopup(const QString& html) {
    static QPointer<QTextBrowser> popup;
    // Deleting the previous pop-up also removes its filter; a null pointer is harmless here.
    delete popup;
    popup = new QTextBrowser();
    popup->setWindowFlags(Qt::ToolTip);
    new PopupCloser(popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setHtml(html);
    popup->setFrameShape(QFrame::Box);
    QPalette p = popup->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    popup->setPalette(p);
    popup->ensurePolished();
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Laid out at one width, so the measured height is the height shown.
    const int width = popup->fontMetrics().averageCharWidth() * 60;
    popup->setLineWrapMode(QTextEdit::FixedPixelWidth);
    popup->setLineWrapColumnOrWidth(width);
    popup->document()->setTextWidth(width);
    const int frame = 2 * popup->frameWidth();
    const int height = int(std::ceil(popup->document()->size().height())) + frame;
    popup->resize(int(std::ceil(popup->document()->size().width())) + frame, height);
    QPoint at = QCursor::pos() + QPoint(8, 8);
    if (const QScreen* screen = QApplication::screenAt(QCursor::pos())) {
        const QRect room = screen->availableGeometry();
        // Pulled back from the right and bottom edges: with room.right() at 1919 and a pop-up 400
        // wide, x is at most 1519.
        at.setX(qMin(at.x(), room.right() - popup->width()));
        at.setY(qMin(at.y(), room.bottom() - popup->height()));
    }
    popup->move(at);
    popup->show();
}

} // namespace

QString helpTopic(const QString& linuxPath, int topic) {
    return topicOf(readHelpFile(linuxPath), topic);
}

bool WinHelp(const QString& helpFile, unsigned command, int topic) {
    if (recorder())
        return recorder()({helpFile, command, topic});
    const QString linuxPath = machine::toLinuxPath(helpFile);
    if (linuxPath.isEmpty() || !QFileInfo(linuxPath).isFile())
        return false;
    const QString text = readHelpFile(linuxPath);
    if (command == HELP_CONTEXTPOPUP) {
        const QString html = topicOf(text, topic);
        if (html.isEmpty())
            return false;
        showPopup(html);
        return true;
    }
    // Tested before helpWindow() is called, so a missing topic neither creates a window nor
    // replaces the text of an open one.
    if (command == HELP_CONTEXT && topicOf(text, topic).isEmpty())
        return false;
    QTextBrowser* window = helpWindow();
    window->setHtml(text);
    window->setWindowTitle(window->documentTitle());
    if (command == HELP_CONTEXT)
        window->scrollToAnchor(QString::number(topic));
    window->showNormal();
    window->raise();
    window->activateWindow();
    return true;
}

void setHelpRecorder(HelpRecorder r) {
    recorder() = std::move(r);
}

} // namespace win
