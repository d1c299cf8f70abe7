#pragma once
// The data file: chosen, created from the template when needed and opened into MainDb at
// start-up; copied to the backup file at exit when the user asked for it.
#include "platform/jet/JetDatabase.h"

#include <memory>
#include <QString>

namespace kv {

// The one database object of the run: opened at start-up, closed at shutdown.
extern std::unique_ptr<jet::Database> MainDb;

// Chooses the data file (the configured one, else "data.qdb" in the program folder, made
// from the template "qdb.dbf" when it is missing), opens it into MainDb, stores its path as
// DataSource, sets CurrentSession and the two window titles. False when the program was
// ended because no data file could be opened.
bool OpenDataFileAtStartup();
// 0 when the default data file opened (and was closed again), -1 on any failure; the failure
// is left as the pending error. An outdated file is first copied to "old_data.qdb".
int OpenDefaultDataFile();
// Outdated: the file's year is 1996 or earlier, its month before October and its day before
// the 5th, each part taken by itself. Raises when the file's date cannot be read.
bool IsDataFileOutdated(const QString& path);
void ShowOutdatedDataNotice();
// A settings hive found damaged at start-up was kept aside: a notice names the kept copy.
void ShowDamagedSettingsNotice();
// Opens DataSource into MainDb; on failure shows message 1027, ends the program and returns
// false.
bool OpenDataFile();
// The backup at exit (MainDb already closed): "data.kvb" in the program folder, a notice
// before the first one, LastBackup stored. A failed copy shows message 1027.
void BackupDataFile();

} // namespace kv
