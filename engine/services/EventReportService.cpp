#include "engine/services/EventReportService.h"

#include <nlohmann/json.hpp>

#include "engine/content/Reflector.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceFolder.h"

namespace Engine {

namespace {
std::string& FileName() {
    static std::string name = "analytics.jsonl";
    return name;
}
}  // namespace

void EventReportClient::ReportEvent(const AnalyticsEvent& event) {
    _reported.push_back(event);
    const auto& folder = ServiceFolder::Get();
    if (folder.empty()) return;
    // An ordered JSON object keeps the parameters in the order they were added.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [key, value] : event.params)
        std::visit([&, k = key](auto&& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) params[k] = AnalyticsFloatAsDouble(v);
            else params[k] = v;
        }, value);
    nlohmann::ordered_json line{{"name", event.name}, {"params", params}};
    // One write per line, never through a link a copied data folder may hold at the name.
    std::string error;
    if (!AppendToFile(folder / FileName(), line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n',
                      error))
        Log::Error("EventReportClient: " + error);
}

EventReportClient& EventReportService::Client() {
    static EventReportClient client;
    return client;
}

void EventReportService::Reflect(Reflector& r) {
    Field(r, "fileName", _fileName, [](const std::string& s) {
        return !s.empty() && s.find('/') == std::string::npos && s != "." && s != "..";
    }, "a plain file name");
}

// Reports made before this point go to the default name.
void EventReportService::OnCreate() { FileName() = _fileName; }

}  // namespace Engine
