#pragma once
// Text against a pattern, the one matcher behind the engine's LIKE, the directory search and
// the window search. "*" stands for any run of characters, none included; the rules say
// which other characters stand for more than themselves.
#include <QString>
#include <utility>
#include <vector>

namespace vb {

struct WildcardRules {
    bool ignoreCase = false;
    bool anyOne = false;        // "?" is any one character
    bool digitsAndSets = false; // "#" is one digit; "[a-c]", "[!a-c]" one character of a set
};

bool matchesWildcards(const QString& text, const QString& pattern, WildcardRules rules);

// A pattern read once and matched against many texts, as a statement tests every row.
class WildcardPattern {
public:
    WildcardPattern(const QString& pattern, WildcardRules rules);
    bool matches(const QString& text) const;
    // The same for text in UTF-8: text in ASCII is matched where it lies, character by
    // character; any other text is decoded and folded whole first.
    bool matchesUtf8(const char* text, qsizetype size) const;

    struct Item {
        enum Kind { Star, One, Digit, Char, Set };
        explicit Item(Kind k, char32_t ch = 0) : kind(k), c(ch) {}
        Kind kind;
        char32_t c;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };

private:
    std::vector<Item> m_items;
    bool m_ignoreCase;
};

} // namespace vb
