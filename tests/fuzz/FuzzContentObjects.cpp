// Fuzz harness: scene and template text (both are {"objects": [...]}) through the content builder,
// with every game type registered and the real content folder (read only) for the assets and
// templates the text refers to. A bad text must end in a ContentError, never anything else.
#include <cstdint>
#include <string>

#include "ContentFuzzSetup.h"
#include "engine/content/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpContentFuzzing();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto roots = Engine::Content::BuildFromText(text, "scenes/fuzz.scene.json");
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
