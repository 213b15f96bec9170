// Fuzz harness: asset text ({"type": ..., fields}) read outside the asset cache, with every game
// type registered and the real content folder (read only) for what the text refers to.
#include <cstdint>
#include <string>

#include "ContentFuzzSetup.h"
#include "engine/content/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpContentFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto asset = Engine::Content::BuildAssetFromText(text, "assets/fuzz.json");
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
