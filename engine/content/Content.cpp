/*
 * Builds scene objects, templates and assets from JSON documents below one content folder.
 * BuildEntries walks a document into objects, sets references by id aside and resolves them once
 * every object of that file exists; scene builds and template checks then validate the components.
 * Templates and assets are cached in one shared ContentState, and LoadScope takes back what a
 * failed load cached. Instantiate reuses these builders: a template copy comes from its blueprint
 * or document, a live object is written to JSON and built again. Content problems travel as
 * ContentError with file and JSON pointer until a copy function logs them or the scene factory
 * returns their text.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/content/JsonReflectors.h"
#include "engine/content/ObjectBlueprint.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StrictJson.h"
#include "engine/core/World.h"

namespace Engine {

using detail::Json;
using detail::JsonReader;

// The document is kept even when a blueprint exists, because BuildInstance builds nested instances
// from it: they need every root and a list of their components.
struct TemplateData {
    std::string path;
    Json doc;
    // The first root as built once at load; copies are made from it. Null: copies read `doc`.
    std::unique_ptr<ObjectBlueprint> blueprint;
    // The blueprint records just the first root; this count lets BuildTemplate warn that the
    // others are left out.
    std::size_t rootCount = 0;
};

// Returns a reference, so an empty TemplateRef needs a string that outlives the call.
const std::string& TemplateRef::path() const {
    static const std::string empty;
    return _data ? _data->path : empty;
}

namespace {

// Thrown by the file reader, which does not know who asked. Its callers turn it into a
// ContentError; `expected` points at one of the constant texts below, so nothing owns it.
struct MissingFile {
    std::string path;
    const char* expected;
};

struct ContentState {
    std::filesystem::path root = "content";
    std::map<std::string, std::shared_ptr<TemplateData>> templates;
    // LoadAsset hands out raw pointers to these objects. Each has its own allocation, so its
    // address holds while the map grows, and SetRoot and ClearTemplateCache leave this map alone.
    std::map<std::string, std::unique_ptr<Asset>> assets;
    std::vector<std::string> instancing;  // templates being instanced, to refuse cycles
    // What the loads in progress have cached (true: an asset), so that a failed load takes back
    // everything it brought in: an asset loaded through it may refer to it.
    std::vector<std::pair<bool, std::string>> cachedByLoads;
    int loadDepth = 0;
};
ContentState& State() {
    static ContentState s;
    return s;
}

// One load of a template or an asset, nested loads included.
class LoadScope {
public:
    // Remembers how long the list was when this load began. If an outer load has cached one entry,
    // a nested load gets mark 1, and its failure drops entries from index 1 on while the outer one
    // stays.
    LoadScope() : _mark(State().cachedByLoads.size()) { ++State().loadDepth; }
    ~LoadScope() {
        // A nested load that succeeds leaves its entries listed, because an outer load may still
        // fail and must then take them back too. Once the outermost load ends, nothing can be
        // taken back any more.
        if (--State().loadDepth == 0) State().cachedByLoads.clear();
    }
    // A copy would lower loadDepth twice for one increase.
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    static void Cached(bool asset, const std::string& path) { State().cachedByLoads.emplace_back(asset, path); }
    // Drops, newest first, everything cached since this load began.
    void Failed() {
        auto& s = State();
        while (s.cachedByLoads.size() > _mark) {
            // Taken by value, since pop_back destroys the entry before its path is used.
            auto [asset, path] = s.cachedByLoads.back();
            s.cachedByLoads.pop_back();
            if (asset)
                s.assets.erase(path);
            else
                s.templates.erase(path);
        }
    }

private:
    std::size_t _mark;
};

// Content paths stay inside the content folder.
std::string CheckedPath(const std::string& path, const std::string& file, const std::string& pointer) {
    // Looks at the text alone; links are followed and checked when the file is read. Whole parts
    // between slashes are compared, so "a/../b" and "a//b" are refused while "a..b" passes.
    bool bad = path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
               path.find('\0') != std::string::npos;
    std::stringstream ss(path);
    std::string part;
    while (!bad && std::getline(ss, part, '/'))
        if (part == ".." || part.empty()) bad = true;
    if (bad) throw ContentError(file, pointer, "a relative path inside the content folder, got \"" + path + "\"");
    return path;
}

// What a content path may not lead to; the texts are the `expected` of the ContentError.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
const char* const kMissingFile = "an existing, readable file";
const char* const kFolderNotFile = "a file, not a folder";
const char* const kSpecialFile = "a regular file (not a pipe or a device)";
const char* const kLinkOutside = "a file inside the content folder (a link leads out of it)";
const char* const kFileTooLarge = "a file of at most 32 MB";

// The texts above double as codes. A new reason thrown by ReadFile belongs in this list too, or
// BuildInstance will pass it on without pointing at the instance entry.
bool IsFileProblem(const std::string& expected) {
    for (const char* p : {kMissingFile, kFolderNotFile, kSpecialFile, kLinkOutside, kFileTooLarge})
        if (expected == p) return true;
    return false;
}

// Reads a regular file under the size cap whose real path (links resolved) lies in the content
// folder: a pipe would block for ever, a device may never end, and a link must not reach out.
std::string ReadFile(const std::string& relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path full = State().root / relative;
    // Follows links, so a link whose target is gone counts as a missing file.
    const fs::file_status st = fs::status(full, ec);
    if (!fs::exists(st)) throw MissingFile{relative, kMissingFile};
    const fs::path real = fs::canonical(full, ec), root = fs::canonical(State().root, ec);
    if (real.empty() || root.empty()) throw MissingFile{relative, kMissingFile};
    // Compares whole path components, not characters: with the root /data/content, a file in
    // /data/content2 differs at the last component and is refused. Reaching the root's end means
    // that all of its components matched.
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    (void)realAt;
    if (rootEnd != root.end()) throw MissingFile{relative, kLinkOutside};
    if (fs::is_directory(st)) throw MissingFile{relative, kFolderNotFile};
    if (!fs::is_regular_file(st)) throw MissingFile{relative, kSpecialFile};
    if (fs::file_size(real, ec) > kMaxFileBytes) throw MissingFile{relative, kFileTooLarge};
    std::ifstream in(real, std::ios::binary);
    if (!in) throw MissingFile{relative, kMissingFile};
    std::string text;
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount still holds the bytes it got; the
    // second condition keeps them. An empty file skips the loop and gives an empty text.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) throw MissingFile{relative, kFileTooLarge};  // grew since the check
    }
    // Tells a real read error from the normal end of the file.
    if (in.bad()) throw MissingFile{relative, kMissingFile};
    return text;
}

// The empty pointer means that the file itself is the problem, not something in it. BuildInstance
// relies on this to tell the two apart.
Json ReadJson(const std::string& relative) {
    try {
        return detail::ParseJson(ReadFile(relative), relative);
    } catch (const MissingFile& m) {
        throw ContentError(relative, "", m.expected);
    }
}

// Remembers where a component came from, so that a later validation error can name the place. The
// component belongs to its object, so the list is usable only while the built objects live.
struct ComponentSite {
    Component* component;
    std::string file, pointer;
};

// One build of objects from one file; instances inside it get builds of their own.
struct FileBuild {
    std::string file;
    // Ids count within one file only. The objects are owned elsewhere by unique_ptr, and moving
    // those pointers about does not change the addresses kept here.
    std::unordered_map<std::string, SceneObject*> ids;
    struct Pending {
        RefSlot slot;
        std::string id, component, pointer;
    };
    std::vector<Pending> pending;
    // Nested instance builds add to the same list, so one Validate call covers the whole tree.
    std::vector<ComponentSite>* sites;
    detail::RefResolver resolver;

    // The first callback captures `this`, so a FileBuild has to stay where it was constructed.
    FileBuild(std::string f, std::vector<ComponentSite>* s) : file(std::move(f)), sites(s) {
        // A reference may name an object further down the file, so it is queued here and set by
        // ResolveRefs.
        resolver.deferRef = [this](RefSlot slot, const std::string& id, const std::string& comp, const std::string& ptr) {
            pending.push_back({slot, id, comp, ptr});
        };
        resolver.loadAsset = [](const std::string& path) { return Content::LoadAsset(path); };
        resolver.loadTemplate = [](const std::string& path) { return TemplateRef(Content::LoadTemplate(path)); };
    }
};

std::vector<std::unique_ptr<SceneObject>> BuildEntries(const Json& doc, FileBuild& fb);
std::vector<std::unique_ptr<SceneObject>> BuildEntry(const Json& node, const std::string& ptr, FileBuild& fb);

// Reads the placement fields shared by objects and instances.
struct Placement {
    // The has-flags tell a field that was left out from one that repeats the default. Apply writes
    // just the given ones, so an instance keeps its template's other values.
    std::string name;
    bool hasName = false;
    bool active = true, hasActive = false;
    int layer = 0;
    bool hasLayer = false;
    Vec3 position, scale = Vec3::one();
    Quat rotation;
    bool hasPosition = false, hasRotation = false, hasScale = false;

    void Read(JsonReader& r, const Json& node, const std::string& file, const std::string& ptr) {
        hasName = r.BeginField("name");
        if (hasName) { r.Value(name); r.EndField(); }
        hasActive = r.BeginField("active");
        if (hasActive) { r.Value(active); r.EndField(); }
        hasPosition = r.BeginField("position");
        if (hasPosition) { r.Value(position); r.EndField(); }
        hasRotation = r.BeginField("rotation");
        if (hasRotation) { r.Value(rotation); r.EndField(); }
        hasScale = r.BeginField("scale");
        if (hasScale) { r.Value(scale); r.EndField(); }
        // A layer may be a name or a number, so it is taken from the node directly and the reader
        // is told that the field was handled.
        r.MarkUsed("layer");
        if (auto it = node.find("layer"); it != node.end()) {
            hasLayer = true;
            if (it->is_string()) {
                // Names become numbers while reading, so "Water" gives 4 by default. Layer names
                // have to be loaded before the content that uses them; SetRoot sees to that.
                layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0)
                    throw ContentError(file, ptr + "/layer", "a known layer name, got \"" + it->get<std::string>() + "\"");
            } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
                layer = it->get<int>();
            } else {
                throw ContentError(file, ptr + "/layer", "a layer name or a layer number 0..31");
            }
        }
    }
    void Apply(SceneObject& o) const {
        if (hasName) o.name(name);
        if (hasActive) o._activeSelfForBuild(active);
        if (hasLayer) o.layer(layer);
        if (hasPosition) o.transform()->localPosition(position);
        if (hasRotation) o.transform()->localRotation(rotation);
        if (hasScale) o.transform()->localScale(scale);
    }
};

// An entry under "components" holds its type next to its fields, so that key is marked as handled.
// An override is already keyed by the component's type and passes false.
void ReadComponentFields(Component& c, const Json& node, const std::string& file, const std::string& ptr,
                         detail::RefResolver& resolver, bool markType) {
    JsonReader r(node, file, ptr, &resolver, false);
    r.BeginRecord();
    if (markType) r.MarkUsed("type");
    c.Reflect(r);
    r.EndRecord();
}

// Builds one object with its components and, through BuildEntry, its whole subtree. If something
// throws, the unique_ptr frees what was built so far.
std::unique_ptr<SceneObject> BuildObject(const Json& node, const std::string& ptr, FileBuild& fb) {
    auto obj = std::make_unique<SceneObject>("Object");
    JsonReader r(node, fb.file, ptr, &fb.resolver, false);
    r.BeginRecord();
    std::string id;
    if (r.BeginField("id")) {
        r.Value(id);
        r.EndField();
        // Entered before components and children are read, so a repeated id anywhere below is
        // noticed. emplace does not replace an existing entry; its false result is the sign of a
        // duplicate.
        if (!fb.ids.emplace(id, obj.get()).second)
            throw ContentError(fb.file, ptr + "/id", "an id used once in this file, but \"" + id + "\" is used again");
    }
    Placement p;
    p.Read(r, node, fb.file, ptr);
    p.Apply(*obj);
    r.MarkUsed("components");
    if (auto comps = node.find("components"); comps != node.end()) {
        std::string cptr = ptr + "/components";
        if (!comps->is_array()) throw ContentError(fb.file, cptr, "an array of components");
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const Json& cn = (*comps)[i];
            std::string ip = cptr + "/" + std::to_string(i);
            if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string())
                throw ContentError(fb.file, ip, "a component {\"type\": name, ...fields}");
            std::string type = cn["type"].get<std::string>();
            auto made = TypeRegistry::Instance().Create(type, TypeRegistry::Kind::Component);
            if (!made) throw ContentError(fb.file, ip + "/type", "a registered component type, got \"" + type + "\"");
            // The cast relies on having asked the registry for Kind::Component.
            std::unique_ptr<Component> comp(static_cast<Component*>(made.release()));
            // The fields are filled in before the object receives the component, so AddComponent
            // gets it with its content values in place.
            ReadComponentFields(*comp, cn, fb.file, ip, fb.resolver, true);
            fb.sites->push_back({comp.get(), fb.file, ip});
            obj->AddComponent(std::move(comp));
        }
    }
    // One child entry can add several children, when it is an instance of a template with more
    // than one root.
    r.MarkUsed("children");
    if (auto kids = node.find("children"); kids != node.end()) {
        std::string kptr = ptr + "/children";
        if (!kids->is_array()) throw ContentError(fb.file, kptr, "an array of objects");
        for (std::size_t i = 0; i < kids->size(); ++i)
            for (auto& child : BuildEntry((*kids)[i], kptr + "/" + std::to_string(i), fb)) obj->AdoptChild(std::move(child));
    }
    r.EndRecord();
    return obj;
}

std::vector<std::unique_ptr<SceneObject>> BuildTemplateRoots(const TemplateData& data, std::vector<ComponentSite>* sites);

// Runs after all objects of the file exist. A reference that names a component must find it and
// fit its slot. One without is tried as the object, then as its transform, then as each component
// in order, and the first that the slot accepts wins.
void ResolveRefs(FileBuild& fb) {
    for (auto& p : fb.pending) {
        auto it = fb.ids.find(p.id);
        if (it == fb.ids.end())
            throw ContentError(fb.file, p.pointer, "the id of an object in this file, got \"" + p.id + "\"");
        SceneObject* target = it->second;
        if (!p.component.empty()) {
            Component* c = TypeRegistry::FindComponentByName(*target, p.component);
            if (!c)
                throw ContentError(fb.file, p.pointer,
                                   "a " + p.component + " component on the object \"" + p.id + "\"");
            // set reports whether the target's type suits the slot, so a false result is a type
            // mismatch in the content.
            if (!p.slot.set(p.slot.ref, c))
                throw ContentError(fb.file, p.pointer, "a reference to a " + p.slot.typeName() + ", got " + p.component);
            continue;
        }
        if (p.slot.set(p.slot.ref, target) || p.slot.set(p.slot.ref, target->transform())) continue;
        bool done = false;
        for (auto& c : target->components())
            if (p.slot.set(p.slot.ref, c.get())) {
                done = true;
                break;
            }
        if (!done)
            throw ContentError(fb.file, p.pointer,
                               "a reference to a " + p.slot.typeName() + ", but the object \"" + p.id + "\" has none");
    }
    fb.pending.clear();
}

// Builds a template's objects inside another file, then lays the instance's own id, placement and
// overrides over them. The order matters: the template is complete with its own references
// resolved before anything is changed.
std::vector<std::unique_ptr<SceneObject>> BuildInstance(const Json& node, const std::string& ptr, FileBuild& fb) {
    JsonReader r(node, fb.file, ptr, &fb.resolver, false);
    r.BeginRecord();
    std::string path;
    r.BeginField("instance");
    r.Value(path);
    r.EndField();
    path = CheckedPath(path, fb.file, ptr + "/instance");
    auto& stack = State().instancing;
    // The stack holds the templates being built right now. If A contains B and B contains A, the
    // second A is found here instead of recursing without end.
    if (std::find(stack.begin(), stack.end(), path) != stack.end())
        throw ContentError(fb.file, ptr + "/instance", "a template that does not contain itself, got \"" + path + "\"");
    std::shared_ptr<const TemplateData> data;
    try {
        data = Content::LoadTemplate(path);
    } catch (const ContentError& e) {
        // A problem with the file itself is reported at the instance entry that names it, where
        // the author can correct the path. Errors inside the template keep their own file and
        // pointer.
        if (e.file() == path && e.pointer().empty() && e.expected() == kMissingFile)
            throw ContentError(fb.file, ptr + "/instance", "an existing template file, got \"" + path + "\"");
        if (e.file() == path && e.pointer().empty() && IsFileProblem(e.expected()))
            throw ContentError(fb.file, ptr + "/instance", e.expected() + ": \"" + path + "\"");
        throw;
    }
    stack.push_back(path);
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        roots = BuildTemplateRoots(*data, fb.sites);
    } catch (...) {
        // Without this a failed build would leave its path on the stack, and a later use of the
        // same template would look like a cycle.
        stack.pop_back();
        throw;
    }
    stack.pop_back();

    std::string id;
    if (r.BeginField("id")) {
        r.Value(id);
        r.EndField();
        // The id belongs to the outer file and stands for the first root; BuildTemplateRoots
        // throws on an empty list, so there is one. Ids used inside the template stay private to
        // it.
        if (!fb.ids.emplace(id, roots.front().get()).second)
            throw ContentError(fb.file, ptr + "/id", "an id used once in this file, but \"" + id + "\" is used again");
    }
    Placement p;
    p.Read(r, node, fb.file, ptr);
    // With several roots it would be unclear which one a position or name is meant for, so such
    // fields are refused; overrides can still address each root.
    if (roots.size() != 1 && (p.hasName || p.hasActive || p.hasLayer || p.hasPosition || p.hasRotation || p.hasScale))
        throw ContentError(fb.file, ptr, "placement fields only for an instance of a template with one root");
    if (roots.size() == 1) p.Apply(*roots.front());

    r.MarkUsed("overrides");
    if (auto ov = node.find("overrides"); ov != node.end()) {
        std::string optr = ptr + "/overrides";
        if (!ov->is_object()) throw ContentError(fb.file, optr, "an object of overrides by object path");
        for (auto& [key, value] : ov->items()) {
            std::string kptr = optr + "/" + JsonPointerEscape(key);
            SceneObject* target = nullptr;
            if (roots.size() == 1) {
                // An empty key means the root itself; other keys are paths below it, without the
                // root's name.
                target = key.empty() ? roots.front().get() : roots.front()->Find(key);
            } else {
                // With several roots the first part of the key picks the root by name:
                // "Tower/Door" looks for "Door" below the root "Tower", and "Tower" alone is that
                // root. The first root of that name is taken.
                std::size_t slash = key.find('/');
                std::string first = key.substr(0, slash);
                for (auto& root : roots)
                    if (root->name() == first) {
                        target = slash == std::string::npos ? root.get() : root->Find(key.substr(slash + 1));
                        break;
                    }
            }
            if (!target) throw ContentError(fb.file, kptr, "the path of an object in \"" + path + "\", got \"" + key + "\"");
            if (!value.is_object()) throw ContentError(fb.file, kptr, "an object of object fields and components");
            JsonReader vr(value, fb.file, kptr, &fb.resolver, false);
            vr.BeginRecord();
            Placement op;
            op.Read(vr, value, fb.file, kptr);
            op.Apply(*target);
            for (auto& [ckey, cval] : value.items()) {
                // These keys were read by Placement above; the remaining ones are taken as
                // component type names.
                if (ckey == "name" || ckey == "active" || ckey == "position" || ckey == "rotation" || ckey == "scale" ||
                    ckey == "layer")
                    continue;
                vr.MarkUsed(ckey);
                std::string cptr = kptr + "/" + JsonPointerEscape(ckey);
                Component* c = TypeRegistry::FindComponentByName(*target, ckey);
                if (!c) throw ContentError(fb.file, cptr, "a component of the object \"" + key + "\", got \"" + ckey + "\"");
                if (!cval.is_object()) throw ContentError(fb.file, cptr, "an object of field values");
                // References in an override use the outer file's resolver, so they name objects of
                // that file, not of the template. The component is already in fb.sites, and
                // validation waits for the end of the build, so it judges the overridden values.
                ReadComponentFields(*c, cval, fb.file, cptr, fb.resolver, false);
            }
            vr.EndRecord();
        }
    }
    r.EndRecord();
    return roots;
}

// Returns a list because an instance may bring several roots; a plain object gives exactly one.
std::vector<std::unique_ptr<SceneObject>> BuildEntry(const Json& node, const std::string& ptr, FileBuild& fb) {
    if (!node.is_object()) throw ContentError(fb.file, ptr, "an object entry, got " + std::string(detail::JsonTypeName(node)));
    if (node.contains("instance")) return BuildInstance(node, ptr, fb);
    std::vector<std::unique_ptr<SceneObject>> out;
    out.push_back(BuildObject(node, ptr, fb));
    return out;
}

std::vector<std::unique_ptr<SceneObject>> BuildEntries(const Json& doc, FileBuild& fb) {
    if (!doc.is_object()) throw ContentError(fb.file, "", "an object with \"objects\"");
    for (auto& [k, v] : doc.items()) {
        (void)v;
        // Unknown keys are refused, so a misspelled "objects" is reported by its own name.
        if (k != "objects") throw ContentError(fb.file, "/" + JsonPointerEscape(k), "only \"objects\" at the top, got \"" + k + "\"");
    }
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) throw ContentError(fb.file, "/objects", "an array of objects");
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (std::size_t i = 0; i < it->size(); ++i)
        for (auto& o : BuildEntry((*it)[i], "/objects/" + std::to_string(i), fb)) roots.push_back(std::move(o));
    // Must come after the loop, as a reference may point forward to a later root. Until the return
    // the roots belong to this function, so an unknown id frees them all.
    ResolveRefs(fb);
    return roots;
}

// A FileBuild of its own keeps the template's ids apart from those of the file around it.
// Components are listed in `sites` but not validated here; that is left to the caller.
std::vector<std::unique_ptr<SceneObject>> BuildTemplateRoots(const TemplateData& data, std::vector<ComponentSite>* sites) {
    FileBuild fb(data.path, sites);
    auto roots = BuildEntries(data.doc, fb);
    if (roots.empty()) throw ContentError(data.path, "/objects", "at least one object");
    return roots;
}

// An empty string from ValidateContent means no complaint. The first problem ends the build,
// reported at the component's place in its file.
void Validate(const std::vector<ComponentSite>& sites) {
    for (auto& s : sites) {
        std::string problem = s.component->ValidateContent();
        if (!problem.empty()) throw ContentError(s.file, s.pointer, problem);
    }
}

std::vector<std::unique_ptr<SceneObject>> BuildTopLevel(const Json& doc, const std::string& file,
                                                       detail::RefResolver* extra = nullptr) {
    std::vector<ComponentSite> sites;
    FileBuild fb(file, &sites);
    // For copies of live objects: passes on the list of outside objects that "live" indices refer
    // to. Loading assets and templates still works as in any other build.
    if (extra) {
        fb.resolver.live = extra->live;
        fb.resolver.runtimeValues = extra->runtimeValues;
    }
    auto roots = BuildEntries(doc, fb);
    // Comes after references are resolved and overrides applied, so components are judged as they
    // will be used, and while `roots` still owns them.
    Validate(sites);
    return roots;
}

// ---- layers
struct LayerTable {
    std::string names[32];
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "IgnoreRaycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};
LayerTable& LayersState() {
    static LayerTable t;
    return t;
}

// All or nothing: a bad file leaves the names as they were and throws.
void LoadLayerNames() {
    const std::string file = "assets/layers.json";
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link to nowhere counts as present and is
    // reported by ReadJson. Only when there is no entry at all are the built-in names kept
    // quietly.
    if (!std::filesystem::exists(std::filesystem::symlink_status(State().root / file, ec))) return;
    Json doc = ReadJson(file);
    if (!doc.is_object()) throw ContentError(file, "", "an object {\"layers\": {name: number}}");
    for (auto& item : doc.items())
        if (item.key() != "layers")
            throw ContentError(file, "/" + JsonPointerEscape(item.key()), "only \"layers\" at the top, got \"" + item.key() + "\"");
    auto it = doc.find("layers");
    if (it == doc.end() || !it->is_object()) throw ContentError(file, "/layers", "an object of layer numbers by name");
    // Gathered here first and written to the table after the last check, which is what makes the
    // load all or nothing.
    std::vector<std::pair<int, std::string>> names;
    for (auto& item : it->items()) {
        const Json& num = item.value();
        // The range is checked on the full number: 4294967297 is no layer 1.
        bool ok = (num.is_number_unsigned() && num.get<std::uint64_t>() <= 31) ||
                  (num.is_number_integer() && !num.is_number_unsigned() && num.get<std::int64_t>() >= 0 &&
                   num.get<std::int64_t>() <= 31);
        if (!ok) throw ContentError(file, "/layers/" + JsonPointerEscape(item.key()), "a layer number 0..31, got " + num.dump());
        if (item.key().empty()) throw ContentError(file, "/layers/", "a layer name that is not empty");
        names.emplace_back(static_cast<int>(num.get<std::int64_t>()), item.key());
    }
    // Overwrites just the listed numbers; other names stay, also those from an earlier root. If
    // two names share a number, the later one wins.
    for (auto& [layer, name] : names) Layers::Set(layer, name);
}

}  // namespace

// ------------------------------------------------------------------------------- Content

void Content::SetRoot(const std::filesystem::path& root) {
    State().root = root;
    State().templates.clear();
    LoadLayerNames();
}

std::string Content::ReadFile(const std::string& relative) {
    try {
        return Engine::ReadFile(CheckedPath(relative, relative, ""));
    } catch (const MissingFile& m) {
        throw ContentError(relative, "", m.expected);
    }
}

const std::filesystem::path& Content::Root() { return State().root; }

// Data still held through a shared_ptr lives on; the next load of a path reads its file again.
void Content::ClearTemplateCache() { State().templates.clear(); }

namespace {
// The check build of a template: built once, every component validated, recorded for the copies.
void CheckAndRecord(TemplateData& data) {
    auto& stack = State().instancing;
    // The template's own path goes on the stack, so an instance of itself, direct or through
    // others, is refused by BuildInstance.
    stack.push_back(data.path);
    std::vector<ComponentSite> sites;
    try {
        auto roots = BuildTemplateRoots(data, &sites);
        Validate(sites);
        data.rootCount = roots.size();
        // Recorded after validation, so a blueprint comes from checked objects only. The roots
        // built here are freed at the end of the block.
        data.blueprint = ObjectBlueprint::Record(*roots.front(), data.path);
    } catch (...) {
        stack.pop_back();
        throw;
    }
    stack.pop_back();
}
}  // namespace

std::shared_ptr<const TemplateData> Content::LoadTemplate(const std::string& rawPath) {
    auto& cache = State().templates;
    // Only checked paths are ever cached, so a hit needs no check (copies look their fields' templates up here).
    if (auto it = cache.find(rawPath); it != cache.end()) return it->second;
    std::string path = CheckedPath(rawPath, rawPath, "");
    LoadScope scope;
    auto data = std::make_shared<TemplateData>();
    data->path = path;
    // Read before the cache is touched, so a missing or malformed file leaves no entry behind.
    data->doc = ReadJson(path);
    // Cached before the check build so that templates may refer to each other by reference.
    cache[path] = data;
    LoadScope::Cached(false, path);
    try {
        // Until this returns, a nested lookup of the same path gets the entry without its
        // blueprint.
        CheckAndRecord(*data);
    } catch (...) {
        // Also drops templates and assets that were loaded on the way, since they may hold
        // references to this one.
        scope.Failed();
        throw;
    }
    return data;
}

// The result itself is not cached, but templates and assets it refers to are, so a failure still
// has to take those back.
std::shared_ptr<const TemplateData> Content::LoadTemplateFromText(const std::string& text, const std::string& fileName) {
    LoadScope scope;
    auto data = std::make_shared<TemplateData>();
    data->path = fileName;
    try {
        data->doc = detail::ParseJson(text, fileName);
        CheckAndRecord(*data);
    } catch (...) {
        scope.Failed();
        throw;
    }
    return data;
}

namespace {
// An asset of the document's "type", named after its file; its fields are read by ReadAssetFields.
std::unique_ptr<Asset> NewAsset(const Json& doc, const std::string& path) {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw ContentError(path, "", "an asset {\"type\": name, ...fields}");
    std::string type = doc["type"].get<std::string>();
    auto made = TypeRegistry::Instance().Create(type, TypeRegistry::Kind::Asset);
    if (!made) throw ContentError(path, "/type", "a registered asset type, got \"" + type + "\"");
    std::unique_ptr<Asset> asset(static_cast<Asset*>(made.release()));
    asset->path(path);
    // Only the last extension goes: "items/sword.asset.json" is named "sword.asset".
    asset->name(std::filesystem::path(path).stem().string());
    return asset;
}

void ReadAssetFields(Asset& asset, const Json& doc, const std::string& path) {
    detail::RefResolver resolver;
    resolver.loadAsset = [](const std::string& p) { return Content::LoadAsset(p); };
    resolver.loadTemplate = [](const std::string& p) { return TemplateRef(Content::LoadTemplate(p)); };
    JsonReader r(doc, path, "", &resolver, false);
    r.BeginRecord();
    r.MarkUsed("type");
    asset.Reflect(r);
    r.EndRecord();
}
}  // namespace

// Gives a pointer owned by the cache; callers must not delete it. The same path gives the same
// object on later calls.
Asset* Content::LoadAsset(const std::string& rawPath) {
    std::string path = CheckedPath(rawPath, rawPath, "");
    auto& cache = State().assets;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    LoadScope scope;
    Json doc = ReadJson(path);
    // Cached before its fields are read, so that assets may refer to each other; such a reference
    // can meet an asset still being filled. The right side of the assignment runs first, so a
    // refused type leaves no null entry in the map.
    Asset* asset = (cache[path] = NewAsset(doc, path)).get();
    LoadScope::Cached(true, path);
    try {
        ReadAssetFields(*asset, doc, path);
    } catch (...) {
        scope.Failed();
        throw;
    }
    return asset;
}

// The caller owns this asset and it never enters the cache, so other content cannot reach it by
// path. Assets it refers to are loaded and cached as usual.
std::unique_ptr<Asset> Content::BuildAssetFromText(const std::string& text, const std::string& fileName) {
    Json doc = detail::ParseJson(text, fileName);
    auto asset = NewAsset(doc, fileName);
    ReadAssetFields(*asset, doc, fileName);
    return asset;
}

std::vector<std::unique_ptr<SceneObject>> Content::BuildScene(const std::string& name) {
    // Slashes are not among the allowed characters, so a name cannot leave the scenes folder;
    // "level1.2" is fine and ".." is refused. The cast is needed because isalnum is undefined for
    // negative char values.
    bool ok = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    }) && name.find("..") == std::string::npos;
    std::string file = "scenes/" + name + ".scene.json";
    if (!ok) throw ContentError(file, "", "a scene name of letters, digits, '_', '-' and '.'");
    return BuildTopLevel(ReadJson(file), file);
}

std::unique_ptr<SceneObject> Content::BuildTemplate(const TemplateData& data) {
    // The quick way, without going through the JSON again. The way below serves templates without
    // a blueprint, among them one whose check build is still running.
    if (data.blueprint) {
        if (data.rootCount > 1) Log::Warning("template " + data.path + " has several roots; a copy takes the first");
        return data.blueprint->Build();
    }
    std::vector<ComponentSite> sites;
    auto roots = BuildTemplateRoots(data, &sites);
    if (roots.size() > 1) Log::Warning("template " + data.path + " has several roots; a copy takes the first");
    // Further roots are freed here together with the list.
    return std::move(roots.front());
}

std::vector<std::unique_ptr<SceneObject>> Content::BuildFromText(const std::string& text, const std::string& fileName) {
    return BuildTopLevel(detail::ParseJson(text, fileName), fileName);
}

// Lets the world build scenes by name without knowing about JSON. Only ContentError becomes a
// false result with its text; other exceptions pass through. `roots` is assigned after a complete
// build, so a failure leaves it as it was.
void Content::Install(World& world) {
    world.SetSceneFactory([](const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error) {
        try {
            roots = BuildScene(name);
            return true;
        } catch (const ContentError& e) {
            error = e.what();
            return false;
        }
    });
}

// ------------------------------------------------------------------------------- copies

namespace {
// A given position and rotation are in world space and are turned into the parent's space before
// attaching: with an unrotated, unscaled parent at x = 10, a wanted x of 12 becomes a local x of
// 2. Null pointers keep the object's own local values, and a null root, from a failed copy, gives
// null.
SceneObject* Place(std::unique_ptr<SceneObject> root, const Vec3* position, const Quat* rotation, Transform* parent) {
    if (!root) return nullptr;
    Transform* t = root->transform();
    if (position) t->localPosition(parent ? parent->InverseTransformPoint(*position) : *position);
    if (rotation) t->localRotation(parent ? parent->rotation().inverse() * *rotation : *rotation);
    return World::Current().Attach(std::move(root), parent);
}

// A copy is made while the game runs, so bad content is logged and gives null instead of throwing;
// Place passes the null on.
std::unique_ptr<SceneObject> BuildCopy(const TemplateRef& templ) {
    if (!templ) {
        Log::Error("Instantiate of an empty template reference");
        return nullptr;
    }
    try {
        return Content::BuildTemplate(*templ.data());
    } catch (const ContentError& e) {
        Log::Error(std::string("Instantiate failed: ") + e.what());
        return nullptr;
    }
}

// Writes the same form that BuildObject reads, so the two must be changed together. `ids` has to
// hold the object and all its descendants already, because at() throws for one that is absent.
Json WriteObject(const SceneObject& o, const std::unordered_map<const SceneObject*, std::string>& ids,
                 const std::function<Json(Object*)>& writeRef) {
    Json j = Json::object();
    j["id"] = ids.at(&o);
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["layer"] = o.layer();
    const Transform* t = o.transform();
    Vec3 p = t->localPosition(), s = t->localScale();
    Quat q = t->localRotation();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    for (auto& c : o.components()) {
        const Component& comp = *c;
        // Looked up by the component's actual class, since the type name is what the registry
        // needs to create it again.
        std::string type = TypeRegistry::Instance().NameOf(typeid(comp));
        if (type.empty()) {
            Log::Warning("a copy of \"" + o.path() + "\" leaves out an unregistered component " + TypeNameOf(typeid(comp)));
            continue;
        }
        Json cj = Json::object();
        detail::JsonWriter w(cj, writeRef);
        w.BeginRecord();
        c->Reflect(w);
        cj["type"] = type;
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& ch : o.children()) kids.push_back(WriteObject(*ch, ids, writeRef));
    j["children"] = std::move(kids);
    return j;
}

// Copies a live object by writing its subtree as a document and building that, so a copy follows
// the same rules as loaded content, validation included.
std::unique_ptr<SceneObject> CopyLive(const SceneObject& original) {
    std::unordered_map<const SceneObject*, std::string> ids;
    std::vector<const SceneObject*> stack{&original};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // The name is made from the size before the insert, so the original becomes "o0" and the
        // others follow in the order visited. All ids must exist before writing starts, as a
        // reference may point at any object of the subtree.
        ids.emplace(o, "o" + std::to_string(ids.size()));
        for (auto& c : o->children()) stack.push_back(c.get());
    }
    detail::RefResolver live;
    live.runtimeValues = true;
    auto writeRef = [&](Object* target) -> Json {
        const SceneObject* owner = dynamic_cast<SceneObject*>(target);
        std::string component;
        if (auto* tr = dynamic_cast<Transform*>(target)) owner = tr->sceneObject();
        if (auto* c = dynamic_cast<Component*>(target)) {
            owner = c->sceneObject();
            component = TypeRegistry::Instance().NameOf(typeid(*c));
        }
        auto it = owner ? ids.find(owner) : ids.end();
        // A target inside the subtree is written by id, so the copy refers to its own part and not
        // to the original's. A component without a registered name cannot be written that way and
        // falls through to the live branch.
        if (it != ids.end() && (component.empty() == (dynamic_cast<Component*>(target) == nullptr))) {
            Json r{{"ref", it->second}};
            if (!component.empty()) r["component"] = component;
            return r;
        }
        live.live.push_back(target);
        // Anything else stays shared with the original: the pointer goes into a list and the
        // document holds its index, so the first one becomes {"live": 0}.
        return Json{{"live", live.live.size() - 1}};
    };
    Json doc = Json::object();
    doc["objects"] = Json::array({WriteObject(original, ids, writeRef)});
    try {
        auto roots = BuildTopLevel(doc, "copy of " + original.path(), &live);
        // The document has exactly one object entry, so there is one root to return.
        return std::move(roots.front());
    } catch (const ContentError& e) {
        Log::Error(std::string("Instantiate of a live object failed: ") + e.what());
        return nullptr;
    }
}
}  // namespace

// Position and rotation are world values, also when a parent is given. Returns null when the copy
// could not be made.
SceneObject* Instantiate(const TemplateRef& templ, Vec3 position, Quat rotation, Transform* parent) {
    return Place(BuildCopy(templ), &position, &rotation, parent);
}
// Keeps the placement stored in the template, taken as local to the parent.
SceneObject* Instantiate(const TemplateRef& templ, Transform* parent) { return Place(BuildCopy(templ), nullptr, nullptr, parent); }
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return Place(CopyLive(original), &position, &rotation, parent);
}
SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return Place(CopyLive(original), nullptr, nullptr, parent);
}

// ------------------------------------------------------------------------------- layers

int Layers::NameToLayer(const std::string& name) {
    auto& t = LayersState();
    for (int i = 0; i < 32; ++i)
        if (!t.names[i].empty() && t.names[i] == name) return i;
    return -1;
}
// A layer without a name gives its number as text, such as "3"; a number outside 0..31 gives an
// empty string.
std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    const std::string& n = LayersState().names[layer];
    return n.empty() ? std::to_string(layer) : n;
}
// Numbers outside 0..31 are ignored. An empty name makes the layer unnamed again.
void Layers::Set(int layer, const std::string& name) {
    if (layer >= 0 && layer <= 31) LayersState().names[layer] = name;
}

}  // namespace Engine
