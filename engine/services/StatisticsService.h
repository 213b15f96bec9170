#pragma once
// The statistics analytics service, started from its template. Kept local: it counts sessions in the
// log and sends nothing anywhere.
#include "engine/core/Component.h"

namespace Engine {

class StatisticsService : public Component {
public:
    void Initialize();
    bool initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

// The install-attribution service, started from its template. Local: it records nothing.
class AttributionService : public Component {
protected:
    void OnCreate() override;
};

}  // namespace Engine
