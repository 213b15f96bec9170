/*
 * Turns a scene object tree into a flat recording and builds fresh copies from it. Write walks the
 * tree in pre-order and runs each component's Reflect against a TapeWriter, which appends values
 * to a tape; Build makes the objects first, then runs the same Reflect functions against a
 * TapeReader that takes the values back in the same order. Both sides number the objects alike, so
 * a reference inside the tree is stored as a number and lands in the new copy. Record accepts a
 * recording only after building a copy, writing it again and finding the two recordings equal.
 */
#include "engine/content/ObjectBlueprint.h"

#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

namespace {

using Entry = ObjectBlueprint::Entry;

// Exact equality of two tape entries. A NaN float does not equal itself, so a component field
// holding one makes the comparison in Record fail and no blueprint results.
bool SameEntry(const Entry& a, const Entry& b) {
    // Must come first: once both hold the same alternative, the std::get calls on b below cannot
    // throw.
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<ObjectBlueprint::FieldName>(&a))
        return f->name == std::get<ObjectBlueprint::FieldName>(b).name;
    if (auto* s = std::get_if<ObjectBlueprint::ListSize>(&a)) return s->size == std::get<ObjectBlueprint::ListSize>(b).size;
    if (auto* t = std::get_if<ObjectBlueprint::TypeName>(&a)) return t->name == std::get<ObjectBlueprint::TypeName>(b).name;
    if (auto* p = std::get_if<ObjectBlueprint::Place>(&a)) return p->index == std::get<ObjectBlueprint::Place>(b).index;
    if (auto* o = std::get_if<ObjectBlueprint::Outside>(&a)) return o->target == std::get<ObjectBlueprint::Outside>(b).target;
    if (auto* t = std::get_if<ObjectBlueprint::TemplatePath>(&a))
        return t->path == std::get<ObjectBlueprint::TemplatePath>(b).path;
    // The plain values remain. The wrapper structs have no operator==, so the constexpr branch
    // keeps x == from being compiled for them; they were answered above.
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                          std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                          std::is_same_v<T, Color> || std::is_same_v<T, Quat> || std::is_same_v<T, LayerMask>)
                return x == std::get<T>(b);
            else
                return false;
        },
        a);
}

// Writes one component's fields onto a tape; references to objects of the tree become places.
class TapeWriter : public Reflector {
public:
    // Holds both arguments by reference, so the tape and the map must outlive the writer.
    TapeWriter(std::vector<Entry>& out, const std::unordered_map<const Object*, int>& places) : _out(out), _places(places) {}
    bool reading() const override { return false; }
    // Returns true so that fields still at their default are recorded too. An int field "_health"
    // of 5 leaves two entries, the name and then the 5.
    bool BeginField(const char* name) override {
        _out.push_back(ObjectBlueprint::FieldName{name});
        return true;
    }
    void EndField() override {}
    void Value(bool& v) override { _out.push_back(v); }
    void Value(int& v) override { _out.push_back(v); }
    void Value(float& v) override { _out.push_back(v); }
    void Value(std::string& v) override { _out.push_back(v); }
    void Value(Vec2& v) override { _out.push_back(v); }
    void Value(Vec3& v) override { _out.push_back(v); }
    void Value(Color& v) override { _out.push_back(v); }
    void Value(Quat& v) override { _out.push_back(v); }
    void Value(LayerMask& v) override { _out.push_back(v); }
    // Stored as the number, not the entry's name, and so indistinguishable on the tape from an int
    // field.
    void Enum(int& v, std::span<const EnumEntry>) override { _out.push_back(v); }
    void ObjectRef(RefSlot& slot) override {
        // A Place wins over Outside: the map covers scene objects, transforms and components of
        // the tree. Anything else that is not an Asset, null included, is stored as a null target.
        Object* o = slot.get(slot.ref);
        if (auto it = _places.find(o); o && it != _places.end())
            _out.push_back(ObjectBlueprint::Place{it->second});
        else  // an object outside the tree goes away with the build it came from
            _out.push_back(ObjectBlueprint::Outside{dynamic_cast<Asset*>(o)});
    }
    void Template(TemplateRef& v) override { _out.push_back(ObjectBlueprint::TemplatePath{v ? v.path() : std::string()}); }
    // The size alone delimits the list, so elements need no marks: a vector of 3 and 4 becomes
    // ListSize 2, 3, 4.
    std::size_t BeginList(std::size_t size) override {
        _out.push_back(ObjectBlueprint::ListSize{size});
        return size;
    }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    void BeginRecord() override {}
    void EndRecord() override {}
    // A null pointer leaves just an empty type name, since ReflectValue then has no record to
    // descend into.
    std::string BeginPolymorphic(const std::string& current) override {
        _out.push_back(ObjectBlueprint::TypeName{current});
        return current;
    }
    void EndPolymorphic() override {}
    // Ignored while writing; the checking overload of Field calls this only when reading.
    void Fail(const std::string&) override {}

private:
    std::vector<Entry>& _out;
    const std::unordered_map<const Object*, int>& _places;
};

// Reads one component's fields back from its tape, in the order its Reflect asks for them.
class TapeReader : public Reflector {
public:
    TapeReader(const std::vector<Entry>& tape, const std::vector<Object*>& places, const std::string& file)
        : _tape(tape), _places(places), _file(file) {}
    bool reading() const override { return true; }
    // A field the writer left out keeps its default, as in a file that does not name it.
    bool BeginField(const char* name) override {
        if (_next < _tape.size())
            if (auto* f = std::get_if<ObjectBlueprint::FieldName>(&_tape[_next]); f && f->name == name) {
                ++_next;
                return true;
            }
        return false;
    }
    void EndField() override {}
    void Value(bool& v) override { v = Take<bool>(); }
    void Value(int& v) override { v = Take<int>(); }
    void Value(float& v) override { v = Take<float>(); }
    void Value(std::string& v) override { v = Take<std::string>(); }
    void Value(Vec2& v) override { v = Take<Vec2>(); }
    void Value(Vec3& v) override { v = Take<Vec3>(); }
    void Value(Color& v) override { v = Take<Color>(); }
    void Value(Quat& v) override { v = Take<Quat>(); }
    void Value(LayerMask& v) override { v = Take<LayerMask>(); }
    void Enum(int& v, std::span<const EnumEntry>) override { v = Take<int>(); }
    void ObjectRef(RefSlot& slot) override {
        // The writer left one of two kinds of entry, so peek for a Place first; if neither kind is
        // next, Take fails.
        Object* target = nullptr;
        if (auto* p = Peek<ObjectBlueprint::Place>()) {
            target = _places[static_cast<std::size_t>(p->index)];
            ++_next;
        } else {
            target = Take<ObjectBlueprint::Outside>().target;
        }
        // A null target is accepted and clears the reference; set refuses only an object of the
        // wrong type.
        if (!slot.set(slot.ref, target)) Fail("a reference to a " + slot.typeName());
    }
    void Template(TemplateRef& v) override {
        const std::string& path = Take<ObjectBlueprint::TemplatePath>().path;
        // Through the cache, as a file's reference is: a copy made after a content reload gets the new one.
        v = path.empty() ? TemplateRef() : TemplateRef(Content::LoadTemplate(path));
    }
    // Ignores the list's present size; ReflectValue resizes the list to the recorded one.
    std::size_t BeginList(std::size_t) override { return Take<ObjectBlueprint::ListSize>().size; }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    void BeginRecord() override {}
    void EndRecord() override {}
    std::string BeginPolymorphic(const std::string&) override { return Take<ObjectBlueprint::TypeName>().name; }
    void EndPolymorphic() override {}
    // The tape keeps no positions within the file, so the pointer is empty and the message shows
    // "/" in its place.
    [[noreturn]] void Fail(const std::string& expected) override { throw ContentError(_file, "", expected); }

private:
    // The next entry if it holds a T, without consuming it; null at the end of the tape or for
    // another kind.
    template <class T>
    const T* Peek() const {
        return _next < _tape.size() ? std::get_if<T>(&_tape[_next]) : nullptr;
    }
    // Consumes the next entry, which must be a T. The reference points into the tape, so it stays
    // valid after the step forward.
    template <class T>
    const T& Take() {
        const T* v = Peek<T>();
        if (!v) Fail("a copy whose fields follow its template's");
        ++_next;
        return *v;
    }

    // All three are borrowed from the blueprint and from Build, so a reader must not outlive the
    // Build call that made it.
    const std::vector<Entry>& _tape;
    const std::vector<Object*>& _places;
    const std::string& _file;
    std::size_t _next = 0;
};

// The objects of a tree in the order places count them: each scene object, its transform, its components.
void CollectPlaces(const SceneObject& root, std::vector<const Object*>& out) {
    // This order must match the one in which Build fills its places. A root with two components
    // takes 0 to 3 (object, transform, components), so its first child is 4 and that child's
    // transform 5.
    root.VisitPreOrder([&](const SceneObject& o) {
        out.push_back(&o);
        out.push_back(o.transform());
        for (auto& c : o.components()) out.push_back(c.get());
        return true;
    });
}

}  // namespace

// Appends one Node per object. All places are numbered before any field is written, because a
// component may refer to an object later in the walk.
bool ObjectBlueprint::Write(const SceneObject& root, std::vector<Node>& nodes) {
    std::vector<const Object*> ordered;
    CollectPlaces(root, ordered);
    std::unordered_map<const Object*, int> places;
    for (std::size_t i = 0; i < ordered.size(); ++i) places.emplace(ordered[i], static_cast<int>(i));
    auto& registry = TypeRegistry::Instance();
    bool complete = true;
    root.VisitPreOrder([&](const SceneObject& o) {
        Node n;
        n.name = Object::PooledName(o.name());
        n.active = o.activeSelf();
        n.layer = o.layer();
        n.position = o.transform()->localPosition();
        n.rotation = o.transform()->localRotation();
        n.scale = o.transform()->localScale();
        n.childCount = o.childCount();
        for (auto& c : o.components()) {
            Part part;
            const auto& component = *c;  // typeid of a named object: clang warns on `*c` in place
            part.typeName = registry.NameOf(typeid(component));
            part.make = registry.FindFactory(part.typeName, TypeRegistry::Kind::Component);
            // The walk goes on, but the result is unusable for Build, which calls through make
            // without a null check. Names registered with AddComponentBase are of Kind::Record and
            // so end up here as well.
            if (!part.make) complete = false;
            TapeWriter w(part.fields, places);
            c->Reflect(w);
            n.parts.push_back(std::move(part));
        }
        nodes.push_back(std::move(n));
        return true;
    });
    return complete;
}

// Names are compared by address, which relies on the pool giving equal names one pointer. Places
// compare as numbers and assets by address, so a faithful copy matches although its objects are
// new.
bool ObjectBlueprint::Same(const std::vector<Node>& a, const std::vector<Node>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Node &x = a[i], &y = b[i];
        if (x.name != y.name || x.active != y.active || x.layer != y.layer || !(x.position == y.position) ||
            !(x.rotation == y.rotation) || !(x.scale == y.scale) || x.childCount != y.childCount ||
            x.parts.size() != y.parts.size())
            return false;
        for (std::size_t p = 0; p < x.parts.size(); ++p) {
            const auto &f = x.parts[p].fields, &g = y.parts[p].fields;
            if (x.parts[p].typeName != y.parts[p].typeName || f.size() != g.size()) return false;
            for (std::size_t e = 0; e < f.size(); ++e)
                if (!SameEntry(f[e], g[e])) return false;
        }
    }
    return true;
}

std::unique_ptr<ObjectBlueprint> ObjectBlueprint::Record(const SceneObject& root, const std::string& file) {
    auto bp = std::unique_ptr<ObjectBlueprint>(new ObjectBlueprint());
    bp->_file = file;
    // Has to precede Build, which needs a factory for every part.
    if (!Write(root, bp->_nodes)) return nullptr;
    // A copy must write the same fields back, else some Reflect reads differently from how it writes.
    std::unique_ptr<SceneObject> copy;
    // Only a ContentError means "no blueprint"; other exceptions pass to the caller.
    try {
        copy = bp->Build();
    } catch (const ContentError&) {
        return nullptr;
    }
    std::vector<Node> again;
    // Catches what the reader cannot notice, such as fields left unread at the end of a tape: they
    // keep their defaults in the copy and differ when written again, unless the recorded value was
    // the default.
    if (!Write(*copy, again) || !Same(bp->_nodes, again)) return nullptr;
    return bp;
}

std::unique_ptr<SceneObject> ObjectBlueprint::Build() const {
    // First the objects and their components, then the fields: references may point anywhere in the tree.
    std::vector<std::unique_ptr<SceneObject>> made;
    made.reserve(_nodes.size());
    std::vector<Object*> places;
    std::vector<Component*> components;
    for (const Node& n : _nodes) {
        auto o = std::make_unique<SceneObject>(n.name);
        o->_activeSelfForBuild(n.active);
        o->_reserveForBuild(n.parts.size(), static_cast<std::size_t>(n.childCount));
        o->layer(n.layer);
        Transform* t = o->transform();
        t->localPosition(n.position);
        t->localRotation(n.rotation);
        t->localScale(n.scale);
        // Object, transform, then components, as CollectPlaces counts them; any other order would
        // point references at the wrong objects.
        places.push_back(o.get());
        places.push_back(t);
        for (const Part& part : n.parts) {
            auto c = (*part.make)();
            // The cast is unchecked; it holds because Write looked the factory up under
            // Kind::Component.
            Component* raw = o->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(c.release())));
            places.push_back(raw);
            components.push_back(raw);
        }
        made.push_back(std::move(o));
    }
    // Pre-order with child counts gives the tree back: each object takes the next ones as children.
    std::vector<std::pair<SceneObject*, int>> open;  // objects still missing children
    // Child counts 2, 1, 0, 0 for A, B, C, D: B goes under A and C under B; at D, the finished C
    // and B are popped, and D becomes A's second child.
    for (std::size_t i = 0; i < made.size(); ++i) {
        int childCount = _nodes[i].childCount;
        // Taken before the move below empties made[i]; the object itself stays put and now belongs
        // to its parent.
        SceneObject* o = made[i].get();
        if (i > 0) {
            while (open.back().second == 0) open.pop_back();
            --open.back().second;
            open.back().first->AdoptChild(std::move(made[i]));
        }
        open.emplace_back(o, childCount);
    }
    // Components were collected in this same node and part order, so one running index pairs each
    // with its tape.
    std::size_t next = 0;
    for (const Node& n : _nodes)
        for (const Part& part : n.parts) {
            TapeReader r(part.fields, places, _file);
            components[next++]->Reflect(r);
        }
    // The root is the one object never adopted, and it owns the rest through its children.
    return std::move(made.front());
}

}  // namespace Engine
