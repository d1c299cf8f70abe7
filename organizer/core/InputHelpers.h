#pragma once
// Small input and display helpers shared by the organizer's windows: money amounts, times
// of day, phone numbers, web and e-mail addresses, key filters, the centring of dialogs, the
// program folder, grade letters and requirement names. Each window applies them in its own
// handlers: a digit box's KeyPress calls FilterDigitKey, a money box turns its text into the
// edit form (CurrencyText -1) on GotFocus and into the display form (1) on LostFocus, a phone
// or time box takes DigitsOnly on GotFocus and PhoneText or TimeText on LostFocus, and so on.
#include <array>
#include <cstdint>
#include <QString>
#include <QVariant>

namespace forms {
class Form;
}

namespace kv {

// Scratch shared by every procedure; DigitsOnly, TimeText and StripLinkPrefix leave their
// result in WorkVariant and DigitsOnly counts on LoopIndex, so neither keeps a caller's value.
extern QVariant WorkVariant;
extern std::int16_t LoopIndex;

// Link kinds of the address book's e-mail and web boxes.
inline constexpr std::int16_t EmailLink = 10;
inline constexpr std::int16_t WebLink = 11;

// The number a box's text begins with (vb::Val), for handlers without an error branch: a
// number too large to read, pasted in or left by another program, counts as none (0).
double BoxNumber(const QString& text);

// Money: display form ("   $1,234.00", 11 characters) with mode 1, edit form ("1234", "" for
// nothing) with mode -1. The result is also written back into text; any other mode leaves the
// text as it is.
QString CurrencyText(std::int16_t mode, QString& text);
// What a money box shows before anything is typed.
inline const QString EmptyMoneyText = QStringLiteral("      $0.00");

// A typed time ("930") as shown (" 9:30"): hour 0 shows as 12, a leading zero as a blank; two
// characters or fewer, or a text that is no time of day, give "".
QString TimeText(const QString& text);

// The address without its "mailto:" (kind 10) or "http:" (kind 11) prefix, with or without
// the slashes; its own upper and lower case kept.
QString StripLinkPrefix(std::int16_t kind, const QString& text);

// Capitalises the first letter of each word: the key in upper case when the box's text before
// it is empty or ends in a blank or a comma.
int CapitalizeKey(const QString& text, int keyAscii);
constexpr bool IsDigitKey(double keyAscii) {
    return keyAscii > 47 && keyAscii < 58;
}
// A digit box's KeyPress: digits and Backspace pass, every other key is swallowed.
void FilterDigitKey(int& keyAscii);
QString DigitsOnly(const QString& text);

// Phone numbers as stored: each "@" of the mask takes one character of the text, filled from
// the right; positions left over on the left show a blank. Characters beyond the mask's are
// kept in front of it, so nothing typed is lost.
inline const QString PhoneMask = QStringLiteral("(@@@) @@@-@@@@");
inline const QString AddressBookPhoneMask = QStringLiteral(" (@@@) @@@-@@@@");
QString PhoneText(const QString& text, const QString& mask = PhoneMask);

// Dialog placement: the window in the middle of the screen, even when larger than it.
void CenterForm(forms::Form& window);
// Closes (unloads) the window for Esc.
void CloseOnEscape(int keyAscii, forms::Form& window);

// n + step and n - step, the step taken as a 16-bit integer (rounded half to even); a result
// beyond the 16-bit range raises Overflow (6), as does a step beyond it.
void Increment(std::int16_t& n, double step = 1);
void Decrement(std::int16_t& n, double step = 1);
// a when a > b, otherwise b.
template <class T> T MaxOf(const T& a, const T& b) {
    return a > b ? a : b;
}

// The program folder with a trailing backslash ("C:\Program Files\Kestrova\"); a drive root
// keeps its one backslash.
QString ProgramFolder();

// The names of the requirement codes 1 (major), 2 (free elective) and 3 (core), indexed 1 to
// 3; any other index raises Subscript out of range (9).
class RequirementNames {
public:
    QString& operator[](int code);
    const QString& operator[](int code) const;

private:
    std::array<QString, 3> m_names;
};
extern RequirementNames CategoryNames;
void LoadCategoryNames();

// Grades as stored (grade points times ten) and as shown; 0 points is "Passed" for a course
// with credits and "Failed" for one without.
QString GradeText(std::int16_t points, std::int16_t credits);
std::int16_t GradePoints(const QString& grade);

// Overwrites each occurrence of find in place with replacement, never changing the length: a
// shorter replacement leaves the rest of the occurrence standing, a longer one is cut. An
// empty find changes nothing.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);
bool ReturnFalse(const QVariant& first, const QVariant& second);

} // namespace kv
