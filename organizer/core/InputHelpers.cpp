#include "organizer/core/InputHelpers.h"

#include "platform/runtime/Val.h"

#include "platform/forms/Form.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QStringList>
#include <QTime>

namespace kv {

QVariant WorkVariant;
std::int16_t LoopIndex = 0;
RequirementNames CategoryNames;

namespace {

// Stricter than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number as the language writes it as text: whole numbers with all their digits.
QString plainNumber(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits with a capital exponent: 1e15 becomes "1E+15".
    return QString::number(value, 'g', 15).toUpper();
}

// One part of a time of day: one or two digits.
std::optional<int> timePart(const QString& part, int limit) {
    // The limit of two characters also keeps toInt from overflowing; an empty part, as in "9:", is
    // refused here.
    if (part.isEmpty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), isAsciiDigit))
        return std::nullopt;
    const int value = part.toInt();
    if (value > limit)
        return std::nullopt;
    return value;
}

// "h:mm" or "h:mm:ss", hours 0 to 23.
std::optional<QTime> timeOfDay(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<int> hour = timePart(parts.at(0), 23);
    const std::optional<int> minute = timePart(parts.at(1), 59);
    // Missing seconds count as 0, while seconds that are present but wrong leave this empty and
    // reject the whole time.
    const std::optional<int> second = parts.size() == 3 ? timePart(parts.at(2), 59) : 0;
    if (!hour || !minute || !second)
        return std::nullopt;
    return QTime(*hour, *minute, *second);
}

// The step as a 16-bit integer, rounded half to even as the language converts.
std::int16_t toInteger(double value) {
    // NaN would pass both range comparisons below and reach the cast, so anything not finite
    // becomes a huge number that raises Overflow. Halves go to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    const double rounded = std::isfinite(value) ? std::nearbyint(value) : 1e300;
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        vb::raise(vb::errOverflow);
    return static_cast<std::int16_t>(rounded);
}

std::int16_t checkedInteger(int value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        vb::raise(vb::errOverflow);
    return static_cast<std::int16_t>(value);
}

} // namespace

double BoxNumber(const QString& text) {
    try {
        return vb::Val(text);
    } catch (const vb::RuntimeError&) {
        return 0;
    }
}

QString CurrencyText(std::int16_t mode, QString& text) {
    if (mode == 1) {
        if (text.isEmpty() || BoxNumber(text) == 0)
            text = QStringLiteral("0");
        if (BoxNumber(text) > 999)
            text.insert(text.size() - 3, QLatin1Char(','));
        text = QLatin1Char('$') + text + QStringLiteral(".00");
        text = text.rightJustified(11, QLatin1Char(' '));
    } else if (mode == -1) {
        const qsizetype dollar = text.indexOf(QLatin1Char('$'));
        if (dollar >= 0)
            text.remove(0, dollar + 1);
        if (text.startsWith(QLatin1Char('$')))
            text.remove(0, 1);
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text.truncate(point);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0)
            text = text.left(comma) + text.right(3);
        const double value = BoxNumber(text);
        text = value != 0 ? plainNumber(value) : QString();
    }
    return text;
}

QString TimeText(const QString& text) {
    QString shown;
    if (text.size() > 2) {
        // Without a colon the last two characters are the minutes: "930" is read as "9:30", and
        // "975" as "9:75", which is refused and gives "".
        QString typed = text;
        if (!typed.contains(QLatin1Char(':')))
            typed.insert(typed.size() - 2, QLatin1Char(':'));
        if (const std::optional<QTime> time = timeOfDay(typed)) {
            // Seconds are checked but not shown. The hour has two digits at this point: "09:30"
            // becomes " 9:30", "00:15" becomes "12:15" and "17:45" stays as it is.
            shown = time->toString(QStringLiteral("hh:mm"));
            if (shown.startsWith(QLatin1Char('0')) && !shown.startsWith(QLatin1String("0:")) &&
                !shown.startsWith(QLatin1String("00:")))
                shown[0] = QLatin1Char(' ');
            else if (shown.startsWith(QLatin1String("0:")) ||
                     shown.startsWith(QLatin1String("00:")))
                shown = QStringLiteral("12") + shown.mid(shown.indexOf(QLatin1Char(':')));
        }
    }
    WorkVariant = shown;
    return shown;
}

QString StripLinkPrefix(std::int16_t kind, const QString& text) {
    QString address = text;
    const QString lower = text.toLower();
    // The prefix may stand anywhere; what goes is always the front of the text.
    const char* const web[] = {"http://", "http:/", "http:"};
    const char* const mail[] = {"mailto://", "mailto:/", "mailto:"};
    if (kind == WebLink || kind == EmailLink) {
        for (const char* prefix : kind == WebLink ? web : mail) {
            if (lower.contains(QLatin1String(prefix))) {
                address = text.mid(qsizetype(qstrlen(prefix)));
                break;
            }
        }
    }
    WorkVariant = address;
    return address;
}

// Judges by the last character of the text it is given. After "new " the key 97 (a) becomes 65
// (A); after "new" it stays 97.
int CapitalizeKey(const QString& text, int keyAscii) {
    if (!text.isEmpty() && text.back() != QLatin1Char(' ') && text.back() != QLatin1Char(','))
        return keyAscii;
    // Zero and negative codes are turned away before the conversion to a character; digits and
    // signs pass unchanged.
    if (keyAscii <= 0 || !QChar::isLetter(char32_t(keyAscii)))
        return keyAscii;
    return int(QChar::toUpper(char32_t(keyAscii)));
}

// Escape is set to 0 as well, so a handler that also calls CloseOnEscape must do that first.
void FilterDigitKey(int& keyAscii) {
    if (!IsDigitKey(keyAscii) && keyAscii != forms::vbKeyBack)
        keyAscii = 0;
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Held at 32767 because LoopIndex has 16 bits; the walk itself runs on i and covers longer
        // texts too.
        LoopIndex = std::int16_t(std::min<qsizetype>(i + 1, 32767));
        if (IsDigitKey(text.at(i).unicode()))
            digits += text.at(i);
    }
    WorkVariant = digits;
    return digits;
}

// With the default mask "5550123" gives "(   ) 555-0123", and "12015550123" gives "1(201)
// 555-0123", its surplus first digit put in front.
QString PhoneText(const QString& text, const QString& mask) {
    QString shown = mask;
    qsizetype next = text.size() - 1;
    for (qsizetype i = mask.size() - 1; i >= 0; --i) {
        if (mask.at(i) == QLatin1Char('@'))
            shown[i] = next >= 0 ? text.at(next--) : QLatin1Char(' ');
    }
    if (next >= 0)
        shown.prepend(text.left(next + 1));
    return shown;
}

// A window larger than the screen gets a negative position: width 12000 on a screen of 10000 puts
// its left edge at -1000.
void CenterForm(forms::Form& window) {
    window.Move(int(std::lround((forms::screenWidth() - window.Width()) / 2.0)),
                int(std::lround((forms::screenHeight() - window.Height()) / 2.0)));
}

void CloseOnEscape(int keyAscii, forms::Form& window) {
    if (keyAscii == forms::vbKeyEscape)
        window.close();
}

// The sum is formed as an int, so 32767 + 1 is seen as 32768 and raises instead of wrapping; n
// then keeps its old value.
void Increment(std::int16_t& n, double step) {
    n = checkedInteger(int(n) + toInteger(step));
}

void Decrement(std::int16_t& n, double step) {
    n = checkedInteger(int(n) - toInteger(step));
}

// Callers can append a file name directly. A folder that already ends in either kind of slash is
// left as it is.
QString ProgramFolder() {
    QString folder = win::machine::programFolder();
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder;
}

QString& RequirementNames::operator[](int code) {
    if (code < 1 || code > 3)
        vb::raise(vb::errSubscriptOutOfRange);
    return m_names[std::size_t(code - 1)];
}

// Borrows the range check of the other operator, which changes nothing itself, so the cast does
// not touch a constant object.
const QString& RequirementNames::operator[](int code) const {
    return const_cast<RequirementNames&>(*this)[code];
}

// Until this has run, the three names are empty texts.
void LoadCategoryNames() {
    CategoryNames[1] = QStringLiteral("Major requirement");
    CategoryNames[2] = QStringLiteral("Free Elective");
    CategoryNames[3] = QStringLiteral("Core requirement");
}

namespace {
struct Grade {
    std::int16_t points;
    const char* text;
};
// Read in both directions, by GradeText and GradePoints. The letters must be capitals, because
// GradePoints raises its input to upper case before comparing.
constexpr Grade Grades[] = {{40, "A"}, {35, "B+"}, {30, "B"}, {25, "C+"},
                            {20, "C"}, {15, "D+"}, {10, "D"}};
} // namespace

// Zero is settled by the credits before the table is searched. Points that match no entry, such as
// 37, give an empty text.
QString GradeText(std::int16_t points, std::int16_t credits) {
    if (points == 0)
        return credits != 0 ? QStringLiteral("Passed") : QStringLiteral("Failed");
    for (const Grade& grade : Grades) {
        if (grade.points == points)
            return QString::fromLatin1(grade.text);
    }
    return QString();
}

// Case does not matter: "b+" gives 35. Text outside the table gives 0, the same value that stands
// for "Passed" and "Failed".
std::int16_t GradePoints(const QString& grade) {
    const QString upper = grade.toUpper();
    for (const Grade& g : Grades) {
        if (upper == QLatin1String(g.text))
            return g.points;
    }
    return 0;
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement) {
    QString result = text;
    if (find.isEmpty())
        return result;
    const qsizetype length = text.size();
    for (qsizetype at = 0; at < length;) {
        if (QStringView(result).mid(at, find.size()) != find) {
            ++at;
            continue;
        }
        // Replacing "ab" in "abcab" by "xyz" gives "xycxy", and by "x" gives "xbcxb".
        const qsizetype count = std::min({find.size(), replacement.size(), length - at});
        for (qsizetype k = 0; k < count; ++k)
            result[at + k] = replacement.at(k);
        // Steps over the whole occurrence, so characters just written are not searched again and
        // overlapping occurrences are not found.
        at += find.size();
    }
    return result;
}

bool ReturnFalse(const QVariant&, const QVariant&) {
    return false;
}

} // namespace kv
