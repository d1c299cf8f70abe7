#include "platform/jet/JetValue.h"

#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <limits>
#include <utility>

namespace jet {

Value::Value(std::int64_t v) : m_kind(Kind::Integer), m_int(v) {}
Value::Value(int v) : m_kind(Kind::Integer), m_int(v) {}
Value::Value(double v) : m_kind(Kind::Real), m_real(v) {}
Value::Value(const QString& v) : m_kind(Kind::Text), m_text(v) {}
Value::Value(QString&& v) : m_kind(Kind::Text), m_text(std::move(v)) {}
Value::Value(const char* v) : m_kind(Kind::Text), m_text(QString::fromUtf8(v)) {}

bool Value::isNull() const {
    return m_kind == Kind::Null;
}
bool Value::isText() const {
    return m_kind == Kind::Text;
}
bool Value::isNumber() const {
    return m_kind == Kind::Integer || m_kind == Kind::Real;
}
bool Value::isInteger() const {
    return m_kind == Kind::Integer;
}

namespace {

// Blanks around the number are allowed, anything else is not: " 12.5 " gives 12.5, while "12 km"
// and an empty text raise the type mismatch.
double textToNumber(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        vb::raise(vb::errTypeMismatch);
    return d;
}

std::int64_t roundToLong(double d) {
    // NaN has to be caught here, as both comparisons below are false for it.
    if (!std::isfinite(d))
        vb::raise(vb::errOverflow);
    const double r = std::nearbyint(d);
    // The lower limit is itself a valid 64-bit number; the upper one is one more than the largest,
    // so it is refused as well.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        vb::raise(vb::errOverflow);
    return std::int64_t(r);
}

} // namespace

QString Value::toString() && {
    if (m_kind == Kind::Text)
        return std::move(m_text);
    return std::as_const(*this).toString();
}

QString Value::toString() const& {
    switch (m_kind) {
    case Kind::Null:
        vb::raise(vb::errInvalidUseOfNull);
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Real:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 reads 0.3.
        return QString::number(m_real, 'g', 15);
    case Kind::Text:
        return m_text;
    }
    return QString();
}

std::int64_t Value::toLong() const {
    switch (m_kind) {
    case Kind::Null:
        vb::raise(vb::errInvalidUseOfNull);
    case Kind::Integer:
        return m_int;
    case Kind::Real:
        return roundToLong(m_real);
    case Kind::Text: {
        bool ok = false;
        // Tried as a whole number first, because a double would turn 9007199254740993 into
        // 9007199254740992. Text such as 2.5 takes the second way and is rounded to 2.
        const qlonglong whole = m_text.trimmed().toLongLong(&ok);
        return ok ? whole : roundToLong(textToNumber(m_text));
    }
    }
    return 0;
}

int Value::toInt() const {
    const std::int64_t v = toLong();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        vb::raise(vb::errOverflow);
    return int(v);
}

double Value::toDouble() const {
    switch (m_kind) {
    case Kind::Null:
        vb::raise(vb::errInvalidUseOfNull);
    case Kind::Integer:
        return double(m_int);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return textToNumber(m_text);
    }
    return 0;
}

bool Value::toBool() const {
    if (m_kind == Kind::Text) {
        const QString t = m_text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}

QVariant Value::toVariant() const {
    switch (m_kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        return QVariant(qlonglong(m_int));
    case Kind::Real:
        return QVariant(m_real);
    case Kind::Text:
        return QVariant(m_text);
    }
    return QVariant();
}

} // namespace jet
