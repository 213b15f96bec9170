// SQLite holds the values; this wrapper adds the whole-store cache, batched durable commits, and the
// recovery policy (move a broken file aside, fall back to memory) so that saving never stops the game.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr const char* kFileName = "store.db";
// Stamped into the file header so that a foreign SQLite file is never taken for a store.
constexpr int kApplicationId = 0x53706B70;
constexpr int kSchemaVersion = 1;
// The one object a store holds; its text is compared as SQLite keeps it, so a changed column is refused.
constexpr const char* kEntriesTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
// SQLite writes these beside the file (the last two only in WAL mode, which an old file may be in).
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// Lets unique_ptr finalize statements on each return path; one left open would keep the connection
// alive after sqlite3_close_v2.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A broken file (it opened, and proved corrupt, foreign or of another layout) is moved aside and
// replaced; an unavailable one (unreadable, a link, a journal that is not a file, locked by another
// process, written by a newer game, an I/O error) is left untouched and the store keeps its values
// in memory.
enum class Outcome { Broken, Unavailable };
struct Failure {
    Outcome outcome;
    std::string reason;
};

// An extended result code keeps its primary code in the low 8 bits: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsCorrupt(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why `path` cannot be one of the store's files, or empty when it is a regular file or absent.
std::string NotAFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
    const std::string name = path.filename().string();
    if (std::filesystem::is_symlink(status)) return name + " is a link, not a file";
    if (std::filesystem::is_directory(status)) return name + " is a folder, not a file";
    return name + " is not a regular file";
}

// The text has only digits, T and Z, so it can be part of a file name.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Not owned. The store's destructor clears it, so Current does not return a destroyed store.
KeyValueStore* g_current = nullptr;

}  // namespace

struct KeyValueStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement selectAll, upsert, remove;
    std::map<std::string, StoreValue, std::less<>> values;
    // Keys changed since the last Flush: written when `values` has them, deleted otherwise.
    std::set<std::string, std::less<>> pending;
    // Why changes are not saved; empty while they are.
    std::string problem;

    ~Impl() { Close(); }

    // Statements go first, so that the close completes at once instead of waiting for them. A
    // second call is harmless, because sqlite3_close_v2 ignores null.
    void Close() {
        selectAll.reset();
        upsert.reset();
        remove.reset();
        sqlite3_close_v2(db);
        db = nullptr;
    }

    void BecomeMemoryOnly(const std::string& why) {
        Close();
        file.clear();
        pending.clear();
        problem = why;
    }

    // Call this before any further use of `db`, since sqlite3_errmsg describes the latest call. A
    // failed open usually still leaves a handle that holds the message; without one, the general
    // text for the code is used.
    Failure Fail(int code, const std::string& what) const {
        std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        return {IsCorrupt(code) ? Outcome::Broken : Outcome::Unavailable, reason};
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The first column of the first row of a fixed query.
    int QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        // Owned at once, so that each return below finalizes it.
        Statement s(raw);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(raw, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            return SQLITE_OK;
        }
        // A query without rows is not an error: `out` keeps what the caller put there.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    int QueryInt(const char* sql, long long& out) {
        std::string text;
        int rc = QueryText(sql, text);
        // A failed query and a missing row both give 0; only the returned code tells them apart.
        out = rc == SQLITE_OK ? std::atoll(text.c_str()) : 0;
        return rc;
    }

    // The persistent flag tells SQLite that the statement will be kept and reused. When
    // preparation fails `raw` is null, so `out` ends up empty.
    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Anything in the schema but the entries table (a trigger that runs on every write, a view,
    // an index, another table) makes the file something other than a store of this game.
    std::optional<Failure> CheckSchema() {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &raw, nullptr);
        Statement s(raw);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema");
        bool hasEntries = false;
        std::string extra;
        auto column = [&](int i) {
            const unsigned char* t = sqlite3_column_text(raw, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            if (column(0) == "table" && column(1) == "entries" && column(2) == kEntriesTable)
                hasEntries = true;
            else
                extra += (extra.empty() ? "" : ", ") + column(0) + " \"" + column(1) + "\"";
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the schema");
        if (!extra.empty()) return Failure{Outcome::Broken, "unexpected schema: " + extra};
        if (!hasEntries) return Failure{Outcome::Broken, "unexpected schema: no entries table"};
        return std::nullopt;
    }

    // Opens the file, checks it and makes it a store if it is new; leaves `values` alone.
    std::optional<Failure> Connect() {
        // The file and its journals themselves, never where a link points: SQLite's no-follow flag
        // refuses a link at the file (and in every folder above it, so the caller resolves the
        // folder first), but it meets a journal that is a link or a folder only when it first
        // writes, with an error that does not say why.
        problem.clear();
        std::string why = NotAFile(file);
        for (const char* suffix : kJournalSuffixes) {
            std::filesystem::path journal = file;
            journal += suffix;
            if (why.empty()) why = NotAFile(journal);
        }
        if (!why.empty()) return Failure{Outcome::Unavailable, why};
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        if (rc != SQLITE_OK) {
            const int err = db ? sqlite3_system_errno(db) : 0;
            return Failure{Outcome::Unavailable, std::string("cannot open: ") + (err ? std::strerror(err) : sqlite3_errstr(rc))};
        }
        sqlite3_extended_result_codes(db, 1);
        // A save folder may come from anywhere: even past the schema check below, nothing stored in
        // the file may run (triggers, views) or call functions with side effects, and the schema
        // cannot be written to by a statement.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // Another running copy of the game holds the lock only while it flushes.
        sqlite3_busy_timeout(db, 2000);

        // A rollback journal rather than WAL: a WAL database cannot even be read from a read-only
        // folder, and a single file is simpler to move aside. EXTRA is FULL plus a sync of the folder
        // after the journal's deletion that commits, so a commit also survives a power cut.
        std::string check;
        if ((rc = QueryText("PRAGMA quick_check", check)) != SQLITE_OK) return Fail(rc, "integrity check");
        if (check != "ok") return Failure{Outcome::Broken, "integrity check: " + check};
        if ((rc = Exec("PRAGMA synchronous=EXTRA")) != SQLITE_OK) return Fail(rc, "cannot configure");
        if ((rc = Exec("PRAGMA journal_mode=DELETE")) != SQLITE_OK) return Fail(rc, "cannot configure");

        long long appId = 0, version = 0, tables = 0;
        if ((rc = QueryInt("PRAGMA application_id", appId)) != SQLITE_OK ||
            (rc = QueryInt("PRAGMA user_version", version)) != SQLITE_OK ||
            (rc = QueryInt("SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
            return Fail(rc, "cannot read the header");
        if (appId == 0 && tables == 0) {
            std::string create =
                std::string("BEGIN IMMEDIATE;") + kEntriesTable + ";"
                "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                "COMMIT;";
            rc = Exec(create.c_str());
            if (rc != SQLITE_OK) {
                Failure f = Fail(rc, "cannot create the store");
                if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
                return f;
            }
            version = kSchemaVersion;
        } else if (appId != kApplicationId) {
            return Failure{Outcome::Broken, "not a store of this game"};
        }
        if (version > kSchemaVersion)
            return Failure{Outcome::Unavailable, "written by a newer version of the game"};
        if (version != kSchemaVersion) return Failure{Outcome::Broken, "unknown format " + std::to_string(version)};
        if (auto failure = CheckSchema()) return failure;

        if ((rc = Prepare("SELECT key, value FROM entries", selectAll)) != SQLITE_OK ||
            (rc = Prepare("INSERT INTO entries(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          upsert)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM entries WHERE key = ?1", remove)) != SQLITE_OK) {
            Failure f = Fail(rc, "unexpected layout");
            f.outcome = Outcome::Broken;
            return f;
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            problem = file.string() + " is read-only";
            Log::Warning("Key-value store: " + problem + "; changes will not be saved");
        }
        return std::nullopt;
    }

    std::optional<Failure> Load() {
        values.clear();
        sqlite3_stmt* s = selectAll.get();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // The text was fetched first, so sqlite3_column_bytes gives the size of that same
            // UTF-8 text. The explicit length keeps zero bytes inside a key.
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            int type = sqlite3_column_type(s, 1);
            sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : 0;
            // Integers that do not fit an int are not truncated: 3000000000 goes to the warning
            // below, as do real numbers and blobs. Skipping a value leaves its row on disk as it
            // was.
            if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
                values.emplace(std::move(key), static_cast<int>(number));
            } else if (type == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                values.emplace(std::move(key), std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
            } else {
                Log::Warning("Key-value store: ignoring the value of \"" + key + "\", neither an int nor a string");
            }
        }
        sqlite3_reset(s);
        // `rc` still holds the step's result, and sqlite3_reset keeps a failed step's message
        // available for Fail.
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the values");
        return std::nullopt;
    }

    // Renames the file and its journals with a time suffix; false when there is nothing to move or
    // the folder does not allow it.
    bool MoveAside(const std::string& reason) {
        Close();
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
        std::string stamp = UtcStamp();
        std::filesystem::path target;
        for (int n = 1;; ++n) {
            target = file;
            target += ".broken-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
            if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
        }
        std::filesystem::rename(file, target, ec);
        if (ec) {
            Log::Error("Key-value store: " + file.string() + " is unusable (" + reason +
                       ") and cannot be moved aside: " + ec.message());
            return false;
        }
        for (const char* suffix : kJournalSuffixes) {
            std::filesystem::path from = file, to = target;
            from += suffix;
            to += suffix;
            if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
                std::filesystem::rename(from, to, ec);
                if (ec) Log::Warning("Key-value store: cannot move " + from.string() + ": " + ec.message());
            }
        }
        Log::Error("Key-value store: " + file.string() + " is unusable (" + reason + "); moved it to " +
                   target.string() + " and started a fresh store");
        return true;
    }

    // Writes the pending changes in one transaction, rolled back whole on any failure.
    int Commit(std::string& error) {
        // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows up here, after
        // the busy timeout, and the loop is skipped.
        int rc = Exec("BEGIN IMMEDIATE");
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            const std::string& key = *it;
            auto found = values.find(key);
            // A key both set and deleted since the last Flush may have no row in the file; its
            // DELETE then matches nothing and still succeeds.
            sqlite3_stmt* s = found == values.end() ? remove.get() : upsert.get();
            // SQLITE_STATIC makes SQLite use the bytes without copying them. They belong to
            // `pending` and `values`, which must not change before the bindings are cleared below.
            sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (found != values.end()) {
                if (auto* i = std::get_if<int>(&found->second))
                    sqlite3_bind_int(s, 2, *i);
                else
                    sqlite3_bind_text64(s, 2, std::get<std::string>(found->second).data(),
                                        std::get<std::string>(found->second).size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            rc = sqlite3_step(s);
            // SQLITE_DONE is how a statement without rows reports success; any code but SQLITE_OK
            // would end the loop.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        if (rc != SQLITE_OK) {
            // Read before ROLLBACK, which would replace the message. `pending` is left as it was,
            // so the next Flush can try again.
            error = sqlite3_errmsg(db);
            // SQLite rolls back by itself after some errors, such as a full disk, and a second
            // ROLLBACK would then fail.
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        }
        return rc;
    }

    // The file broke while the game ran: replace it with a fresh one holding the whole cache.
    bool Recover(const std::string& reason) {
        if (!MoveAside(reason)) {
            Log::Error("Key-value store: keeping values in memory only");
            BecomeMemoryOnly(file.string() + " is broken (" + reason + ") and cannot be moved aside");
            return false;
        }
        if (auto failure = Connect()) {
            std::string why = "cannot start a fresh store in " + file.string() + " (" + failure->reason + ")";
            Log::Error("Key-value store: " + why + "; keeping values in memory only");
            BecomeMemoryOnly(why);
            return false;
        }
        for (auto& entry : values) pending.insert(entry.first);
        return true;
    }

    // Without a database nothing is flushed, so tracking keys would only grow the set.
    void Changed(std::string_view key) {
        if (db && pending.find(key) == pending.end()) pending.emplace(key);
    }
};

KeyValueStore::KeyValueStore() : _impl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& folder) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    Impl& s = *store->_impl;
    std::error_code ec;
    auto memoryOnly = [&](const std::string& why) {
        Log::Error("Key-value store: " + why + "; keeping values in memory only");
        s.BecomeMemoryOnly(why);
        s.values.clear();
        return std::move(store);
    };
    if (folder.empty()) return memoryOnly("no data folder");
    std::filesystem::create_directories(folder, ec);
    if (ec) return memoryOnly("cannot create the data folder " + folder.string() + " (" + ec.message() + ")");
    // Links on the way to the folder are the player's own choice; only the store's files are
    // never followed.
    const std::filesystem::path resolved = std::filesystem::canonical(folder, ec);
    if (ec) return memoryOnly("cannot find the data folder " + folder.string() + " (" + ec.message() + ")");
    s.file = resolved / kFileName;
    auto failure = s.Connect();
    if (!failure) failure = s.Load();
    if (failure && failure->outcome == Outcome::Broken && s.MoveAside(failure->reason)) failure = s.Connect();
    if (failure) return memoryOnly("cannot use " + s.file.string() + " (" + failure->reason + ")");
    return store;
}

// The fallback store is created on the first call. Values written to it are not carried over when
// SetCurrent later names another store.
KeyValueStore& KeyValueStore::Current() {
    static KeyValueStore memoryOnly;
    return g_current ? *g_current : memoryOnly;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) { g_current = store; }

bool KeyValueStore::HasKey(std::string_view key) const { return _impl->values.find(key) != _impl->values.end(); }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _impl->values.find(key);
    const int* v = it == _impl->values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _impl->values.find(key);
    const std::string* v = it == _impl->values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// The variant is assigned as a whole, so an int can replace a string. The key is marked even when
// the value is the same.
void KeyValueStore::SetInt(std::string_view key, int value) {
    auto it = _impl->values.find(key);
    if (it == _impl->values.end())
        _impl->values.emplace(std::string(key), value);
    else
        it->second = value;
    _impl->Changed(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = _impl->values.find(key);
    if (it == _impl->values.end())
        _impl->values.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    _impl->Changed(key);
}

// Only a key found in the cache is marked; its absence from `values` is what makes Commit delete
// the row.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _impl->values.find(key);
    if (it == _impl->values.end()) return;
    _impl->values.erase(it);
    _impl->Changed(key);
}

bool KeyValueStore::Flush() {
    Impl& s = *_impl;
    if (!s.db) return false;
    if (s.pending.empty()) return true;
    std::string error;
    int rc = s.Commit(error);
    if (rc != SQLITE_OK && IsCorrupt(rc) && s.Recover(error)) rc = s.Commit(error);
    if (rc == SQLITE_OK) {
        s.pending.clear();
        s.problem.clear();
#ifdef __EMSCRIPTEN__
        // The browser's data folder lives in memory; the page copies it to its persistent storage.
        EM_ASM({ if (Module.spellkeepSyncOut) Module.spellkeepSyncOut(); });
#endif
        return true;
    }
    if (s.db) {
        s.problem = "cannot save to " + s.file.string() + " (" + error + ")";
        Log::Error("Key-value store: " + s.problem + "; the file keeps its previous values");
    }
    return false;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_impl->values.size());
    for (auto& entry : _impl->values) keys.push_back(entry.first);
    return keys;
}

// The entries are copies, so they stay valid when the store changes.
std::vector<StoreEntry> KeyValueStore::AllEntries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(_impl->values.size());
    for (auto& [key, value] : _impl->values) entries.push_back({key, value});
    return entries;
}

bool KeyValueStore::persistent() const { return _impl->db != nullptr; }

const std::filesystem::path& KeyValueStore::file() const { return _impl->file; }

const std::string& KeyValueStore::problem() const { return _impl->problem; }

}  // namespace Engine
