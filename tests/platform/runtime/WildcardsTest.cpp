// One matcher, three sets of rules: the window search's (only "*", case counts), the
// directory search's (also "?", no regard to case) and the engine's LIKE (also "#" and sets).
#include "platform/runtime/Wildcards.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace std::string_view_literals;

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

// A pattern read once gives what the text and pattern give afresh, for text in UTF-8 too:
// ASCII is matched where it lies, anything else after folding the whole text.
TEST(Wildcards, ACompiledPatternMatchesUtf8TextAsTheTextItself) {
    const std::string_view texts[] = {
        "", "Set", "SET", "set", "mm dd yy", "10 20 96", "a*c", "Room 12", "[a-c].txt",
        "\xc3\x89te", "\xc3\xa9TE", "k", "K", "\xe2\x84\xaa", "Stra\xc3\x9f" "e", "STRASSE",
        "\xf0\x9f\x93\x9a books", "caf\xc3\xa9", "@[`{", "\xff\xfe", "a\0b"sv};
    const char* const patterns[] = {
        "*",    "",         "*set*",  "SET",   "## ## ##", "## ## [0-17-9]#", "a[*]c", "Room ##",
        "[A-C]*", "\xc3\x89*", "\xc3\xa9te", "k",    "\xe2\x84\xaa", "*\xc3\x9f*", "strasse",
        "?",    "? books",  "*[!a-z]*", "[@-`]*", "*\xef\xbf\xbd*", "a?b"};
    const vb::WildcardRules ruleSets[] = {
        {}, {.ignoreCase = true, .anyOne = true},
        {.ignoreCase = true, .anyOne = true, .digitsAndSets = true},
        {.anyOne = true, .digitsAndSets = true}};
    for (const vb::WildcardRules& rules : ruleSets) {
        for (const char* p : patterns) {
            const vb::WildcardPattern compiled(QString::fromUtf8(p), rules);
            for (const std::string_view t : texts) {
                const QByteArray utf8(t.data(), qsizetype(t.size()));
                const QString text = QString::fromUtf8(utf8);
                const bool expected = vb::matchesWildcards(text, QString::fromUtf8(p), rules);
                EXPECT_EQ(compiled.matches(text), expected) << t << " " << p;
                EXPECT_EQ(compiled.matchesUtf8(utf8.constData(), utf8.size()), expected)
                    << t << " " << p << " ignoreCase " << rules.ignoreCase;
            }
        }
    }
    // Cases that tell the ASCII path from a careless one.
    const vb::WildcardPattern kelvin(QString::fromUtf8("\xe2\x84\xaa"), {.ignoreCase = true});
    EXPECT_TRUE(kelvin.matchesUtf8("k", 1)); // the Kelvin sign folds to "k"
    EXPECT_TRUE(kelvin.matchesUtf8("K", 1));
    const vb::WildcardPattern symbols(QStringLiteral("[@-`]"), {.digitsAndSets = true});
    EXPECT_TRUE(symbols.matchesUtf8("B", 1)); // case counts: "B" lies in the set, "b" not
    EXPECT_FALSE(symbols.matchesUtf8("b", 1));
}

} // namespace
