#pragma once
// What the content harnesses read against, set up once per process: every game type registered and
// the real content folder (read only) for the assets and templates a text refers to; the log quiet.
#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

inline void SetUpContentFuzzing() {
    static const bool ready = [] {
        Engine::Log::Echo(false);
        Spellkeep::RegisterAllTypes();
        Engine::Content::SetRoot(SPELLKEEP_CONTENT_DIR);
        return true;
    }();
    (void)ready;
}
