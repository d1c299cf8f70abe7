#pragma once
// The folder index behind the path questions: while a FolderIndexPass lives, the names of the
// folders below the roots of fixed drives and RAM disks (not Z:) that a name was looked for in
// are kept; otherwise every answer is the file system's own at that moment.
#include <QString>

namespace win::machine::detail {

// What a name finds among a folder's entries: the entries equal to it without regard to case,
// and whether one of them is spelled exactly so.
struct NameMatches {
    QString found; // the last such entry
    int count = 0;
    bool exact = false;
};

// The entries of `folder` (at or below the drive root `top`; an empty `top` keeps nothing)
// matching `name` and, when asked, `stem`, without regard to case; false when the folder
// cannot be read. The changes the kernel reported are applied before the first answer the
// index gives to a question (see Question), and not again within it.
bool matchNames(const QString& folder, const QString& top, const QString& name, NameMatches& byName,
                const QString* stem, NameMatches* byStem);

} // namespace win::machine::detail
