#include "platform/runtime/Wildcards.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vb {

namespace {

// One element of a compiled pattern.
struct PatternItem {
    enum Kind { Star, One, Digit, Char, Set };
    explicit PatternItem(Kind k, char32_t ch = 0) : kind(k), c(ch) {}
    Kind kind;
    char32_t c;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<PatternItem> compilePattern(const std::u32string& p, const WildcardRules& rules) {
    std::vector<PatternItem> items;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (items.empty() || items.back().kind != PatternItem::Star)
                items.emplace_back(PatternItem::Star);
        } else if (c == U'?' && rules.anyOne) {
            items.emplace_back(PatternItem::One);
        } else if (c == U'#' && rules.digitsAndSets) {
            items.emplace_back(PatternItem::Digit);
        } else if (c == U'[' && rules.digitsAndSets) {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {
                // An open bracket without its close is an ordinary character.
                items.emplace_back(PatternItem::Char, c);
                continue;
            }
            size_t j = i + 1;
            PatternItem set(PatternItem::Set);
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
            items.emplace_back(PatternItem::Char, c);
        }
    }
    return items;
}

bool matchesOne(const PatternItem& item, char32_t c) {
    switch (item.kind) {
    case PatternItem::One:
        return true;
    case PatternItem::Digit:
        return c >= U'0' && c <= U'9';
    case PatternItem::Char:
        return c == item.c;
    case PatternItem::Set: {
        bool in = false;
        for (const auto& [lo, hi] : item.ranges)
            in = in || (c >= lo && c <= hi);
        return in != item.negated;
    }
    case PatternItem::Star:
        break;
    }
    return false;
}

} // namespace

bool matchesWildcards(const QString& text, const QString& pattern, WildcardRules rules) {
    // Folding both sides first makes letters match whatever their case, in sets too.
    const std::u32string t = (rules.ignoreCase ? text.toCaseFolded() : text).toStdU32String();
    const std::vector<PatternItem> items = compilePattern(
        (rules.ignoreCase ? pattern.toCaseFolded() : pattern).toStdU32String(), rules);
    size_t ti = 0, pi = 0;
    size_t starItem = SIZE_MAX, starText = 0;
    while (ti < t.size()) {
        if (pi < items.size() && items[pi].kind == PatternItem::Star) {
            starItem = pi++;
            starText = ti;
        } else if (pi < items.size() && matchesOne(items[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (starItem != SIZE_MAX) {
            pi = starItem + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < items.size() && items[pi].kind == PatternItem::Star)
        ++pi;
    return pi == items.size();
}

} // namespace vb
