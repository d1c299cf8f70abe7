#pragma once
// The address book store: the file kvab.dbf of the program folder with its one table
// [Address Book], and the procedures that move entries between it and the fields of the
// address book window (AddressBookForm). Each line of the window's name list carries its
// row's id as item data, so any name (commas and blanks included) finds its own row.
#include "platform/jet/JetDatabase.h"

#include <cstdint>
#include <memory>
#include <QString>

namespace kv {

// The open address book file; opened when the window loads, kept until the organizer ends.
extern std::unique_ptr<jet::Database> AddressDb;
// The wanted states of the window's Remove, Apply and Add new buttons; they outlive the
// window and are applied only by UpdateAddressButtons.
extern bool AddressRemoveEnabled;
extern bool AddressApplyEnabled;
extern bool AddressAddNewEnabled;

inline constexpr std::int16_t EntryChanged = 1;
inline constexpr std::int16_t EntryNew = 0;

// -1 on success, otherwise the error number (3024 for a missing file).
std::int16_t OpenAddressDatabase(std::unique_ptr<jet::Database>& db);
// Refills the name list (an empty book gives an empty list) and empties the fields.
bool LoadAddressList();
// Loads the entry with this id into the fields.
bool LoadAddress(int id);
// Saves the fields as the shown entry (EntryChanged) or as a new one (EntryNew); -1 on
// success, otherwise the error number.
std::int16_t SaveAddress(std::int16_t mode);
// Deletes the shown entry; False when none is shown or nothing was deleted.
bool DeleteAddress();
std::int16_t NextAddressId();
bool ClearAddressForm();
void UpdateAddressButtons();
// The last (part 0) or first (part 1) name of a list line "Last,First".
QString NamePart(std::uint8_t part, const QString& entry);
// The list line of an entry: the last name, with "," and the first name when there is one.
QString EntryText(const QString& last, const QString& first);
// Writes to (EmailLink) or visits (WebLink) the address through the desktop.
void OpenAddressLink(std::int16_t kind, const QString& address);
// A web address as shown and stored: a leading "http://" (any case) left out.
QString WebAddressText(const QString& address);
QString Bracket(const QString& name);
bool HasText(const QString& text);

} // namespace kv
