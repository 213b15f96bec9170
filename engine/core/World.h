#pragma once
// The running game: scenes and their objects, the frame loop, deferred destruction, routines, timed
// calls, time, and the platform systems. One world runs at a time (World::Current()).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentWatch.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// Builds the objects of a named scene, detached from the world. Returns false with a message when
// the scene cannot be built; nothing of it may then be kept.
using SceneFactory =
    std::function<bool(const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- objects
    // A new live object at the end of the current scene's roots (or under `parent`).
    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Puts a detached tree into the world (under `parent`, else as a root of the current scene) and
    // runs creation and activation of its components as one batch.
    SceneObject* Attach(std::unique_ptr<SceneObject> root, Transform* parent = nullptr);
    // Takes effect at the end of the frame (inactive step, then destroyed step, children included).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void Destroy(SceneObject* object, float delaySeconds);
    // The object (a root) moves to the persistent scene and survives scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return _roots; }
    const std::vector<std::unique_ptr<SceneObject>>& persistentRoots() const { return _persistent; }
    // "root/child/..." from a root of the current scene, then of the persistent scene.
    SceneObject* Find(const std::string& path) const;

    // ---- scenes
    void SetSceneFactory(SceneFactory factory) { _sceneFactory = std::move(factory); }
    // Builds the scene now and swaps it in at the start of the next frame. A scene that cannot be
    // built keeps the current one, logs the error and returns false.
    bool LoadScene(const std::string& name);
    const std::string& sceneName() const { return _sceneName; }
    bool sceneLoadPending() const { return _pendingScene != nullptr; }
    // The reason the last failed LoadScene gave (file, JSON pointer, what was wrong), and how many
    // loads have failed in this world.
    const std::string& lastSceneError() const { return _lastSceneError; }
    int sceneLoadFailures() const { return _sceneLoadFailures; }

    // ---- frame loop
    void Frame(double deltaTime);
    double time() const { return _time; }
    float deltaTime() const { return _deltaTime; }
    // Game time runs at this rate: 0 pauses it (deltaTime 0, time stands, so physics, navigation,
    // animation, particles, timed calls and timed waits stand still) while per-frame steps and
    // anything on unscaled time keep going. Negative and NaN scales read as 0.
    float timeScale() const { return _timeScale; }
    void timeScale(float scale) { _timeScale = scale > 0 ? scale : 0; }
    // Real time of the frame loop, untouched by the time scale: for the interface's own animations.
    double unscaledTime() const { return _unscaledTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    std::uint64_t frameCount() const { return _frame; }
    // Delivered to every active component in step 1 of the next frame.
    void NotifyFocus(bool hasFocus);
    Vec2 screenSize() const { return _screenSize; }
    void screenSize(Vec2 size) { _screenSize = size; }
    bool quitRequested() const { return _quit; }
    void Quit() { _quit = true; }

    // ---- systems: one instance per type, made on first request, hooked into the frame loop.
    template <class T>
    T& System() {
        auto it = _systemsByType.find(typeid(T));
        if (it != _systemsByType.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        _systemsByType.emplace(typeid(T), raw);
        _systems.push_back(std::move(sys));
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systemsByType.find(typeid(T));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- watched types: every active component that is a T (scene and persistent), in the order
    // they became active. Kept from the first request on, by activation and deactivation; the list
    // stays valid for the world's life. A read of the world, so a const world answers too.
    template <class T>
    const std::vector<T*>& ActiveComponents() const {
        auto it = _watchesByType.find(typeid(T));
        if (it != _watchesByType.end()) return static_cast<ComponentWatch<T>*>(it->second)->active();
        auto watch = std::make_unique<ComponentWatch<T>>();
        ComponentWatch<T>* raw = watch.get();
        SeedWatch(*raw);
        _watchesByType.emplace(typeid(T), raw);
        _watches.push_back(std::move(watch));
        return raw->active();
    }

    // ---- internals used by scene objects, components and routines
    void ReleaseRoot(SceneObject* root, std::unique_ptr<SceneObject>& out);
    void AttachRoot(std::unique_ptr<SceneObject> root);  // no lifecycle steps
    std::uint64_t endOfFrameCount() const { return _endOfFrameCount; }
    void ActivateTree(SceneObject* root);
    void DeactivateTree(SceneObject* root);
    void ActivateComponent(Component* c);
    void StopRoutines(Component* c);
    void RegisterRoutine(const std::shared_ptr<RoutineState>& state);
    struct TimedCall {
        std::uint64_t id;
        Ref<Component> owner;
        std::function<void()> fn;
        double due;
        float period;  // <= 0: once
        bool cancelled = false;
    };
    std::uint64_t AddTimedCall(Component* owner, std::function<void()> fn, float delay, float period);
    void CancelTimedCall(std::uint64_t id);
    void CancelTimedCalls(Component* owner);
    // Components walked by the per-frame step (only those that define it).
    std::size_t liveComponentCount() const { return _updateList.size(); }
    // Transforms whose own placement changed since the last TakeMovedTransforms, each listed once, for
    // a system that mirrors placements (physics syncs only what moved, and what lies below it). Kept
    // only once some system has asked for them. The list holds plain pointers (a reference would give
    // every moving transform a life cell): a transform that dies or leaves the world while listed
    // clears its entry, so taken entries may be null, and they hold until something is destroyed.
    void TrackMovedTransforms() { _trackMoves = true; }
    void NoteMoved(Transform& t) {
        if (!_trackMoves || IsListedMoved(t)) return;
        _moved.push_back(&t);
        t._movedSlot = static_cast<std::uint32_t>(_moved.size());
    }
    void ForgetMoved(const Transform& t) {
        if (IsListedMoved(t)) _moved[t._movedSlot - 1] = nullptr;
    }
    void TakeMovedTransforms(std::vector<Transform*>& out) {
        out.swap(_moved);
        _moved.clear();
    }

private:
    // By index: a system may be made (first request) while the list is walked.
    template <class F>
    void ForEachSystem(F&& f) {
        for (std::size_t i = 0; i < _systems.size(); ++i) f(*_systems[i]);
    }
    void RunBatch(std::vector<Component*>& batch);
    void SeedWatch(ComponentWatchBase& watch) const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void RunDestroyedSteps(SceneObject* root);
    void DeactivateComponent(Component* c);
    void RunDestroyedStep(Component* c);
    void CollectInactive(SceneObject* root, std::vector<Component*>& out);
    void TearDown(std::vector<std::unique_ptr<SceneObject>>& roots);
    void FreeObjects(const std::vector<SceneObject*>& objects);
    void SwapScene();
    void RunFirstFrames();
    void RunUpdates(bool late);
    void ResumeRoutines(bool endOfFrame);
    void RunTimedCalls();
    void ProcessDestroyQueue();
    void CompactLists();
    void MarkTree(SceneObject* o, World* w);

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _persistent;
    std::string _sceneName;
    std::string _lastSceneError;
    int _sceneLoadFailures = 0;
    SceneFactory _sceneFactory;
    struct PendingScene {
        std::string name;
        std::vector<std::unique_ptr<SceneObject>> roots;
    };
    std::unique_ptr<PendingScene> _pendingScene;

    // Sorted by execution order, stable; only components that define the step.
    std::vector<Component*> _updateList;
    std::vector<Component*> _lateList;
    std::vector<Component*> _pendingList;  // activated since the last first-frame step
    bool _listsDirty = false;
    bool _trackMoves = false;
    std::vector<Transform*> _moved;
    bool IsListedMoved(const Transform& t) const {
        return t._movedSlot != 0 && t._movedSlot <= _moved.size() && _moved[t._movedSlot - 1] == &t;
    }
    // While a scene (or the world) is torn down, roots created meanwhile join it.
    std::vector<std::unique_ptr<SceneObject>>* _unloadingRoots = nullptr;

    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<TimedCall> _timedCalls;
    std::uint64_t _nextTimedCallId = 1;

    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;

    // Caches of what the world holds, filled on first request (hence mutable).
    mutable std::vector<std::unique_ptr<ComponentWatchBase>> _watches;
    mutable std::unordered_map<std::type_index, ComponentWatchBase*> _watchesByType;
    std::vector<std::unique_ptr<FrameSystem>> _systems;
    std::unordered_map<std::type_index, FrameSystem*> _systemsByType;

    double _time = 0;
    float _deltaTime = 1.0f / 60.0f;
    float _timeScale = 1;
    double _unscaledTime = 0;
    float _unscaledDeltaTime = 1.0f / 60.0f;
    std::uint64_t _frame = 0;
    std::uint64_t _endOfFrameCount = 0;
    std::vector<bool> _focusNotices;
    Vec2 _screenSize{1080, 1920};
    bool _quit = false;
    World* _previous = nullptr;
};

// Shorthands for the running world.
SceneObject* Instantiate(std::unique_ptr<SceneObject> detached, Transform* parent = nullptr);
void Destroy(SceneObject* object);
void Destroy(SceneObject* object, float delaySeconds);
void Destroy(Component* component);

}  // namespace Engine
