#pragma once
// Internal to engine/content: the JSON reader and writer behind content loading, cloning and the
// record serializer. Not part of the engine's public surface (it exposes nlohmann types).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Reflector.h"

namespace Engine::detail {

using Json = nlohmann::json;

// Parses with a nesting limit and rejects duplicate keys; errors are ContentErrors naming the file.
Json ParseJson(const std::string& text, const std::string& file);
const char* JsonTypeName(const Json& j);

// What a reader does with references it meets.
struct RefResolver {
    // {"ref": id[, "component": type]}: resolved after the whole file is built.
    std::function<void(RefSlot slot, const std::string& id, const std::string& component, const std::string& pointer)>
        deferRef;
    std::function<Asset*(const std::string& path)> loadAsset;
    std::function<TemplateRef(const std::string& path)> loadTemplate;
    // {"live": index}: an object outside a copied tree.
    std::vector<Object*> live;
    // Reading a copy of live objects: a non-finite float is a value the game reached, not an
    // authoring mistake, and is kept.
    bool runtimeValues = false;
};

class JsonReader : public Reflector {
public:
    JsonReader(const Json& root, std::string file, std::string pointer, RefResolver* refs, bool ignoreUnknown);
    bool reading() const override { return true; }
    bool BeginField(const char* name) override;
    void EndField() override;
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(float& v) override;
    void Value(std::string& v) override;
    void Value(Vec2& v) override;
    void Value(Vec3& v) override;
    void Value(Color& v) override;
    void Value(Quat& v) override;
    void Value(LayerMask& v) override;
    void Enum(int& v, std::span<const EnumEntry> entries) override;
    void ObjectRef(RefSlot& slot) override;
    void Template(TemplateRef& v) override;
    std::size_t BeginList(std::size_t size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndList() override {}
    void BeginRecord() override;
    void EndRecord() override;
    std::string BeginPolymorphic(const std::string& current) override;
    void EndPolymorphic() override;
    [[noreturn]] void Fail(const std::string& expected) override;

    // Keys the caller handles itself (e.g. "type" of a component).
    void MarkUsed(const std::string& key);

private:
    struct Frame {
        const Json* node;
        std::string pointer;
        std::vector<std::string> used;
        bool record = false;
    };
    const Json& Node() const { return *_stack.back().node; }
    [[noreturn]] void Expected(const std::string& what);
    float Number(const Json& j, const std::string& what);

    std::vector<Frame> _stack;
    std::string _file;
    RefResolver* _refs;
    bool _ignoreUnknown;
};

class JsonWriter : public Reflector {
public:
    // `writeRef` turns a referenced object into its JSON form; null writes null for every ref.
    explicit JsonWriter(Json& out, std::function<Json(Object*)> writeRef = {});
    bool reading() const override { return false; }
    bool BeginField(const char* name) override;
    void EndField() override;
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(float& v) override;
    void Value(std::string& v) override;
    void Value(Vec2& v) override;
    void Value(Vec3& v) override;
    void Value(Color& v) override;
    void Value(Quat& v) override;
    void Value(LayerMask& v) override;
    void Enum(int& v, std::span<const EnumEntry> entries) override;
    void ObjectRef(RefSlot& slot) override;
    void Template(TemplateRef& v) override;
    std::size_t BeginList(std::size_t size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndList() override {}
    void BeginRecord() override;
    void EndRecord() override {}
    std::string BeginPolymorphic(const std::string& current) override;
    void EndPolymorphic() override {}
    void Fail(const std::string& expected) override;

private:
    Json& Node() { return *_stack.back(); }
    std::vector<Json*> _stack;
    std::function<Json(Object*)> _writeRef;
};

}  // namespace Engine::detail
