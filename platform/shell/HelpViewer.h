#pragma once
// The help program's stand-in: a help file (our own rich text, one topic per numbered
// section) shown in a help window of its own with its contents and every topic, or one
// topic in a small pop-up beside the pointer that goes at the next click or key. The help
// file is named by its Windows path, handed over whole as one argument.
#include <functional>
#include <QString>

namespace win {

inline constexpr unsigned HELP_CONTEXT = 1;      // the help window, at the topic
inline constexpr unsigned HELP_CONTENTS = 3;     // the help window, at its contents
inline constexpr unsigned HELP_CONTEXTPOPUP = 8; // the topic alone, as a pop-up

// False when the file cannot be read or holds no such topic; nothing is shown then.
bool WinHelp(const QString& helpFile, unsigned command, int topic = 0);

// The rich text of one topic of a help file given by its Linux path; "" when there is none.
QString helpTopic(const QString& linuxPath, int topic);

// Tests: every help call goes to the recorder instead of the screen; it answers as WinHelp.
struct HelpCall {
    QString helpFile; // as handed over
    unsigned command;
    int topic;
};
using HelpRecorder = std::function<bool(const HelpCall&)>;
void setHelpRecorder(HelpRecorder recorder); // empty restores the help window

} // namespace win
