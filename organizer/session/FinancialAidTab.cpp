/*
 * Lists the aid items of one session or of every session, shows the selected one in the detail
 * boxes and writes those boxes back as an insert, an update or a delete on [FINANCIAL AID]. The
 * hidden ID box decides which write is made: "-1" stands for an item not stored yet, any other
 * number for the row being edited. AidItemSelected, the window's flags at index 4 and the New and
 * Add buttons describe the same state and have to be changed together. After each successful write
 * the list and the sums by kind are read again from the database, so neither is patched in memory.
 */
#include "organizer/session/FinancialAidTab.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/SessionEnd.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"

#include <limits>
#include <optional>

namespace kv {

namespace {

using forms::ComboBox;
using forms::Label;
using tabs::text;

// The plain amount of a money text as a whole number of dollars; none when it is empty, zero
// or beyond what an amount can hold.
std::optional<std::int64_t> plainAmount(const QString& shown) {
    // CurrencyText rewrites the string it is given, so it works on a copy and the caller's text
    // stays as shown.
    QString plain = shown;
    CurrencyText(-1, plain);
    bool ok = false;
    const std::int64_t amount = plain.toLongLong(&ok);
    // Zero and negative amounts are refused along with unreadable text, so a caller has one
    // failure to test for.
    if (!ok || amount <= 0)
        return std::nullopt;
    return amount;
}

// A list line: the institution in 40 characters, then the ID.
QString aidLine(const QString& institution, std::int64_t id) {
    // The last argument cuts longer names, so the ID starts at the 41st character: a name of 10
    // characters gets 30 blanks, one of 50 loses its last 10. The columns line up because the list
    // uses a fixed-width font.
    return institution.leftJustified(40, QLatin1Char(' '), true) + QString::number(id);
}

// The financial aid summary, one line per kind.
int aidSummaryTop(int line) {
    return 300 + line * 285;
}

} // namespace

// Builds the controls and wires their handlers. The 4 handed to SessionTab is the index under
// which this tab's TabLoaded and TabDirty flags are kept throughout. The boxes start as an
// unstored item, with Add off until New is clicked.
FinancialAidTab::FinancialAidTab(frmCurrent& window, QWidget* page)
    : SessionTab(window, 4), fraFASource(page, 120, 480, 4335, 3135, text("Source")),
      lblFASourceList(&fraFASource, 120, 270, 4095, 435,
                      text("Financial aid has been received from the sources listed:")),
      lbxFAItems(&fraFASource, 120, 735, 4095, 2265),
      fraFADetail(page, 4575, 480, 4635, 5430, text("Detail information")),
      tbxFAItemID(&fraFADetail, 3870, 4995, 375, 315),
      cbxFASource(&fraFADetail, 120, 300, 4395, 315),
      lblFAAddress1(&fraFADetail, 120, 705, 4395, 225, text("Street address")),
      tbxFAAddress1(&fraFADetail, 120, 930, 4395, 315),
      lblFAAddress2(&fraFADetail, 120, 1335, 4395, 225, text("City, State, ZIP")),
      tbxFAAddress2(&fraFADetail, 120, 1560, 4395, 315),
      tbxFAPhone(&fraFADetail, 120, 2040, 2175, 315),
      lblFAExtension(&fraFADetail, 2415, 2085, 435, 225, text("Ext.")),
      tbxFAExtension(&fraFADetail, 2895, 2040, 855, 315),
      lblFAContact(&fraFADetail, 120, 2445, 4395, 225, text("Contact name")),
      tbxFAContact(&fraFADetail, 120, 2670, 4395, 315),
      lblFAType(&fraFADetail, 120, 3075, 4395, 225, text("Type of the source:")),
      cbxFAType(&fraFADetail, 120, 3300, 4395, 315, ComboBox::vbComboDropdownList),
      lblFASession(&fraFADetail, 120, 3705, 4395, 225, text("Money received applied towards:")),
      cbxFASession(&fraFADetail, 120, 3930, 2535, 315, ComboBox::vbComboDropdownList, true),
      lblFAAmount(&fraFADetail, 120, 4335, 2535, 225, text("Amount received:")),
      tbxFAAmount(&fraFADetail, 120, 4560, 2535, 315),
      cmdFANew(&fraFADetail, 2775, 4560, 855, 315, text("&New")),
      cmdFAAdd(&fraFADetail, 3690, 4560, 855, 315, text("&Add")),
      chkFAAllAid(page, 120, 3735, 4335, 255, text("List ALL financial aid")),
      fraFASummary(page, 120, 4095, 4335, 1815, text("FA Summary")),
      lblFAGrants(&fraFASummary, 120, aidSummaryTop(0), 2415, 225, text("State and Federal aid:")),
      lblFASummaryGrants(&fraFASummary, 2655, aidSummaryTop(0), 1560, 225, text("$0.00")),
      lblFAULoans(&fraFASummary, 120, aidSummaryTop(1), 2415, 225, text("Unsubsidized loans:")),
      lblFASummaryULoans(&fraFASummary, 2655, aidSummaryTop(1), 1560, 225, text("$0.00")),
      lblFASLoans(&fraFASummary, 120, aidSummaryTop(2), 2415, 225, text("Subsidized loans")),
      lblFASummarySLoans(&fraFASummary, 2655, aidSummaryTop(2), 1560, 225, text("$0.00")),
      lblFAScholarships(&fraFASummary, 120, aidSummaryTop(3), 2415, 225, text("Scholarships")),
      lblFASummaryScholarships(&fraFASummary, 2655, aidSummaryTop(3), 1560, 225, text("$0.00")),
      lblFATotal(&fraFASummary, 120, aidSummaryTop(4), 2415, 225, text("Total for this semester:")),
      lblFASummaryTotal(&fraFASummary, 2655, aidSummaryTop(4), 1560, 225, text("$0.00")) {
    lbxFAItems.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    // The box is a hidden store for the ID of the item in the detail; ValidateAndSaveAid and
    // remove read it back from here.
    tbxFAItemID.setVisible(false);
    tbxFAItemID.setText(QStringLiteral("-1"));
    tbxFAAddress1.setMaxLength(30);
    tbxFAAddress2.setMaxLength(35);
    tbxFAExtension.setMaxLength(5);
    tbxFAContact.setMaxLength(20);
    // RefreshAidList sums by the opening words of these texts, so a kind added or reworded here
    // needs a matching pattern there, or its amounts are missing from the summary.
    for (const char* kind :
         {"Unsubsidized Loan", "Subsidized Loan", "Federal Aid", "State Aid", "Scholarship"})
        cbxFAType.AddItem(text(kind));
    tbxFAAmount.setMaxLength(11);
    tbxFAAmount.setDesignedFont(QStringLiteral("Courier New"), 8.25, true);
    tbxFAAmount.setText(QStringLiteral("      $0.00"));
    cmdFAAdd.setEnabled(false);
    for (Label* value : {&lblFASummaryGrants, &lblFASummaryULoans, &lblFASummarySLoans,
                         &lblFASummaryScholarships, &lblFASummaryTotal}) {
        value->setAlignment(Label::vbRightJustify);
        value->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    }

    // A key set to 0 is dropped, so nothing can be typed into these two lists. The defaulted
    // second argument lets the same lambda serve both the key-press and the key-down handler.
    const auto discard = [](int& key, int = 0) { key = 0; };
    for (ComboBox* list : {&cbxFAType, &cbxFASession}) {
        list->onKeyPress = [discard](int& key) { discard(key); };
        list->onKeyDown = discard;
        list->onClick = [this] {
            // A choice takes the loaded mark off in either case, but counts as an unsaved change
            // only while a stored item is selected; a new item is stored by Add instead.
            this->window.TabLoaded[4] = false;
            if (AidItemSelected)
                this->window.TabDirty[4] = true;
            this->window.SyncTabButtons();
        };
    }
    cbxFASource.onKeyPress = [this](int& key) { sourceKeyPress(key); };
    cbxFASource.onClick = [this] {
        this->window.TabLoaded[4] = false;
        // Choosing a known institution copies its address, phone and contact from a stored item,
        // so they need not be typed again for further aid from the same source.
        LoadInstitutionDetails(cbxFASource.Text());
        if (AidItemSelected)
            this->window.TabDirty[4] = true;
        this->window.SyncTabButtons();
    };
    for (forms::TextBox* box : {&tbxFAAddress1, &tbxFAAddress2, &tbxFAContact})
        box->onKeyPress = [this, box](int& key) { capitalizedKeyPress(*box, key); };
    // Phone and amount edits leave Remove as it is, while an edit of the extension turns it off;
    // that is the meaning of the second argument.
    tbxFAPhone.onKeyPress = [this](int& key) { digitKeyPress(key, false); };
    tbxFAAmount.onKeyPress = [this](int& key) { digitKeyPress(key, false); };
    tbxFAExtension.onKeyPress = [this](int& key) { digitKeyPress(key, true); };
    // While the box has the focus it holds bare digits, which is what digitKeyPress lets the user
    // type; the punctuation returns when the focus leaves.
    tbxFAPhone.onGotFocus = [this] { tbxFAPhone.setText(DigitsOnly(tbxFAPhone.Text())); };
    // A focus lost twice (a list opened from the box) formats the number once.
    tbxFAPhone.onLostFocus = [this] {
        tbxFAPhone.setText(PhoneText(DigitsOnly(tbxFAPhone.Text())));
    };
    tbxFAAmount.onGotFocus = [this] {
        QString amount = tbxFAAmount.Text();
        tbxFAAmount.setText(CurrencyText(-1, amount));
    };
    // The text is first reduced to the plain amount and then formatted, so a second loss of focus
    // starts again from the plain amount and not from formatted text.
    tbxFAAmount.onLostFocus = [this] {
        QString amount = tbxFAAmount.Text();
        CurrencyText(-1, amount);
        tbxFAAmount.setText(CurrencyText(1, amount));
    };
    tbxFAExtension.onLostFocus = [this] {
        // An extension that comes to zero is treated as none and emptied.
        if (BoxNumber(tbxFAExtension.Text()) == 0)
            tbxFAExtension.setText(QString());
    };
    lbxFAItems.onClick = [this] { lbxFAItems_Click(); };
    cmdFANew.onClick = [this] { cmdFANew_Click(); };
    cmdFAAdd.onClick = [this] { cmdFAAdd_Click(); };
    chkFAAllAid.onClick = [this] { chkFAAllAid_Click(); };
}

// Shared by the key handlers. It switches the window's buttons itself, so sourceKeyPress, which
// makes no SyncTabButtons call, still shows the edit at once. Without a selected item nothing is
// marked dirty, because Apply serves stored items.
void FinancialAidTab::aidEdited(bool removeOff) {
    if (removeOff) {
        window.TabLoaded[4] = false;
        window.cmdRemove.setEnabled(false);
    }
    if (AidItemSelected) {
        window.TabDirty[4] = true;
        window.cmdApply.setEnabled(true);
    }
}

void FinancialAidTab::sourceKeyPress(int& keyAscii) {
    if (cbxFASource.Text().size() >= 30) {
        keyAscii = 0;
        return;
    }
    aidEdited(true);
    // The box does not hold the new character yet, so CapitalizeKey gets the text so far and the
    // key separately, and the key it returns is the one entered.
    keyAscii = CapitalizeKey(cbxFASource.Text(), keyAscii);
}

void FinancialAidTab::capitalizedKeyPress(forms::TextBox& box, int& keyAscii) {
    aidEdited(true);
    keyAscii = CapitalizeKey(box.Text(), keyAscii);
    window.SyncTabButtons();
}

void FinancialAidTab::digitKeyPress(int& keyAscii, bool removeOff) {
    // Backspace is let through with the digits, or typing errors could not be corrected. A refused
    // key returns before aidEdited, so it does not mark the item as changed.
    if (!IsDigitKey(keyAscii) && keyAscii != forms::vbKeyBack) {
        keyAscii = 0;
        return;
    }
    aidEdited(removeOff);
    window.SyncTabButtons();
}

// Empties the visible detail but leaves the hidden ID alone. A caller that wants the next write to
// insert must set the ID to "-1" itself, as cmdFANew_Click does.
void FinancialAidTab::ClearAidFields() {
    for (ComboBox* box : {&cbxFASource, &cbxFASession, &cbxFAType})
        box->setText(QString());
    for (forms::TextBox* box :
         {&tbxFAAddress1, &tbxFAAddress2, &tbxFAPhone, &tbxFAExtension, &tbxFAContact})
        box->setText(QString());
    tbxFAAmount.setText(QStringLiteral("$0.00"));
}

// Fills the address boxes from the first row returned for the institution. It is a convenience, so
// errors stay silent and what the user already typed remains.
void FinancialAidTab::LoadInstitutionDetails(const QString& institution) {
    if (institution.isEmpty())
        return;
    try {
        auto rs = OpenRecords(QStringLiteral("SELECT DISTINCTROW * ") +
                              QStringLiteral("FROM [FINANCIAL AID] ") +
                              QStringLiteral("WHERE [Institution]=") + Quote(institution) +
                              QLatin1Char(';'));
        const std::pair<const char*, forms::TextBox*> columns[] = {
            {"Address1", &tbxFAAddress1}, {"Address2", &tbxFAAddress2},
            {"Phone", &tbxFAPhone},       {"Ext", &tbxFAExtension},
            {"Contact", &tbxFAContact}};
        for (const auto& [column, box] : columns) {
            // Each column has its own try, so one that cannot be read does not keep the later ones
            // from being filled. A null column leaves its box as it was.
            try {
                const jet::Value value = rs->Fields(QString::fromLatin1(column));
                if (!value.isNull())
                    box->setText(value.toString());
            } catch (const vb::RuntimeError&) {
            }
        }
    } catch (const vb::RuntimeError&) {
    }
}

// Checks the four required entries, names one that is missing and otherwise writes the item. Each
// check overwrites the result of the one before, so the last failure is reported: with both the
// type and the amount empty, the message names the amount.
bool FinancialAidTab::ValidateAndSaveAid() {
    const char* missing = nullptr;
    QWidget* control = nullptr;
    if (cbxFAType.Text().isEmpty()) {
        missing = "Type of Financial Aid source";
        control = &cbxFAType;
    }
    if (cbxFASource.Text().isEmpty()) {
        missing = "Name of financing institution";
        control = &cbxFASource;
    }
    if (cbxFASession.Text().isEmpty()) {
        missing = "Financed semester";
        control = &cbxFASession;
    }
    // A copy again, because CurrencyText changes its argument and the box must keep its text when
    // the check fails.
    QString plain = tbxFAAmount.Text();
    if (tbxFAAmount.Text().isEmpty() || CurrencyText(-1, plain).isEmpty()) {
        missing = "Amount received";
        control = &tbxFAAmount;
    }
    if (missing) {
        vb::MsgBox(QStringLiteral("Following required antry has been left empty:") +
                       QLatin1Char('\r') + QLatin1Char('[') + text(missing) + QLatin1Char(']') +
                       QLatin1Char('\r') + QLatin1Char('\r') +
                       QStringLiteral("Entry could not be saved."),
                   vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error while save"));
        // The focus goes to the named control only if it can take it at that moment.
        if (control->isEnabled() && control->isVisible())
            control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return WriteAidItem(tbxFAItemID.Text());
}

// Stores the detail boxes under the given ID, or as a new row for "-1". Every failure, including
// those raised here by hand, ends in the one catch, which shows the message and returns false.
bool FinancialAidTab::WriteAidItem(const QString& id) {
    try {
        // The word "current" is replaced by the session it stands for before storing, since its
        // meaning would shift with the session. The box is changed too, so the user sees what was
        // stored.
        if (cbxFASession.Text().trimmed().toLower() == QLatin1String("current"))
            cbxFASession.setText(YearFirstSession(CurrentSession));
        const std::optional<std::int64_t> amount = plainAmount(tbxFAAmount.Text());
        // Raised as an error so that an amount that cannot be used takes the same path as an
        // engine error and no SQL is run.
        if (!amount)
            vb::raise(vb::errOverflow);
        const QString received = QString::number(*amount);
        QString sql;
        if (id != QLatin1String("-1")) {
            // The ID goes into the statement without quotes, so it has to be proved a number
            // first.
            bool numeric = false;
            const std::int64_t number = id.toLongLong(&numeric);
            if (!numeric)
                vb::raise(vb::errTypeMismatch);
            sql = QStringLiteral("UPDATE DISTINCTROW [FINANCIAL AID] SET ") +
                  QStringList{QStringLiteral("[Institution]=") + Quote(cbxFASource.Text()),
                              QStringLiteral("[Address1]=") + Quote(tbxFAAddress1.Text()),
                              QStringLiteral("[Address2]=") + Quote(tbxFAAddress2.Text()),
                              QStringLiteral("[Phone]=") + Quote(tbxFAPhone.Text()),
                              QStringLiteral("[Ext]=") + Quote(tbxFAExtension.Text()),
                              QStringLiteral("[Contact]=") + Quote(tbxFAContact.Text()),
                              QStringLiteral("[Kind]=") + Quote(cbxFAType.Text()),
                              QStringLiteral("[Applied]=") + Quote(cbxFASession.Text()),
                              QStringLiteral("[Received]=") + received}
                      .join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE [ID]=") + QString::number(number) + QLatin1Char(';');
        } else {
            // There is no column list, so the values must follow the table's column order: ID,
            // institution, both address lines, phone, extension, contact, kind, session, amount. A
            // change to the table's columns has to be repeated here.
            sql = QStringLiteral("INSERT INTO [FINANCIAL AID] VALUES(") + NextAidID() +
                  QLatin1Char(',') +
                  QStringList{Quote(cbxFASource.Text()), Quote(tbxFAAddress1.Text()),
                              Quote(tbxFAAddress2.Text()), Quote(tbxFAPhone.Text()),
                              Quote(tbxFAExtension.Text()), Quote(tbxFAContact.Text()),
                              Quote(cbxFAType.Text()), Quote(cbxFASession.Text())}
                      .join(QStringLiteral(", ")) +
                  QStringLiteral(", ") + received + QStringLiteral(");");
        }
        MainDb->Execute(sql, jet::dbFailOnError);
        // An UPDATE that matches no row is no error to the engine. Raising one here keeps a save
        // of an item deleted meanwhile from being reported as done.
        if (MainDb->RecordsAffected() == 0)
            vb::raise(jet::errNoCurrentRecord);
        tbxFAItemID.setText(id);
        return true;
    } catch (const vb::RuntimeError& e) {
        ShowMessage(e.number());
        return false;
    }
}

// Gives the highest stored ID plus one as text, ready to be joined into the INSERT: after 17 comes
// "18". An empty table has a null maximum and starts at "1"; an error while reading also yields
// "1".
QString FinancialAidTab::NextAidID() {
    try {
        auto query = MainDb->QueryDefs(QStringLiteral("FAID - Get Last ID"));
        auto rs = query->OpenRecordset(jet::dbOpenSnapshot);
        rs->MoveFirst();
        const jet::Value last = rs->Fields(QStringLiteral("MaxID"));
        if (last.isNull())
            return QStringLiteral("1");
        return QString::number(last.toLong() + 1);
    } catch (const vb::RuntimeError&) {
        return QStringLiteral("1");
    }
}

void FinancialAidTab::LoadAidItem() {
    const int row = lbxFAItems.ListIndex();
    if (row < 0)
        return;
    // The ID comes from the item data set in RefreshAidList, not from the visible line, so the
    // line's layout can change without affecting this.
    const int id = lbxFAItems.ItemData(row);
    tbxFAItemID.setText(QString::number(id));
    // Cleared before the query, so a column that cannot be read shows as empty and not as the
    // value of the item selected before.
    ClearAidFields();
    tbxFAAmount.setText(EmptyMoneyText);
    try {
        auto rs = OpenRecords(
            QStringLiteral("SELECT DISTINCTROW * FROM [FINANCIAL AID] WHERE [ID]=") +
            QString::number(id) + QLatin1Char(';'));
        // Turns a null or unreadable column into an empty text, so the remaining boxes are still
        // filled.
        const auto column = [&rs](const char* name) {
            try {
                return rs->Fields(QString::fromLatin1(name)).textOrEmpty();
            } catch (const vb::RuntimeError&) {
                return QString();
            }
        };
        cbxFASource.setText(column("Institution"));
        tbxFAAddress1.setText(column("Address1"));
        tbxFAAddress2.setText(column("Address2"));
        tbxFAPhone.setText(column("Phone"));
        tbxFAExtension.setText(column("Ext"));
        // [Received] holds a plain number; it is put in a variable because CurrencyText needs a
        // string it can change.
        QString amount = column("Received");
        tbxFAAmount.setText(CurrencyText(1, amount));
        cbxFASession.setText(column("Applied"));
        cbxFAType.setText(column("Kind"));
        tbxFAContact.setText(column("Contact"));
    } catch (const vb::RuntimeError&) {
    }
}

// True only when a row was really deleted. The "-1" of an unstored item is passed on as a number
// and counts as a failure if no row has it.
bool FinancialAidTab::DeleteAidItem(std::int64_t id) {
    try {
        MainDb->Execute(QStringLiteral("DELETE DISTINCTROW * FROM [FINANCIAL AID] ") +
                            QStringLiteral("WHERE [ID]=") + QString::number(id) +
                            QLatin1Char(';'),
                        jet::dbFailOnError);
        return MainDb->RecordsAffected() != 0;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// Rebuilds the list and then the summary. The argument affects the list alone; the sums are
// limited to the window's session period. An error that is not ignorable returns early, with the
// total left as it was.
void FinancialAidTab::RefreshAidList(int allSessions) {
    // Plain "0" and not a money text, because the grants caption is used below as a running sum
    // and read back as a number.
    for (Label* label : {&lblFASummaryGrants, &lblFASummaryULoans, &lblFASummarySLoans,
                         &lblFASummaryScholarships})
        label->setCaption(QStringLiteral("0"));
    const QString period = window.SessionPeriod;
    // Null sums and empty results are no error; anything else is said and ends the refresh.
    const auto ignorable = [](const vb::RuntimeError& e) {
        return e.number() == vb::errInvalidUseOfNull || e.number() == jet::errNoCurrentRecord;
    };
    try {
        auto query = MainDb->QueryDefs(QStringLiteral("FAID - List Items"));
        // "*" is the engine's wildcard for any text, so the one stored query serves both the full
        // list and the list of a single period.
        query->setParameter(QStringLiteral("SelectedPeriod"),
                            allSessions == 1 ? QStringLiteral("*") : period);
        auto rs = query->OpenRecordset(jet::dbOpenSnapshot);
        query->Close();
        // Cleared only after the query has opened, so a failed query leaves the old list standing.
        lbxFAItems.Clear();
        for (; !rs->EOF(); rs->MoveNext()) {
            const std::int64_t id = rs->Fields(QStringLiteral("ID")).toLong();
            lbxFAItems.AddItem(
                aidLine(rs->Fields(QStringLiteral("Institution")).textOrEmpty(), id));
            // The ID is stored with the row as well, for LoadAidItem to pick up.
            lbxFAItems.setItemData(lbxFAItems.NewIndex(), int(id));
        }
    } catch (const vb::RuntimeError& e) {
        if (!ignorable(e)) {
            ShowMessage(e.number());
            return;
        }
    }
    // The period may stand anywhere in [Applied], thanks to the wildcard on both sides.
    const QString filter =
        QStringLiteral(" AND [Applied] LIKE ") +
        Quote(QLatin1Char('*') + period + QLatin1Char('*')) + QLatin1Char(';');
    const QString base = QStringLiteral("SELECT DISTINCTROW Sum(Received) AS [Has Received] ") +
                         QStringLiteral("FROM [FINANCIAL AID] ") +
                         QStringLiteral("WHERE [Kind] LIKE ");
    std::int64_t total = 0;
    const auto money = [](std::int64_t amount) {
        QString shown = QString::number(amount);
        return CurrencyText(1, shown);
    };
    struct Line {
        const char* pattern;
        Label* label;
    };
    // The order matters for the two kinds that share the grants label: state aid must come first
    // and federal aid second. The patterns are tied to the start of the text, so "Subsidized*"
    // does not also count unsubsidized loans.
    const Line lines[] = {{"Unsubsidized*", &lblFASummaryULoans},
                          {"Subsidized*", &lblFASummarySLoans},
                          {"State Aid*", &lblFASummaryGrants},
                          {"Federal Aid*", &lblFASummaryGrants},
                          {"Scholarship*", &lblFASummaryScholarships}};
    for (const Line& line : lines) {
        try {
            auto rs = OpenRecords(base + Quote(text(line.pattern)) + filter);
            const jet::Value sum = rs->Fields(QStringLiteral("Has Received"));
            // A sum over no rows is null. Raising here skips the rest of the step, and the catch
            // ignores it, so the label keeps its "0" and the total is unchanged.
            if (sum.isNull())
                vb::raise(vb::errInvalidUseOfNull);
            const std::int64_t amount = sum.toLong();
            total += amount;
            if (line.label != &lblFASummaryGrants)
                line.label->setCaption(money(amount));
            else if (line.pattern[0] == 'S')
                line.label->setCaption(QString::number(amount));
            else
                line.label->setCaption(QString::number(
                    line.label->Caption().toLongLong() + amount));
        } catch (const vb::RuntimeError& e) {
            if (!ignorable(e)) {
                ShowMessage(e.number());
                return;
            }
        }
        // Outside the try, so the grants line gets its money format even when the federal sum was
        // null. Formatting it any earlier would make the number unreadable for the addition.
        if (line.pattern[0] == 'F') {
            QString grants = lblFASummaryGrants.Caption();
            lblFASummaryGrants.setCaption(CurrencyText(1, grants));
        }
    }
    lblFASummaryTotal.setCaption(money(total));
}

bool FinancialAidTab::save() {
    const bool ok = ValidateAndSaveAid();
    if (ok) {
        RefreshAidList(chkFAAllAid.Value());
        ShowMessage(9002);
    }
    // Apply stays on after a save, as the item stays in the detail.
    return ok;
}

// The list is refreshed only after a confirmed delete; the detail then goes to a new entry, so the
// deleted ID does not stay in the hidden box.
bool FinancialAidTab::remove() {
    if (!DeleteAidItem(tbxFAItemID.Text().toLongLong()))
        return false;
    RefreshAidList(chkFAAllAid.Value());
    cmdFANew_Click();
    window.TabLoaded[4] = false;
    return true;
}

// Selecting a filled row opens it for editing: Apply then updates it, Add is off and New is on.
void FinancialAidTab::lbxFAItems_Click() {
    frmCurrent::Loading loading(window);
    const int row = lbxFAItems.ListIndex();
    if (row >= 0 && !lbxFAItems.List(row).isEmpty()) {
        AidItemSelected = true;
        cmdFAAdd.setEnabled(false);
        cmdFANew.setEnabled(true);
        window.TabDirty[4] = false;
        window.TabLoaded[4] = true;
        LoadAidItem();
    } else {
        // Borrowed for its clearing and its "-1"; the buttons it sets are then turned round,
        // because no new entry was asked for.
        cmdFANew_Click();
        AidItemSelected = false;
        cmdFAAdd.setEnabled(false);
        cmdFANew.setEnabled(true);
        window.TabDirty[4] = false;
        window.TabLoaded[4] = false;
    }
    window.SyncTabButtons();
}

// Starts a new item: the "-1" makes the next write an insert. Add and New are switched in opposite
// directions, so New has to be clicked before each item that is added.
void FinancialAidTab::cmdFANew_Click() {
    AidItemSelected = false;
    cmdFAAdd.setEnabled(true);
    cmdFANew.setEnabled(false);
    ClearAidFields();
    tbxFAItemID.setText(QStringLiteral("-1"));
    window.TabDirty[4] = false;
    window.TabLoaded[4] = false;
    window.SyncTabButtons();
}

void FinancialAidTab::cmdFAAdd_Click() {
    // The write has already told the user its reason; this adds the general message. The boxes and
    // the Add button stay as they are, so the entry can be corrected and tried again.
    if (!ValidateAndSaveAid()) {
        ShowMessage(1016);
        return;
    }
    RefreshAidList(chkFAAllAid.Value());
    cmdFAAdd.setEnabled(false);
    cmdFANew.setEnabled(true);
    ClearAidFields();
    ShowMessage(9002);
}

// The list is rebuilt and its selection lost, so the detail is emptied and the flags reset;
// otherwise the boxes would show an item that no row stands for.
void FinancialAidTab::chkFAAllAid_Click() {
    RefreshAidList(chkFAAllAid.Value());
    AidItemSelected = false;
    cmdFAAdd.setEnabled(false);
    cmdFANew.setEnabled(true);
    ClearAidFields();
    window.TabDirty[4] = false;
    window.TabLoaded[4] = false;
    window.SyncTabButtons();
}

} // namespace kv
