/*
 * Writes an int, float or string value as text, and widens floats by way of that text.
 */
#include "engine/services/AnalyticsEvent.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {

std::string AnalyticsValueText(const AnalyticsValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // Shortest text that reads back as the same float: 42.5, 12.5, 0.1.
    char buf[32];
    float f = std::get<float>(v);
    // Nine significant digits identify any finite float, so the loop ends on an exact text.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

// 0.1f becomes 0.1, where a plain cast gives about 0.1000000015.
double AnalyticsFloatAsDouble(float f) { return std::strtod(AnalyticsValueText(AnalyticsValue(f)).c_str(), nullptr); }

}  // namespace Engine
