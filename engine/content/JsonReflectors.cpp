// g++ 12 reports a false out-of-bounds access inside the JSON library when a string is assigned to a
// JSON value in the writer below; the code is the library's plain assignment.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "engine/content/JsonReflectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/content/Content.h"
#include "engine/core/StrictJson.h"

namespace Engine::detail {

namespace {
// Turns JSON text into a document and carries values between JSON nodes and C++ fields in both
// directions. The reader and the writer each keep a stack whose top is the current node:
// BeginField and BeginElement push a child, the value calls act on the top, and the matching End
// call pops it. Reader frames also carry the JSON pointer used in errors and the member names
// asked for so far. EndRecord compares those names with the members present, so it must run after
// the fields are read and before the frame is popped. Assets, templates and object references go
// through the callbacks of the resolver.
constexpr int kMaxDepth = 64;
}  // namespace

Json ParseJson(const std::string& text, const std::string& file) {
    Json doc;
    StrictJsonError e;
    if (ParseStrictJson(text, kMaxDepth, doc, e)) return doc;
    // A syntax error has no node to point at, so the pointer stays empty and the line and column
    // go into the message. Other problems carry the pointer the parser reports.
    if (e.syntax)
        throw ContentError(file, "", "well-formed JSON (line " + std::to_string(e.line) + ", column " +
                                         std::to_string(e.column) + ": " + e.problem + ")");
    throw ContentError(file, e.pointer, e.problem);
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// ------------------------------------------------------------------------------------- reader

JsonReader::JsonReader(const Json& root, std::string file, std::string pointer, RefResolver* refs, bool ignoreUnknown)
    : _file(std::move(file)), _refs(refs), _ignoreUnknown(ignoreUnknown) {
    // The frame holds the address of the root, so the document must outlive the reader. The
    // starting pointer lets a reader work on a subtree and still report full positions.
    _stack.push_back({&root, std::move(pointer), {}, false});
}

// Used when the node has the right kind but a bad value; Expected is for the wrong kind and adds
// what was found. Neither unwinds the stack, so a reader that has thrown can't be carried on with.
void JsonReader::Fail(const std::string& expected) { throw ContentError(_file, _stack.back().pointer, expected); }

void JsonReader::Expected(const std::string& what) {
    throw ContentError(_file, _stack.back().pointer, what + ", got " + JsonTypeName(Node()));
}

// For members read without BeginField, which would otherwise be rejected as unknown by EndRecord.
void JsonReader::MarkUsed(const std::string& key) { _stack.back().used.push_back(key); }

bool JsonReader::BeginField(const char* name) {
    Frame& top = _stack.back();
    if (!top.node->is_object()) Expected("an object");
    auto it = top.node->find(name);
    // Recorded before the presence test, so fields absent from the file still show up in the list
    // of known fields that EndRecord prints.
    top.used.emplace_back(name);
    // No frame is pushed for an absent field, so EndField may be called only after a true result.
    if (it == top.node->end()) return false;
    _stack.push_back({&*it, top.pointer + "/" + JsonPointerEscape(name), {}, false});
    return true;
}

void JsonReader::EndField() { _stack.pop_back(); }

void JsonReader::Value(bool& v) {
    if (!Node().is_boolean()) Expected("true or false");
    v = Node().get<bool>();
}

void JsonReader::Value(int& v) {
    const Json& j = Node();
    // The library also counts unsigned numbers as integers. Reading those as signed 64-bit would
    // wrap, turning 18446744073709551615 into -1 and passing the range test, so they get their own
    // branch.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        auto x = j.get<std::int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            Fail("an integer in the 32-bit range, got " + j.dump());
        v = static_cast<int>(x);
        return;
    }
    if (j.is_number_unsigned()) {
        auto x = j.get<std::uint64_t>();
        if (x > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail("an integer in the 32-bit range, got " + j.dump());
        v = static_cast<int>(x);
        return;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts 3.0 as 3 and refuses 2.5. The range must be tested before the cast, since
        // converting a double outside the int range is undefined.
        if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            Fail("an integer, got " + j.dump());
        v = static_cast<int>(d);
        return;
    }
    Expected("an integer");
}

// Takes the node as an argument because vector and colour components get no frame of their own; a
// failure therefore points at the whole array.
float JsonReader::Number(const Json& j, const std::string& what) {
    if (!j.is_number()) Expected(what);
    double d = j.get<double>();
    // Infinities and NaN pass only when the resolver allows runtime values. A finite number too
    // large for a float, such as 1e39, is refused even then.
    if (!std::isfinite(d) && _refs && _refs->runtimeValues) return static_cast<float>(d);
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(what + " in the float range");
    return static_cast<float>(d);
}

void JsonReader::Value(float& v) { v = Number(Node(), "a number"); }

void JsonReader::Value(std::string& v) {
    if (!Node().is_string()) Expected("a string");
    v = Node().get<std::string>();
}

void JsonReader::Value(Vec2& v) {
    const Json& j = Node();
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) Expected("an array of 2 numbers");
    v = {Number(j[0], "a number"), Number(j[1], "a number")};
}

void JsonReader::Value(Vec3& v) {
    const Json& j = Node();
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        Expected("an array of 3 numbers");
    v = {Number(j[0], "a number"), Number(j[1], "a number"), Number(j[2], "a number")};
}

void JsonReader::Value(Color& v) {
    const Json& j = Node();
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The digits are checked before std::stoi, which would otherwise throw its own exception
        // or stop quietly at the first bad character.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) Fail("a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Component i is the two digits at 1 + 2i: "#ff8000" gives 255/255, 128/255 and 0, so
        // about 1, 0.5 and 0, with alpha 1.
        auto byte = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Expected("a colour: an array of 3 or 4 numbers or \"#rrggbb\"");
    // An array of three leaves alpha at 1. Components are not clamped, so values above 1 are kept.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) c[i] = Number(j[i], "a colour component");
    v = {c[0], c[1], c[2], c[3]};
}

void JsonReader::Value(Quat& v) {
    const Json& j = Node();
    if (j.is_array() && j.size() == 3) {
        v = Quat::Euler(Number(j[0], "a number"), Number(j[1], "a number"), Number(j[2], "a number"));
        return;
    }
    // Four numbers are x, y, z, w, the form JsonWriter emits; they are normalized on the way in.
    if (j.is_array() && j.size() == 4) {
        v = Quat{Number(j[0], "a number"), Number(j[1], "a number"), Number(j[2], "a number"), Number(j[3], "a number")}
                .normalized();
        return;
    }
    Expected("a rotation: Euler angles [x, y, z] in degrees");
}

void JsonReader::Value(LayerMask& v) {
    const Json& j = Node();
    if (!j.is_array()) Expected("a list of layer names");
    // Collected in a local, so a bad entry leaves the caller's mask untouched. Repeated names just
    // set the same bit again.
    LayerMask m;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Each entry gets a frame so that an error names the entry, such as /mask/1, and not the
        // list.
        _stack.push_back({&j[i], _stack.back().pointer + "/" + std::to_string(i), {}, false});
        if (!j[i].is_string()) Expected("a layer name");
        int layer = Layers::NameToLayer(j[i].get<std::string>());
        if (layer < 0) Fail("a known layer name, got \"" + j[i].get<std::string>() + "\"");
        m.bits |= 1u << layer;
        _stack.pop_back();
    }
    v = m;
}

void JsonReader::Enum(int& v, std::span<const EnumEntry> entries) {
    // The joined names serve only the error messages. Matching is exact, including case.
    std::string names;
    for (auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    if (!Node().is_string()) Expected("one of " + names);
    const std::string& s = Node().get_ref<const std::string&>();
    for (auto& e : entries)
        if (s == e.name) {
            v = e.value;
            return;
        }
    Fail("one of " + names + ", got \"" + s + "\"");
}

void JsonReader::ObjectRef(RefSlot& slot) {
    const Json& j = Node();
    if (j.is_null()) {
        slot.set(slot.ref, nullptr);
        return;
    }
    if (!j.is_object()) Expected("a reference {\"ref\": id} or {\"asset\": path}");
    // Refuses members outside the given list, so {"asset": path, "component": name} fails and the
    // extra member is not ignored.
    auto check = [&](std::initializer_list<const char*> allowed) {
        for (auto& item : j.items()) {
            const std::string& k = item.key();
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }) == allowed.end())
                Fail("a reference without a \"" + k + "\" member");
        }
    };
    if (auto a = j.find("asset"); a != j.end()) {
        check({"asset"});
        if (!a->is_string()) Fail("an asset path");
        if (!_refs || !_refs->loadAsset) Fail("no asset reference here");
        Asset* asset = nullptr;
        try {
            asset = _refs->loadAsset(a->get<std::string>());
        } catch (const ContentError& e) {
            // A file that is missing or outside the content folder is this reference's fault.
            if (e.file() == a->get<std::string>() && e.pointer().empty()) Fail(e.expected() + ": \"" + e.file() + "\"");
            // An error from another file, or with a pointer of its own, already names the right
            // place and goes on unchanged.
            throw;
        }
        if (!slot.set(slot.ref, asset)) Fail("an asset of type " + slot.typeName());
        return;
    }
    // An index into the resolver's live objects. With two of them, {"live": 1} takes the second,
    // while {"live": 2} falls through and fails below for lack of a "ref".
    if (auto l = j.find("live"); l != j.end() && _refs && l->is_number_unsigned() && l->get<std::size_t>() < _refs->live.size()) {
        if (!slot.set(slot.ref, _refs->live[l->get<std::size_t>()])) Fail("a reference to a " + slot.typeName());
        return;
    }
    auto r = j.find("ref");
    if (r == j.end() || !r->is_string()) Fail("a reference {\"ref\": id} or {\"asset\": path}");
    check({"ref", "component"});
    std::string component;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) Fail("a component type name");
        component = c->get<std::string>();
    }
    if (!_refs || !_refs->deferRef) Fail("no object reference here");
    // The id is not looked up here. The resolver gets the slot together with the pointer of this
    // reference, and an empty component name when none was given.
    _refs->deferRef(slot, r->get<std::string>(), component, _stack.back().pointer);
}

void JsonReader::Template(TemplateRef& v) {
    const Json& j = Node();
    if (j.is_null()) {
        v = TemplateRef();
        return;
    }
    // The object and presence tests must come first, because indexing a const JSON object with a
    // missing key is not checked by the library. The size test refuses extra members.
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string() || j.size() != 1)
        Expected("a template reference {\"template\": path}");
    if (!_refs || !_refs->loadTemplate) Fail("no template reference here");
    const std::string path = j["template"].get<std::string>();
    try {
        v = _refs->loadTemplate(path);
    } catch (const ContentError& e) {
        // As for assets, a failure of the named file as a whole is reported at this reference.
        if (e.file() == path && e.pointer().empty()) Fail(e.expected() + ": \"" + e.file() + "\"");
        throw;
    }
}

// Ignores the caller's size and returns the array's own, which the caller must use as the element
// count. The writer returns the size it was given, so one loop serves both directions.
std::size_t JsonReader::BeginList(std::size_t) {
    if (!Node().is_array()) Expected("an array");
    return Node().size();
}

// The index must be below the size returned by BeginList; the library does not check it.
void JsonReader::BeginElement(std::size_t i) {
    const Json& arr = Node();
    _stack.push_back({&arr[i], _stack.back().pointer + "/" + std::to_string(i), {}, false});
}

void JsonReader::EndElement() { _stack.pop_back(); }

void JsonReader::BeginRecord() {
    if (!Node().is_object()) Expected("an object");
    _stack.back().record = true;
}

// Finds the first member nobody asked for. If only "hp" was read and the file has "hpp", the error
// points at "hpp" and lists "hp" as known. It does not pop the frame; EndField or EndElement does.
void JsonReader::EndRecord() {
    Frame& top = _stack.back();
    if (_ignoreUnknown || !top.node->is_object()) return;
    for (auto& [key, val] : top.node->items()) {
        (void)val;
        if (std::find(top.used.begin(), top.used.end(), key) == top.used.end()) {
            std::string known;
            for (auto& u : top.used) known += (known.empty() ? "" : ", ") + u;
            throw ContentError(_file, top.pointer + "/" + JsonPointerEscape(key),
                               "a known field (" + (known.empty() ? std::string("none") : known) + "), got \"" + key + "\"");
        }
    }
}

// An empty result means null, so no record.
std::string JsonReader::BeginPolymorphic(const std::string&) {
    const Json& j = Node();
    if (j.is_null()) return {};
    if (!j.is_object()) Expected("an object with a \"type\"");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) Fail("an object with a \"type\" naming its record type");
    BeginRecord();
    // Without this, EndRecord would refuse "type" as an unknown field.
    MarkUsed("type");
    std::string type = t->get<std::string>();
    // An empty name would look to the caller like the null case.
    if (type.empty()) Fail("a record type name");
    return type;
}

void JsonReader::EndPolymorphic() {
    if (Node().is_object()) EndRecord();
}

// ------------------------------------------------------------------------------------- writer

JsonWriter::JsonWriter(Json& out, std::function<Json(Object*)> writeRef) : _writeRef(std::move(writeRef)) {
    _stack.push_back(&out);
}

bool JsonWriter::BeginField(const char* name) {
    // An existing object is kept, so members already written, such as "type", survive.
    if (!Node().is_object()) Node() = Json::object();
    // Indexing creates the member as null, and the value call that follows fills it in.
    _stack.push_back(&Node()[name]);
    return true;
}
void JsonWriter::EndField() { _stack.pop_back(); }
void JsonWriter::Value(bool& v) { Node() = v; }
void JsonWriter::Value(int& v) { Node() = v; }
void JsonWriter::Value(float& v) { Node() = v; }
void JsonWriter::Value(std::string& v) { Node() = v; }
void JsonWriter::Value(Vec2& v) { Node() = Json::array({v.x, v.y}); }
void JsonWriter::Value(Vec3& v) { Node() = Json::array({v.x, v.y, v.z}); }
void JsonWriter::Value(Color& v) { Node() = Json::array({v.r, v.g, v.b, v.a}); }
void JsonWriter::Value(Quat& v) { Node() = Json::array({v.x, v.y, v.z, v.w}); }
void JsonWriter::Value(LayerMask& v) {
    Json arr = Json::array();
    // Names come out in bit order: a mask of 33 writes the names of layers 0 and 5.
    for (int i = 0; i < 32; ++i)
        if (v.Contains(i)) arr.push_back(Layers::LayerToName(i));
    Node() = std::move(arr);
}
void JsonWriter::Enum(int& v, std::span<const EnumEntry> entries) {
    // When several entries share a value, the first one's name is written. A value without an
    // entry becomes null.
    for (auto& e : entries)
        if (e.value == v) {
            Node() = e.name;
            return;
        }
    Node() = nullptr;
}
void JsonWriter::ObjectRef(RefSlot& slot) {
    Object* o = slot.get(slot.ref);
    if (!o) {
        Node() = nullptr;
    } else if (auto* a = dynamic_cast<Asset*>(o)) {
        Node() = Json{{"asset", a->path()}};
    } else {
        Node() = _writeRef ? _writeRef(o) : Json(nullptr);
    }
}
void JsonWriter::Template(TemplateRef& v) { Node() = v ? Json{{"template", v.path()}} : Json(nullptr); }
std::size_t JsonWriter::BeginList(std::size_t size) {
    Node() = Json::array();
    return size;
}
void JsonWriter::BeginElement(std::size_t) {
    Node().push_back(nullptr);
    // The next push_back may move the elements and leave this pointer dangling, so EndElement must
    // come before another BeginElement on the same list.
    _stack.push_back(&Node().back());
}
void JsonWriter::EndElement() { _stack.pop_back(); }
void JsonWriter::BeginRecord() {
    // Gives a record without fields an empty object in place of null.
    if (!Node().is_object()) Node() = Json::object();
}
std::string JsonWriter::BeginPolymorphic(const std::string& current) {
    if (current.empty()) {
        Node() = nullptr;
    } else {
        // Replaces whatever the node held, so this must come before the record's fields are
        // written.
        Node() = Json::object();
        Node()["type"] = current;
    }
    return current;
}
void JsonWriter::Fail(const std::string& expected) { throw std::logic_error("writing content: " + expected); }

}  // namespace Engine::detail
