// Fuzz harness: the layers file (assets/layers.json), read by setting the content folder to a
// temporary one that holds only that file. Writes nothing outside that temporary folder.
#include <cstdint>

#include "FuzzFileFolder.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::Echo(false), true);
    (void)quiet;
    const auto& folder = FuzzFileFolder::Write("assets/layers.json", data, size);
    try {
        Engine::Content::SetRoot(folder);
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
