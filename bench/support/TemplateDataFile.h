#pragma once
// A machine whose data file is a fresh copy of the shipped template, for the organizer's
// benchmarks (KV_BIN_DIR is the built program folder).
#include "organizer/core/DataFile.h"
#include "platform/jet/JetDatabase.h"
#include "platform/machine/Machine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kvbench {

// The machine in root, the template as its data.qdb, opened as the organizer's MainDb.
inline bool openTemplateAsDataFile(const QTemporaryDir& root) {
    win::machine::setRoot(root.path());
    const QString folder = root.path() + QStringLiteral("/drive_c/Program Files/Kestrova");
    QDir().mkpath(folder);
    win::machine::setProgramFolder(folder);
    if (!QFile::copy(QStringLiteral(KV_BIN_DIR "/qdb.dbf"), folder + QStringLiteral("/data.qdb")))
        return false;
    QFile::setPermissions(folder + QStringLiteral("/data.qdb"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kv::MainDb = jet::Database::Open(QStringLiteral("C:\\Program Files\\Kestrova\\data.qdb"));
    return true;
}

} // namespace kvbench
