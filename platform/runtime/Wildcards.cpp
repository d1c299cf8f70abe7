/*
 * Compiles a pattern into a list of items, one per element, and walks a text against that list.
 * Compiling and matching work on whole code points, and when case is ignored both sides are folded
 * first, so the matcher itself compares plain values. UTF-8 input that is pure ASCII skips the
 * decoding and goes through the same matcher byte by byte.
 */
#include "platform/runtime/Wildcards.h"

#include <cstdint>
#include <string>

namespace vb {

namespace {

using Item = WildcardPattern::Item;

std::vector<Item> compilePattern(const std::u32string& p, const WildcardRules& rules) {
    std::vector<Item> items;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            // Neighbouring stars mean the same as one, so "a**b" compiles to three items.
            if (items.empty() || items.back().kind != Item::Star)
                items.emplace_back(Item::Star);
        } else if (c == U'?' && rules.anyOne) {
            items.emplace_back(Item::One);
        } else if (c == U'#' && rules.digitsAndSets) {
            items.emplace_back(Item::Digit);
        } else if (c == U'[' && rules.digitsAndSets) {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {
                // An open bracket without its close is an ordinary character.
                items.emplace_back(Item::Char, c);
                continue;
            }
            size_t j = i + 1;
            Item set(Item::Set);
            // The "!" negates only when something follows it inside the brackets; "[!]" is a set
            // holding "!" itself.
            if (j < close && p[j] == U'!' && j + 1 < close) {
                set.negated = true;
                ++j;
            }
            if (j == close) {
                i = close; // [] matches the empty text: no element
                continue;
            }
            while (j < close) {
                const char32_t lo = p[j];
                // A range needs a character after the "-" and before the bracket. "[a-c]" gives
                // one range, while "[a-]" gives the two single characters "a" and "-".
                if (j + 2 < close && p[j + 1] == U'-') {
                    set.ranges.emplace_back(lo, p[j + 2]);
                    j += 3;
                } else {
                    set.ranges.emplace_back(lo, lo);
                    ++j;
                }
            }
            items.push_back(std::move(set));
            i = close;
        } else {
            items.emplace_back(Item::Char, c);
        }
    }
    return items;
}

bool matchesOne(const Item& item, char32_t c) {
    switch (item.kind) {
    case Item::One:
        return true;
    case Item::Digit:
        return c >= U'0' && c <= U'9';
    case Item::Char:
        return c == item.c;
    case Item::Set: {
        bool in = false;
        for (const auto& [lo, hi] : item.ranges)
            in = in || (c >= lo && c <= hi);
        return in != item.negated;
    }
    case Item::Star:
        break;
    }
    return false;
}

// The text's characters as the pattern compares them, at(i) for i below size.
template <typename At>
bool matchItems(const std::vector<Item>& items, size_t size, At at) {
    // On a mismatch the last star takes one more character and the items after it start over. With
    // "*ab" on "aab", "a" fits, "b" fails on the second "a", the star then takes the first "a" and
    // the rest fits. Only the last star is retried, because the earliest fit for the items before
    // it leaves the most text for those after.
    size_t ti = 0, pi = 0;
    size_t starItem = SIZE_MAX, starText = 0;
    while (ti < size) {
        if (pi < items.size() && items[pi].kind == Item::Star) {
            starItem = pi++;
            starText = ti;
        } else if (pi < items.size() && matchesOne(items[pi], at(ti))) {
            ++pi;
            ++ti;
        } else if (starItem != SIZE_MAX) {
            pi = starItem + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the text match nothing, so "a*" accepts "a"; another leftover
    // item means no match.
    while (pi < items.size() && items[pi].kind == Item::Star)
        ++pi;
    return pi == items.size();
}

bool isAscii(const char* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

// Folding both sides makes letters match whatever their case, in sets too.
WildcardPattern::WildcardPattern(const QString& pattern, WildcardRules rules)
    : m_items(compilePattern(
          (rules.ignoreCase ? pattern.toCaseFolded() : pattern).toStdU32String(), rules)),
      m_ignoreCase(rules.ignoreCase) {}

// UTF-32 makes a character outside the basic plane one element, so "?" takes it whole instead of
// half a surrogate pair.
bool WildcardPattern::matches(const QString& text) const {
    const std::u32string t = (m_ignoreCase ? text.toCaseFolded() : text).toStdU32String();
    return matchItems(m_items, t.size(), [&t](size_t i) { return t[i]; });
}

bool WildcardPattern::matchesUtf8(const char* text, qsizetype size) const {
    // Only in ASCII is each byte a whole character, which the direct walk below relies on.
    if (!isAscii(text, size))
        return matches(QString::fromUtf8(text, size));
    // An ASCII letter folds to its lower case and nothing else folds at all.
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    if (!m_ignoreCase)
        return matchItems(m_items, size_t(size), [t](size_t i) { return char32_t(t[i]); });
    // The items were folded when the pattern was built, so the text is folded here as it is read,
    // without a copy.
    return matchItems(m_items, size_t(size), [t](size_t i) {
        const unsigned char c = t[i];
        return char32_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
}

bool matchesWildcards(const QString& text, const QString& pattern, WildcardRules rules) {
    return WildcardPattern(pattern, rules).matches(text);
}

} // namespace vb
