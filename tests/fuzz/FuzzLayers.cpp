// Fuzz harness: the layers file (assets/layers.json), read by setting the content folder to a
// temporary one that holds only that file. Writes nothing outside that temporary folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace {
std::filesystem::path g_folder;
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Engine::Log::Echo(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "spellkeep-fuzz-layers-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        g_folder = pattern;
        std::filesystem::create_directories(g_folder / "assets");
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)ready;
    {
        std::ofstream out(g_folder / "assets/layers.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        Engine::Content::SetRoot(g_folder);
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
