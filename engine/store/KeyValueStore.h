#pragma once
// The game's persistent key-value store (int and string values) in one SQLite file of the data folder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// An int and a string are distinct types: a key holds one or the other.
using StoreValue = std::variant<int, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
};

// Reads and writes go to a cache of the whole store, so reads see writes at once; Flush writes the
// changes made since the last Flush to disk in one durable transaction. A crash loses at most the
// unflushed changes, and the file is never left half-written. The store never throws and never
// stops the game: a file that opens and proves broken (corrupt, foreign, of another layout) is moved
// aside (renamed, never deleted) and replaced by a fresh one; a file that cannot be opened
// (unreadable, a link, locked, of a newer game) is left untouched and, like an unusable folder,
// gives a store that lives in memory only. Both are logged; problem() says why nothing is saved.
// Not thread-safe: use it from the game's thread.
class KeyValueStore {
public:
    // A store that lives in memory only: nothing is saved.
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store in `folder`/store.db; the folder is created when missing and may be reached through
    // links, but the file and its journals must not be links. Changes not flushed when the store is
    // destroyed are dropped, as after a crash.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder);

    // The store the game uses: the one given to SetCurrent, else a process-wide in-memory store.
    static KeyValueStore& Current();
    // Null returns to the in-memory store. A store stops being current when it is destroyed.
    static void SetCurrent(KeyValueStore* store);

    bool HasKey(std::string_view key) const;
    // The default when the key is missing or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The default when the key is missing or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Replaces whatever the key held, of either type.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // True when every change is on disk. On a failure (full disk, read-only folder) the file keeps
    // its previous values, the error is logged, and the changes stay pending for the next Flush.
    bool Flush();

    // Sorted by key; for state dumps.
    std::vector<std::string> Keys() const;
    std::vector<StoreEntry> AllEntries() const;

    // False for a store that lives in memory only.
    bool persistent() const;
    // The database file, in the resolved folder; empty for an in-memory store.
    const std::filesystem::path& file() const;
    // Why changes are not being saved (no usable folder or file, a read-only file, the last Flush
    // failed), for the player; empty while they are saved, and for the process-wide in-memory store.
    const std::string& problem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
