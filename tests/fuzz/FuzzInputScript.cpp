// Fuzz harness: input-script text through the parser, and a script that parses through its first
// frames in an empty world (drags, holds and clicks spread their events over frames).
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Engine::Log::Echo(false);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::InputScript script;
    if (!script.Parse(text)) return 0;
    Engine::World world;
    for (int i = 0; i < 4 && !script.failed() && !world.quitRequested(); ++i) {
        world.Frame(1.0 / 60);
        script.Poll(world);
    }
    return 0;
}
