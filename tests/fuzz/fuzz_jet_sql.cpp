// Any text goes into the tokenizer. It either refuses the text with one of its own errors
// or gives SQLite one statement in which nothing outside a literal or a quoted name can end
// the statement, start a comment or take a parameter of SQLite's own. The LIKE matcher gets the two
// halves of the input and must find any text in the pattern that spells it out with every wildcard
// bracketed.
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetSql.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Reads SQLite's text as SQLite reads quotes and refuses anything outside quotes that would
// change what the statement is.
void checkStatement(const QString& sql) {
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= sql.size())
                    std::abort(); // unterminated
                if (sql.at(j) == c) {
                    if (j + 1 < sql.size() && sql.at(j + 1) == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            i = j;
            continue;
        }
        if (c.isNull() || c == u';' || c == u':' || c == u'@' || c == u'$' || c == u'`' ||
            c == u'[' || c == u']')
            std::abort();
        if (c == u'?' && !(i + 1 < sql.size() && sql.at(i + 1).isDigit()))
            std::abort();
        if (i + 1 < sql.size()) {
            const QChar n = sql.at(i + 1);
            if ((c == u'-' && n == u'-') || (c == u'/' && n == u'*'))
                std::abort();
            if ((c.isLetterOrNumber() || c == u'_') && (n == u'\'' || n == u'"'))
                std::abort(); // a blob mark or a fused name
        }
    }
}

QString bracketWildcards(const QString& text) {
    QString p;
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            p += QLatin1Char('[') + c + QLatin1Char(']');
        else
            p += c;
    }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const jet::sql::Translation tr = jet::sql::translate(text, {QStringLiteral("P")});
        checkStatement(tr.sql);
        if (tr.selectListAt < 0 != tr.baseTable.isEmpty() || tr.selectListAt > tr.sql.size())
            std::abort();
    } catch (const jet::JetError& e) {
        if (e.number() != jet::errSyntax && e.number() != jet::errInvalidStatement &&
            e.number() != jet::errTextAfterEnd)
            std::abort();
    }

    qsizetype half = text.size() / 2;
    if (half > 0 && text.at(half - 1).isHighSurrogate())
        --half; // halves of whole characters
    const QString left = text.left(half);
    const QString right = text.mid(half);
    jet::likeMatch(left, right);
    if (!jet::likeMatch(left, bracketWildcards(left)) ||
        !jet::likeMatch(left, QStringLiteral("*")) ||
        !jet::likeMatch(left + right, bracketWildcards(left) + QLatin1Char('*')))
        std::abort();
    return 0;
}
