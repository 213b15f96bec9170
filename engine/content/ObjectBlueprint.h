#pragma once
// Internal to engine/content: a built object tree recorded once, field by field, through each
// type's Reflect, so that copies of a template are made without reading its JSON again. References
// inside the tree are kept as places in it and point into each copy; assets are shared.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class ObjectBlueprint {
public:
    // Records `root` and its descendants. Null when some type's Reflect does not read back what it
    // wrote (the caller then builds from the file as before).
    static std::unique_ptr<ObjectBlueprint> Record(const SceneObject& root, const std::string& file);

    // A new detached tree like the recorded one. Throws ContentError (e.g. a template a field names
    // can no longer be loaded).
    std::unique_ptr<SceneObject> Build() const;

    struct FieldName { std::string name; };      // kept as text: a Reflect may name a field from a temporary
    struct ListSize { std::size_t size; };
    struct TypeName { std::string name; };       // a polymorphic record's type, empty for none
    struct Place { int index; };                 // an object of the tree, by its place in pre-order
    struct Outside { Object* target; };          // an asset, or null
    struct TemplatePath { std::string path; };   // empty for no template
    using Entry = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Quat, LayerMask, FieldName,
                               ListSize, TypeName, Place, Outside, TemplatePath>;

private:
    struct Part {
        std::string typeName;
        const std::function<std::unique_ptr<Object>()>* make = nullptr;  // the registry's maker of it
        std::vector<Entry> fields;
    };
    struct Node {
        const std::string* name = nullptr;  // pooled: every copy shares it
        bool active = true;
        int layer = 0;
        Vec3 position, scale;
        Quat rotation;
        int childCount = 0;
        std::vector<Part> parts;
    };
    ObjectBlueprint() = default;
    static bool Write(const SceneObject& root, std::vector<Node>& nodes);  // false: an unregistered component
    static bool Same(const std::vector<Node>& a, const std::vector<Node>& b);

    std::vector<Node> _nodes;  // pre-order
    std::string _file;         // for errors
};

}  // namespace Engine
