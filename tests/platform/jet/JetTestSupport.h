#pragma once
// A fresh copy of the shipped template data file for each test, and small helpers to read it.
#include "platform/jet/JetDatabase.h"
#include "tests/support/TestMachine.h"

#include <functional>
#include <memory>
#include <QFile>

namespace kvtest {

// The number of the run-time error f raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A text as the organizer puts it into a statement: between double quotes, inner ones doubled.
inline QString quote(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

class JetTest : public MachineTest {
protected:
    void SetUp() override {
        machine.installShippedFile(QStringLiteral("qdb.dbf"));
        path = machine.programFolder() + QStringLiteral("\\qdb.dbf");
        linuxPath = machine.programFolderLinux() + QStringLiteral("/qdb.dbf");
        db = jet::Database::Open(path);
    }
    void TearDown() override { jet::Database::setBusyTimeout(5000); }

    void exec(const QString& sql) { db->Execute(sql, jet::dbFailOnError); }
    long count(const QString& table) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM [") + table +
                                        QStringLiteral("]"),
                                    jet::dbOpenSnapshot);
        return long(rs->Fields(QStringLiteral("n")).toLong());
    }
    // The rows of a snapshot, one text per row: the fields' values joined by "|", Null as
    // "<null>".
    static QStringList rows(jet::Recordset& rs) {
        QStringList out;
        while (!rs.EOF()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const jet::Value v = rs.Fields(i);
                fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << fields.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }
    QStringList rows(const QString& sql) {
        auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
        return rows(*rs);
    }

    QString path;      // Windows path of the test's data file
    QString linuxPath; // and where it is
    std::unique_ptr<jet::Database> db;
};

} // namespace kvtest
