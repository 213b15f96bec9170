// g++ 12 reports a false out-of-bounds access inside the JSON library where its document builder
// copies an object key into a JSON value; the code is the library's own.
#pragma GCC diagnostic ignored "-Warray-bounds"

// Wraps the JSON library's own document builder in an event handler that adds the strict checks, so
// the text is read once and each check costs constant time per event (a hash set of keys per open
// object). The library's filtering callback parse, which this replaces, grew quadratically on long
// arrays.
#include "engine/core/StrictJson.h"

#include <unordered_set>
#include <vector>

namespace Engine {

namespace {

using Json = nlohmann::json;

class StrictHandler {
public:
    StrictHandler(Json& out, int maxDepth, StrictJsonError& error) : _dom(out, false), _maxDepth(maxDepth), _error(error) {}

    bool null() { return Value() && _dom.null(); }
    bool boolean(bool v) { return Value() && _dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && _dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && _dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && _dom.number_float(v, s); }
    bool string(Json::string_t& v) { return Value() && _dom.string(v); }
    bool binary(Json::binary_t& v) { return Value() && _dom.binary(v); }

    bool start_object(std::size_t n) { return Open(true) && _dom.start_object(n); }
    bool key(Json::string_t& k) {
        Frame& top = _frames.back();
        top.key = k;
        top.hasKey = true;
        if (!top.keys.insert(k).second)
            return Fail("each key once in an object, but \"" + k + "\" appears twice");
        return _dom.key(k);
    }
    bool end_object() {
        _frames.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t n) { return Open(false) && _dom.start_array(n); }
    bool end_array() {
        _frames.pop_back();
        return _dom.end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        _position = position;
        if (ex.id == 406) {  // a number beyond the double range, e.g. 1e400
            std::string what = ex.what();
            auto quote = what.find('\'');
            std::string number = quote == std::string::npos ? "" : what.substr(quote + 1, what.rfind('\'') - quote - 1);
            return Fail("a number in the double range, got " + number);
        }
        std::string what = ex.what();
        auto pos = what.find(": ", what.find("parse error"));
        _error.syntax = true;
        _error.problem = pos == std::string::npos ? what : what.substr(pos + 2);
        _error.pointer.clear();
        return false;
    }

    std::size_t position() const { return _position; }

private:
    struct Frame {
        bool object;
        std::size_t next = 0;  // arrays: elements started
        std::string key;       // objects: the last key read
        bool hasKey = false;
        std::unordered_set<std::string> keys;
    };

    // Called as a value starts: counts it in its array.
    bool Value() {
        if (!_frames.empty() && !_frames.back().object) ++_frames.back().next;
        return true;
    }
    bool Open(bool object) {
        Value();
        if (static_cast<int>(_frames.size()) >= _maxDepth) {
            _inValue = true;
            return Fail("nesting no deeper than " + std::to_string(_maxDepth) + " levels");
        }
        _frames.push_back(Frame{object, 0, {}, false, {}});
        return true;
    }
    bool Fail(std::string problem) {
        _error.problem = std::move(problem);
        _error.pointer = Pointer();
        return false;
    }
    // The pointer of the value being read; an array's last element when the failure is in a value
    // already counted, its next element otherwise.
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            bool last = i + 1 == _frames.size();
            if (f.object) {
                if (f.hasKey) p += "/" + JsonPointerEscape(f.key);
            } else {
                std::size_t index = f.next;
                if (!last || _inValue) index = index > 0 ? index - 1 : 0;
                p += "/" + std::to_string(index);
            }
        }
        return p;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    int _maxDepth;
    StrictJsonError& _error;
    std::vector<Frame> _frames;
    std::size_t _position = 0;
    bool _inValue = false;
};

}  // namespace

std::string JsonPointerEscape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

bool ParseStrictJson(const std::string& text, int maxDepth, Json& out, StrictJsonError& error) {
    error = {};
    out = Json();
    StrictHandler handler(out, maxDepth, error);
    bool ok = Json::sax_parse(text, &handler, Json::input_format_t::json, true, false);
    if (ok) return true;
    if (error.problem.empty()) error.problem = "well-formed JSON";
    // The place in the text where the parser stopped (1:1 when a check failed, which gives a pointer).
    std::size_t byte = handler.position();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error.line = line;
    error.column = column;
    return false;
}

}  // namespace Engine
