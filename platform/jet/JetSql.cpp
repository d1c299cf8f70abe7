// The engine's SQL dialect turned into SQLite's, token by token. Nothing here works on raw
// text: a value between quotes stays one literal whatever it holds, and a name in brackets
// stays one name.
#include "platform/jet/JetSql.h"

#include "platform/jet/JetDatabase.h"
#include "platform/runtime/Wildcards.h"

#include <QRegularExpression>
#include <vector>

namespace jet {

namespace {

// Takes the whole statement, so the message quotes all of it and not just the token that failed.
// Because it never returns, parameterType can end on a call to it without giving a value.
[[noreturn]] void syntaxError(const QString& jetSql) {
    throw JetError(errSyntax, QStringLiteral("Syntax error in query expression '") + jetSql +
                                  QStringLiteral("'."));
}

[[noreturn]] void notAStatement() {
    throw JetError(errInvalidStatement,
                   QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                  "'PROCEDURE', 'SELECT', or 'UPDATE'."));
}

[[noreturn]] void textAfterEnd() {
    throw JetError(errTextAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
}

enum class Tok { Space, Word, Name, Text, Number, Date, Punct };

// The marks around a literal or a name are gone once it is a token, so kind is what tells the
// keyword NULL from a column [NULL] or the text 'NULL'.
struct Token {
    Tok kind;
    QString text; // a word or a punctuation as written; the value of a literal or a name
};

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// As SQLite reads names: every character beyond ASCII belongs to a word.
bool isWordStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}
bool isWordChar(QChar c) {
    return isWordStart(c) || isDigit(c);
}

// Splits the statement in one pass. A run of blanks becomes one Space token, so that translate can
// put a single blank back in its place. Literals and names are stored as values: 'it''s' becomes a
// Text holding it's, and [Order Date] a Name holding Order Date.
std::vector<Token> lex(const QString& s) {
    std::vector<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // A literal or a name runs to its closing mark; a doubled quote stands for one.
    auto quoted = [&](QChar close, bool doubling) {
        QString value;
        // Steps over the opening mark, so the scan starts at the first character of the value.
        ++i;
        for (;;) {
            if (i >= n)
                syntaxError(s);
            const QChar c = s.at(i);
            if (c == close) {
                // In 'a''b' the second quote has a twin, so one quote is added and both are
                // passed; the last quote has none and ends the literal. Brackets and # come with
                // doubling off, so their first closing mark ends them.
                if (doubling && i + 1 < n && s.at(i + 1) == close) {
                    value += c;
                    i += 2;
                    continue;
                }
                ++i;
                return value;
            }
            // The value is carried into the SQL text, which SQLite reads only up to a NUL.
            if (c.isNull())
                syntaxError(s);
            value += c;
            ++i;
        }
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (isSpace(c)) {
            while (i < n && isSpace(s.at(i)))
                ++i;
            tokens.push_back({Tok::Space, QString()});
        } else if (c == u'"' || c == u'\'') {
            tokens.push_back({Tok::Text, quoted(c, true)});
        } else if (c == u'[') {
            QString name = quoted(u']', false);
            if (name.isEmpty())
                syntaxError(s);
            tokens.push_back({Tok::Name, name});
        } else if (c == u'#') {
            // Only the text between the marks is kept here; dateLiteral checks it when the token
            // is written out.
            tokens.push_back({Tok::Date, quoted(u'#', false)});
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s.at(i + 1)))) {
            // Takes 12, 12. and .5 as well as 1.5e-3. A sign in front is a Punct token of its own.
            const qsizetype start = i;
            while (i < n && isDigit(s.at(i)))
                ++i;
            if (i < n && s.at(i) == u'.') {
                ++i;
                while (i < n && isDigit(s.at(i)))
                    ++i;
            }
            if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
                // The exponent belongs to the number only if a digit follows it. 1e5 is one token,
                // while 1e+x gives the number 1, the word e, a plus and the word x.
                qsizetype j = i + 1;
                if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
                    ++j;
                if (j < n && isDigit(s.at(j))) {
                    i = j;
                    while (i < n && isDigit(s.at(i)))
                        ++i;
                }
            }
            tokens.push_back({Tok::Number, s.mid(start, i - start)});
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(s.at(i)))
                ++i;
            tokens.push_back({Tok::Word, s.mid(start, i - start)});
        } else if (c == u'<' && i + 1 < n && (s.at(i + 1) == u'>' || s.at(i + 1) == u'=')) {
            // Taken apart, the two characters would get a blank between them from needsGap and no
            // longer be one operator.
            tokens.push_back({Tok::Punct, s.mid(i, 2)});
            i += 2;
        } else if (c == u'>' && i + 1 < n && s.at(i + 1) == u'=') {
            tokens.push_back({Tok::Punct, s.mid(i, 2)});
            i += 2;
        } else if (QStringView(u"(),;.=<>+-*/&").contains(c)) {
            tokens.push_back({Tok::Punct, QString(c)});
            ++i;
        } else {
            // Anything else would mean something to SQLite that it does not mean here
            // (parameters, comments, operators of its own), so it is refused.
            syntaxError(s);
        }
    }
    return tokens;
}

// The test of the kind keeps quoted text out: a Name or a Text never counts as a keyword, whatever
// letters it holds.
bool is(const Token& t, QStringView word) {
    return t.kind == Tok::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
}
// A semicolon or a parenthesis inside a literal is part of a Text token and fails this test, so it
// neither ends a statement nor changes the depth counted in translate.
bool isPunct(const Token& t, QStringView p) {
    return t.kind == Tok::Punct && t.text == p;
}
bool isNameToken(const Token& t) {
    return t.kind == Tok::Word || t.kind == Tok::Name;
}

// Words that stay keywords even where a parameter of the same name is declared.
bool isKeyword(const QString& word) {
    static const QStringList keywords = {
        QStringLiteral("ALL"),      QStringLiteral("AND"),     QStringLiteral("AS"),
        QStringLiteral("ASC"),      QStringLiteral("BETWEEN"), QStringLiteral("BY"),
        QStringLiteral("CREATE"),   QStringLiteral("DELETE"),  QStringLiteral("DESC"),
        QStringLiteral("DISTINCT"), QStringLiteral("DROP"),    QStringLiteral("FALSE"),
        QStringLiteral("FROM"),     QStringLiteral("GROUP"),   QStringLiteral("HAVING"),
        QStringLiteral("IN"),       QStringLiteral("INNER"),   QStringLiteral("INSERT"),
        QStringLiteral("INTO"),     QStringLiteral("IS"),      QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),     QStringLiteral("LIKE"),    QStringLiteral("NOT"),
        QStringLiteral("NULL"),     QStringLiteral("ON"),      QStringLiteral("OR"),
        QStringLiteral("ORDER"),    QStringLiteral("OUTER"),   QStringLiteral("RIGHT"),
        QStringLiteral("SELECT"),   QStringLiteral("SET"),     QStringLiteral("TABLE"),
        QStringLiteral("TRUE"),     QStringLiteral("UNION"),   QStringLiteral("UPDATE"),
        QStringLiteral("VALUES"),   QStringLiteral("WHERE")};
    return keywords.contains(word, Qt::CaseInsensitive);
}

// The name alone proves nothing, as a column may be called Count. The caller also looks for an
// opening parenthesis behind it.
bool isAggregate(const Token& t) {
    for (const char16_t* f : {u"AVG", u"COUNT", u"FIRST", u"LAST", u"MAX", u"MIN", u"STDEV",
                              u"STDEVP", u"SUM", u"VAR", u"VARP"})
        if (is(t, f))
            return true;
    return false;
}

// Looks up one word without regard to case. The result does not change the SQL text; it travels in
// Translation::parameters for the binding. A type that is not in the table is a syntax error of
// the whole statement.
sql::ParamType parameterType(const QString& typeName, const QString& jetSql) {
    using sql::ParamType;
    static const struct {
        const char16_t* name;
        ParamType type;
    } types[] = {
        {u"TEXT", ParamType::Text},         {u"CHAR", ParamType::Text},
        {u"VARCHAR", ParamType::Text},      {u"STRING", ParamType::Text},
        {u"MEMO", ParamType::Text},         {u"LONGTEXT", ParamType::Text},
        {u"NOTE", ParamType::Text},         {u"LONGCHAR", ParamType::Text},
        {u"ALPHANUMERIC", ParamType::Text}, {u"BYTE", ParamType::Integer},
        {u"SHORT", ParamType::Integer},     {u"SMALLINT", ParamType::Integer},
        {u"INTEGER", ParamType::Integer},   {u"INTEGER1", ParamType::Integer},
        {u"INTEGER2", ParamType::Integer},  {u"INTEGER4", ParamType::Integer},
        {u"INT", ParamType::Integer},       {u"LONG", ParamType::Integer},
        {u"SINGLE", ParamType::Real},       {u"DOUBLE", ParamType::Real},
        {u"REAL", ParamType::Real},         {u"FLOAT", ParamType::Real},
        {u"FLOAT4", ParamType::Real},       {u"FLOAT8", ParamType::Real},
        {u"IEEESINGLE", ParamType::Real},   {u"IEEEDOUBLE", ParamType::Real},
        {u"NUMBER", ParamType::Real},       {u"NUMERIC", ParamType::Real},
        {u"CURRENCY", ParamType::Real},     {u"MONEY", ParamType::Real},
        {u"DECIMAL", ParamType::Real},      {u"BIT", ParamType::Bit},
        {u"YESNO", ParamType::Bit},         {u"BOOLEAN", ParamType::Bit},
        {u"LOGICAL", ParamType::Bit},       {u"LOGICAL1", ParamType::Bit},
        {u"DATETIME", ParamType::DateTime}, {u"DATE", ParamType::DateTime},
        {u"TIME", ParamType::DateTime},     {u"TIMESTAMP", ParamType::DateTime},
        {u"VALUE", ParamType::Value},       {u"BINARY", ParamType::Value},
    };
    for (const auto& t : types)
        if (typeName.compare(QStringView(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    syntaxError(jetSql);
}

// #month/day/year# and #year-month-day#, with an optional time of day, as ISO text.
QString dateLiteral(const QString& body, const QString& jetSql) {
    // Slashes mean month first: 3/4/2024 is the 4th of March, and 25/12/2024 fails the date check
    // below instead of being read day first.
    static const QRegularExpression us(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    // From group 4 on both patterns count alike (hour, minute, second, AM or PM), so the code for
    // the time of day can read either match.
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m = us.match(body);
    if (m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        // Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930. The test is on the
        // number of digits, so a year written with four stays as it is.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
    } else {
        m = iso.match(body);
        if (!m.hasMatch())
            syntaxError(jetSql);
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    // The patterns check only the shape, so 2/30/2024 gets this far and is refused here.
    const QDate date(year, month, day);
    if (!date.isValid())
        syntaxError(jetSql);
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Group 4 is empty when no time was written, and the result is then the date alone: #1/5/2024#
    // gives 2024-01-05, #1/5/2024 2:30 PM# gives 2024-01-05 14:30:00.
    if (m.capturedLength(4) > 0) {
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(7).toUpper();
        if (!ampm.isEmpty()) {
            if (hour < 1 || hour > 12)
                syntaxError(jetSql);
            // The remainder turns 12 into 0 before the half day is added: 12 AM becomes 0, 12 PM
            // becomes 12 and 3 PM becomes 15.
            hour = hour % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
        }
        // Seconds that were left out are an empty capture, which converts to 0.
        const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            syntaxError(jetSql);
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    }
    return text;
}

// Two tokens written side by side must not fuse into one SQLite token (two literals into
// one with a quote inside, a word and a literal into a blob, two minus signs into a comment).
bool needsGap(QChar last, QChar first) {
    auto joins = [](QChar c) { return isWordChar(c) || c == u'\'' || c == u'"' || c == u'?'; };
    if (joins(last) && joins(first))
        return true;
    if ((last == u'-' && first == u'-') || (last == u'/' && first == u'*') ||
        (last == u'*' && first == u'/'))
        return true;
    // An unspaced << or == reaches this point as two tokens. SQLite would read the pair as an
    // operator of its own, so a blank keeps them apart.
    auto compares = [](QChar c) { return c == u'<' || c == u'>' || c == u'='; };
    return compares(last) && compares(first);
}

} // namespace

namespace sql {

// Works in passes over one token list: the PARAMETERS clause, the kind of statement, its end, the
// tokens to leave out, the base table, and last the writing. The early passes only mark tokens in
// dropped and never remove any, so positions stay valid throughout. k counts the tokens that are
// not blanks; sig[k] is the place of such a token in tokens.
Translation translate(const QString& jetSql, const QStringList& extraParameters) {
    const std::vector<Token> tokens = lex(jetSql);
    std::vector<qsizetype> sig; // the tokens that are not blanks
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        if (tokens[i].kind != Tok::Space)
            sig.push_back(i);
    const qsizetype count = sig.size();
    // Gives nullptr beyond either end, so a caller may look one token back or ahead, but has to
    // test the pointer unless k is known to be in range.
    auto at = [&](qsizetype k) -> const Token* {
        return k >= 0 && k < count ? &tokens[sig[k]] : nullptr;
    };
    // Indexed by the place in tokens, so sig[k] has to be used here and not k.
    std::vector<bool> dropped(tokens.size(), false);
    Translation out;

    // PARAMETERS name type [, name type ...];
    qsizetype body = 0;
    if (count > 0 && is(*at(0), u"PARAMETERS")) {
        qsizetype k = 1;
        for (;;) {
            // The name may stand in brackets, while the type has to be a single plain word.
            const Token* name = at(k);
            const Token* type = at(k + 1);
            if (!name || !isNameToken(*name) || !type || type->kind != Tok::Word)
                syntaxError(jetSql);
            const sql::ParamType pt = parameterType(type->text, jetSql);
            k += 2;
            // A size, as in Text (50), is checked for its form and passed over; it is not kept.
            if (at(k) && isPunct(*at(k), u"(")) {
                if (!at(k + 1) || at(k + 1)->kind != Tok::Number || !at(k + 2) ||
                    !isPunct(*at(k + 2), u")"))
                    syntaxError(jetSql);
                k += 3;
            }
            // A name declared twice keeps its first type and its first place. The place matters,
            // since it is the number the parameter gets in the SQL text.
            bool known = false;
            for (const Parameter& p : out.parameters)
                known = known || p.name.compare(name->text, Qt::CaseInsensitive) == 0;
            if (!known)
                out.parameters.push_back({name->text, pt});
            if (at(k) && isPunct(*at(k), u",")) {
                ++k;
                continue;
            }
            if (at(k) && isPunct(*at(k), u";"))
                break;
            syntaxError(jetSql);
        }
        // Everything after this starts at body, so the semicolon that closes the clause is not
        // mistaken for the end of the statement.
        body = k + 1;
    }
    for (const QString& name : extraParameters) {
        // Extra names are numbered after the declared ones, and a name already declared is not
        // added again. With PARAMETERS a Long; and the extras a and b, a stays ?1 as an Integer
        // and b becomes ?2 as a Value.
        bool known = false;
        for (const Parameter& p : out.parameters)
            known = known || p.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            out.parameters.push_back({name, ParamType::Value});
    }

    // True for blank text and for a PARAMETERS clause with nothing behind it. The next line reads
    // at(body) without a test and depends on this one.
    if (body >= count)
        notAStatement();
    const Token& first = *at(body);
    if (is(first, u"SELECT"))
        out.kind = StatementKind::Select;
    else if (is(first, u"INSERT") || is(first, u"UPDATE") || is(first, u"DELETE"))
        out.kind = StatementKind::Action;
    else if (is(first, u"CREATE") || is(first, u"DROP") || is(first, u"ALTER"))
        out.kind = StatementKind::Definition;
    else
        notAStatement();

    // The statement ends at its first semicolon outside parentheses; only blanks may follow.
    qsizetype end = count;
    {
        int depth = 0;
        for (qsizetype k = body; k < count; ++k) {
            const Token& t = *at(k);
            if (isPunct(t, u"("))
                ++depth;
            else if (isPunct(t, u")"))
                --depth;
            else if (isPunct(t, u";")) {
                if (depth != 0)
                    syntaxError(jetSql);
                // k skips blanks, so spaces or line ends after the semicolon do not count as text.
                if (k + 1 < count)
                    textAfterEnd();
                end = k;
                dropped[sig[k]] = true;
                break;
            }
        }
    }

    // SQLite does not know this word. Only a Word token matches, so a column written [DISTINCTROW]
    // stays.
    for (qsizetype k = body; k < end; ++k)
        if (is(*at(k), u"DISTINCTROW"))
            dropped[sig[k]] = true;

    // DELETE * FROM t and DELETE t.* FROM t: the star names nothing in SQLite.
    if (is(first, u"DELETE")) {
        // A DISTINCTROW marked above still has its place in sig and has to be stepped over to
        // reach the star.
        qsizetype k = body + 1;
        while (k < end && is(*at(k), u"DISTINCTROW"))
            ++k;
        if (k < end && isPunct(*at(k), u"*")) {
            dropped[sig[k]] = true;
        } else if (k + 3 < end && isNameToken(*at(k)) && isPunct(*at(k + 1), u".") &&
                   isPunct(*at(k + 2), u"*") && is(*at(k + 3), u"FROM")) {
            for (qsizetype j = k; j < k + 3; ++j)
                dropped[sig[j]] = true;
        }
    }

    // A SELECT over one table keeps the way to its rows open for a dynaset.
    qsizetype selectToken = -1;
    if (out.kind == StatementKind::Select) {
        // Turns false at the first sign that the rows shown are not simply rows of one table.
        // baseTable then stays empty and selectListAt stays -1, which is how a caller can tell.
        bool simple = true;
        qsizetype k = body + 1;
        while (k < end && dropped[sig[k]])
            ++k;
        // A row id column goes in directly after SELECT and would end up in front of these words.
        if (k < end && (is(*at(k), u"DISTINCT") || is(*at(k), u"TOP") || is(*at(k), u"ALL")))
            simple = false;
        int depth = 0;
        qsizetype from = -1;
        // Looks for the FROM of the statement itself; counting the depth passes over the one in a
        // column such as (SELECT x FROM u). The test for aggregates ignores depth, so one inside a
        // subquery rules the statement out too.
        for (; simple && k < end; ++k) {
            const Token& t = *at(k);
            if (isPunct(t, u"("))
                ++depth;
            else if (isPunct(t, u")"))
                --depth;
            else if (isAggregate(t) && at(k + 1) && isPunct(*at(k + 1), u"("))
                simple = false;
            else if (depth == 0 && is(t, u"FROM")) {
                from = k;
                break;
            }
        }
        QString table;
        // A bracketed name is accepted whatever its letters, so [Order] can be the table while a
        // bare ORDER cannot. With FROM (SELECT ...) there is no name here, and no base table is
        // reported.
        if (simple && from >= 0 && from + 1 < end && isNameToken(*at(from + 1)) &&
            !isKeyword(at(from + 1)->kind == Tok::Word ? at(from + 1)->text : QString())) {
            table = at(from + 1)->text;
            // Whether the text says FROM t, FROM t x or FROM t AS x, k ends up on the token after
            // the table and its alias.
            k = from + 2;
            if (k < end && is(*at(k), u"AS"))
                k += 2;
            else if (k < end && isNameToken(*at(k)) && !isKeyword(at(k)->text))
                k += 1;
            // Stops at the comma before a second table, at a JOIN and at a GROUP BY, as none of
            // them is WHERE or ORDER.
            if (k < end && !is(*at(k), u"WHERE") && !is(*at(k), u"ORDER"))
                simple = false;
            depth = 0;
            // A union or a grouping may still follow the condition. Inside parentheses these words
            // belong to a subquery and do not change which rows are shown.
            for (; simple && k < end; ++k) {
                const Token& t = *at(k);
                if (isPunct(t, u"("))
                    ++depth;
                else if (isPunct(t, u")"))
                    --depth;
                else if (depth == 0 && (is(t, u"GROUP") || is(t, u"HAVING") || is(t, u"UNION") ||
                                        is(t, u"INTERSECT") || is(t, u"EXCEPT") || is(t, u"JOIN") ||
                                        is(t, u"INTO")))
                    simple = false;
            }
            if (simple) {
                // This is the table's own name without brackets, not the alias: FROM [Order Lines]
                // AS o gives Order Lines.
                out.baseTable = table;
                selectToken = sig[body];
            }
        }
    }

    // Gives the 1-based number to write after the question mark, or 0 if the token is not a
    // parameter, so the result also serves as a condition. A bare name that matches a parameter is
    // taken for it even if a column has the same name.
    auto parameterIndex = [&](qsizetype k) -> int {
        const Token& t = *at(k);
        if (!isNameToken(t) || out.parameters.isEmpty())
            return 0;
        // Only bare words are held back here. With a parameter named Order, the word in ORDER BY
        // stays a keyword while [Order] becomes the parameter.
        if (t.kind == Tok::Word && isKeyword(t.text))
            return 0;
        // In t.City, City.x and AS City the word is a column, a table or an alias, so a parameter
        // named City leaves it alone.
        if ((at(k - 1) && (isPunct(*at(k - 1), u".") || is(*at(k - 1), u"AS"))) ||
            (at(k + 1) && isPunct(*at(k + 1), u".")))
            return 0;
        for (qsizetype p = 0; p < out.parameters.size(); ++p)
            if (out.parameters[p].name.compare(t.text, Qt::CaseInsensitive) == 0)
                return int(p + 1);
        return 0;
    };

    QString& s = out.sql;
    s.reserve(jetSql.size() + 16);
    bool gap = true; // a blank was written last (or nothing yet)
    // Adds a blank only where two tokens would otherwise fuse. The text must not be empty, because
    // its first character is read.
    auto write = [&](const QString& text) {
        if (!gap && !s.isEmpty() && needsGap(s.back(), text.front()))
            s += QLatin1Char(' ');
        s += text;
        gap = false;
    };
    for (qsizetype k = body; k < end; ++k) {
        const qsizetype ti = sig[k];
        // Stands before the test for dropped tokens on purpose. In SELECT DISTINCTROW a, the blank
        // before the dropped word is written, gap then holds back the one after it, and the result
        // is SELECT a.
        if (k > body && ti > 0 && tokens[ti - 1].kind == Tok::Space && !gap && !s.isEmpty()) {
            s += QLatin1Char(' ');
            gap = true;
        }
        if (dropped[ti])
            continue;
        const Token& t = tokens[ti];
        switch (t.kind) {
        case Tok::Space:
            break;
        case Tok::Word:
        case Tok::Name: {
            if (const int p = parameterIndex(k)) {
                // A name used several times gets the same number each time, so one bound value
                // serves all its places.
                write(QLatin1Char('?') + QString::number(p));
            } else if (t.kind == Tok::Word && (is(t, u"TRUE") || is(t, u"FALSE")) &&
                       !(at(k - 1) && isPunct(*at(k - 1), u".")) &&
                       !(at(k + 1) && (isPunct(*at(k + 1), u".") || isPunct(*at(k + 1), u"(")))) {
                // SQLite's own TRUE is 1, while a yes/no value here is -1, as in Value::fromBool.
                // A qualified name such as t.True and a call such as True(...) are left as words.
                write(is(t, u"TRUE") ? QStringLiteral("-1") : QStringLiteral("0"));
            } else if (t.kind == Tok::Word) {
                write(t.text);
            } else {
                // SQLite takes double quotes as the marks of a name, and one inside the name has
                // to be doubled: [5" pipe] becomes "5"" pipe".
                QString name = t.text;
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                write(QLatin1Char('"') + name + QLatin1Char('"'));
            }
            break;
        }
        case Tok::Text: {
            // lex has reduced doubled quotes to one, so they are doubled again here; without that
            // the value would end at its first quote. Both "it's" and 'it''s' come out as 'it''s'.
            QString value = t.text;
            value.replace(QLatin1Char('\''), QLatin1String("''"));
            write(QLatin1Char('\'') + value + QLatin1Char('\''));
            break;
        }
        case Tok::Date:
            // SQLite has no date type. As text with the year first and fixed widths, dates compare
            // in the order of time.
            write(QLatin1Char('\'') + dateLiteral(t.text, jetSql) + QLatin1Char('\''));
            break;
        case Tok::Number:
            write(t.text);
            break;
        case Tok::Punct:
            // With the factor written in, 7/2 goes out as 7* 1.0 /2 and gives 3.5, where SQLite
            // would make 3 of 7/2.
            if (t.text == u"&")
                write(QStringLiteral("||"));
            else if (t.text == u"/")
                // The engine divides in floating point whatever the operands; SQLite divides
                // whole numbers as whole numbers. Multiplying the left side first keeps the
                // grouping, since * and / bind alike and from the left.
                write(QStringLiteral("* 1.0 /"));
            else
                write(t.text);
            break;
        }
        // Measured right after SELECT and before the blank that follows, so it is 6 for SELECT a
        // FROM t. Text put in there has to bring its own blank in front.
        if (ti == selectToken)
            out.selectListAt = s.size();
    }
    // The blank before a dropped token is already written, so a dropped last token leaves one
    // behind. A literal ends in its quote, so blanks inside it are not touched.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    if (out.selectListAt > s.size())
        out.selectListAt = s.size();
    return out;
}

} // namespace sql

// Returns the text alone, so the caller has to follow the numbering of translate: names declared
// in the statement come first, then those of parameterNames that are new.
QString translateSql(const QString& jetSql, const QStringList& parameterNames) {
    return sql::translate(jetSql, parameterNames).sql;
}

bool likeMatch(const QString& text, const QString& pattern) {
    return vb::matchesWildcards(text, pattern, sql::likeRules);
}

} // namespace jet
