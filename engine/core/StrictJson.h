#pragma once
// Strict JSON reading for text made by hand (content, input scripts): each key once per object, a
// nesting limit, and numbers within the double range. Errors name the JSON pointer of the value at
// fault and the place in the text. One pass over the text: time grows linearly with its length.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

struct StrictJsonError {
    std::string pointer;   // e.g. "/objects/3/name"; empty for the whole document
    std::string problem;   // what was wrong, e.g. "each key once in an object, but \"name\" appears twice"
    bool syntax = false;   // true: the text is not JSON (problem is the parser's description)
    std::size_t line = 1, column = 1;
};

// False, with `error` filled, when the text is not strict JSON; `out` is then unspecified.
// `maxDepth` is the number of arrays and objects that may be open at once.
bool ParseStrictJson(const std::string& text, int maxDepth, nlohmann::json& out, StrictJsonError& error);

// An object key as one step of a JSON pointer: "~" becomes "~0" and "/" becomes "~1".
std::string JsonPointerEscape(const std::string& key);

}  // namespace Engine
