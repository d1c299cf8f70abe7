/*
 * Checks how stored project and exam rows are found, deleted and replaced by kind, identifier and
 * course. The fixture loads three rows that share the identifier "Essay", so a match on too few
 * keys would pick or remove the wrong one. The tests that write then read the table back to see
 * which rows are left and in what order. The last test takes the database away before it calls the
 * store.
 */
#include "organizer/session/ProjectStore.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/organizer/session/SessionFixture.h"

namespace {

using namespace kvtest;

class ProjectStoreTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // A project and an exam of the same name and course, and one of another course.
        addRow({"Essay", "Cells", "Extreme", "Biology", "11 02 26", "Set", "n", "", "", "", "PR"});
        addRow({"Essay", "", "Final", "Biology", "11 20 26", "Set", "", "", "", "0", "EX"});
        addRow({"Essay", "Frogs", "Choice", "Zoology", "Set", "Set", "", "", "", "", "PR"});
    }
    // Kind and course are enough to tell the fixture's rows apart, as all three have the same
    // identifier.
    static QStringList left() {
        QStringList list;
        for (const ProjectRow& r : rows())
            list << r.Kind + QLatin1Char('/') + r.Course;
        return list;
    }
};

TEST_F(ProjectStoreTest, FindsTheRowOfItsKindIdentifierAndCourse) {
    // The stored identifier has no blanks around it, so this match needs them trimmed from the
    // argument.
    const kv::ProjectRecord project = kv::FindProjectRow("PR", " Essay ", "Biology");
    EXPECT_EQ(project.Topic, QStringLiteral("Cells"));
    EXPECT_EQ(project.DueDate, QStringLiteral("11 02 26"));
    EXPECT_EQ(project.Kind, QStringLiteral("PR"));
    const kv::ProjectRecord exam = kv::FindProjectRow("EX", "Essay", "Biology");
    EXPECT_EQ(exam.Importance, QStringLiteral("Final"));
    EXPECT_EQ(exam.Topic, QString());

    // None there: the engine's "no current record".
    for (const char* course : {"Chemistry", "Bio*"}) {
        // Read as a pattern, "Bio*" would match Biology; the error shows that the course is
        // compared as plain text.
        SCOPED_TRACE(course);
        try {
            kv::FindProjectRow("PR", "Essay", QString::fromLatin1(course));
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), 3021);
        }
    }
}

TEST_F(ProjectStoreTest, DeletesOnlyTheRowItNames) {
    // The cases share one table and run in order, so each list is what remains after the earlier
    // deletions as well.
    const struct {
        const char* kind;
        const char* identifier;
        const char* course;
        bool deleted;
        QStringList left;
    } cases[] = {
        {"ex", "  Essay", "Biology", true, {"PR/Biology", "PR/Zoology"}},
        {"Pr", "Essay ", "Biology", true, {"PR/Zoology"}},
        // Anything but a project is an exam.
        {"XX", "Essay", "Zoology", false, {"PR/Zoology"}},
        {"pr", "Ess*", "Zoology", false, {"PR/Zoology"}},
        {"PR", "Essay", "Zoology", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.identifier + " " + c.course);
        EXPECT_EQ(kv::DeleteProjectRow(c.kind, c.identifier, c.course), c.deleted);
        EXPECT_EQ(left(), c.left);
    }
}

TEST_F(ProjectStoreTest, ReplacesTheRowInOneStepOrNotAtAll) {
    kv::ProjectRecord row{" Essay ", "Cells, again", "Choice", "Biology", "11 09 26", "11 06 26",
                          "",        "C:\\bio.txt",  "",       "",        "PR"};
    // The replaced row comes back at the end: PR/Biology stood first and is now third.
    ASSERT_TRUE(kv::ReplaceProjectRow(row));
    EXPECT_EQ(left(), (QStringList{"EX/Biology", "PR/Zoology", "PR/Biology"}));
    EXPECT_EQ(rows().back(), (ProjectRow{"Essay", "Cells, again", "Choice", "Biology", "11 09 26",
                                         "11 06 26", "", "C:\\bio.txt", "", "", "PR"}));

    // A new row where none stood.
    row.Identifier = QStringLiteral("Poster \"B\"");
    ASSERT_TRUE(kv::ReplaceProjectRow(row));
    EXPECT_EQ(rows().size(), 4u);

    // A failing write keeps the old row.
    failInserts(true);
    row.Topic = QStringLiteral("lost");
    // Clearing first ties the error number checked below to this replace alone.
    vb::clearPendingError();
    EXPECT_FALSE(kv::ReplaceProjectRow(row));
    EXPECT_NE(vb::Err().Number, 0);
    failInserts(false);
    // Four rows and the old topic show that the old row outlived the failed insert.
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(kv::FindProjectRow("PR", "Poster \"B\"", "Biology").Topic,
              QStringLiteral("Cells, again"));
}

TEST_F(ProjectStoreTest, WithoutADataFileNothingIsStored) {
    kv::MainDb.reset();
    // Without a database, delete and replace return false, while find throws.
    EXPECT_FALSE(kv::DeleteProjectRow("PR", "Essay", "Biology"));
    EXPECT_FALSE(kv::ReplaceProjectRow(
        {"Essay", "t", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"}));
    EXPECT_THROW(kv::FindProjectRow("PR", "Essay", "Biology"), vb::RuntimeError);
}

} // namespace
