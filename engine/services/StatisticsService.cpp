/*
 * Writes a log line when each service starts; a flag makes repeated Initialize calls on one object
 * do nothing.
 */
#include "engine/services/StatisticsService.h"

#include "engine/core/Log.h"

namespace Engine {

void StatisticsService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Log::Info("StatisticsService: started (local, nothing is sent)");
}

void AttributionService::OnCreate() { Log::Info("AttributionService: started (local, nothing is sent)"); }

}  // namespace Engine
