// Writing files the game makes into folders that may hold planted links, full disks and devices.
#include "engine/core/FileOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileOutputTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("sk-output-" + std::to_string(::getpid()));
    // Both paths are built from dir, so dir must stay declared before them.
    fs::path out = dir / "out.json", target = dir / "elsewhere.txt";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test starts.
        std::ofstream(target) << "precious";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Nothing but the named files: no temporary left behind.
    std::size_t Files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST_F(FileOutputTest, ReplacesAFileWholeAndLeavesNoTemporary) {
    std::string error;
    ASSERT_TRUE(Engine::WriteFileReplacing(out, "first", error)) << error;
    ASSERT_TRUE(Engine::WriteFileReplacing(out, "second", error)) << error;
    EXPECT_EQ(Read(out), "second");
    // The two are out.json and the elsewhere.txt that SetUp makes; a temporary left behind would
    // make three.
    EXPECT_EQ(Files(), 2u);
}

TEST_F(FileOutputTest, APlantedLinkNeverLetsTheWriteReachItsTarget) {
    struct Case {
        const char* what;
        fs::path link;  // planted at this name, pointing at `target`
        bool written;   // whether the write still goes through (beside the link)
    } cases[] = {
        {"a link at the name", out, false},
        {"a link at the temporary's name", fs::path(out.string() + ".tmp-" + std::to_string(::getpid()) + "-0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before wrote, since creating a link fails when the name is taken.
        fs::remove(out);
        fs::create_symlink(target, c.link);
        std::string error;
        EXPECT_EQ(Engine::WriteFileReplacing(out, "attack", error), c.written) << error;
        EXPECT_EQ(Read(target), "precious");
        // The link must still be there as a link: neither followed nor replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(c.link));
        if (c.written) EXPECT_EQ(Read(out), "attack");
        else EXPECT_NE(error.find("link"), std::string::npos) << error;
        fs::remove(c.link);
    }
}

TEST_F(FileOutputTest, FailuresAreReportedAndKeepTheOldFile) {
    struct Case {
        const char* what;
        fs::path file;
    } cases[] = {
        {"a full device", "/dev/full"},
        {"a missing folder", dir / "no/such/folder/out.json"},
        {"a folder at the name", dir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Engine::WriteFileReplacing(c.file, "bytes", error));
        // The message must name the path that was asked for.
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }

    // A disk that fills up mid-write (a file size limit stands in for it, even for root).
    std::string error;
    ASSERT_TRUE(Engine::WriteFileReplacing(out, "old", error)) << error;
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved value can be put back without special rights.
    // The 4096 bytes below run into it after 1024.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is restored, so the limit cannot cut
    // short what the test framework writes.
    const bool ok = Engine::WriteFileReplacing(out, std::string(4096, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(out.string()), std::string::npos) << error;
    EXPECT_EQ(Read(out), "old");
    // Again the target and the old file: the half-written temporary must be gone too.
    EXPECT_EQ(Files(), 2u);
}

TEST_F(FileOutputTest, APipeOrDeviceIsWrittenWhereItIs) {
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open before there is a writer. With a reader in place, opening
    // the pipe for writing does not block either.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_TRUE(Engine::WriteFileReplacing(pipe, "through", error)) << error;
    // Zero-filled and longer than the 7 bytes expected, so the text is terminated for the string
    // comparison.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    // Replacing by rename would have left a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(Engine::WriteFileReplacing("/dev/null", "gone", error)) << error;
}

TEST_F(FileOutputTest, AppendsCreateOrExtendARegularFileAndRefuseALink) {
    std::string error;
    ASSERT_TRUE(Engine::AppendToFile(out, "a\n", error)) << error;
    ASSERT_TRUE(Engine::AppendToFile(out, "b\n", error)) << error;
    EXPECT_EQ(Read(out), "a\nb\n");

    const fs::path link = dir / "log.jsonl";
    fs::create_symlink(target, link);
    EXPECT_FALSE(Engine::AppendToFile(link, "attack\n", error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_EQ(Read(target), "precious");
    EXPECT_FALSE(Engine::AppendToFile("/dev/full", "x", error));
    // Appending creates a missing file, as the first append above shows, but not a missing folder.
    EXPECT_FALSE(Engine::AppendToFile(dir / "missing/log.jsonl", "x", error));
}

}  // namespace
