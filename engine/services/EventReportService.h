#pragma once
// The event-report analytics service, started from its template. Its single client appends one JSON
// line per event to analytics.jsonl in the data folder and keeps this run's events for state dumps.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/IAnalyticsClient.h"

namespace Engine {

class EventReportClient : public Object, public IAnalyticsClient {
public:
    void ReportEvent(const AnalyticsEvent& event) override;
    // Events reported in this process, in order.
    const std::vector<AnalyticsEvent>& reported() const { return _reported; }

private:
    std::vector<AnalyticsEvent> _reported;
};

class EventReportService : public Component {
public:
    // The one client of the process; it outlives every service object and scene.
    static EventReportClient& Client();
    void Reflect(Reflector& r) override;

protected:
    void OnCreate() override;

private:
    std::string _fileName = "analytics.jsonl";
};

}  // namespace Engine
