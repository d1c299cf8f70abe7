#pragma once
// What the main window's menus and toolbar start outside the organizer's own windows: the
// user's editor, e-mail client, web browser and address-book program named in the options,
// documents and web addresses through the desktop, and the help file.
#include <cstdint>
#include <QString>

namespace kv {

// The product's information page on the World Wide Web.
inline const QString InfoPageAddress = QStringLiteral("http://www.ortolan.example/kestrova/");

// -1 when the command line was handled (started, or refused with a message), 0 when there
// is nothing to run or it failed before anything started. The program is the text before
// the first "/", the arguments that "/" and all behind it; the program never runs through a
// shell, and the product's own files are refused.
std::int16_t RunExternalProgram(const QString& commandLine);
// False when the text names one of the product's own files; also on any failure.
bool IsForeignProgram(const QString& program);
// RunExternalProgram of a setting of the options, with message 2001 when there is nothing
// to run.
void RunProgramSetting(const QString& commandLine);
// Opens a document, program or web address with the desktop's default action; message 1001
// when that fails.
void ShellOpen(const QString& target);

// The product's help file in the program folder.
QString HelpFile();
// Topics of the help file the commands show as pop-ups.
inline constexpr int HelpTopicGeneral = 100;
inline constexpr int HelpTopicUsingHelp = 101;
inline constexpr int HelpTopicReminder = 102;
inline constexpr int HelpTopicAddressBook = 110;
// The help window with the contents of the help file.
void ShowHelpContents();
// One topic as a pop-up.
void ShowHelpTopic(int topic);

} // namespace kv
