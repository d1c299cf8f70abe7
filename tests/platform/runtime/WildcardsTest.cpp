// One matcher, three sets of rules: the window search's (only "*", case counts), the
// directory search's (also "?", no regard to case) and the engine's LIKE (also "#" and sets).
#include "platform/runtime/Wildcards.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcards, EachSetOfRulesGivesMeaningOnlyToItsOwnCharacters) {
    const vb::WildcardRules window{};
    const vb::WildcardRules folder{.ignoreCase = true, .anyOne = true};
    const vb::WildcardRules like{.ignoreCase = true, .anyOne = true, .digitsAndSets = true};
    const struct {
        const char* text;
        const char* pattern;
        bool window, folder, like;
    } cases[] = {
        {"Kestrova - Fall 1997", "Kestrova*", true, true, true},
        {"Kestrova", "Kestrova*", true, true, true}, // "*" takes no character too
        {"kestrova - Fall", "Kestrova*", false, true, true},
        {"Kestrova?", "Kestrova?", true, true, true},
        {"Kestrova!", "Kestrova?", false, true, true},
        {"Room 12", "Room ##", false, false, true},
        {"Room ##", "Room ##", true, true, false},
        {"b.txt", "[a-c].txt", false, false, true},
        {"d.txt", "[!a-c].txt", false, false, true},
        {"[a-c].txt", "[a-c].txt", true, true, false},
        {"notes.doc", "*.txt", false, false, false},
        {"a.b.txt", "*.*.txt", true, true, true},
        {"", "*", true, true, true},
        {"x", "", false, false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(vb::matchesWildcards(text, pattern, window), c.window)
            << c.text << " " << c.pattern;
        EXPECT_EQ(vb::matchesWildcards(text, pattern, folder), c.folder)
            << c.text << " " << c.pattern;
        EXPECT_EQ(vb::matchesWildcards(text, pattern, like), c.like) << c.text << " " << c.pattern;
    }
}

} // namespace
