#pragma once
// The statements on the education file [COURSE - Finished] and on [FINANCIAL AID] that the
// Summary and its record editors share. Rows are named by their ID, never by a code or an
// institution, so rows that share one ("NO CODE") stay apart.
#include <optional>
#include <QString>

namespace kv {

struct FinishedCourse {
    int ID = -1;
    QString Code;
    QString Description;
    QString Instructor;
    int Grade = 0; // grade points times ten
    int Credits = 0;
    int Requirement = 0; // 1 major, 2 free elective, 3 core
    QString Completed;   // year first ("1996 Fall")
    bool Transfer = false;
    QString From;
};

// The row with the ID; nullopt when there is none. Failures raise.
std::optional<FinishedCourse> ReadFinishedCourse(int id);
// Writes every column of the row with the course's ID; false when no row changed. Raises.
bool UpdateFinishedCourse(const FinishedCourse& course);
// Removes the one row; false when there was none. Raises.
bool DeleteFinishedCourse(int id);

struct AidRecord {
    int ID = -1;
    QString Institution;
    QString Address1;
    QString Address2;
    QString Phone;
    QString Ext;
    QString Contact;
    QString Kind;
    QString Applied; // a session year first
    long Received = 0; // whole dollars
    bool hasPhone = false; // Phone and Ext are Null when missing
    bool hasExt = false;
};

std::optional<AidRecord> ReadAidRecord(int id);
// The first row of the institution (its address, phone and contact); nullopt for none.
std::optional<AidRecord> FirstAidRecordOf(const QString& institution);
bool UpdateAidRecord(const AidRecord& aid);
bool DeleteAidRecord(int id);

} // namespace kv
