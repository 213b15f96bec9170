// Fuzz harness: a sprite image (content/sprites/<name>.png) loaded the way the game loads it, read
// under the content rules from a temporary content folder that holds only that file, its header
// checked, then decoded; no window or OpenGL needed. Writes nothing outside that temporary folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFileFolder.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/PngImage.h"
#include "engine/render/SpriteLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = FuzzFileFolder::Write("sprites/fuzzed.png", data, size);
    static const bool ready = (Engine::Log::Echo(false), Engine::Content::SetRoot(folder), true);
    (void)ready;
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
