#pragma once
// Loading of authored content: scenes, templates and assets from the content folder, template
// instances with overrides, and copies of templates and live objects. A bad file fails whole with a
// ContentError naming the file and the JSON pointer; nothing of it enters the game.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class World;

class Content {
public:
    // The process's content folder (default: the project's content/). Reads its layer names
    // (assets/layers.json, when there is one); throws ContentError when that file is bad.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Drops cached templates (assets stay: references to them are held everywhere).
    static void ClearTemplateCache();

    // The bytes of any content file, JSON or not (bakes, images), under the same rules as every
    // content read: a regular file, inside the content folder once links are resolved, at most 32 MB.
    // Throws ContentError naming the file and what it should have been.
    static std::string ReadFile(const std::string& relative);

    // Paths are relative to the content root, e.g. "templates/enemies/goblin.json".
    static std::shared_ptr<const TemplateData> LoadTemplate(const std::string& path);  // throws ContentError
    // Loads a template from JSON text as if it were a file named `fileName`, outside the template
    // cache, with the same checks; for tests and tools. Throws ContentError.
    static std::shared_ptr<const TemplateData> LoadTemplateFromText(const std::string& text, const std::string& fileName);
    static Asset* LoadAsset(const std::string& path);                                   // throws ContentError
    template <class T>
    static T* LoadAsset(const std::string& path) {
        Asset* a = LoadAsset(path);
        T* t = dynamic_cast<T*>(a);
        if (!t) throw ContentError(path, "", "an asset of type " + TypeName<T>());
        return t;
    }

    // Builds the roots of "scenes/<name>.scene.json", detached. Throws ContentError.
    static std::vector<std::unique_ptr<SceneObject>> BuildScene(const std::string& name);
    // Builds one detached copy of a template (its single root object).
    static std::unique_ptr<SceneObject> BuildTemplate(const TemplateData& data);
    // Builds objects from JSON text as if it were a file named `fileName`; for tests and tools.
    static std::vector<std::unique_ptr<SceneObject>> BuildFromText(const std::string& text,
                                                                   const std::string& fileName);
    // Reads an asset from JSON text as if it were a file named `fileName`, outside the asset cache;
    // for tests and tools. Throws ContentError.
    static std::unique_ptr<Asset> BuildAssetFromText(const std::string& text, const std::string& fileName);

    // Makes the world load scenes through this content folder.
    static void Install(World& world);
};

// Copies of a template or of a live object, placed and active; components created on return.
SceneObject* Instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    SceneObject* o = Instantiate(templ, position, rotation, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

// Layer names used by content ("Default", "UI", the game's own); set from content/assets/layers.json.
class Layers {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void Set(int layer, const std::string& name);
};

}  // namespace Engine
