#pragma once
// For harnesses whose input is one file of a content folder: a temporary folder made once per
// process (removed at exit) and the input written to `relative` inside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace FuzzFileFolder {

inline std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// Writes the input to Folder()/relative, making the folder on the first call.
inline const std::filesystem::path& Write(const char* relative, const std::uint8_t* data, std::size_t size) {
    auto& folder = Folder();
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "spellkeep-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
    }
    const auto file = folder / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return folder;
}

}  // namespace FuzzFileFolder
