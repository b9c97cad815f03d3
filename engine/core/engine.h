#pragma once
// The engine: scenes and their objects, the clocks, routines, the systems, and the frame loop that
// calls the components at their fixed moments. One engine runs at a time (Engine::Current()).
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_index.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/lookup_type.h"
#include "engine/core/object_name_index.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace engine {

class SceneLoader;
class AssetStore;

enum class LoadMode { Single, Additive };

struct EngineOptions {
    std::string assetDir{};   // empty: found from NILO_ASSETS or the executable (engine/core/asset_folder.h)
    std::string dataDir{};    // where the stores keep their files; empty: the per-user data and config folders
    double physicsStep = 0.02;
    unsigned seed = 1;
    // Names of the layers the game uses (number, name), given before any scene is read.
    std::vector<std::pair<int, std::string>> layerNames{};
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Clock& GetClock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }
    SceneLoader& Loader() { return *loader_; }
    AssetStore& Assets() { return *assets_; }
    const EngineOptions& Options() const { return options_; }
    // Two streams from the run's seed: what the game does draws from the first, how it looks and
    // sounds from the second, so a decoration can never change a level's play.
    Random& GameplayRandom() { return gameplayRandom_; }
    Random& LooksRandom() { return looksRandom_; }
    // The folder of the saved-game store (EngineOptions::dataDir, else the per-user data folder).
    std::filesystem::path DataFolder() const;
    // The folder of the preferences (EngineOptions::dataDir, else the per-user config folder).
    std::filesystem::path ConfigFolder() const;

    // --- Systems ---------------------------------------------------------------------------------
    template <class S, class... A>
    S* AddSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S* raw = s.get();
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        ForgetSystemLookups();
        return raw;
    }
    // The first system that is an S. Asked many times a frame (every UI rectangle asks for the
    // screen's size), so the answer is kept per type until the next system comes.
    template <class S>
    S* GetSystem() const {
        const int slot = LookupTypeId<S>();
        if (slot < kSystemLookupSlots) {
            void* known = systemLookups_[slot].load(std::memory_order_relaxed);
            if (known != UnknownSystem()) return static_cast<S*>(known);
        }
        S* found = nullptr;
        for (auto& e : systems_)
            if ((found = dynamic_cast<S*>(e.system.get()))) break;
        if (slot < kSystemLookupSlots) systemLookups_[slot].store(static_cast<void*>(found), std::memory_order_relaxed);
        return found;
    }

    // --- Scenes ----------------------------------------------------------------------------------
    // An empty live scene; becomes the active one if there is none.
    Scene& CreateScene(const std::string& name);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene& PersistentScene() { return *persistent_; }
    // Loaded scenes in load order (the persistent scene is not among them).
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(const std::string& name) const;
    // Takes a scene built elsewhere (file loader, background load) and makes it live.
    Scene& AddLoadedScene(std::unique_ptr<Scene> scene, LoadMode mode);
    // Removes a scene and all of its objects now (OnDisabled, OnDestroyed for each).
    void UnloadSceneNow(Scene& scene);
    Event<Scene&, LoadMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // --- Objects ---------------------------------------------------------------------------------
    // A new live object in the active scene (or under parent, in the parent's scene).
    SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // Copies a live object or a template's object with its children: registered fields are copied,
    // references into the copied hierarchy point at the copy. The copy is live at once.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Vec3 position, Transform* parent = nullptr);
    // Copies the named object template (assets/templates/NAME.json); null with a logged error if
    // the template cannot be loaded.
    SceneObject* InstantiateTemplate(const std::string& templateName, Transform* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void Destroy(SceneObject* object, float delaySeconds);
    // Moves an object (and its children) into the persistent scene, so later loads keep it.
    void KeepAcrossLoads(SceneObject* object);

    // --- Lookups (loaded scenes and the persistent scene) -------------------------------------
    SceneObject* Find(std::string_view name) const;  // active objects only
    // The first active object whose name starts with `prefix`.
    SceneObject* FindStartingWith(std::string_view prefix) const;
    // Whether ForEachObject meets `a` before `b`.
    static bool ComesBefore(const SceneObject& a, const SceneObject& b) { return ObjectNameIndex::Before(a, b); }
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    // By type, from an index kept as components come and go: no walk over the world, no cast.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : Indexed<T>())
            if (Counts(*c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        FindComponents(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, so a per-frame lookup allocates nothing once warm.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : Indexed<T>())
            if (Counts(*c, includeInactive)) out.push_back(static_cast<T*>(c));
    }
    // Every object of the loaded scenes, then of the persistent scene, except those being destroyed.
    template <class F>
    void ForEachObject(F&& fn) const {
        FirstObject([&](SceneObject& o) {
            fn(o);
            return false;
        });
    }

    // --- Frame -----------------------------------------------------------------------------------
    // One frame: unscaledDelta of frame time (the scaled time follows the time scale), realDelta of
    // real time (the same in headless runs).
    void RunFrame(double unscaledDelta, double realDelta);
    void RunFrame(double delta) { RunFrame(delta, delta); }
    // Length of one physics step in seconds (0.02 unless a scene asks for another).
    void SetPhysicsStep(double seconds);
    float TimeScale() const { return clock_.timeScale; }
    void SetTimeScale(float s) { clock_.timeScale = s < 0 ? 0 : s; }
    float GameSpeed() const { return clock_.gameSpeed; }
    void SetGameSpeed(float s) { clock_.gameSpeed = s <= 0 ? 1 : s; }

    // Application notifications, delivered to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    bool quitRequested = false;
    // Frames a second the window's loop keeps to at most (waiting out the rest of each frame);
    // 0 or less: as fast as presenting allows. Headless runs ignore it.
    int targetFrameRate = -1;

    // Per-frame profile of where time went (nanoseconds of the last frame).
    struct FrameProfile {
        long long physicsNs = 0, frameNs = 0, routinesNs = 0, lateNs = 0, drawNs = 0;
        int physicsSteps = 0;
    };
    const FrameProfile& LastFrameProfile() const { return profile_; }
    size_t LiveComponentCount() const;

private:
    Random gameplayRandom_;
    Random looksRandom_;
    friend class SceneObject;
    friend class Component;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    void Register(Component& c);
    void MakeLive(Scene& scene, SceneObject& object);
    SceneObject* InstantiateAt(const SceneObject& original, Transform* parent, const Vec3* position);
    void RunFirstActive();
    void RunPhysicsSteps();
    void FlushDestroyed();
    void DestroyNow(SceneObject& object);
    void DestroyAllObjects(Scene& scene);
    // The two halves of DestroyNow: the callbacks of one subtree (which is returned, detached),
    // then one sweep of the engine's lists for any number of destroyed subtrees.
    std::vector<SceneObject*> RunDestroyCallbacks(SceneObject& root);
    void ForgetDestroyed(const std::unordered_set<SceneObject*>& doomed, Scene* scene);
    void DestroyComponentNow(Component& c);
    void RemoveObjectFromScene(SceneObject& object);
    void CompactComponents();
    template <class T>
    const std::vector<Component*>& Indexed() const {
        return index_.Of(LookupTypeId<T>(), &CastsTo<T, Component>, components_);
    }
    // A component a lookup finds: not destroyed, on an object not being destroyed, active unless asked.
    static bool Counts(const Component& c, bool includeInactive) {
        return !c.destroyed_ && !c.object_->destroyPending_ && (includeInactive || c.object_->activeInHierarchy_);
    }
    // The first object, in ForEachObject's order, for which `pred` is true.
    template <class P>
    SceneObject* FirstObject(P&& pred) const {
        for (auto& s : scenes_)
            for (size_t i = 0; i < s->objects_.size(); ++i)
                if (!s->objects_[i]->destroyPending_ && pred(*s->objects_[i])) return s->objects_[i].get();
        for (size_t i = 0; i < persistent_->objects_.size(); ++i)
            if (!persistent_->objects_[i]->destroyPending_ && pred(*persistent_->objects_[i])) return persistent_->objects_[i].get();
        return nullptr;
    }
    Scene* SceneFor(Transform* parent) const;
    // By index: a hook may add a system (a service opened on first use), which grows the list.
    template <class F>
    void ForEachSystem(F&& fn) {
        for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
    }

    EngineOptions options_;
    Clock clock_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;
    // GetSystem's answers (an S* for the S of each lookup type id; a system may be found as an
    // interface it also implements), UnknownSystem() where not asked since the last change.
    // Atomic only so that threads reading at once (the loaders) may both fill a slot.
    static constexpr int kSystemLookupSlots = kLookupTypeSlots;
    inline static char unknownSystem_;
    static void* UnknownSystem() { return &unknownSystem_; }
    void ForgetSystemLookups() {
        for (auto& slot : systemLookups_) slot.store(UnknownSystem(), std::memory_order_relaxed);
    }
    mutable std::array<std::atomic<void*>, kSystemLookupSlots> systemLookups_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    std::vector<Component*> components_;  // every registered component, creation order
    // The registered components whose type has a physics-step, frame or late-frame callback, in
    // creation order: the passes of the frame visit only these.
    std::vector<Component*> stepCallers_, frameCallers_, lateCallers_;
    mutable ComponentIndex index_;  // components_ by looked-up type
    ObjectNameIndex names_;         // the live objects by name
    std::uint64_t scenesLoaded_ = 0;
    std::vector<Component*> pendingFirstActive_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool componentsDirty_ = false;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<AssetStore> assets_;
    FrameProfile profile_;
    Engine* previous_ = nullptr;
    // Layer names as they were before this engine named its own, given back when it goes.
    std::vector<std::pair<int, std::string>> replacedLayerNames_;
};

}  // namespace engine
