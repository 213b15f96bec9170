/*
 * Runs the game one frame at a time and decides when each lifecycle step of a component happens.
 * Frame calls the systems, first-frame and update steps, routines and timed calls in a fixed
 * order, and time advances only at its end. Activation goes through RunBatch into the pending
 * list, and RunFirstFrames moves components from there into the sorted update lists. Those lists
 * hold plain pointers, so destruction is queued: its steps run in ProcessDestroyQueue or TearDown,
 * and the lists are cleared of dead entries before the memory goes.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Engine {

namespace {
World* gCurrent = nullptr;
// Slack in seconds for comparing summed frame times with due times: a call due at 1.0 still runs
// when the sum has come out as 0.9999999.
constexpr double kTimeEpsilon = 1e-6;


// An error escaping a component's step is logged and the frame goes on.
template <class F>
void Guarded(Component* c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(TypeNameOf(typeid(*c)) + "." + step + " on \"" + c->sceneObject()->path() + "\": " + e.what());
    }
}

// Equal orders compare as not less, so the stable sorts and merges below leave ties in the order
// they had.
bool ByOrder(const Component* a, const Component* b) { return a->executionOrder() < b->executionOrder(); }

// Visits `root` and everything below it, parents before children, children in sibling order.
template <class F>
void PreOrder(SceneObject* root, F&& visit) {
    // Children are pushed in reverse so the first one is popped first. They are read after
    // visit(o), so children the visit adds to o are walked too; a visit must not free an object
    // still waiting on the stack.
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        visit(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
}
}  // namespace

World::World() : _previous(gCurrent) { gCurrent = this; }

World::~World() {
    _trackMoves = false;
    _moved.clear();
    // Tear down in the same order as a scene unload, persistent objects last.
    auto all = std::move(_roots);
    _roots.clear();
    for (auto& r : _persistent) all.push_back(std::move(r));
    _persistent.clear();
    TearDown(all);
    _updateList.clear();
    _lateList.clear();
    _pendingList.clear();
    all.clear();
    _roots.clear();
    _persistent.clear();
    _routines.clear();
    _timedCalls.clear();
    _systemsByType.clear();
    _systems.clear();
    if (gCurrent == this) gCurrent = _previous;
}

World& World::Current() { return *gCurrent; }
bool World::HasCurrent() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

void World::MarkTree(SceneObject* root, World* w) {
    PreOrder(root, [&](SceneObject* o) {
        // The old world's moved list holds a plain pointer to this transform, so the entry is
        // cleared before the object changes worlds.
        if (o->_world && o->_world != w) o->_world->ForgetMoved(o->_transform);
        o->_world = w;
    });
}

SceneObject* World::CreateObject(const std::string& name, Transform* parent) {
    return Attach(std::make_unique<SceneObject>(name), parent);
}

SceneObject* World::Attach(std::unique_ptr<SceneObject> root, Transform* parent) {
    SceneObject* raw = root.get();
    if (parent) {
        parent->sceneObject()->AdoptChild(std::move(root));
        MarkTree(raw, this);
    } else {
        AttachRoot(std::move(root));
    }
    // Activation waits until the tree has its place, because whether it is active depends on the
    // parents above it.
    if (raw->activeInHierarchy()) ActivateTree(raw);
    return raw;
}

void World::AttachRoot(std::unique_ptr<SceneObject> root) {
    root->_parent = nullptr;
    root->RefreshActiveInHierarchy();
    MarkTree(root.get(), this);
    if (_unloadingRoots) {
        // Made by a step of a scene being unloaded: it belongs to that scene and goes with it.
        PreOrder(root.get(), [](SceneObject* o) { o->_tearingDown = true; });
        _unloadingRoots->push_back(std::move(root));
        return;
    }
    _roots.push_back(std::move(root));
}

void World::ReleaseRoot(SceneObject* root, std::unique_ptr<SceneObject>& out) {
    for (auto* list : {&_roots, &_persistent})
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->get() == root) {
                out = std::move(*it);
                list->erase(it);
                return;
            }
}

// Only marks and queues; ProcessDestroyQueue does the work at the end of the frame. The flag makes
// a repeated request do nothing, and the queue holds a Ref because the object may be gone by then.
void World::Destroy(SceneObject* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    component->_destroyRequested = true;
    _destroyComponents.emplace_back(component);
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) return Destroy(object);
    // The object is not marked yet, so an ordinary Destroy before the due time still works; the
    // Ref then reads empty and the delayed request does nothing.
    _delayedDestroys.push_back({Ref<SceneObject>(object), _time + delaySeconds});
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object || object->_parent) {
        Log::Warning("DontDestroyOnLoad only applies to root objects");
        return;
    }
    // Only _roots is searched, so an object that is already persistent stays where it is. Moving
    // the unique_ptr leaves the object at its address.
    for (auto it = _roots.begin(); it != _roots.end(); ++it)
        if (it->get() == object) {
            _persistent.push_back(std::move(*it));
            _roots.erase(it);
            return;
        }
}

SceneObject* World::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* list : {&_roots, &_persistent})
        for (auto& r : *list) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r.get();
            // Several roots may share a name: if the rest of the path is not below this one, the
            // search goes on. For "a/b/c", first is "a" and the rest is "b/c".
            if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::CollectInactive(SceneObject* root, std::vector<Component*>& out) {
    // Pre-order without recursion, skipping switched-off branches and trees being torn down.
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->_activeSelf || o->_tearingDown) continue;
        for (auto& c : o->_components)
            if (!c->_active && !c->_destroyRequested) out.push_back(c.get());
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(it->get());
    }
}

void World::ActivateTree(SceneObject* root) {
    std::vector<Component*> batch;
    CollectInactive(root, batch);
    RunBatch(batch);
}

void World::ActivateComponent(Component* c) {
    std::vector<Component*> batch{c};
    RunBatch(batch);
}

void World::RunBatch(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), ByOrder);
    // A step of the batch may switch off or move what comes later in it.
    auto stillActive = [&](Component* c) { return !c->_owner->_tearingDown && c->_owner->activeInHierarchy(); };
    for (Component* c : batch) {
        if (c->_active || c->_destroyRequested || !stillActive(c)) continue;
        if (!c->_created) {
            c->_created = true;
            // Creation and activation are one step: routines may start here.
            c->_creating = true;
            Guarded(c, "OnCreate", [&] { c->OnCreate(); });
            c->_creating = false;
            // OnCreate may have caused a nested batch that already activated this component;
            // activating it again would run OnActivate twice.
            if (c->_active) continue;
            if (!stillActive(c)) {
                // Routines started in OnCreate must not live on when the component never got to
                // activate. _created stays set, so a later activation skips OnCreate.
                c->StopAllRoutines();
                continue;
            }
        }
        c->_active = true;
        // A component switched off and on again before a compaction still has its list entry;
        // without this check it would be queued twice.
        if (!c->_listed) {
            c->_listed = true;
            _pendingList.push_back(c);
        }
        for (auto& watch : _watches) watch->Activated(*c);
        Guarded(c, "OnActivate", [&] { c->OnActivate(); });
    }
}

void World::SeedWatch(ComponentWatchBase& watch) const {
    for (auto* roots : {&_roots, &_persistent})
        for (auto& root : *roots)
            PreOrder(root.get(), [&](SceneObject* o) {
                for (auto& c : o->_components)
                    if (c->_active) watch.Activated(*c);
            });
}

void World::DeactivateTree(SceneObject* root) {
    PreOrder(root, [&](SceneObject* o) {
        // By index, because OnDeactivate may add components to this object and move the vector's
        // storage.
        for (std::size_t i = 0; i < o->_components.size(); ++i) DeactivateComponent(o->_components[i].get());
    });
}

void World::DeactivateComponent(Component* c) {
    if (!c->_active) return;
    // Cleared first, so a nested call returns at once. The update lists may be being walked right
    // now, so the entry stays and _listsDirty only asks for a compaction at the end of the frame.
    c->_active = false;
    _listsDirty = true;
    for (auto& watch : _watches) watch->Deactivated(*c);
    StopRoutines(c);
    Guarded(c, "OnDeactivate", [&] { c->OnDeactivate(); });
}

void World::RunDestroyedStep(Component* c) {
    c->_destroyRequested = true;
    c->CancelTimedCallsNow();
    // A component whose OnCreate never ran gets no OnDestroyed, and the second flag keeps the step
    // to one run.
    if (c->_created && !c->_destroyedStepRan) {
        c->_destroyedStepRan = true;
        Guarded(c, "OnDestroyed", [&] { c->OnDestroyed(); });
    }
}

void World::StopRoutines(Component* c) { c->StopAllRoutines(); }

// ---------------------------------------------------------------- scenes

bool World::LoadScene(const std::string& name) {
    if (!_sceneFactory) {
        Log::Error("LoadScene(" + name + "): no scene source is set");
        _lastSceneError = "no scene source is set";
        ++_sceneLoadFailures;
        return false;
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string error;
    if (!_sceneFactory(name, roots, error)) {
        Log::Error("LoadScene(" + name + ") failed, the current scene stays: " + error);
        _lastSceneError = error;
        ++_sceneLoadFailures;
        return false;
    }
    // A second successful load before the swap replaces the scene that was waiting, while a failed
    // one returns above and leaves it waiting.
    _pendingScene = std::make_unique<PendingScene>();
    _pendingScene->name = name;
    _pendingScene->roots = std::move(roots);
    return true;
}

void World::TearDown(std::vector<std::unique_ptr<SceneObject>>& roots) {
    _unloadingRoots = &roots;
    // Marked before any step runs: RunBatch refuses components of marked objects, so nothing in
    // the dying scene is activated again. The deactivation steps finish before the first destroyed
    // step.
    for (auto& r : roots) PreOrder(r.get(), [](SceneObject* o) { o->_tearingDown = true; });
    // By index: steps may add roots, which join the list.
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i]->activeInHierarchy()) DeactivateTree(roots[i].get());
    for (std::size_t i = 0; i < roots.size(); ++i) RunDestroyedSteps(roots[i].get());
    _unloadingRoots = nullptr;
}

void World::SwapScene() {
    // Taken out first, so a LoadScene called by a step during the swap stores a new pending scene
    // for the next frame.
    auto pending = std::move(_pendingScene);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->SceneUnloading(*this);
    // Old scene: inactive steps, then destroyed steps, then gone.
    auto old = std::move(_roots);
    _roots.clear();
    TearDown(old);
    // The lists hold plain pointers to components that old.clear() frees next.
    CompactLists();
    old.clear();
    _sceneName = pending->name;
    std::vector<Component*> batch;
    std::vector<SceneObject*> added;
    for (auto& r : pending->roots) {
        added.push_back(r.get());
        AttachRoot(std::move(r));
    }
    // Every root is attached before the first step runs, so an OnCreate can find objects from
    // anywhere in the new scene, and execution order applies across the whole scene.
    for (SceneObject* r : added) CollectInactive(r, batch);
    RunBatch(batch);
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->SceneLoaded(*this);
}

// ---------------------------------------------------------------- frame

void World::NotifyFocus(bool hasFocus) { _focusNotices.push_back(hasFocus); }

void World::Frame(double unscaledSeconds) {
    const double dtSeconds = unscaledSeconds * _timeScale;
    const float dt = static_cast<float>(dtSeconds);
    World* saved = gCurrent;
    gCurrent = this;
    ++_frame;
    _deltaTime = dt;
    _unscaledDeltaTime = static_cast<float>(unscaledSeconds);

    // 1. platform events
    ForEachSystem([&](FrameSystem& s) { s.PlatformEvents(*this); });
    // Taken out first, so a notice raised by an OnFocus step waits for the next frame.
    auto notices = std::move(_focusNotices);
    _focusNotices.clear();
    if (!notices.empty()) {
        // Rare: the active components are gathered from the scene trees, in execution order.
        std::vector<Ref<Component>> active;
        {
            std::vector<Component*> found;
            for (auto* list : {&_roots, &_persistent})
                for (auto& r : *list)
                    PreOrder(r.get(), [&](SceneObject* o) {
                        for (auto& c : o->_components)
                            if (c->_active) found.push_back(c.get());
                    });
            std::stable_sort(found.begin(), found.end(), ByOrder);
            active.assign(found.begin(), found.end());
        }
        for (bool focus : notices)
            for (auto& ref : active) {
                Component* c = ref.get();
                if (c && c->_active) Guarded(c, "OnFocus", [&] { c->OnFocus(focus); });
            }
    }
    // 2. scene load requested during the previous frame
    if (_pendingScene) SwapScene();
    // 3. physics
    ForEachSystem([&](FrameSystem& s) { s.Physics(*this, dt); });
    // 4. first frames
    RunFirstFrames();
    // 5. per-frame steps
    RunUpdates(false);
    // 6. routines
    ResumeRoutines(false);
    // 7. timed calls and delayed destruction
    RunTimedCalls();
    // 8. navigation, animation, tweens, particles
    ForEachSystem([&](FrameSystem& s) { s.Animate(*this, dt); });
    // 9. after-update steps
    RunUpdates(true);
    // 10. drawing and the debug interface
    ForEachSystem([&](FrameSystem& s) { s.Draw(*this); });
    // 11. end-of-frame routines
    ResumeRoutines(true);
    // 12. destruction
    ProcessDestroyQueue();

    // Advanced last, so each step of the frame reads the same time; the first frame runs at time
    // 0.
    _time += dtSeconds;
    _unscaledTime += unscaledSeconds;
    gCurrent = saved;
}

void World::RunFirstFrames() {
    if (_pendingList.empty()) return;
    // Activations during these steps go into the emptied pending list and wait for the next frame.
    std::vector<Component*> batch = std::move(_pendingList);
    _pendingList.clear();
    for (Component* c : batch) {
        if (!c->_active || c->_started) continue;
        c->_started = true;
        Guarded(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
    // One switched off before its turn (maybe on again by now) waits in the pending list for its
    // first-frame step; the next compaction drops it there if it stays off.
    std::vector<Component*> started;
    // A component that had its first frame earlier and was switched off and on also passes here:
    // it skips OnFirstFrame but rejoins the update lists.
    for (Component* c : batch) (c->_started ? started : _pendingList).push_back(c);
    std::stable_sort(started.begin(), started.end(), ByOrder);
    auto merge = [&](std::vector<Component*>& list, bool Component::*skip) {
        std::size_t mid = list.size();
        for (Component* c : started)
            if (!(c->*skip)) list.push_back(c);
        // Both halves are sorted, so a merge is needed only if the first new entry belongs before
        // the last old one. Orders 0, 5 with 3, 7 added merge to 0, 3, 5, 7; with 5, 7 added they
        // already fit.
        if (mid > 0 && mid < list.size() && ByOrder(list[mid], list[mid - 1]))
            std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(), ByOrder);
    };
    merge(_updateList, &Component::_noUpdate);
    merge(_lateList, &Component::_noLateUpdate);
}

void World::RunUpdates(bool late) {
    // Components activated meanwhile wait in the pending list, so this list does not change here.
    std::vector<Component*>& list = late ? _lateList : _updateList;
    bool Component::*skip = late ? &Component::_noLateUpdate : &Component::_noUpdate;
    const std::size_t n = list.size();
    bool drop = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->_active) continue;
        if (late)
            Guarded(c, "OnLateUpdate", [&] { c->OnLateUpdate(); });
        else
            Guarded(c, "OnUpdate", [&] { c->OnUpdate(); });
        drop = drop || c->*skip;
    }
    // The base step ran: that type defines none, so the component leaves this list for good.
    if (drop) std::erase_if(list, [&](Component* c) { return c->*skip; });
}

void World::RegisterRoutine(const std::shared_ptr<RoutineState>& state) {
    _routines.push_back(state);
    Resume(state);
}

void World::Resume(const std::shared_ptr<RoutineState>& keep) {
    RoutineState& s = *keep;
    s.running = true;
    s.wait = RoutineWait::None;
    s.handle.resume();
    s.running = false;
    // A coroutine cannot be destroyed while it runs, so a stop asked for from inside it takes
    // effect only after resume() returns.
    if (s.stopped || s.wait == RoutineWait::Done) s.Destroy();
}

void World::ResumeRoutines(bool endOfFrame) {
    if (endOfFrame) ++_endOfFrameCount;
    const std::size_t n = _routines.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, not referenced: a resumed routine may register others and make the vector
        // reallocate. Those lie beyond n and are not visited in this pass.
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->finished()) {
            any = true;
            continue;
        }
        bool due = false;
        if (endOfFrame) {
            // The count was raised above, so a routine with suspendEndOfFrame 4 is due when the
            // count becomes 5, while one that recorded 5 in this pass waits for the next frame.
            due = s->wait == RoutineWait::EndOfFrame && s->suspendEndOfFrame < _endOfFrameCount;
        } else if (s->wait == RoutineWait::Frame) {
            due = _frame > s->suspendFrame;
        } else if (s->wait == RoutineWait::Seconds) {
            due = _frame > s->suspendFrame && _time + kTimeEpsilon >= s->wakeTime;
        }
        if (due) Resume(s);
        if (s->finished()) any = true;
    }
    if (any) std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& r) { return r->finished(); });
}

std::uint64_t World::AddTimedCall(Component* owner, std::function<void()> fn, float delay, float period) {
    std::uint64_t id = _nextTimedCallId++;
    // Counted from the time at the start of the frame. A call added in OnUpdate with no delay
    // still runs in this frame, as timed calls come after updates.
    _timedCalls.push_back({id, Ref<Component>(owner), std::move(fn), _time + std::max(0.0f, delay), period});
    return id;
}

void World::CancelTimedCall(std::uint64_t id) {
    // Only marked, because RunTimedCalls may be walking the list; it erases marked entries after
    // its loop.
    for (auto& t : _timedCalls)
        if (t.id == id) t.cancelled = true;
}

void World::CancelTimedCalls(Component* owner) {
    for (auto& t : _timedCalls)
        if (t.owner.get() == owner) t.cancelled = true;
}

void World::RunTimedCalls() {
    const std::size_t n = _timedCalls.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        TimedCall& t = _timedCalls[i];
        if (t.cancelled) { any = true; continue; }
        Component* owner = t.owner.get();
        if (!owner || owner->_destroyRequested) { t.cancelled = true; any = true; continue; }
        if (_time + kTimeEpsilon < t.due) continue;
        // Destroying the object (or an ancestor) ends its components' timed calls at once, as
        // destroying the component does.
        bool going = false;
        for (SceneObject* o = owner->_owner; o && !going; o = o->_parent) going = o->_destroyRequested;
        if (going) { t.cancelled = true; any = true; continue; }
        // The function is copied and t is not used after the call, because the call may add timed
        // calls and reallocate the list t refers into.
        std::function<void()> fn = t.fn;
        if (t.period > 0) {
            t.due += t.period;
            // After a long frame missed calls are dropped: period 0.5, due 1.0 and time 3.0 would
            // give 1.5, so the next is set to 3.5.
            if (t.due < _time) t.due = _time + t.period;  // never more than one call per frame
        } else {
            t.cancelled = true;
            any = true;
        }
        Guarded(owner, "timed call", fn);
    }
    if (any) std::erase_if(_timedCalls, [](const TimedCall& t) { return t.cancelled; });

    if (!_delayedDestroys.empty()) {
        // The due entries end up behind the others, so they can be erased as one tail. Destroy
        // ignores null, which covers objects already gone; the rest are queued and go at the end
        // of this same frame.
        auto due = std::partition(_delayedDestroys.begin(), _delayedDestroys.end(),
                                  [&](const DelayedDestroy& d) { return _time + kTimeEpsilon < d.due; });
        for (auto it = due; it != _delayedDestroys.end(); ++it) Destroy(it->object.get());
        _delayedDestroys.erase(due, _delayedDestroys.end());
    }
}

// ---------------------------------------------------------------- destruction

void World::RunDestroyedSteps(SceneObject* root) {
    PreOrder(root, [&](SceneObject* o) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) RunDestroyedStep(o->_components[i].get());
        // Descendants get the flag too, so a later Destroy on one of them is ignored.
        o->_destroyRequested = true;
    });
}

void World::ProcessDestroyQueue() {
    if (_destroyObjects.empty() && _destroyComponents.empty()) {
        if (_listsDirty) CompactLists();
        return;
    }
    // Destroyed steps may ask for more destruction; everything asked for in this frame goes now.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    // Each round takes what the steps of the round before asked for. After 64 rounds the remainder
    // stays queued for the next frame, so steps that keep requesting destruction do not hold this
    // loop forever.
    for (int guard = 0; guard < 64 && (!_destroyObjects.empty() || !_destroyComponents.empty()); ++guard) {
        auto objs = std::move(_destroyObjects);
        auto comps = std::move(_destroyComponents);
        _destroyObjects.clear();
        _destroyComponents.clear();
        for (auto& ref : objs) {
            SceneObject* o = ref.get();
            if (!o) continue;
            PreOrder(o, [](SceneObject* d) { d->_tearingDown = true; });
            if (o->activeInHierarchy()) DeactivateTree(o);
            RunDestroyedSteps(o);
            objects.push_back(o);
        }
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            DeactivateComponent(c);
            RunDestroyedStep(c);
            components.push_back(c);
        }
    }
    // The objects and components gathered above are still allocated; the lists must lose their
    // plain pointers before the components go.
    CompactLists();
    // Refs keep the order safe: an object already freed with its parent reads empty here.
    std::vector<Ref<SceneObject>> objectRefs(objects.begin(), objects.end());
    std::vector<Ref<Component>> componentRefs(components.begin(), components.end());
    for (auto& ref : componentRefs) {
        Component* c = ref.get();
        if (!c) continue;
        auto& list = c->_owner->_components;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                list.erase(it);
                break;
            }
    }
    objects.clear();
    for (auto& ref : objectRefs)
        if (SceneObject* o = ref.get()) objects.push_back(o);
    FreeObjects(objects);
}

void World::FreeObjects(const std::vector<SceneObject*>& objects) {
    // Each list that loses objects is swept once, however many it loses; an object whose ancestor
    // goes too is freed with it.
    for (SceneObject* o : objects)
        if (o->_world == this) o->_freeing = true;
    std::vector<std::unique_ptr<SceneObject>> doomed;
    auto sweep = [&](auto& list) {
        // Kept entries slide down over the gaps, in order: from A, B, C with B going, C moves to
        // slot 1 and the size becomes 2. Doomed objects are detached first and freed only after
        // the sweeps, when no list is half changed.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->_freeing) {
                list[i]->_parent = nullptr;
                list[i]->RefreshActiveInHierarchy();
                doomed.push_back(std::move(list[i]));
            } else {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.resize(kept);
    };
    bool roots = false;
    std::vector<SceneObject*> parents;
    for (SceneObject* o : objects) {
        if (!o->_freeing) continue;
        bool freedWithAncestor = false;
        // An object below another doomed one must not be taken out on its own; it is freed as part
        // of that ancestor's tree.
        for (SceneObject* p = o->_parent; p && !freedWithAncestor; p = p->_parent) freedWithAncestor = p->_freeing;
        if (freedWithAncestor) continue;
        if (!o->_parent) {
            roots = true;
        } else if (!o->_parent->_freeing && std::find(parents.begin(), parents.end(), o->_parent) == parents.end()) {
            parents.push_back(o->_parent);
        }
    }
    for (SceneObject* p : parents) sweep(p->_children);
    if (roots) {
        sweep(_roots);
        sweep(_persistent);
    }
    doomed.clear();
}

void World::CompactLists() {
    auto drop = [](Component* c) {
        if (c->_active) return false;
        // With _listed cleared, the next activation puts the component in the pending list again.
        c->_listed = false;
        return true;
    };
    for (auto* list : {&_updateList, &_lateList, &_pendingList}) std::erase_if(*list, drop);
    _listsDirty = false;
}

// ---------------------------------------------------------------- shorthands

SceneObject* Instantiate(std::unique_ptr<SceneObject> detached, Transform* parent) {
    return World::Current().Attach(std::move(detached), parent);
}
void Destroy(SceneObject* object) { World::Current().Destroy(object); }
void Destroy(SceneObject* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void Destroy(Component* component) { World::Current().Destroy(component); }

}  // namespace Engine
