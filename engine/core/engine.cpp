/*
 * Runs the world of a game: it owns the loaded scenes, drives their components through the frame,
 * and creates, finds and destroys their objects. RunFrame advances the clock, then takes systems,
 * physics steps, component callbacks, routines and scene loads through a fixed order of passes.
 * The passes read callback lists that Register fills. Destroy marks objects at once and queues
 * them; the callbacks and the freeing come in FlushDestroyed near the end of the frame. Destroyed
 * components are nulled in the lists and squeezed out by CompactComponents, so a pass that is
 * looping by index is not disturbed. The Time accessors read the clock of the thread's current
 * engine.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/core/asset_folder.h"
#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_copy.h"
#include "engine/core/scene_loader.h"
#include "engine/math/random.h"
#include "engine/core/data_folder.h"

namespace engine {

namespace {
// One per thread: an engine made current on one thread is not seen by Current() on another until
// RunFrame is called there.
thread_local Engine* g_current = nullptr;

// The object and everything below it, parents before children, in sibling order.
std::vector<SceneObject*> Subtree(SceneObject& root) {
    // Depth first with an explicit stack instead of recursion, so a deep hierarchy does not use up
    // the call stack. Children are pushed last to first, so the first child is popped first: root
    // A with children B and C, and D under B, gives A, B, D, C.
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& ch = o->GetTransform().Children();
        for (auto i = ch.rbegin(); i != ch.rend(); ++i) stack.push_back(&(*i)->Object());
    }
    return out;
}

// The steady clock does not jump when the system time is set. The values have meaning only as
// differences, which is how RunFrame uses them for the profile.
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Engine* Engine::Current() { return g_current; }

// The engine makes itself current as its last step and remembers the one it replaced, so engines
// can be nested on a thread and the destructor can hand the place back.
Engine::Engine(EngineOptions options) : options_(std::move(options)), routines_(clock_) {
    ForgetSystemLookups();
    if (options_.assetDir.empty()) {
        // Not found: the first place looked in, so messages about missing files name a real folder.
        const AssetFolderSearch& search = AssetFolder();
        options_.assetDir = (!search.found.empty() ? search.found
                             : search.tried.empty() ? std::filesystem::path("assets")
                                                    : search.tried.front()).string();
    }
    clock_.fixedDeltaTime = options_.physicsStep;
    // Scene files name layers, so the names are in place before anything is read.
    for (const auto& [layer, name] : options_.layerNames) {
        // The old name is saved before it is overwritten, because the destructor puts the names
        // back. If the options list one layer twice, the second entry saves the name the first one
        // set.
        replacedLayerNames_.emplace_back(layer, Layers::Name(layer));
        Layers::SetName(layer, name);
    }
    gameplayRandom_.InitState(options_.seed);
    // A second generator with a seed of its own: draws made for looks do not advance the gameplay
    // sequence, which stays repeatable for a given seed.
    looksRandom_.InitState(options_.seed ^ 0x5EED1005u);
    // The persistent scene is kept outside scenes_, so LoadedScenes and FindScene do not report it
    // and a Single load does not unload it.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->persistent_ = true;
    persistent_->loaded_ = true;
    persistent_->loadOrder_ = std::numeric_limits<std::uint64_t>::max();  // looked through last
    assets_ = std::make_unique<AssetStore>(options_.assetDir);
    loader_ = std::make_unique<SceneLoader>(*this);
    previous_ = g_current;
    g_current = this;
}

// A dataDir in the options serves as both the data and the config folder; the per-user defaults
// apply only when it is empty.
std::filesystem::path Engine::DataFolder() const {
    return options_.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(options_.dataDir);
}

std::filesystem::path Engine::ConfigFolder() const {
    return options_.dataDir.empty() ? DefaultConfigFolder() : std::filesystem::path(options_.dataDir);
}

Engine::~Engine() {
    // Cancelled before the scenes are torn down, so that no load is still in progress while the
    // objects go.
    loader_->CancelAll();
    // Shutting down is not a scene change: nobody is told.
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    // Scenes go in reverse order of loading; the persistent one last.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    // Called directly, since UnloadSceneNow ignores a scene that is not in scenes_.
    DestroyAllObjects(*persistent_);
    // Systems go after the objects, so destroy callbacks can still use them.
    systems_.clear();
    ForgetSystemLookups();
    if (g_current == this) g_current = previous_;
    // Undone in reverse, so that a layer renamed twice ends with its first saved name: for old, A,
    // B the saved list is old, A, and going backwards sets A and then old.
    for (auto i = replacedLayerNames_.rbegin(); i != replacedLayerNames_.rend(); ++i) Layers::SetName(i->first, i->second);
}

// --- Scenes ------------------------------------------------------------------------------------

Scene& Engine::CreateScene(const std::string& name) {
    // Goes the same way as a scene read from a file, so sceneLoaded is raised for it too. Additive
    // mode leaves the other scenes alone.
    auto scene = std::make_unique<Scene>(name);
    return AddLoadedScene(std::move(scene), LoadMode::Additive);
}

// The pointers do not own the scenes; each is good until that scene is unloaded.
std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* Engine::FindScene(const std::string& name) const {
    // Scenes stand in load order, so of two with the same name the one loaded first is returned.
    for (auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// Takes ownership of a filled scene and brings it to life. Single mode first unloads the others
// and restarts the scene time; Additive keeps both the other scenes and the clock.
Scene& Engine::AddLoadedScene(std::unique_ptr<Scene> scene, LoadMode mode) {
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) UnloadSceneNow(*scenes_.front());
        clock_.sceneLoadTime = clock_.time;
        clock_.sceneTime = 0;
        // The new scene's physics steps fall on the same frames as in a fresh start, whatever part
        // of a step the scene before left unspent: a level plays alike first or after others.
        clock_.accumulator = 0;
    }
    // Taken before the move below. Only the owning pointer moves, so the reference stays good.
    Scene& s = *scene;
    s.loaded_ = true;
    s.loadOrder_ = ++scenesLoaded_;
    scenes_.push_back(std::move(scene));
    if (!activeScene_ || mode == LoadMode::Single) activeScene_ = &s;
    // A step of 0 means the scene asks for none and the current one stays. An additive scene does
    // not change the step, as it shares the clock with scenes already running.
    if (s.physicsStep_ > 0 && mode == LoadMode::Single) SetPhysicsStep(s.physicsStep_);
    // Every object exists before the first callback, so creation code can find later objects.
    for (auto& o : s.objects_) {
        o->engine_ = this;
        o->scene_ = &s;
        o->live_ = true;
        names_.Add(*o);
        for (auto& c : o->components_) Register(*c);
    }
    // Held in a separate list, because creation callbacks run in the loop below and may add
    // objects to the scene.
    std::vector<SceneObject*> roots = s.RootObjects();
    for (SceneObject* root : roots) root->RefreshActive();
    // Raised after the creation callbacks of the active objects, so listeners meet a scene that is
    // set up.
    sceneLoaded.Raise(s, mode);
    return s;
}

void Engine::UnloadSceneNow(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == scenes_.end()) return;
    // Done while the scene is still listed and marked loaded, so destroy callbacks can still find
    // it by name.
    DestroyAllObjects(scene);
    scene.loaded_ = false;
    // Keeps the scene alive past its removal from the list, so listeners of sceneUnloaded get a
    // valid reference. It is freed when this method returns, so they must not keep it.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    // The scene loaded longest ago takes over; with none left there is no active scene, and the
    // next one added becomes active.
    if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded.Raise(*owned);
}

void Engine::DestroyAllObjects(Scene& scene) {
    // Every root at once, and the engine's lists swept once per round: one root at a time, each
    // removal would scan every list again (seconds to unload a scene of 40,000 objects).
    // Destroy callbacks may create objects in the scene; rounds go on until it is empty.
    while (!scene.objects_.empty()) {
        std::vector<SceneObject*> roots;
        for (auto& p : scene.objects_) {
            Transform& t = p->GetTransform();
            Transform* parent = t.Parent();
            // A child of an object in another scene goes with this scene.
            if (parent && parent->Object().GetScene() != &scene) {
                // Detached here so that it counts as a root. Otherwise no root of this scene would
                // lead to it and the outer loop would not end.
                t.DetachFromParent();
                parent = nullptr;
            }
            if (!parent) roots.push_back(p.get());
        }
        // Gathers the subtrees of the whole round, so ForgetDestroyed can sweep the engine's lists
        // once for all of them.
        std::unordered_set<SceneObject*> doomed;
        for (SceneObject* root : roots)
            for (SceneObject* o : RunDestroyCallbacks(*root)) doomed.insert(o);
        ForgetDestroyed(doomed, &scene);
    }
}

// --- Objects -----------------------------------------------------------------------------------

Scene* Engine::SceneFor(Transform* parent) const {
    // A child belongs in its parent's scene, whichever scene is active. The result is null when
    // there is no active scene to fall back on, and callers then create one.
    if (parent && parent->Object().GetScene()) return parent->Object().GetScene();
    return activeScene_;
}

SceneObject& Engine::CreateObject(const std::string& name, Transform* parent) {
    Scene* scene = SceneFor(parent);
    // This scene becomes the active one, as there was none, so later objects without a parent join
    // it too.
    if (!scene) scene = &CreateScene("Untitled");
    SceneObject& o = scene->NewObject(name);
    o.engine_ = this;
    o.live_ = true;
    names_.Add(o);
    // Attached before RefreshActive, which then works out the active state under the right parent.
    if (parent) o.GetTransform().SetParent(parent, false);
    o.RefreshActive();
    return o;
}

void Engine::MakeLive(Scene& scene, SceneObject& root) {
    // The whole subtree is marked and registered before RefreshActive runs any callback, so a
    // creation callback on the root can already find its children by name.
    for (SceneObject* o : Subtree(root)) {
        o->engine_ = this;
        o->scene_ = &scene;
        o->live_ = true;
        names_.Add(*o);
        for (auto& c : o->components_) Register(*c);
    }
    root.RefreshActive();
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr);
}

SceneObject* Engine::Instantiate(const SceneObject& original, Vec3 position, Transform* parent) {
    return InstantiateAt(original, parent, &position);
}

SceneObject* Engine::InstantiateAt(const SceneObject& original, Transform* parent, const Vec3* position) {
    Scene* scene = SceneFor(parent);
    if (!scene) scene = &CreateScene("Untitled");
    // The copy is not live yet: its components run no callbacks until MakeLive, which leaves time
    // to attach and place it.
    SceneObject* copy = CopyHierarchy(original, *scene);
    if (!copy) return nullptr;
    if (parent) copy->GetTransform().SetParent(parent, false);
    // Placed before it goes live, so its creation callbacks see it where it belongs.
    if (position) copy->GetTransform().SetPosition(*position);
    MakeLive(*scene, *copy);
    return copy;
}

SceneObject* Engine::InstantiateTemplate(const std::string& templateName, Transform* parent) {
    const SceneObject* prototype = assets_->Template(templateName);
    if (!prototype) return nullptr;  // the store has logged why
    return Instantiate(*prototype, parent);
}

void Engine::Register(Component& c) {
    // Keeps a component from entering the lists twice, which would call it twice per pass.
    if (c.registered_) return;
    c.registered_ = true;
    components_.push_back(&c);
    // A component joins just the lists whose callbacks its type overrides. One that overrides
    // OnFrame and OnLateFrame has bits 2 and 4, so 6, and enters frameCallers_ and lateCallers_
    // but not stepCallers_. Within a list, components are called in the order they were
    // registered.
    const std::uint8_t callbacks = c.FrameCallbacks();
    if (callbacks & kPhysicsStepCallback) stepCallers_.push_back(&c);
    if (callbacks & kFrameCallback) frameCallers_.push_back(&c);
    if (callbacks & kLateFrameCallback) lateCallers_.push_back(&c);
    index_.Add(c);
}


// A second call for the same object, or for one below an object already marked, does nothing. Null
// is accepted.
void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    for (SceneObject* o : Subtree(*object)) {
        // The marks take effect at once: Find skips the object and Runs turns its components away,
        // though the memory stays until the flush.
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
    }
    // Only the top object is queued; DestroyNow takes everything below it along.
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
    if (!object) return;
    // The object may be gone before the delay is over, so the call holds a Ref and checks it
    // instead of a bare pointer. Until then the object is not marked and runs as usual.
    Ref<SceneObject> ref(object);
    routines_.CallAfterScaled(delaySeconds, [this, ref] {
        if (SceneObject* o = ref.Get()) Destroy(o);
    }, object, object->LifeHandle());
}

void Engine::KeepAcrossLoads(SceneObject* object) {
    if (!object) return;
    // The whole hierarchy moves, even when a child is passed in, so parent and children stay in
    // one scene.
    SceneObject& root = object->GetTransform().Root().Object();
    Scene* from = root.GetScene();
    if (!from || from == persistent_.get()) return;
    const std::vector<SceneObject*> members = Subtree(root);
    const std::unordered_set<SceneObject*> subtree(members.begin(), members.end());
    auto& src = from->objects_;
    for (auto& p : src)
        if (p && subtree.count(p.get())) {
            p->scene_ = persistent_.get();
            // Objects are moved in the order of their old scene, so the new numbers keep their
            // order among themselves and place them after those already persistent.
            p->order_ = NextJoinOrder();
            persistent_->objects_.push_back(std::move(p));
        }
    // Moving the pointers out left nulls behind; the other loops over a scene's objects expect
    // none.
    std::erase_if(src, [](auto& p) { return !p; });
    // Both indexes list objects in world order, which the new scene and join numbers have changed.
    index_.OrderChanged();
    names_.OrderChanged();
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.destroyPending_ = true;
    c.RefreshEnabledState();
    // A component whose object was never active had no OnCreate, so it gets no OnDestroyed either.
    if (c.created_) c.OnDestroyed();
    c.destroyed_ = true;
    routines_.StopAll(&c);
    std::erase(pendingFirstActive_, &c);
    index_.Remove(c);
    // Nulled, not erased: this may run inside a pass that is going through one of these lists by
    // index, and erasing would make it skip a component.
    for (std::vector<Component*>* list : {&components_, &stepCallers_, &frameCallers_, &lateCallers_})
        for (auto& p : *list)
            if (p == &c) p = nullptr;
    componentsDirty_ = true;
}

// Frees the object and everything below it, so the reference and pointers to the subtree are dead
// once this returns.
void Engine::DestroyNow(SceneObject& root) {
    Scene* scene = root.GetScene();
    const std::vector<SceneObject*> subtree = RunDestroyCallbacks(root);
    ForgetDestroyed({subtree.begin(), subtree.end()}, scene);
}

// Runs the callbacks but frees nothing: the returned objects stay readable until ForgetDestroyed.
// DestroyAllObjects relies on this to run many roots before one sweep.
std::vector<SceneObject*> Engine::RunDestroyCallbacks(SceneObject& root) {
    // Collect the subtree first; callbacks may not change it from here on.
    const std::vector<SceneObject*> subtree = Subtree(root);
    for (SceneObject* o : subtree) {
        // Repeated here because a scene unload arrives without going through Destroy.
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
    }
    // Disabled first (parents before children), then destroyed.
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RefreshEnabledState();
    for (SceneObject* o : subtree) {
        // Looped by index with the size read again each time, as a callback may change the
        // component list and invalidate an iterator.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (c.created_) c.OnDestroyed();
            c.destroyed_ = true;
            routines_.StopAll(&c);
        }
        o->activeInHierarchy_ = false;
        o->live_ = false;
    }
    // Takes the root out of its parent's child list, where a surviving parent would otherwise keep
    // a pointer to freed memory.
    root.GetTransform().DetachFromParent();
    return subtree;
}

// Clears the engine's own pointers to destroyed objects and then frees them. The order matters:
// the sweeps read flags inside the components, so the scene's list, which owns the objects, comes
// last.
void Engine::ForgetDestroyed(const std::unordered_set<SceneObject*>& doomed, Scene* scene) {
    std::erase_if(pendingFirstActive_, [](const Component* c) { return c->destroyed_; });
    for (std::vector<Component*>* list : {&components_, &stepCallers_, &frameCallers_, &lateCallers_})
        for (auto& p : *list)
            if (p && p->object_ && p->object_->destroyPending_ && p->destroyed_) p = nullptr;
    index_.RemoveDestroyed();
    names_.Remove(doomed);
    componentsDirty_ = true;
    std::erase(destroyQueue_, nullptr);
    // Covers an object queued by Destroy whose scene is unloaded before the flush. FlushDestroyed
    // skips the null left in its place.
    for (auto& q : destroyQueue_)
        if (doomed.count(q)) q = nullptr;
    // A component whose own removal was queued goes with its object: the queue must not outlive it.
    std::erase_if(componentDestroyQueue_, [&](const Component* c) { return doomed.count(c->object_) > 0; });
    if (scene) std::erase_if(scene->objects_, [&](auto& p) { return doomed.count(p.get()) > 0; });
}

void Engine::FlushDestroyed() {
    // Destroy callbacks may destroy more; loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        // Swapped out first, so that components queued by the destroy callbacks gather in a fresh
        // list and are handled in the next round.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            // Read before the component is removed, since its fields must not be used after that.
            SceneObject* o = c->object_;
            DestroyComponentNow(*c);
            o->RemoveComponent(*c);
        }
        if (destroyQueue_.empty()) continue;
        SceneObject* o = destroyQueue_.front();
        // Taken off the queue before DestroyNow, whose callbacks may add to the queue.
        destroyQueue_.erase(destroyQueue_.begin());
        if (o) DestroyNow(*o);
    }
}

// --- Lookups -----------------------------------------------------------------------------------

SceneObject* Engine::Find(std::string_view name) const {
    // Inactive objects and those waiting for destruction are passed over, so a later object with
    // the same name can be the answer.
    return names_.First(name, [](const SceneObject& o) { return !o.destroyPending_ && o.ActiveInHierarchy(); });
}

SceneObject* Engine::FindStartingWith(std::string_view prefix) const {
    return names_.FirstStartingWith(prefix, [](const SceneObject& o) { return !o.destroyPending_ && o.ActiveInHierarchy(); });
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    return FirstObject([&](const SceneObject& o) { return o.ActiveInHierarchy() && o.Tag() == tag; });
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    ForEachObject([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.Tag() == tag) out.push_back(&o);
    });
    return out;
}

size_t Engine::LiveComponentCount() const {
    size_t n = 0;
    // The list may hold nulls until it is compacted. A component marked by Destroy still counts
    // until its enabled state is refreshed in the flush.
    for (Component* c : components_)
        if (c && c->inEnabledState_) ++n;
    return n;
}

// --- Frame -------------------------------------------------------------------------------------

void Engine::SetPhysicsStep(double seconds) {
    // Zero or less is ignored: a step of 0 would use up no time, so every frame would run the
    // maximum number of steps.
    if (seconds > 0) clock_.fixedDeltaTime = seconds;
}

void Engine::RunFirstActive() {
    if (pendingFirstActive_.empty()) return;
    std::vector<Component*> batch;
    // What the callbacks queue goes into the emptied list and waits for the next call, so this
    // loop is bounded by the batch it began with.
    batch.swap(pendingFirstActive_);
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // A component destroyed meanwhile has been taken out of the pending list, not this batch.
        if (!c || c->destroyed_ || c->started_) continue;
        if (!c->inEnabledState_ || c->destroyPending_) continue;  // re-queued when enabled again
        // Set before the callback, so a component that is disabled and enabled again inside it
        // does not start twice.
        c->started_ = true;
        c->OnFirstActive();
        // A first-active callback may destroy a later member of this batch immediately.
        for (size_t j = i + 1; j < batch.size(); ++j)
            if (batch[j] && batch[j]->destroyed_) batch[j] = nullptr;
    }
}

// The destroy mark is tested separately, because Destroy sets it without touching the enabled
// state.
static inline bool Runs(const Component* c) { return c && c->IsActiveAndEnabled() && !c->IsDestroyPending(); }

void Engine::RunPhysicsSteps() {
    const double fixed = clock_.fixedDeltaTime;
    // Makes up for rounding. A frame of 0.02 s kept as a float is about 0.00000000045 short of the
    // double 0.02, and without the margin its step would slip to the next frame.
    const double eps = 1e-9;
    // Time left from earlier frames adds up here. With a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01 for the next one. A very long frame counts as maximumDeltaTime at
    // most.
    clock_.accumulator += std::min<double>(clock_.deltaTime, clock_.maximumDeltaTime);
    int steps = 0;
    while (clock_.accumulator + eps >= fixed && steps < clock_.maxStepsPerFrame) {
        const float frameDelta = clock_.deltaTime;
        clock_.inPhysicsStep = true;
        // Code that reads the frame's delta during a step gets the step length instead. The
        // frame's value is put back before the routines resume.
        clock_.deltaTime = static_cast<float>(fixed);
        RunFirstActive();
        // Read once per step: a component added by a callback goes to the end of the list and has
        // its first step in the next one.
        const size_t n = stepCallers_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = stepCallers_[i];
            if (Runs(c)) c->OnPhysicsStep();
        }
        ForEachSystem([&](EngineSystem& s) { s.OnPhysicsStep(*this, fixed); });
        clock_.fixedTime += fixed;
        ++clock_.physicsStepCount;
        clock_.inPhysicsStep = false;
        clock_.deltaTime = frameDelta;
        routines_.ResumeAfterPhysicsStep();
        clock_.accumulator -= fixed;
        ++steps;
    }
    // Catch-up clamp: a frame never owes more than one step to the next.
    if (steps == clock_.maxStepsPerFrame && clock_.accumulator > fixed) clock_.accumulator = fixed;
    profile_.physicsSteps = steps;
}

void Engine::RunFrame(double unscaledDelta, double realDelta) {
    // Another engine may be in the middle of its own frame and call this one, so the current
    // engine is put back at the end.
    Engine* outer = g_current;
    g_current = this;
    if (unscaledDelta < 0) unscaledDelta = 0;
    clock_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // The two factors multiply: a timeScale of 0.5 at a gameSpeed of 2 runs at normal speed. If
    // either is 0, no scaled time passes.
    const double scale = static_cast<double>(clock_.timeScale) * clock_.gameSpeed;
    clock_.deltaTime = static_cast<float>(unscaledDelta * scale);
    clock_.unscaledTime += unscaledDelta;
    clock_.time += unscaledDelta * scale;
    clock_.sceneTime += unscaledDelta * scale;
    clock_.realtime += realDelta;

    long long t0 = NowNs();
    // 1. Input.
    ForEachSystem([&](EngineSystem& s) { s.OnInput(*this); });
    // 2. Physics steps (none at time scale 0).
    RunPhysicsSteps();
    long long t1 = NowNs();
    // 3. Pointer events.
    ForEachSystem([&](EngineSystem& s) { s.OnPointer(*this); });
    // 4. Frame callbacks.
    RunFirstActive();
    size_t n = frameCallers_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameCallers_[i];
        if (Runs(c)) c->OnFrame();
    }
    long long t2 = NowNs();
    // 5. Routines and delayed calls.
    routines_.ResumeFramePass();
    // 6. Background loads.
    loader_->Update();
    long long t3 = NowNs();
    // 7. Late frame, drawing, end of frame. What became active during this frame (a scene released
    // in step 6, objects made by callbacks or routines) starts first, so it is never drawn, nor
    // called late, before its first-active callback has set it up.
    RunFirstActive();
    n = lateCallers_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateCallers_[i];
        if (Runs(c)) c->OnLateFrame();
    }
    long long t4 = NowNs();
    ForEachSystem([&](EngineSystem& s) { s.OnDraw(*this); });
    long long t5 = NowNs();
    // Flushed before a pending load, so destroyed objects are gone when the new scene comes in,
    // and again after it for what the load's callbacks destroyed.
    FlushDestroyed();
    loader_->ApplyPendingLoad();
    FlushDestroyed();
    ForEachSystem([&](EngineSystem& s) { s.OnFrameEnd(*this); });
    routines_.Compact();
    CompactComponents();
    ++clock_.frameCount;
    profile_.physicsNs = t1 - t0;
    profile_.frameNs = t2 - t1;
    profile_.routinesNs = t3 - t2;
    profile_.lateNs = t4 - t3;
    profile_.drawNs = t5 - t4;
    // If no engine was current on this thread, this one stays so, and the Time accessors keep
    // working between frames.
    g_current = outer ? outer : this;
}

void Engine::CompactComponents() {
    // Frames in which nothing was destroyed skip the scan of the four lists.
    if (!componentsDirty_) return;
    for (std::vector<Component*>* list : {&components_, &stepCallers_, &frameCallers_, &lateCallers_})
        std::erase(*list, nullptr);
    componentsDirty_ = false;
}

void Engine::NotifyApplicationPause(bool paused) {
    // Goes over the full component list, as these callbacks have no list of their own. The count
    // is fixed first, so components created by a callback are not told.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Runs(components_[i])) components_[i]->OnApplicationPause(paused);
}

void Engine::NotifyApplicationFocus(bool focused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Runs(components_[i])) components_[i]->OnApplicationFocus(focused);
}

// --- Time accessors ----------------------------------------------------------------------------

static Clock& CurrentClock() {
    // Stands in when the thread has no current engine, so the accessors can be called at any time.
    // A time scale set then lands in this clock and reaches no engine.
    static Clock none;
    Engine* e = Engine::Current();
    return e ? e->GetClock() : none;
}
Clock& Time::Current() { return CurrentClock(); }
// During a physics step this is the step length, as RunPhysicsSteps swaps the value for that time.
float Time::DeltaTime() { return CurrentClock().deltaTime; }
float Time::UnscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return static_cast<float>(CurrentClock().fixedDeltaTime); }
// The clock adds up in double and is narrowed only here. At 36000 s, ten hours, neighbouring
// floats are about 0.004 s apart, so differences between two readings get coarse.
float Time::TimeSinceStart() { return static_cast<float>(CurrentClock().time); }
float Time::UnscaledTime() { return static_cast<float>(CurrentClock().unscaledTime); }
float Time::TimeSinceLevelLoad() {
    const Clock& c = CurrentClock();
    // Restarted by a Single load but not by an additive one.
    return static_cast<float>(c.sceneTime);
}
float Time::RealtimeSinceStartup() { return static_cast<float>(CurrentClock().realtime); }
float Time::TimeScale() { return CurrentClock().timeScale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { CurrentClock().timeScale = scale < 0 ? 0 : scale; }
long long Time::FrameCount() { return CurrentClock().frameCount; }

}  // namespace engine
