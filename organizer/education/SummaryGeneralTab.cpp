/*
 * Builds the general page of the Summary window: who the student is, and six short figures. The
 * constructor lays out the rows with Unknown as their result, and LoadGeneralSummary replaces
 * them. It takes the names from UserData and SchoolData, two figures ready-made from its caller
 * and three from queries that use SharedRecordset one after the other.
 */
#include "organizer/education/SummaryGeneralTab.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>

namespace kv {

using summary::text;

namespace {

// The position is the row index by which results are written: 0 is worked out here, 1 and 4 come
// from the caller, 2, 3 and 5 from queries. Moving a caption would put it beside the wrong figure.
const char* const Captions[] = {"Credits needed to complete program", "Total credits satisfied",
                                "Earlies date in record", "Semesters attended since first record",
                                "Total amount borrowed so far", "Your calculated GPA"};

// Row 5 starts at 1950 and ends at 2175, inside the frame of 2355; a seventh row would run past
// its bottom.
int rowTop(int i) {
    return 300 + i * 330;
}

} // namespace

// The education tab adds the same three figures for its needed total, so the two pages agree.
int CreditsNeeded() {
    return int(SchoolData.R_Core) + int(SchoolData.R_Major) + int(SchoolData.R_Free);
}

SummaryGeneralTab::SummaryGeneralTab(frmSummary& window, QWidget* page)
    : SummaryTab(window),
      lblGenInfo(page, 120, 420, 6165, 615,
                 text("This section contain summary of Educational Progress and Financial Aid "
                      "status from first recorded date til last ended semester/session. Current "
                      "session data is not included in the summary listings except for Financial "
                      "Aid records. ")),
      fraGenDetail(page, 120, 1095, 4935, 1455, text("Student detail")),
      lblGenDetailName(&fraGenDetail, 120, 270, 4695, 255, text("Student's Name")),
      lblGenDetailInstitution(&fraGenDetail, 120, 585, 4695, 255, text("Name of the institution")),
      lblGenDetailMajor(&fraGenDetail, 120, 900, 4695, 225, text("Studied Major")),
      lblGenDetailDegree(&fraGenDetail, 120, 1155, 4695, 225, text("Degree")),
      imgGenIcon(page, 5295, 1215, 990, 990),
      fraGenSummary(page, 120, 2655, 6165, 2355, text("Short Summary")) {
    lblGenDetailName.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    lblGenDetailInstitution.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75);
    for (forms::Label* l : {&lblGenDetailName, &lblGenDetailInstitution, &lblGenDetailMajor,
                            &lblGenDetailDegree})
        l->setBackStyle(forms::Label::vbTransparent);
    imgGenIcon.setBorderStyle(forms::Image::vbFixedSingle);
    imgGenIcon.setStretch(true);
    imgGenIcon.setPicture(QApplication::windowIcon().pixmap(64, 64));
    for (int i = 0; i <= 5; ++i) {
        lblShoSum.add(i, &fraGenSummary, 120, rowTop(i), 3975, 225, text(Captions[i]));
        lblShoSumRes.add(i, &fraGenSummary, 4215, rowTop(i), 1815, 225, text("Unknown"));
        lblShoSumRes[i].setAlignment(forms::Label::vbRightJustify);
    }
}

// Row 0 needs no query, so it can be refreshed by itself.
void SummaryGeneralTab::ShowCreditsNeeded() {
    lblShoSumRes[0].setCaption(QString::number(CreditsNeeded()));
}

// Both arguments are finished texts and are shown as they stand.
void SummaryGeneralTab::LoadGeneralSummary(const QString& creditsCompleted,
                                           const QString& aidTotal) {
    const UserDataRecord& user = UserData;
    // With no user the joined name is still two blanks, so it is trimmed before the test for
    // empty.
    const QString name = user.First + QLatin1Char(' ') + user.MI + QLatin1Char(' ') + user.Last;
    lblGenDetailName.setCaption(name.trimmed().isEmpty() ? text("No current user") : name);
    lblGenDetailInstitution.setCaption(SchoolData.Name);
    lblGenDetailDegree.setCaption(user.Degree);
    lblGenDetailMajor.setCaption(user.Major);
    // A degree moves into the line of the major, as in History (BA), and its own line is emptied
    // so that it does not appear twice.
    if (!user.Degree.isEmpty()) {
        lblGenDetailMajor.setCaption(user.Major + QStringLiteral(" (") + user.Degree +
                                     QLatin1Char(')'));
        lblGenDetailDegree.setCaption(QString());
    }
    ShowCreditsNeeded();
    lblShoSumRes[1].setCaption(creditsCompleted);
    lblShoSumRes[4].setCaption(aidTotal);
    // Row 2 says Error beforehand, so the word stays if the first query fails. An error ends the
    // whole block, and the rows not yet reached keep what they showed.
    try {
        // An empty education file is no failure: it has no earliest session yet.
        lblShoSumRes[2].setCaption(text("Error"));
        SharedRecordset = OpenRecords(QStringLiteral("GEN - Begin Education"));
        const jet::Value first = SharedRecordset->EOF()
                                     ? jet::Value()
                                     : SharedRecordset->Fields(QStringLiteral("MinOfCompleted"));
        lblShoSumRes[2].setCaption(first.isNull() ? text("No record") : first.toString());
        SharedRecordset.reset();

        // Grouping gives one row per session: five courses from two sessions count as 2.
        SharedRecordset = OpenRecords(QStringLiteral(
            "SELECT DISTINCTROW [Completed] FROM [COURSE - Finished] GROUP BY [Completed];"));
        long sessions = 0;
        if (!SharedRecordset->EOF()) {
            // A DAO recordset counts only the rows visited so far, so it must go to the last one
            // first. MoveLast fails on an empty recordset, hence the test before it.
            SharedRecordset->MoveLast();
            sessions = SharedRecordset->RecordCount();
        }
        lblShoSumRes[3].setCaption(QString::number(sessions) + QStringLiteral(" completed"));
        SharedRecordset.reset();

        SharedRecordset = OpenRecords(QStringLiteral("SUM ED - GPA"));
        const jet::Value gpa =
            SharedRecordset->EOF() ? jet::Value() : SharedRecordset->Fields(QStringLiteral("GPA"));
        // No GPA yet shows as 0.00; otherwise two decimals are kept, so 3.456 becomes 3.46.
        lblShoSumRes[5].setCaption(QString::number(gpa.isNull() ? 0.0 : gpa.toDouble(), 'f', 2));
        SharedRecordset.reset();
    } catch (const vb::RuntimeError& e) {
        // Releases whichever of the three recordsets was open when the error came.
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

} // namespace kv
