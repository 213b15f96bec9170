/*
 * Puts bytes on disk either by replacing a file whole or by adding to its end. Replacing first
 * looks at what the name holds: devices and pipes go to WriteSpecial, while a regular file or a
 * free name goes through a temporary file, a sync and a rename, in that order. Describe turns
 * errno into the message, so errno is saved before a later close or unlink can change it.
 */
#include "engine/core/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

std::string Describe(const std::filesystem::path& file, const char* what, int err) {
    return "cannot " + std::string(what) + " " + file.string() + ": " + std::strerror(err);
}

// Writes everything, retrying short writes; errno is kept on failure.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is chosen here to give the message a
            // reason.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes everything to an open file and closes it (a late error, as on NFS, shows at close).
bool WriteAndClose(int fd, std::string_view bytes, const std::filesystem::path& file, const char* what,
                   std::string& error) {
    bool ok = WriteAll(fd, bytes);
    int err = errno;
    // The close error counts only when the write worked, so the first failure is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) error = Describe(file, what, err);
    return ok;
}

// A device or pipe the caller named on purpose (/dev/null, /dev/full, a FIFO): written where it is.
bool WriteSpecial(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that nobody reads: it fails with ENXIO
    // instead.
    int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Describe(file, "open", errno);
        return false;
    }
    return WriteAndClose(fd, bytes, file, "write", error);
}

}  // namespace

bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    struct stat st {};
    // lstat describes a link itself, where stat would describe its target.
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = "will not write " + file.string() + ": it is a link";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "cannot write " + file.string() + ": it is a folder";
            return false;
        }
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return WriteSpecial(file, bytes, error);
        if (!S_ISREG(st.st_mode)) {
            error = "cannot write " + file.string() + ": not a regular file";
            return false;
        }
    }

    // O_EXCL refuses any existing name, a planted link included; a taken name just moves on.
    std::filesystem::path temp;
    int fd = -1;
    // Process 4242 writing a.png tries a.png.tmp-4242-0, then -1, up to -99. An error other than a
    // taken name, such as a missing folder, ends the search at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = Describe(file, "create a file beside", errno);
        return false;
    }
    // Synced before the rename, or a crash could leave the name on a file whose bytes never
    // reached the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = Describe(file, "write", err);
    }
    return ok;
}

bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // Nonblocking, so that a FIFO at the name cannot stall the open before fstat gets to refuse
    // it.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "will not append to " + file.string() + ": it is a link"
                               : Describe(file, "open", errno);
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor, so the answer is about the very file the bytes go to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "will not append to " + file.string() + ": not a regular file";
        return false;
    }
    return WriteAndClose(fd, bytes, file, "append to", error);
}

}  // namespace Engine
