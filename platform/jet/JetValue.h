#pragma once
// A field value as the database engine hands it out: Null, a number or a text.
#include <cstdint>
#include <QString>
#include <QVariant>

namespace jet {

class Value {
public:
    Value() = default; // Null
    Value(std::int64_t v);
    Value(int v);
    Value(double v);
    Value(const QString& v);
    Value(QString&& v);
    Value(const char* v);
    static Value null() { return Value(); }
    // Yes/no values: true is -1, false 0, whatever was written.
    static Value fromBool(bool b) { return Value(b ? -1 : 0); }

    bool isNull() const;
    bool isText() const;
    bool isNumber() const;
    bool isInteger() const; // a whole number (a yes/no value is one too)
    // Conversions raise RuntimeError 94 ("Invalid use of Null") on Null; text that is not a
    // number raises 13 (type mismatch) for the numeric conversions, and a number too large
    // for the result raises 6 (overflow). A real number becomes a whole one by rounding half
    // to even, as the language's conversions do; True and False texts convert to bool.
    QString toString() const&;
    QString toString() &&; // a field read once gives its text up without a copy
    // The text, and for Null the empty text ("" & field in the language).
    QString textOrEmpty() const { return isNull() ? QString() : toString(); }
    std::int64_t toLong() const;
    int toInt() const;
    double toDouble() const;
    bool toBool() const;        // not 0
    QVariant toVariant() const; // Null is an invalid QVariant

    bool operator==(const Value& other) const = default;

private:
    enum class Kind { Null, Integer, Real, Text };
    Kind m_kind = Kind::Null;
    std::int64_t m_int = 0;
    double m_real = 0;
    QString m_text;
};

} // namespace jet
