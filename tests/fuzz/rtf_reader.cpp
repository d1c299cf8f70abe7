// Any text given to the rich-text box must read without a crash, a hang or a leak.
#include "platform/richtext/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QGuiApplication>
#include <QTextDocument>

namespace {
// Characters the document itself gives a meaning (frame marks, objects, controls) are no
// values a user types.
bool typedText(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0xfdd0 || u == 0xfdd1 ||
            u == 0xfffc)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The programs hand the reader text; both readings of the bytes are worth trying.
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        QTextDocument doc;
        richtext::readRtf(text, &doc, [](const QString& name) { return name.left(31); });
        (void)doc.toPlainText();
        // The reader's own output for a plain value must read back as that value.
        QTextDocument back;
        richtext::readRtf(
            QStringLiteral("{\\rtf1 ") + richtext::escapeRtfText(text) + QLatin1Char('}'), &back);
        QString expected = text;
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        expected.replace(QChar::LineSeparator, QLatin1Char('\n'));
        expected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        expected.replace(QChar::Nbsp, QLatin1Char(' '));
        if (typedText(text) && back.toPlainText() != expected)
            std::abort();
    }
    return 0;
}
