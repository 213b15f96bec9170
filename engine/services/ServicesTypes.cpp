/*
 * Ties three component types to string names in the shared type registry; each string has to match
 * the name used in content.
 */
#include "engine/services/ServicesTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/services/EventReportService.h"
#include "engine/services/StatisticsService.h"

namespace Engine {
void RegisterServicesTypes() {
    auto& reg = TypeRegistry::Instance();
    reg.AddComponent<EventReportService>("EventReportService");
    reg.AddComponent<StatisticsService>("StatisticsService");
    reg.AddComponent<AttributionService>("AttributionService");
}
}  // namespace Engine
