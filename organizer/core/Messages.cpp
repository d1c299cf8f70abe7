/*
 * Turns a message number into a message box and, on request, the user's answer. ShowMessage asks
 * lookUp for the text, the buttons and the error mark, falls back on the last run-time error for a
 * number that is not listed, then shows the box and stores the pressed button. Whether the caller
 * passes an answer variable also changes the text, as it suppresses the line with the error
 * number.
 */
#include "organizer/core/Messages.h"

#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

#include <optional>

namespace kv {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Cr = QStringLiteral("\r");

// With errorMark set, the text gets an "Error:" line with its number, unless the caller asked for
// an answer.
struct Entry {
    QString text;
    int buttons;
    bool errorMark;
};

// The file argument matters for 1027 alone. An empty result means the number is not in the
// catalogue.
std::optional<Entry> lookUp(int number, MessageFile file) {
    const int critical = vb::vbOKOnly | vb::vbCritical;
    // The common case: one OK button, the critical icon and the error mark. Entries that differ
    // are written out in full.
    auto error = [critical](const QString& text) { return Entry{text, critical, true}; };
    switch (number) {
    case 1001:
        return error(QStringLiteral("Could not execute program or file."));
    case 1004:
        return error(QString());
    case 1007:
        return error(QStringLiteral("Not enough resources to perform operation."));
    case 1008:
        return error(QStringLiteral("Chosen date exceeds session limits and cannot be set."));
    case 1009:
        return error(QStringLiteral("You must specify starting time first."));
    case 1010:
        return error(QStringLiteral("Unable to delete record."));
    case 1011:
        return error(QStringLiteral("Last action has failed."));
    case 1012:
        return Entry{QStringLiteral("User-lock. Cannot remove record."), critical, false};
    // A question: without an answer variable the box still appears, but the choice between Yes and
    // No is lost.
    case 1014:
        return Entry{QStringLiteral("Some changes have not been saved.") + CrLf +
                         QStringLiteral("Save before exit?"),
                     vb::vbYesNo | vb::vbQuestion, false};
    case 1015:
        return error(QStringLiteral("No items scheduled or due for this date."));
    case 1016:
        return error(QStringLiteral("Cannot save due to an error."));
    case 1017:
        return error(QStringLiteral("Operation requires for certain fields to be occupied.") +
                     CrLf + QStringLiteral("Cannot continue."));
    case 1018:
        return error(QStringLiteral("Value can only be selected. No new entries allowed."));
    case 1019:
        return error(QStringLiteral("Value is Read-Only for existing data.") + Cr +
                     QStringLiteral("Press \"New\" button for new entry."));
    case 1020:
        return error(QStringLiteral("Press the \"New..\" button first if new entry."));
    case 1021:
        return error(QStringLiteral("Catalog Code Conflict.") + CrLf +
                     QStringLiteral("Some other course in session is saved with this code."));
    case 1022:
        return error(QStringLiteral("Field can only hold a numeric value"));
    case 1025:
        return error(QStringLiteral("Date exceeds limits or in the past."));
    case 1026:
        return error(QStringLiteral("Unable to clear entries."));
    case 1027:
        if (file == MessageFile::AddressBook)
            return error(QStringLiteral("Address Book data file could not be accessed."));
        return error(QStringLiteral("Kestrova' data file could not be accessed.") + CrLf +
                     QStringLiteral("Possibly open in another session."));
    case 1028:
        return error(QStringLiteral("\"Last Name\" value is not a valid entry."));
    case 1029:
        return error(QStringLiteral("No data found for this item."));
    case 1030:
        return error(QStringLiteral("Unable to save data."));
    case 1031:
        return error(QStringLiteral("Character is not valid for this entry."));
    case 2001:
        return error(QStringLiteral("Error during execution or no client assigned.") + CrLf +
                     QStringLiteral("Use Options panel to specify custom client."));
    case 2002:
        return error(QStringLiteral("Kestrova already running."));
    // As this number is listed, a run-time error reported under it shows this text and not its own
    // description.
    case 3024:
        return error(QStringLiteral("One or more required files not found."));
    // Carries the error mark although it is a question, so the caller must pass an answer
    // variable, both to learn the choice and to keep "Error: 9001" out of the text.
    case 9001:
        return Entry{QStringLiteral("Confirm permanent record removal."),
                     vb::vbOKCancel | vb::vbQuestion, true};
    case 9002:
        return Entry{QStringLiteral("Record updated successfully."),
                     vb::vbOKOnly | vb::vbInformation, false};
    default:
        return std::nullopt;
    }
}

} // namespace

void ShowMessage(int number, int* answer) {
    ShowMessage(number, MessageFile::DataFile, answer);
}

// For an unlisted number the description comes from vb::Err() at the time of the call, so report
// an error before running anything that could raise another.
void ShowMessage(int number, MessageFile file, int* answer) {
    // A number without an entry is an error being reported by its own number.
    const Entry entry =
        lookUp(number, file)
            .value_or(Entry{vb::Err().Description, vb::vbOKOnly | vb::vbCritical, true});
    // Number 1010 without an answer variable shows "Error: 1010" and below it "Unable to delete
    // record."; with one, only the second line.
    QString text = entry.text;
    if (entry.errorMark && !answer)
        text = QStringLiteral("Error: ") + QString::number(number) + CrLf + text;
    const int pressed = vb::MsgBox(text, entry.buttons, MessageTitle);
    // Written only after the box has closed; until then the caller's variable keeps its old value.
    if (answer)
        *answer = pressed;
}

} // namespace kv
