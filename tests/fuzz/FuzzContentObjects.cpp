// Fuzz harness: scene and template text (both are {"objects": [...]}) through the content builder,
// with every game type registered and the real content folder (read only) for the assets and
// templates the text refers to. A bad text must end in a ContentError, never anything else.
#include <cstdint>
#include <string>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Engine::Log::Echo(false);
        Spellkeep::RegisterAllTypes();
        Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto roots = Engine::Content::BuildFromText(text, "scenes/fuzz.scene.json");
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
