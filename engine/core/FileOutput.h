#pragma once
// Writing the files the game makes (bakes, dumps, reports, screenshots, sounds, event logs) without
// ever following a link someone planted at the name: a file that a shared folder or a copied data
// folder may hold must not let the game overwrite what the link points at.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Replaces `file` whole: the bytes go to a new file beside it (exclusive create, never through a
// link), are synced, then renamed over the name, so a reader sees the old file or the new one. A
// link at `file` itself is refused, not replaced. A device or a pipe at `file` (/dev/null, a FIFO) is
// written in place. False with `error` set on any failure (full disk, missing folder, a link); the
// old file is then untouched and no temporary file is left.
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Appends to `file`, creating it when missing; refuses a link or anything but a regular file.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace Engine
