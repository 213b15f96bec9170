#pragma once
// The event-report client: reports a named event with its parameters.
#include "engine/services/AnalyticsEvent.h"

namespace Engine {

// An interface, not an Object: the registry finds implementers by a cross-cast from their Object.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    virtual void ReportEvent(const AnalyticsEvent& event) = 0;
};

}  // namespace Engine
