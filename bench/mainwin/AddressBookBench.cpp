// The address book opened on 5,000 entries (the file opened, the name list filled, the first
// entry loaded into the fields), against the same statements through SQLite's own calls, the
// lines sorted once into a bare list, and bare boxes. Both run in one process on one file; the ratio is
// printed at the end.
#include "organizer/mainwin/AddressBook.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "platform/machine/Machine.h"

#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// Times opening the address book through the program's form against plain SQLite calls that fill
// Qt widgets. makeBook copies the shipped book into a temporary folder, adds the entries and
// leaves the path in bookPath, which the SQLite side opens on each pass. Both sides repeat the
// whole job per pass and check the result after their loop, so a run that loaded too little ends
// as an error and not as a fast time.
constexpr int Entries = 5000;
QString bookPath;

void BM_OpenAddressBook(benchmark::State& state) {
    kv::frmAddressBook& book = kv::AddressBookForm();
    for (auto _ : state) {
        kv::OpenAddressDatabase(kv::AddressDb);
        kv::LoadAddressList();
        kv::LoadAddress(book.lstNameList.ItemData(0));
        benchmark::DoNotOptimize(book.tbxLast.Text());
    }
    // The count must match exactly: a shipped row that also reached the list would fail this as
    // surely as a missing entry.
    if (book.lstNameList.ListCount() != Entries || book.tbxLast.Text().isEmpty())
        state.SkipWithError("wrong entries");
}

void BM_SqliteIntoBareList(benchmark::State& state) {
    QListWidget list;
    std::array<QLineEdit, 8> boxes;
    const QByteArray path = bookPath.toUtf8();
    // A NULL column gives a null pointer and a length of 0, which fromUtf8 turns into an empty
    // text.
    auto text = [](sqlite3_stmt* st, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    };
    std::vector<std::pair<QString, int>> lines;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        list.clear();
        lines.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, last, first FROM \"Address Book\"", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int id = sqlite3_column_int(st, 0);
            // Id 0 gets no line. The ids from makeBook start at 1, so its entries all pass.
            if (id == 0)
                continue;
            const QString first = text(st, 2);
            // Entry 1 becomes "Person 2919,Kim"; entry 3 has no first name and stays "Person
            // 3757", without a comma.
            lines.emplace_back(first.isEmpty() ? text(st, 1) : text(st, 1) + QLatin1Char(',') + first,
                               id);
        }
        sqlite3_finalize(st);
        // Sorted once, as the list shows them, then added in order.
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [line, id] : lines) {
            auto* item = new QListWidgetItem(line);
            item->setData(Qt::UserRole, id);
            list.addItem(item);
        }
        sqlite3_prepare_v2(db, "SELECT * FROM \"Address Book\" WHERE id = ?", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, list.item(0)->data(Qt::UserRole).toInt());
        // Column 0 is the id, so box 0 takes column 1, the last name, and box 7 takes column 8,
        // the last of nine.
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c)
                boxes[size_t(c)].setText(text(st, c + 1));
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(boxes[0].text());
    }
    if (list.count() != Entries || boxes[0].text().isEmpty())
        state.SkipWithError("wrong entries");
}

BENCHMARK(BM_OpenAddressBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteIntoBareList)->Unit(benchmark::kMillisecond);

// The shipped book with 5,000 people in no particular order.
bool makeBook(const QTemporaryDir& root) {
    win::machine::setRoot(root.path());
    win::machine::setProgramFolder(root.path());
    bookPath = root.filePath(QStringLiteral("kvab.dbf"));
    // QFile::copy does not overwrite: it returns false if the target exists, and the set-up stops
    // there.
    if (!QFile::copy(QStringLiteral(KV_BIN_DIR "/kvab.dbf"), bookPath))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(bookPath.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // One transaction for all inserts; otherwise SQLite would commit each of the 5,000 rows on its
    // own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"Address Book\" VALUES (?, ?, ?, '12 Elm Street', "
                       "' (555) 123-4567', '12', 'someone@school.example', 'school.example', "
                       "'A note')",
                       -1, &st, nullptr);
    for (int i = 1; i <= Entries; ++i) {
        // 7919 shares no factor with 5,000, so each number from 0 to 4999 comes up once: 1 gives
        // 2919, 2 gives 838, 5,000 gives 0.
        const int n = (i * 7919) % Entries;
        const QByteArray last = QStringLiteral("Person %1").arg(n, 4, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since last is gone after this pass. The
        // literals below outlive the statement and need no copy.
        sqlite3_bind_text(st, 2, last.constData(), int(last.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, i % 3 ? "Kim" : "", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    return kvbench::runInMachine(argc, argv, "the address book from " KV_BIN_DIR "/kvab.dbf",
                                 makeBook, [](const kvbench::RatioReporter& reporter) {
                                     reporter.printRatio("Address book opened / direct SQLite",
                                                         "BM_OpenAddressBook",
                                                         "BM_SqliteIntoBareList", "1.3x");
                                     delete kv::AddressBookForm.loaded();
                                     kv::AddressDb.reset();
                                 });
}
