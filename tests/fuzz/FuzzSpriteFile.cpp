// Fuzz harness: a sprite image (content/sprites/<name>.png) loaded the way the game loads it, read
// under the content rules from a temporary content folder that holds only that file, its header
// checked, then decoded; no window or OpenGL needed. Writes nothing outside that temporary folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/PngImage.h"
#include "engine/render/SpriteLibrary.h"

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
        std::string pattern = (std::filesystem::temp_directory_path() / "spellkeep-fuzz-sprite-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        g_folder = pattern;
        std::filesystem::create_directories(g_folder / "sprites");
        Engine::Content::SetRoot(g_folder);
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)ready;
    {
        std::ofstream out(g_folder / "sprites/fuzzed.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::PixelImage image;
    std::string error;
    if (Engine::SpriteLibrary::LoadPixels("fuzzed", image, error)) {
        // A decoded sprite is within the cap and holds exactly its pixels.
        if (image.width <= 0 || image.height <= 0 || image.width > Engine::Png::kMaxSide ||
            image.height > Engine::Png::kMaxSide ||
            image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            std::abort();
    } else if (error.find("sprites/fuzzed.png") == std::string::npos) {
        std::abort();  // a refusal names the file
    }
    return 0;
}
