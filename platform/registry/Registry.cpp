/*
 * Implements the registry calls on top of two hive files, one for the user root and one for the
 * local machine root. Each call resolves its handle to a hive and a path in the shared Registry
 * while holding its mutex. Reads then look at the hive's current state, and writes pass an edit to
 * Registry::change, which also brings the log-on entries in line with the Run key. Handles hold
 * paths rather than pointers into a hive, so a key can disappear under an open handle and is
 * looked up again on each use. RegistryBatch queues values and writes them with at most one change
 * per hive.
 */
#include "platform/registry/Registry.h"

#include "platform/machine/Machine.h"
#include "platform/registry/HiveFile.h"
#include "platform/registry/RegText.h"
#include "platform/registry/RunMirror.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace win {

namespace {

enum class HiveId { User, System };

const QString userRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString systemRoot = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString classesRoot = QStringLiteral("HKEY_CLASSES_ROOT");
const QString classesPath = QStringLiteral("SOFTWARE\\Classes"); // where HKCR lives in HKLM

// What a handle stands for: a hive and a path in it. It does not show that the key exists, so
// callers look the path up again.
struct KeyRef {
    HiveId hive = HiveId::User;
    QString path;
    bool root = false; // a root key always exists, even HKEY_CLASSES_ROOT before its first key
};

// The state behind all handles. Its methods take no lock themselves; callers hold the mutex
// throughout.
struct Registry {
    QMutex mutex;
    QString root; // the machine root the two hive files below are in
    std::unique_ptr<HiveFile> user;
    std::unique_ptr<HiveFile> system;
    // Handles given out by open and not yet closed. The root keys are not in here; base answers
    // for them directly.
    QHash<HKEY, KeyRef> handles;
    HKEY next = 1;

    // The hive files follow the machine root, which tests move.
    HiveFile& file(HiveId id) {
        // The root is compared on each call, and a move drops both hive files, so a reference from
        // an earlier call does not survive it. Open handles stay and then name the same paths
        // under the new root.
        const QString machineRoot = machine::root();
        if (machineRoot != root) {
            user.reset();
            system.reset();
            root = machineRoot;
        }
        auto& slot = id == HiveId::User ? user : system;
        if (!slot) {
            const bool isUser = id == HiveId::User;
            slot = std::make_unique<HiveFile>(
                root + (isUser ? QStringLiteral("/user.reg") : QStringLiteral("/system.reg")),
                isUser ? userRoot : systemRoot);
        }
        return *slot;
    }

    HKEY open(const KeyRef& ref) {
        // Skips 0, numbers still in use and those with the top bit set, which mark root keys. Once
        // 0x7FFFFFFF has been given out, next is 0x80000000, and the following open starts again
        // at 1 and walks past handles still open.
        while (next == 0 || handles.contains(next) || (next & 0x80000000u))
            next = next & 0x80000000u ? 1 : next + 1;
        handles.insert(next, ref);
        return next++;
    }

    // Turns a handle into its hive and path, or returns false for one that is neither a root key
    // nor in the table.
    bool base(HKEY key, KeyRef* ref) const {
        switch (key) {
        case HKEY_CURRENT_USER:
            *ref = {HiveId::User, QString(), true};
            return true;
        case HKEY_LOCAL_MACHINE:
            *ref = {HiveId::System, QString(), true};
            return true;
        case HKEY_CLASSES_ROOT:
            *ref = {HiveId::System, classesPath, true};
            return true;
        default:
            break;
        }
        const auto it = handles.find(key);
        if (it == handles.end())
            return false;
        *ref = *it;
        return true;
    }

    // Every change to HKEY_LOCAL_MACHINE keeps the log-on entries in line with its Run key.
    long change(HiveId id, const std::function<long(regtext::Hive&, bool*)>& edit) {
        // Copies, not pointers: the edit may change or delete the Run key, and both lists are used
        // after modify has returned.
        QList<regtext::Value> before;
        QList<regtext::Value> after;
        bool written = false;
        const long result = file(id).modify([&](regtext::Hive& hive, bool* write) {
            if (id == HiveId::System) {
                if (const regtext::Key* run = hive.find(runmirror::runKeyPath()))
                    before = run->values;
            }
            const long r = edit(hive, write);
            // An edit that fails or leaves *write false changed nothing, so there is nothing to
            // pass on to the log-on entries.
            written = r == ERROR_SUCCESS && *write;
            if (written && id == HiveId::System) {
                if (const regtext::Key* run = hive.find(runmirror::runKeyPath()))
                    after = run->values;
            }
            return r;
        });
        // Runs only once modify has succeeded, so the entries never get ahead of the hive. A
        // deleted Run key arrives as a filled before and an empty after. The caller still holds
        // the registry mutex, which is not recursive, so sync must not call back into these
        // functions on this thread.
        if (result == ERROR_SUCCESS && written && (!before.isEmpty() || !after.isEmpty()))
            runmirror::sync(before, after);
        return result;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// Joins a subkey to a path without stray separators: "SOFTWARE\Classes" and "\.txt\" give
// "SOFTWARE\Classes\.txt". An empty subkey gives the path itself.
QString join(const QString& path, const QString& subKey) {
    const QString sub = regtext::normalizePath(subKey);
    if (path.isEmpty())
        return sub;
    return sub.isEmpty() ? path : path + QLatin1Char('\\') + sub;
}

// Every non-empty component a valid key name: one without the characters no name can hold.
bool validSubKey(const QString& subKey) {
    // The whole path is tested with the rule for value names, because the one for key names
    // refuses the backslashes that separate its components.
    return regtext::isValidValueName(subKey);
}

} // namespace

long RegOpenKeyA(HKEY key, const QString& subKey, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    // Only root keys carry the top bit. This holds for HKEY_CLASSES_ROOT even when its key is not
    // in the hive yet. An ordinary handle opened with an empty subkey gets a second handle
    // instead, to be closed separately.
    if (regtext::normalizePath(subKey).isEmpty() && (key & 0x80000000u)) {
        *result = key; // a root key opened by itself is the root key
        return ERROR_SUCCESS;
    }
    ref.path = join(ref.path, subKey);
    ref.root = false;
    if (!r.file(ref.hive).current().find(ref.path))
        return ERROR_FILE_NOT_FOUND;
    *result = r.open(ref);
    return ERROR_SUCCESS;
}

long RegCreateKeyA(HKEY key, const QString& subKey, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    if (!validSubKey(subKey))
        return ERROR_INVALID_PARAMETER;
    // Kept before the path is extended, so that the edit can check the key the handle names apart
    // from the one to create.
    const KeyRef parent = ref;
    ref.path = join(ref.path, subKey);
    ref.root = false;
    // An existing key needs only a handle, so the hive is not written.
    if (!r.file(ref.hive).current().find(ref.path)) {
        const long rc = r.change(ref.hive, [&](regtext::Hive& hive, bool* write) {
            // Creating makes missing keys above as well, so without this check a handle to a
            // deleted key would bring that key back.
            if (!parent.root && !hive.find(parent.path))
                return ERROR_KEY_DELETED;
            if (!hive.find(ref.path)) {
                hive.create(ref.path);
                *write = true;
            }
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    *result = r.open(ref);
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
    // Root keys have no table entry, so closing them succeeds and changes nothing.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.handles.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Reads a value in the two-step Windows manner: without data it reports only the size needed, with
// data it copies the bytes if *size has room for them.
long RegQueryValueExA(HKEY key, const QString& valueName, unsigned long* type, QByteArray* data,
                      unsigned long* size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    const regtext::Hive& hive = r.file(ref.hive).current();
    // A missing key under a root handle means that nothing has been stored there yet, not that the
    // key was deleted.
    if (!hive.find(ref.path))
        return ref.root ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    const regtext::Value* v = hive.value(ref.path, valueName);
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    QByteArray bytes = v->data;
    // Text is stored without its NUL, which counts towards the size here: "abc" needs 4 bytes, so
    // a *size of 3 gives ERROR_MORE_DATA and sets *size to 4.
    if (v->type == REG_SZ)
        bytes.append('\0');
    // Set before the size check, so the caller learns the type even when the buffer is too small.
    if (type)
        *type = v->type;
    if (!data) {
        if (size)
            *size = static_cast<unsigned long>(bytes.size());
        return ERROR_SUCCESS;
    }
    const unsigned long needed = static_cast<unsigned long>(bytes.size());
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // The caller's buffer is *size bytes long; what follows the value stays as it was.
    if (data->size() < qsizetype(*size))
        data->resize(qsizetype(*size), '\0');
    // Fits, because data now has at least *size bytes and *size is at least needed.
    std::copy(bytes.begin(), bytes.end(), data->begin());
    *size = needed;
    return ERROR_SUCCESS;
}

long RegSetValueExA(HKEY key, const QString& valueName, unsigned long type, const QByteArray& data,
                    unsigned long size) {
    // Only the first size bytes of data are used; data may be longer but not shorter.
    if (size > static_cast<unsigned long>(data.size()) || !regtext::isValidValueName(valueName))
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4)
        return ERROR_INVALID_PARAMETER;
    regtext::Value value{valueName, type, data.left(qsizetype(size))};
    // Text ends at its first NUL: "abc" passed with its NUL as 4 bytes is stored as 3, and
    // RegQueryValueExA adds the NUL again. Text without one is stored whole.
    if (type == REG_SZ) {
        const qsizetype nul = value.data.indexOf('\0');
        if (nul >= 0)
            value.data.truncate(nul);
    }
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    return r.change(ref.hive, [&](regtext::Hive& hive, bool* write) {
        // A root handle passes even when its key is missing; setValue then creates it, as for the
        // first value set directly on HKEY_CLASSES_ROOT.
        if (!ref.root && !hive.find(ref.path))
            return ERROR_KEY_DELETED;
        const regtext::Value* old = hive.value(ref.path, valueName);
        // An equal value leaves *write false. As names match without regard to case, a name that
        // differs only in case does not count as a change.
        if (old && old->type == value.type && old->data == value.data)
            return ERROR_SUCCESS;
        hive.setValue(ref.path, value);
        *write = true;
        return ERROR_SUCCESS;
    });
}

long RegDeleteValueA(HKEY key, const QString& valueName) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    return r.change(ref.hive, [&](regtext::Hive& hive, bool* write) {
        // Checked first, so that a deleted key is told apart from a key that merely lacks the
        // value.
        if (!hive.find(ref.path))
            return ref.root ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (!hive.removeValue(ref.path, valueName))
            return ERROR_FILE_NOT_FOUND;
        *write = true;
        return ERROR_SUCCESS;
    });
}

long RegDeleteKeyA(HKEY key, const QString& subKey) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    KeyRef ref;
    if (!r.base(key, &ref))
        return ERROR_INVALID_HANDLE;
    if (ref.root && regtext::normalizePath(subKey).isEmpty())
        return ERROR_ACCESS_DENIED; // a root key itself is never deleted
    // With an empty subkey this is the handle's own key. The key goes with its subtree, but
    // handles to it stay in the table until closed and find their key gone on later use.
    ref.path = join(ref.path, subKey);
    return r.change(ref.hive, [&](regtext::Hive& hive, bool* write) {
        if (!hive.remove(ref.path))
            return ERROR_FILE_NOT_FOUND;
        *write = true;
        return ERROR_SUCCESS;
    });
}

struct RegistryBatch::Change {
    long result = ERROR_SUCCESS; // a refusal at setValue, else what commit found
    KeyRef parent;               // the key the handle named, which must still exist
    // The parent's path with the subkey joined on. Its root flag is only the parent's copy, so
    // checks for existence go by parent.
    KeyRef key;
    regtext::Value value;
};

namespace {

struct SnapshotScope {
    unsigned depth = 0;
    unsigned current = 0;
};

// One per thread, so a RegistrySnapshot must be destroyed on the thread that made it.
thread_local SnapshotScope snapshotScope;
// Shared by all threads, so that snapshots on different threads get different numbers.
std::atomic<unsigned> lastSnapshot{0};

} // namespace

RegistrySnapshot::RegistrySnapshot() {
    // Only the outermost snapshot takes a number; those nested inside share it, and it lasts until
    // the outermost one ends.
    if (snapshotScope.depth++ == 0) {
        unsigned id = ++lastSnapshot;
        if (id == 0) // wrapped around: 0 means no snapshot
            id = ++lastSnapshot;
        snapshotScope.current = id;
    }
}

RegistrySnapshot::~RegistrySnapshot() {
    if (--snapshotScope.depth == 0)
        snapshotScope.current = 0;
}

unsigned detail::currentSnapshot() {
    return snapshotScope.current;
}

RegistryBatch::RegistryBatch() = default;

// Writes what is still queued, but its results are lost; call commit to see them. After a commit
// the queue is empty and nothing is written twice.
RegistryBatch::~RegistryBatch() {
    if (!m_changes.empty())
        commit();
}

long RegistryBatch::setValue(HKEY key, const QString& subKey, const QString& valueName,
                             unsigned long type, const QByteArray& data, unsigned long size) {
    // Added before any check, so that a refused value has its place too and the results of commit
    // line up with the calls by index.
    Change& change = m_changes.emplace_back();
    auto refuse = [&](long rc) { return change.result = rc; };
    if (size > static_cast<unsigned long>(data.size()) || !regtext::isValidValueName(valueName) ||
        !validSubKey(subKey) || (type == REG_DWORD && size != 4))
        return refuse(ERROR_INVALID_PARAMETER);
    change.value = {valueName, type, data.left(qsizetype(size))};
    if (type == REG_SZ) {
        const qsizetype nul = change.value.data.indexOf('\0');
        if (nul >= 0)
            change.value.data.truncate(nul);
    }
    // The handle is resolved now, not at commit, so it may be closed in between. Success means
    // only that the value is queued; whether the parent key exists is checked at commit.
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.base(key, &change.parent))
        return refuse(ERROR_INVALID_HANDLE);
    change.key = change.parent;
    change.key.path = join(change.parent.path, subKey);
    return ERROR_SUCCESS;
}

std::vector<long> RegistryBatch::commit() {
    std::vector<Change> changes;
    // Leaves the batch empty, ready to be filled again.
    changes.swap(m_changes);
    std::vector<long> results;
    results.reserve(changes.size());
    for (const Change& c : changes)
        results.push_back(c.result);

    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Each hive gets a change of its own, so a failure in the user hive does not keep the system
    // hive from being written.
    for (const HiveId id : {HiveId::User, HiveId::System}) {
        std::vector<std::size_t> queued;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].result == ERROR_SUCCESS && changes[i].key.hive == id)
                queued.push_back(i);
        }
        if (queued.empty())
            continue;
        // True when the value is already stored with the same type and data and the parent key is
        // still there.
        auto holds = [&](const regtext::Hive& hive, std::size_t i) {
            const Change& c = changes[i];
            const regtext::Value* old = hive.value(c.key.path, c.value.name);
            return (c.parent.root || hive.find(c.parent.path)) && old &&
                   old->type == c.value.type && old->data == c.value.data;
        };
        // A record saved again as it was changes nothing: the hive as it is now shows that
        // without taking the lock, as a read would.
        const regtext::Hive* now = r.file(id).latest();
        // With no hive at hand, or with a single value that differs, the whole queue goes through
        // change.
        if (now && std::all_of(queued.begin(), queued.end(),
                               [&](std::size_t i) { return holds(*now, i); }))
            continue;
        // Stays false when change fails before the edit has run, in which case none of the queued
        // values was even looked at.
        bool edited = false;
        std::vector<bool> changed(changes.size(), false);
        const long rc = r.change(id, [&](regtext::Hive& hive, bool* write) {
            edited = true;
            for (const std::size_t i : queued) {
                const Change& c = changes[i];
                // Fails this value alone. The edit still returns ERROR_SUCCESS, so the others are
                // written.
                if (!c.parent.root && !hive.find(c.parent.path)) {
                    results[i] = ERROR_KEY_DELETED;
                    continue;
                }
                // Compares with the hive as edited so far, so values apply in queue order: 1 and
                // then 2 under the same name ends as 2.
                if (holds(hive, i))
                    continue;
                hive.setValue(c.key.path, c.value);
                changed[i] = true;
                *write = true;
            }
            return ERROR_SUCCESS;
        });
        if (rc == ERROR_SUCCESS)
            continue;
        // Values the hive already held are there whatever became of the replace.
        for (const std::size_t i : queued) {
            // Values refused for a deleted parent were not changed, so they keep ERROR_KEY_DELETED
            // instead of taking rc.
            if (!edited || changed[i])
                results[i] = rc;
        }
    }
    return results;
}

QStringList takeDamagedHives() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Reading a hive is what finds it damaged and keeps it aside.
    r.file(HiveId::User).current();
    r.file(HiveId::System).current();
    QStringList kept;
    for (const QString& path : detail::takeKeptAside())
        kept << machine::toWindowsPath(path);
    return kept;
}

bool importRegFile(const QString& linuxPath) {
    QFile file(linuxPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Registry: cannot read %s", qPrintable(linuxPath));
        return false;
    }
    regtext::Document document;
    QString error;
    if (!regtext::parse(file.readAll(), &document, &error)) {
        qWarning("Registry: %s is not a registry file (%s)", qPrintable(linuxPath),
                 qPrintable(error));
        return false;
    }
    // HKEY_CLASSES_ROOT is a view of HKEY_LOCAL_MACHINE\SOFTWARE\Classes; other roots do
    // not exist on this machine, and then nothing of the file is merged.
    bool user = false;
    bool system = false;
    // All roots are checked before anything is merged, so an unknown root in the last section
    // still leaves both hives as they were. A section [HKEY_CLASSES_ROOT\.txt] becomes
    // SOFTWARE\Classes\.txt under HKEY_LOCAL_MACHINE.
    for (regtext::Section& section : document.sections) {
        if (section.root == classesRoot) {
            section.root = systemRoot;
            section.path = join(classesPath, section.path);
        } else if (section.root != userRoot && section.root != systemRoot) {
            qWarning("Registry: %s names the key %s, which this machine does not have",
                     qPrintable(linuxPath), qPrintable(section.root));
            return false;
        }
        (section.root == userRoot ? user : system) = true;
    }
    // Locked only now, so that reading and parsing the file does not hold up other registry calls.
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Applies only the sections under the given root, as one change to that hive, and has it
    // written even if the values are the same.
    auto merge = [&](HiveId id, const QString& root) {
        return r.change(id, [&](regtext::Hive& hive, bool* write) {
            regtext::apply(document, root, &hive);
            *write = true;
            return ERROR_SUCCESS;
        });
    };
    // The hives are merged one after the other and not undone: if the system hive fails, false is
    // returned although the user sections are already in place.
    if (user && merge(HiveId::User, userRoot) != ERROR_SUCCESS)
        return false;
    if (system && merge(HiveId::System, systemRoot) != ERROR_SUCCESS)
        return false;
    return true;
}

} // namespace win
