#pragma once
// Text against a pattern, the one matcher behind the engine's LIKE, the directory search and
// the window search. "*" stands for any run of characters, none included; the rules say
// which other characters stand for more than themselves.
#include <QString>

namespace vb {

struct WildcardRules {
    bool ignoreCase = false;
    bool anyOne = false;        // "?" is any one character
    bool digitsAndSets = false; // "#" is one digit; "[a-c]", "[!a-c]" one character of a set
};

bool matchesWildcards(const QString& text, const QString& pattern, WildcardRules rules);

} // namespace vb
