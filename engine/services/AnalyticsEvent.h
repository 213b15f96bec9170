#pragma once
// One reported analytics event: a name and its parameters in the order they were added.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

using AnalyticsValue = std::variant<int, float, std::string>;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> params;
};

// A value in its default text form: 3, 42.5, win.
std::string AnalyticsValueText(const AnalyticsValue& v);
// A float as the double that prints the same short text (1.8, not 1.7999999523).
double AnalyticsFloatAsDouble(float f);

}  // namespace Engine
