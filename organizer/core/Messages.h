#pragma once
// The organizer's numbered message catalogue: failures, refusals and confirmations that
// several windows share, all under the title "Kestrova message".
#include <QString>

namespace kv {

// Message 1027 names the file that could not be accessed: the data file or the address
// book's own file.
enum class MessageFile { DataFile, AddressBook };

// Shows the box for the number and waits. With an answer variable the pressed button's code
// (1 OK, 2 Cancel, 6 Yes, 7 No) is stored there and no "Error:" line is shown. A number
// without an entry shows the description of the most recent run-time error.
void ShowMessage(int number, int* answer = nullptr);
void ShowMessage(int number, MessageFile file, int* answer = nullptr);

inline const QString MessageTitle = QStringLiteral("Kestrova message");

} // namespace kv
