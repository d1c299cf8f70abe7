/*
 * Moves address entries between the table, the fields of the address book window and its name
 * list. AddressDb must be open before an entry is listed, loaded, saved or deleted. The queries
 * share SqlText and AddressRecords, so a procedure that calls another one in the middle of its
 * work must first put its own result set aside, as SaveAddress does. Runtime errors are caught
 * here and come back as False, an error number or a default value. The button flags are only
 * remembered until UpdateAddressButtons passes them to the window.
 */
#include "organizer/mainwin/AddressBook.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/mainwin/Commands.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "platform/runtime/Val.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kv {

std::unique_ptr<jet::Database> AddressDb;
bool AddressRemoveEnabled = false;
bool AddressApplyEnabled = false;
bool AddressAddNewEnabled = false;

namespace {

const QString Table = QStringLiteral("Address Book");
const QString IdColumn = QStringLiteral("id");

// The one result set the procedures share; each opens and closes it.
std::unique_ptr<jet::Recordset> AddressRecords;

// Can be called with nothing open, so the error paths use it no matter how far the work had come.
void closeRecords() {
    if (AddressRecords)
        AddressRecords->Close();
    AddressRecords.reset();
}

// The boxes an entry fills, with their columns.
struct EntryField {
    const char* column;
    forms::TextBox frmAddressBook::*box;
};
constexpr EntryField EntryFields[] = {
    {"last", &frmAddressBook::tbxLast},           {"first", &frmAddressBook::tbxFirst},
    {"address", &frmAddressBook::tbxAddress},     {"phone", &frmAddressBook::tbxPhoneNumber},
    {"ext", &frmAddressBook::tbxExtension},       {"email", &frmAddressBook::tbxEMail},
    {"www", &frmAddressBook::tbxWWW},             {"note", &frmAddressBook::tbxNote},
};

// The row must already be in Edit or AddNew, and the caller still has to call Update. The id is
// not among EntryFields and so is never written here.
void writeEntry(jet::Recordset& row, frmAddressBook& form) {
    for (const EntryField& field : EntryFields)
        row.setField(QString::fromLatin1(field.column), (form.*field.box).Text());
}

// The id of the shown entry is kept as text in itmIndexID. An empty text reads as 0, which is why
// DeleteAddress tests for it first.
int shownId(const frmAddressBook& form) {
    return int(vb::Val(form.itmIndexID.Text()));
}

} // namespace

// Needed for names with a blank, such as the table's own: Address Book becomes [Address Book] in
// the SQL text.
QString Bracket(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

bool HasText(const QString& text) {
    return !text.isEmpty();
}

// "Smith" and "Anna" give "Smith,Anna"; without a first name the line is just "Smith", with no
// comma behind it.
QString EntryText(const QString& last, const QString& first) {
    return HasText(first) ? last + QLatin1Char(',') + first : last;
}

// When opening fails, db keeps what it held before, since the assignment is not reached. The error
// is also left as the pending one for the caller's message.
std::int16_t OpenAddressDatabase(std::unique_ptr<jet::Database>& db) {
    try {
        db = jet::Database::Open(ProgramFolder() + QStringLiteral("kvab.dbf"));
        return -1;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return std::int16_t(e.number());
    }
}

// Works in two passes: the rows are first read into a vector and sorted, then added to the list.
// The result set stays open until the list is filled.
bool LoadAddressList() {
    frmAddressBook& form = AddressBookForm();
    try {
        SqlText = QStringLiteral("SELECT ") + Bracket(IdColumn) + QLatin1Char(',') +
                  Bracket(QStringLiteral("last")) + QLatin1Char(',') +
                  Bracket(QStringLiteral("first")) + QStringLiteral(" From ") + Bracket(Table) +
                  QLatin1Char(';');
        AddressRecords = AddressDb->OpenRecordset(SqlText, jet::dbOpenSnapshot);
        // The query has already succeeded at this point; had it failed, the old lines would still
        // be in the list.
        form.lstNameList.Clear();
        if (!ClearAddressForm()) {
            closeRecords();
            ShowMessage(1026);
            return false;
        }
    } catch (const vb::RuntimeError&) {
        closeRecords();
        return false;
    }
    // An empty book is an empty list. The lines go in sorted, each behind the last, as the
    // list would place them one by one (equal lines in the table's order).
    std::vector<std::pair<QString, int>> lines;
    while (!AddressRecords->EOF()) {
        try {
            const int id = AddressRecords->Fields(0).toInt();
            // Row 0 is never listed, and NextAddressId never gives out the number 0.
            if (id != 0) {
                const jet::Value first = AddressRecords->Fields(2);
                lines.emplace_back(
                    EntryText(AddressRecords->Fields(1).toString(), first.textOrEmpty()), id);
            }
        } catch (const vb::RuntimeError&) {
            // a row that cannot be read is left out
        }
        AddressRecords->MoveNext();
    }
    // The comparison ignores case, so "adams" comes before "Baker". The stable sort keeps equal
    // names in the order they were read.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [line, id] : lines) {
        // Adding at ListCount puts the line at the end, which keeps the sorted order. NewIndex
        // must be read right after AddItem, as it names the line just added.
        form.lstNameList.AddItem(line, form.lstNameList.ListCount());
        form.lstNameList.setItemData(form.lstNameList.NewIndex(), id);
    }
    closeRecords();
    return true;
}

// The flags change only after the whole entry was loaded; on an error they keep their values,
// though some fields may already be filled.
bool LoadAddress(int id) {
    frmAddressBook& form = AddressBookForm();
    try {
        SqlText = QStringLiteral("SELECT * FROM ") + Bracket(Table) + QStringLiteral(" WHERE ") +
                  Bracket(IdColumn) + QLatin1Char('=') + QString::number(id) + QLatin1Char(';');
        AddressRecords = AddressDb->OpenRecordset(SqlText, jet::dbOpenSnapshot);
        AddressRecords->MoveFirst();
        form.itmIndexID.setText(AddressRecords->Fields(IdColumn).toString());
        form.tbxLast.setText(AddressRecords->Fields(QStringLiteral("last")).toString());
        for (const EntryField& field : EntryFields) {
            const jet::Value value = AddressRecords->Fields(QString::fromLatin1(field.column));
            if (!value.isNull())
                (form.*field.box).setText(value.toString());
        }
        closeRecords();
    } catch (const vb::RuntimeError&) {
        closeRecords();
        return false;
    }
    // The fields now show a stored row, so there is nothing to apply yet, but the entry can be
    // removed or a new one begun.
    AddressAddNewEnabled = true;
    AddressApplyEnabled = false;
    AddressRemoveEnabled = true;
    return true;
}

// Both branches leave AddressRecords standing on a row open for writing, so the fields are written
// and stored by the same lines below. Any mode other than EntryChanged adds a row.
std::int16_t SaveAddress(std::int16_t mode) {
    frmAddressBook& form = AddressBookForm();
    try {
        AddressRecords = AddressDb->OpenRecordset(Table, jet::dbOpenTable);
        if (mode == EntryChanged) {
            const int id = shownId(form);
            AddressRecords->MoveFirst();
            // The loop has no end test of its own: if no row has the id, only a runtime error ends
            // it, and its number is then returned.
            while (AddressRecords->Fields(IdColumn).toInt() != id)
                AddressRecords->MoveNext();
            AddressRecords->Edit();
        } else {
            // NextAddressId uses the shared result set; the table is held here meanwhile.
            std::unique_ptr<jet::Recordset> table = std::move(AddressRecords);
            table->AddNew();
            table->setField(IdColumn, int(NextAddressId()));
            AddressRecords = std::move(table);
        }
        writeEntry(*AddressRecords, form);
        AddressRecords->Update();
        closeRecords();
        return -1;
    } catch (const vb::RuntimeError& e) {
        closeRecords();
        vb::setPendingError(e);
        return std::int16_t(e.number());
    }
}

bool DeleteAddress() {
    frmAddressBook& form = AddressBookForm();
    // Nothing shown: nothing to delete (the book's never-listed row 0 above all).
    if (form.itmIndexID.Text().trimmed().isEmpty())
        return false;
    try {
        SqlText = QStringLiteral("DELETE DISTINCTROW * ") + QStringLiteral("FROM ") +
                  Bracket(Table) + QLatin1Char(' ') + QStringLiteral("WHERE ") +
                  Bracket(IdColumn) + QLatin1Char('=') + QString::number(shownId(form)) +
                  QLatin1Char(';');
        AddressDb->Execute(SqlText, jet::dbFailOnError);
        // A statement that ran but matched no row counts as not deleted. The list and the fields
        // are left for the caller to refresh.
        return AddressDb->RecordsAffected() > 0;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

// Takes the highest id plus one, so 41 gives 42, and gaps left by deleted rows are not filled. An
// empty table has a Null maximum and gives 1. The shared result set is replaced and closed here.
std::int16_t NextAddressId() {
    std::int16_t next = 1;
    try {
        SqlText = QStringLiteral("SELECT Max(ID) AS MaxOfID FROM ") + Bracket(Table) +
                  QLatin1Char(';');
        AddressRecords = AddressDb->OpenRecordset(SqlText, jet::dbOpenSnapshot);
        AddressRecords->MoveFirst();
        const jet::Value highest = AddressRecords->Fields(QStringLiteral("MaxOfID"));
        if (!highest.isNull())
            next = std::int16_t(highest.toLong() + 1);
    } catch (const vb::RuntimeError&) {
        next = 1;
    }
    closeRecords();
    // A highest id of -1 would lead to 0, the number that is never listed, so 1 is used instead.
    return next == 0 ? 1 : next;
}

bool ClearAddressForm() {
    frmAddressBook& form = AddressBookForm();
    try {
        for (const EntryField& field : EntryFields)
            (form.*field.box).setText(QString());
        form.itmIndexID.setText(QString());
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

void UpdateAddressButtons() {
    frmAddressBook& form = AddressBookForm();
    form.cmdRemove.setEnabled(AddressRemoveEnabled);
    form.cmdApply.setEnabled(AddressApplyEnabled);
    form.cmdAddNew.setEnabled(AddressAddNewEnabled);
}

// Splits at the first comma: "Smith,Anna" gives "Smith" for part 0 and "Anna" for part 1. A line
// without a comma is all last name. Another part number brings message 1028, but only when there
// is a comma.
QString NamePart(std::uint8_t part, const QString& entry) {
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    if (comma < 0)
        return part == 0 ? entry.trimmed() : QString();
    if (part == 0)
        return entry.left(comma).trimmed();
    if (part == 1)
        return entry.mid(comma + 1).trimmed();
    ShowMessage(1028);
    return QString();
}

QString WebAddressText(const QString& address) {
    if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        return address.mid(7);
    return address;
}

void OpenAddressLink(std::int16_t kind, const QString& address) {
    if (kind == EmailLink) {
        ShellOpen(QStringLiteral("mailto:") + address);
    } else if (kind == WebLink) {
        const bool whole = address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                           address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
        ShellOpen(whole ? address : QStringLiteral("http://") + address);
    }
}

} // namespace kv
