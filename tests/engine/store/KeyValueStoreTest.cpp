/*
 * Checks a key-value store kept in a SQLite file: typed reads and writes, atomic flushes, and what
 * opening does with damaged, foreign, locked or unwritable files. The fixture gives each test a
 * private folder and a captured log. Values go in through the store, and the result is judged by
 * reopening it, by a raw SQLite connection, or by comparing folder snapshots. Crashes, size limits
 * and lost permissions are played out in forked children, which report back through a pipe or
 * their exit status.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, because the iterator over a failed stream is
// at its end at once.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates and rewrites the existing file rather than replacing it, so a connection that already
// has it open sees the new bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a folder holds, by name: a link's target, "folder", or a file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // A sorted map makes two snapshots comparable whatever order the directory is listed in.
    std::map<std::string, std::string> found;
    for (auto& e : fs::directory_iterator(folder)) {
        const fs::path& p = e.path();
        // The link check comes first and uses symlink_status, which does not follow links.
        // is_directory does follow them, so a link to a folder would otherwise be recorded as a
        // folder. Subfolders are only named, not descended into.
        found[p.filename().string()] = fs::is_symlink(fs::symlink_status(p)) ? "link to " + fs::read_symlink(p).string()
                                       : fs::is_directory(p)                 ? "folder"
                                                                             : ReadBytes(p);
    }
    return found;
}

// Straight to SQLite, bypassing the store, to look at the file as another program would.
struct RawDb {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing database, which the foreign database case uses to make its
    // file from nothing.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    // Gives the first column of the first row; a statement that fails to compile or yields no row
    // leaves "(error)", which matches none of the expected texts.
    std::string Text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out = "(error)";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Finalizing is a no-op on the null statement left by a failed prepare, so both paths may
        // end here.
        sqlite3_finalize(s);
        return out;
    }
    // A failed ASSERT returns from this function only; the test is marked failed but the caller
    // carries on.
    void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

// A forked copy of this test process, killed and reaped at the latest when this goes out of scope.
struct Child {
    // -1 means there is no process to kill or reap, either because none was started or because
    // Wait has already collected it.
    pid_t pid = -1;
    int fromChild = -1;

    // `body` runs in the child; it may write progress to the given descriptor and must not return.
    explicit Child(const std::function<void(int)>& body) {
        int fds[2];
        // Both members stay -1 here, so the destructor has nothing to clean up and Read fails.
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            body(fds[1]);
            // Reached only if the body returns. Leaving through _exit stops the child from
            // unwinding into the test runner and running the remaining tests a second time.
            _exit(100);
        }
        // With the parent's copy of the write end closed, the child holds the only one, so Read
        // meets end of file once the child is dead. Kept open, it would make a loop that drains
        // the pipe block forever.
        close(fds[1]);
        fromChild = fds[0];
    }
    // Runs on early returns from failed ASSERTs too, so a child that loops or pauses forever
    // cannot outlive its test.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            Wait();
        }
        if (fromChild >= 0) close(fromChild);
    }
    // Blocks until the child ends and gives the raw wait status. Clearing pid keeps the destructor
    // from signalling a number the system may have reused, so a caller that needs to kill the
    // child must do so before calling this.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    // True only when the full size arrives; end of file or an error counts as false. The messages
    // sent here are one byte or one int, small enough for a pipe to deliver whole.
    bool Read(void* data, std::size_t size) { return read(fromChild, data, size) == static_cast<ssize_t>(size); }
};

// Gives each test its own root under /tmp with the log captured. The data folder is only named,
// not created, so a test that opens the store straight away also checks that Open makes the
// folder.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/spellkeep-store-XXXXXX";
        // mkdtemp fills in the X characters in place, so pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        dir = _root / "data";
        file = dir / "store.db";
        Log::StartCapture();
        Log::Echo(false);
    }
    void TearDown() override {
        Log::Echo(true);
        Log::StopCapture();
        std::error_code ec;
        // A test that ends early may leave the folder read-only, and its contents could then not
        // be deleted. The error code overloads let a folder that was never created pass quietly.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(_root, ec);
    }

    // Files next to the store named like a moved-aside copy of it.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            // rfind with position 0 is a prefix test. A journal moved along with its store is
            // skipped, so one broken store counts once: store.db.broken-1 would be listed,
            // store.db.broken-1-journal would not.
            if (name.rfind("store.db.broken-", 0) == 0 && name.find("-journal") == std::string::npos)
                found.push_back(e.path());
        }
        return found;
    }

    // Runs `body` in a child as a user that permissions bind (root becomes nobody), with the test's
    // folder open to it; the body's result (0 when all held) is the child's exit status.
    int AsAPlayer(const std::function<int()>& body) {
        constexpr uid_t kNobody = 65534;
        // mkdtemp makes the root accessible to its owner only, so another user could not reach the
        // data folder inside it without these bits.
        fs::permissions(_root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        Child child([&](int) {
            // The group has to change first: once the user id is no longer root, setgid would be
            // refused. If either fails the child exits with 100, which no caller takes for
            // success.
            if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
            // Memory is separate after the fork, so the body must check the log itself and answer
            // with a number; a failed EXPECT in the child would not reach the parent's results.
            Log::StartCapture();
            Log::Echo(false);
            _exit(body());
        });
        int status = child.Wait();
        // A child ended by a signal gives -1, so a crash cannot pass for the 0 of success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path _root, dir, file;
};

// Walks the normal life of a store: reads answer from pending values before any flush, and a
// second Open must find exactly what was flushed.
TEST_F(KeyValueStoreTest, ReadsSeeWritesAtOnceAndFlushedValuesSurviveReopening) {
    {
        auto store = KeyValueStore::Open(dir);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->file(), file);
        EXPECT_FALSE(store->HasKey("money"));
        store->SetInt("money", 120);
        store->SetString("player-model", R"({"_openElementExperience":3})");
        store->SetInt("level", 2);
        EXPECT_TRUE(store->HasKey("money"));
        EXPECT_EQ(store->GetInt("money"), 120);
        EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":3})");
        EXPECT_TRUE(store->Flush());
        // The first flush has already put this key on disk, so the second one must remove a stored
        // row and not just forget a pending value.
        store->DeleteKey("level");
        EXPECT_FALSE(store->HasKey("level"));
        EXPECT_EQ(store->GetInt("level", -1), -1);
        EXPECT_TRUE(store->Flush());
        EXPECT_TRUE(store->Flush());  // nothing pending
    }
    auto store = KeyValueStore::Open(dir);
    EXPECT_EQ(store->GetInt("money"), 120);
    EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":3})");
    EXPECT_FALSE(store->HasKey("level"));

    auto entries = store->AllEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "money");
    EXPECT_EQ(entries[0].value, StoreValue(120));
    EXPECT_EQ(entries[1].key, "player-model");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"money", "player-model"}));
    EXPECT_TRUE(Log::Captured().empty());

    RawDb raw(file);
    // SQLite reports the id in decimal, hence the conversion of the hexadecimal constant.
    EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(0x53706B70));
    EXPECT_EQ(raw.Text("PRAGMA user_version"), "1");
    // Write-ahead logging would be recorded in the file and show up here. In delete mode a commit
    // uses a rollback journal beside the file, store.db-journal, which other tests plant or block.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "delete");
}

TEST_F(KeyValueStoreTest, IntsAndStringsAreDistinctTypesThatReplaceEachOther) {
    // The explicit length keeps the zero byte. Without it the string would end at "a" and collide
    // with the separate key "a" set below.
    const std::string nul("a\0b", 3);
    // Would drop the table if keys or values were pasted into the SQL text; it has to come back as
    // plain data.
    const char* injection = "x'); DROP TABLE entries; --";
    {
        auto store = KeyValueStore::Open(dir);
        // k goes from int to string and s from string to int, so a key must hold one value of one
        // type, the last one written.
        store->SetInt("k", 5);
        store->SetString("k", "five");
        store->SetString("s", "x");
        store->SetInt("s", 7);
        store->SetString("digits", "12");
        store->SetString("empty", "");
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetString(injection, injection);
        store->SetString(nul, nul);
        store->SetString("a", "just a");
        ASSERT_TRUE(store->Flush());
    }
    // Before and after a reopen, types and bytes are kept exactly.
    auto reopened = KeyValueStore::Open(dir);
    KeyValueStore& store = *reopened;
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k", "d"), "five");
    // s now holds the int 7, so a string read falls back to its default just as if the key were
    // missing.
    EXPECT_EQ(store.GetString("s", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), 7);
    EXPECT_EQ(store.GetInt("digits", -1), -1);  // no parsing of strings
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string is a value: the default "d" must not take its place.
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString(injection), injection);
    EXPECT_EQ(store.GetString(nul), nul);
    EXPECT_EQ(store.GetString("a"), "just a");
    EXPECT_FALSE(store.HasKey("none"));
    EXPECT_EQ(store.GetInt("none", 42), 42);
    EXPECT_EQ(store.GetString("none", "dflt"), "dflt");
    // The nine are k, s, digits, empty, min, max, the SQL text, the key with a zero byte, and a; k
    // and s count once each despite two writes.
    EXPECT_EQ(store.Keys().size(), 9u);
}

TEST_F(KeyValueStoreTest, AKilledProcessKeepsWhatItFlushedAndLosesTheRest) {
    {
        Child child([&](int toParent) {
            auto store = KeyValueStore::Open(dir);
            store->SetInt("money", 100);
            store->SetString("player-model", R"({"_openElementExperience":1})");
            store->Flush();
            // From here on the changes are never flushed: an overwrite, a new key and a deletion,
            // one of each kind that must be lost.
            store->SetInt("money", 250);
            store->SetInt("level", 4);
            store->DeleteKey("player-model");
            char ready = 1;
            if (write(toParent, &ready, 1) != 1) _exit(1);
            // Stays alive with the store open, so its destructor never runs and only the kill ends
            // the process.
            for (;;) pause();
        });
        char ready = 0;
        // The byte arrives only after the flush and the later changes, so the kill cannot come too
        // early.
        ASSERT_TRUE(child.Read(&ready, 1));
        kill(child.pid, SIGKILL);
        int status = child.Wait();
        // Confirms that the kill ended the child, not an exit of its own that might have closed
        // the store in order.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    auto store = KeyValueStore::Open(dir);
    EXPECT_EQ(store->GetInt("money"), 100);
    EXPECT_EQ(store->GetString("player-model"), R"({"_openElementExperience":1})");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_TRUE(MovedAside().empty());
    store.reset();
    EXPECT_EQ(RawDb(file).Text("PRAGMA quick_check"), "ok");
}

// Each round kills the writer at a different moment, most often inside a commit: wherever the kill
// lands, the file holds whole flushes only, up to at least the last one reported done.
TEST_F(KeyValueStoreTest, AKillDuringFlushesLeavesTheLastFinishedFlushWhole) {
    // Builds a value tied to its number: pattern(12) is "12," repeated 2000 times, 6000 bytes.
    // That is more than one page at SQLite's default page size, so a half-written flush would not
    // match its counter.
    auto pattern = [](int i) {
        std::string s;
        while (s.size() < 6000) s += std::to_string(i) + ",";
        return s;
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int last = 0;
        {
            Child child([&](int toParent) {
                auto store = KeyValueStore::Open(dir);
                // Continues from the counter the previous round left on disk, as all rounds share
                // one file; numbers therefore keep rising and a stale value cannot look current.
                for (int i = store->GetInt("counter") + 1;; ++i) {
                    store->SetString("copy", pattern(i));
                    store->SetInt("counter", i);
                    if (!store->Flush()) _exit(1);
                    // The number is sent only after Flush succeeded, so whatever the parent reads
                    // is a flush that must survive.
                    if (write(toParent, &i, sizeof i) != sizeof i) _exit(2);
                }
            });
            // Three finished flushes show that the writer is well into its loop before the kill is
            // timed.
            for (int acks = 0; acks < 3; ++acks) ASSERT_TRUE(child.Read(&last, sizeof last));
            // Shifts the kill by 150 microseconds a round, from 0 to 1650, to land at different
            // points of the write cycle.
            usleep(static_cast<useconds_t>(round * 150));
            kill(child.pid, SIGKILL);
            int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status));
            // Collects reports still in the pipe when the writer died. Without this, last would
            // lag behind and the counter check below could fail on a sound file. The loop ends at
            // end of file, since no write end is left open.
            for (int i; child.Read(&i, sizeof i);) last = i;
        }
        ASSERT_EQ(RawDb(file).Text("PRAGMA quick_check"), "ok");
        auto store = KeyValueStore::Open(dir);
        int counter = store->GetInt("counter");
        // The kill may fall between the commit and the report: with 41 reported, the file may hold
        // 41 or an unreported 42, but nothing older or newer.
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after " << last;
        // Both keys are written in the same flush, so the copy must belong to the same number as
        // the counter.
        EXPECT_EQ(store->GetString("copy"), pattern(counter));
    }
    EXPECT_TRUE(MovedAside().empty());
}

// Damages the store in a different way per case and expects one outcome: the file is renamed with
// its bytes intact, an error names the new path, and an empty store takes its place and can save.
TEST_F(KeyValueStoreTest, ABrokenFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void()> breakFile;
        const char* why = "";  // in the log line
    };
    // A store of this game with something added to its schema by another program.
    auto withSchema = [&](const char* sql) {
        // The returned function runs after withSchema has returned, so sql is captured by value; a
        // reference to the parameter would dangle.
        return [this, sql] {
            {
                auto store = KeyValueStore::Open(dir);
                store->SetInt("money", 1);
                ASSERT_TRUE(store->Flush());
            }
            // The store above is closed by now, and this temporary connection closes at the end of
            // the statement, so the file is complete when the case reads it.
            RawDb(file).Exec(sql);
        };
    };
    const std::vector<Case> cases = {
        {"garbage", [&] { WriteBytes(file, std::string(3000, 'z') + "not a database"); }},
        {"truncated",
         [&] {
             {
                 auto store = KeyValueStore::Open(dir);
                 // 300 values of 200 bytes make at least 60,000 bytes, so cutting the file in half
                 // leaves a valid header with many pages missing.
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
                 ASSERT_TRUE(store->Flush());
             }
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"foreign database",
         [&] {
             // A sound SQLite file that this store did not make; being readable is not enough to
             // be accepted.
             RawDb raw(file);
             raw.Exec("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
         }},
        {"store without its table",
         [&] {
             { KeyValueStore::Open(dir); }
             // Open alone has already written the file's marks and its table, so this leaves a
             // file that looks like the store's own but has nowhere to keep entries.
             RawDb(file).Exec("DROP TABLE entries");
         }},
        // Each write would add 10 MB to the file.
        {"trigger",
         withSchema("CREATE TRIGGER grow AFTER INSERT ON entries BEGIN "
                    "UPDATE entries SET value = hex(zeroblob(5000000)) WHERE key = new.key; END"),
         "unexpected schema: trigger \"grow\""},
        {"view", withSchema("CREATE VIEW everything AS SELECT * FROM entries"), "unexpected schema: view \"everything\""},
        {"extra table", withSchema("CREATE TABLE extra(x)"), "unexpected schema: table \"extra\""},
        {"index", withSchema("CREATE INDEX by_value ON entries(value)"), "unexpected schema: index \"by_value\""},
        {"entries table of another shape",
         withSchema("DROP TABLE entries; CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, "
                    "value ANY NOT NULL DEFAULT (hex(zeroblob(5000000)))) STRICT, WITHOUT ROWID"),
         "unexpected schema: table \"entries\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Starting from an empty folder means the one moved file counted below comes from this
        // case.
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        c.breakFile();
        // Taken after the damage and before Open, so any write made while inspecting the file
        // would show as a difference.
        const std::string broken = ReadBytes(file);
        Log::StartCapture();

        auto store = KeyValueStore::Open(dir);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->Keys().empty());
        auto moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), broken);  // nothing was written to it before it was refused
        EXPECT_TRUE(Log::Contains(moved[0].string(), LogLevel::Error));
        EXPECT_TRUE(Log::Contains(c.why, LogLevel::Error));
        EXPECT_TRUE(store->problem().empty());

        store->SetInt("money", 7);
        ASSERT_TRUE(store->Flush());
        store.reset();
        // The replacement must be accepted on the next Open and must not be moved aside in its
        // turn, so the count below stays at one.
        EXPECT_EQ(KeyValueStore::Open(dir)->GetInt("money"), 7);
        EXPECT_EQ(MovedAside().size(), 1u);
        // A single name means no trigger, view, index or extra table was carried over into the new
        // file.
        EXPECT_EQ(RawDb(file).Text("SELECT group_concat(name) FROM sqlite_schema"), "entries");
        // Far below the 10 MB a leftover trigger or column default would have added on the write
        // of money.
        EXPECT_LT(fs::file_size(file), 100'000u);
    }
}

TEST_F(KeyValueStoreTest, AFolderReachedThroughLinksSavesAndReloads) {
    const fs::path real = _root / "real" / "data";
    fs::create_directories(real);
    fs::create_symlink(_root / "real", _root / "linked-parent");
    fs::create_symlink(real, _root / "linked-folder");
    // One path has the link in its parent, the other is itself a link; both lead to the same real
    // folder.
    for (const fs::path& folder : {_root / "linked-parent" / "data", _root / "linked-folder"}) {
        SCOPED_TRACE(folder.string());
        auto store = KeyValueStore::Open(folder);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->problem().empty());
        // The store reports the resolved path. The expected side is made canonical too, because
        // the temporary folder may itself be reached through a link.
        EXPECT_EQ(store->file(), fs::canonical(real) / "store.db");
        // The first round turns the default 0 into 1 and the second turns 1 into 2, which works
        // only if both paths reach the same file.
        store->SetInt("level", store->GetInt("level") + 1);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(KeyValueStore::Open(real)->GetInt("level"), 2);
    EXPECT_FALSE(Log::Contains("", LogLevel::Error));
}

// The file or a journal beside it is a link or a folder: SQLite cannot use it, and following a
// link would read or write whatever it points at. Nothing in the folder or outside is touched.
TEST_F(KeyValueStoreTest, AStoreOrJournalThatIsNotAFileIsLeftAsItIsAndNothingIsSaved) {
    const fs::path outside = _root / "elsewhere";
    fs::create_directories(outside);
    {
        auto other = KeyValueStore::Open(outside);
        other->SetInt("money", 99);
        ASSERT_TRUE(other->Flush());
    }
    const auto outsideBefore = Snapshot(outside);
    // The target does not exist, so opening the link for creation would make a new file outside,
    // which the outside snapshot would reveal.
    auto danglingLink = [&](const fs::path& p) { fs::create_symlink(outside / "made-by-the-store", p); };
    auto linkToAStore = [&](const fs::path& p) { fs::create_symlink(outside / "store.db", p); };
    auto linkToAFolder = [&](const fs::path& p) { fs::create_symlink(outside, p); };
    auto folder = [&](const fs::path& p) { fs::create_directory(p); };
    struct Case {
        const char* name;
        const char* suffix;  // of the planted name after store.db
        std::function<void(const fs::path&)> plant;
        const char* why;
    };
    const Case cases[] = {
        {"store a dangling link", "", danglingLink, "store.db is a link"},
        {"store a link to another store", "", linkToAStore, "store.db is a link"},
        {"store a link to a folder", "", linkToAFolder, "store.db is a link"},
        {"store a folder", "", folder, "store.db is a folder"},
        {"journal a dangling link", "-journal", danglingLink, "store.db-journal is a link"},
        {"journal a link to another store", "-journal", linkToAStore, "store.db-journal is a link"},
        {"journal a folder", "-journal", folder, "store.db-journal is a folder"},
        {"write-ahead log a link", "-wal", linkToAStore, "store.db-wal is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // The cases for files beside the store need a real store first. With no suffix the planted
        // thing takes the store's own name, which must still be free.
        if (*c.suffix) {
            auto store = KeyValueStore::Open(dir);
            store->SetInt("money", 1);
            ASSERT_TRUE(store->Flush());
        }
        fs::path planted = file;
        // += appends to the file name itself, giving store.db-journal; /= would name something
        // inside store.db.
        planted += c.suffix;
        c.plant(planted);
        const auto before = Snapshot(dir);
        Log::StartCapture();

        auto store = KeyValueStore::Open(dir);
        EXPECT_FALSE(store->persistent());
        EXPECT_NE(store->problem().find(c.why), std::string::npos) << store->problem();
        EXPECT_TRUE(Log::Contains(c.why, LogLevel::Error));
        EXPECT_TRUE(Log::Contains("memory only", LogLevel::Error));
        // In the suffix cases an intact store with money = 1 lies on disk, yet even that is not
        // read.
        EXPECT_FALSE(store->HasKey("money"));
        store->SetInt("money", 7);
        EXPECT_FALSE(store->Flush());
        store.reset();

        // Compared after the store is destroyed, so closing it must leave the folder alone as
        // well.
        EXPECT_EQ(Snapshot(dir), before);
        EXPECT_EQ(Snapshot(outside), outsideBefore);
    }
}

// SQLite treats a file of zero length as a new database, so this is a first start and not damage.
TEST_F(KeyValueStoreTest, AnEmptyFileIsAFreshStoreAndIsNotMovedAside) {
    fs::create_directories(dir);
    WriteBytes(file, "");
    auto store = KeyValueStore::Open(dir);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_FALSE(Log::Contains("", LogLevel::Error));
}

TEST_F(KeyValueStoreTest, AFileBrokenWhileRunningIsReplacedByOneHoldingEveryValue) {
    auto store = KeyValueStore::Open(dir);
    store->SetInt("money", 10);
    store->SetString("level-name", "castle");
    ASSERT_TRUE(store->Flush());

    WriteBytes(file, std::string(8192, 'z'));  // in place, under the open connection
    // Only money changes after the damage. level-name was already flushed and is no longer
    // pending, so the replacement has to be filled from all values in memory, not just the changed
    // ones.
    store->SetInt("money", 11);
    EXPECT_TRUE(store->Flush());
    ASSERT_EQ(MovedAside().size(), 1u);
    EXPECT_TRUE(Log::Contains(MovedAside()[0].string(), LogLevel::Error));

    store.reset();
    auto reopened = KeyValueStore::Open(dir);
    EXPECT_EQ(reopened->GetInt("money"), 11);
    EXPECT_EQ(reopened->GetString("level-name"), "castle");
}

// The file may not grow past 64 KiB in the child, so a large value cannot be saved.
TEST_F(KeyValueStoreTest, AFullDiskKeepsTheOldValuesOnDiskAndTheNewOnesPending) {
    {
        auto store = KeyValueStore::Open(dir);
        store->SetInt("money", 100);
        ASSERT_TRUE(store->Flush());
    }
    // 1 MiB, sixteen times the size the child's file may reach.
    const std::string big(1 << 20, 'x');
    Child child([&](int) {
        // Exceeding the limit raises this signal, which by default ends the process. Ignored, it
        // lets the write fail with an error instead, much as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        Log::StartCapture();
        Log::Echo(false);
        auto store = KeyValueStore::Open(dir);
        store->SetInt("money", 200);
        store->SetString("big", big);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard = limit.rlim_max;
        // Only the soft limit is lowered, as a process without privileges may raise it again up to
        // the hard limit but could not restore a lowered hard one.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (store->Flush()) _exit(1);
        if (store->GetInt("money") != 200 || store->GetString("big") != big) _exit(2);
        if (!Log::Contains("cannot save", LogLevel::Error)) _exit(3);
        if (store->problem().find("cannot save") == std::string::npos) _exit(6);
        {
            // A second store reads the same file while the first still holds its pending values:
            // money must be 100 on disk against 200 in memory, so the failed flush left no part
            // behind.
            auto onDisk = KeyValueStore::Open(dir);
            if (onDisk->GetInt("money") != 100 || onDisk->HasKey("big")) _exit(4);
        }
        limit.rlim_cur = hard;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Nothing is set again before this, so it succeeds in full only if the failed flush kept
        // its values pending.
        if (!store->Flush()) _exit(5);
        if (!store->problem().empty()) _exit(7);
        _exit(0);
    });
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    // Each check in the child exits with its own number, so a failure here tells which one it was.
    // _exit runs no destructors, so the values read below can only come from the flush.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto store = KeyValueStore::Open(dir);
    EXPECT_EQ(store->GetInt("money"), 200);
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(KeyValueStoreTest, AnUnusableFolderGivesAStoreInMemory) {
    fs::create_directories(dir);
    WriteBytes(dir / "file", "x");
    // The first path runs through a regular file, so the folder cannot be created even by root;
    // the second names no folder at all.
    for (const fs::path& folder : {dir / "file" / "sub", fs::path()}) {
        SCOPED_TRACE(folder.string());
        Log::StartCapture();
        auto store = KeyValueStore::Open(folder);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(store->file().empty());
        EXPECT_TRUE(Log::Contains("memory only", LogLevel::Error));
        store->SetInt("money", 5);
        EXPECT_EQ(store->GetInt("money"), 5);
        // Reads and writes go on working, but false tells the caller that nothing was saved.
        EXPECT_FALSE(store->Flush());
    }
}

TEST_F(KeyValueStoreTest, AFileOfANewerGameIsLeftAloneAndTheStoreLivesInMemory) {
    { KeyValueStore::Open(dir)->SetInt("money", 1); }
    // One above the version the store writes. Such a file is sound, so unlike a broken one it must
    // stay under its own name.
    RawDb(file).Exec("PRAGMA user_version=2");
    const std::string before = ReadBytes(file);
    auto store = KeyValueStore::Open(dir);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(Log::Contains("newer version", LogLevel::Error));
    store->SetInt("money", 9);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderStillGivesTheSavedValues) {
    {
        auto store = KeyValueStore::Open(dir);
        store->SetInt("money", 30);
        ASSERT_TRUE(store->Flush());
    }
    // The file itself may be written; the journal beside it cannot be made.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    // Without write permission on the folder SQLite can open the file but not create the journal a
    // commit needs, so loading works and saving fails.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Run as another user when the test is root, since root is not bound by these permissions. The
    // returned numbers tell which check failed.
    EXPECT_EQ(AsAPlayer([&] {
                  auto store = KeyValueStore::Open(dir);
                  if (store->GetInt("money") != 30) return 1;
                  store->SetInt("money", 31);
                  if (store->GetInt("money") != 31) return 2;
                  if (store->Flush()) return 3;
                  if (!Log::Contains("cannot save", LogLevel::Error)) return 4;
                  if (store->problem().find("cannot save") == std::string::npos) return 5;
                  return 0;
              }),
              0);
    // Opens the folder again so that the saved 30 can be read back; the 31 existed only in the
    // child's memory.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(KeyValueStore::Open(dir)->GetInt("money"), 30);
}

// The cases of another owner's file need root to make that file.
TEST_F(KeyValueStoreTest, AStoreThePlayerCannotWriteIsLeftAsItIsAndSaysWhy) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool needsRoot;
        const char* why;
        int money;  // read from the file, else the default 0
    };
    const Case cases[] = {
        {"mode 000", fs::perms::none, false, "Permission denied", 0},
        {"another owner's private file", fs::perms::owner_read | fs::perms::owner_write, true, "Permission denied", 0},
        {"another owner's readable file", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, true,
         "store.db is read-only", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the player is the file's owner, so only the mode 000 case can be played
        // out.
        if (c.needsRoot && geteuid() != 0) continue;
        std::error_code ec;
        fs::remove_all(dir, ec);
        {
            auto store = KeyValueStore::Open(dir);
            store->SetInt("money", 30);
            ASSERT_TRUE(store->Flush());
        }
        fs::permissions(dir, fs::perms::all);  // moving the file aside would have worked
        fs::permissions(file, c.mode);
        // Without root the mode 000 file reads as empty here, so that comparison rests on the
        // names in the folder.
        const auto before = Snapshot(dir);

        EXPECT_EQ(AsAPlayer([&] {
                      auto store = KeyValueStore::Open(dir);
                      if (store->problem().find(c.why) == std::string::npos) return 1;
                      // Either level is accepted, because the cases differ in gravity: the
                      // unreadable files yield no values, while the read-only one still gives its
                      // 30.
                      if (!Log::Contains(c.why, LogLevel::Error) && !Log::Contains(c.why, LogLevel::Warning)) return 2;
                      if (store->GetInt("money") != c.money) return 3;
                      store->SetInt("money", 7);
                      if (store->Flush()) return 4;
                      return 0;
                  }),
                  0);
        EXPECT_EQ(Snapshot(dir), before);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Another copy of the game in the middle of a long write: after the store's wait for the lock it
// gives up, without taking the file for broken.
TEST_F(KeyValueStoreTest, AStoreLockedByAnotherProgramIsLeftAsItIsAndSaysWhy) {
    {
        auto store = KeyValueStore::Open(dir);
        store->SetInt("money", 30);
        ASSERT_TRUE(store->Flush());
    }
    RawDb other(file);
    // In rollback-journal mode an exclusive transaction keeps other connections from reading too,
    // so Open cannot even load the values.
    other.Exec("BEGIN EXCLUSIVE");
    const auto before = Snapshot(dir);
    auto store = KeyValueStore::Open(dir);
    EXPECT_FALSE(store->persistent());
    EXPECT_NE(store->problem().find("locked"), std::string::npos) << store->problem();
    // The lock must go before the last Open, which then finds the untouched 30.
    other.Exec("ROLLBACK");
    EXPECT_EQ(Snapshot(dir), before);
    EXPECT_EQ(KeyValueStore::Open(dir)->GetInt("money"), 30);
}

// Without a set store, Current gives a fallback that does not persist.
TEST_F(KeyValueStoreTest, CurrentIsTheStoreTheAppSetUntilItIsDestroyed) {
    KeyValueStore& fallback = KeyValueStore::Current();
    EXPECT_FALSE(fallback.persistent());
    {
        auto store = KeyValueStore::Open(dir);
        KeyValueStore::SetCurrent(store.get());
        EXPECT_EQ(&KeyValueStore::Current(), store.get());
    }
    // Nothing calls SetCurrent again: destroying the current store must itself bring back the same
    // fallback object, or Current would refer to a dead one.
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
}

}  // namespace
