// SPDX-License-Identifier: MIT
#include "platform/core/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Resources.h"
#include "platform/core/TweenManager.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/TemplateLoader.h"
#include "platform/ui/EventSystem.h"

namespace {
// Runs one game world: it owns the objects, sequences, tweens and pointer events and moves them on
// frame by frame. Step sets the clock, then handles input, Start calls, updates, sequences,
// tweens, queued destruction and frame hooks in that order, so work queued early in a frame can be
// picked up by a later stage of the same frame. Flags on the components keep lifecycle handlers
// from being called twice as the tree is switched on and off. The queues hold Refs or ids, because
// a handler may free what is waiting in them.
World* g_current = nullptr;
// Caps a single step before time scaling: after a 2 s stall the game moves on by a third of a
// second.
constexpr double kMaxDelta = 1.0 / 3.0;
// Slack for comparing times, so rounding does not push a wait or delay that is due now into the
// next frame.
constexpr double kTimeEpsilon = 1e-7;
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// A started coroutine with its host. Stopping or finishing just sets a flag; the coroutine is
// destroyed later, in the sweep of runSequences or with the world, so code running inside it can
// stop it.
struct World::RunningSequence {
    int id;
    Ref<Component> host;
    Sequence::Handle handle;
    bool stopped = false;
    // True while the coroutine is executing, which keeps the sweep from destroying it in mid-run.
    bool running = false;
    bool done = false;
};

World::World()
    : previous_(g_current),
      realStart_(nowSeconds()),
      tweens_(std::make_unique<TweenManager>()),
      events_(std::make_unique<EventSystem>(*this)) {
    // Runs after the member initialisers, so World::Current still gives the previous world while
    // tweens_ and events_ are being built.
    g_current = this;
}

World::~World() {
    // Tear down without running game handlers: the process or test is ending.
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    // Sequences and tweens go before the objects, since their captured state may refer to them.
    sequences_.clear();
    tweens_->KillAll();
    roots_.clear();
    objects_.clear();
    // Hands back to the world that was current when this one was made, unless another has taken
    // over since.
    if (g_current == this) g_current = previous_;
    // Class-level state of the game belongs to the world's run; the next world starts clean.
    ProcessState::ResetAll();
}

World* World::Current() {
    return g_current;
}
World& World::Get() {
    if (!g_current) throw std::logic_error("no world");
    return *g_current;
}

double World::realtimeSinceStartup() const {
    // Real time from a steady clock, so neither the time scale nor the cap on a step affects it.
    return nowSeconds() - realStart_;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = obj.get();
    // objects_ owns the object; roots_ and the child lists hold raw pointers, so an object must be
    // unlinked from them before it is erased here.
    objects_[raw->instanceId()] = std::move(obj);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    return TemplateLoader(*this).Instantiate(prefab, parent);
}

GameObject* World::Instantiate(const Prefab& prefab, Vec3 position, float rotation,
                               GameObject* parent) {
    return TemplateLoader(*this).Instantiate(prefab, parent, &position, rotation);
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    return TemplateLoader(*this).Clone(original, parent);
}

void World::LoadScene(const std::string& resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text)
        throw TemplateError("scene '" + resourcePath + "' not found under " +
                            Resources::Root().string());
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        throw TemplateError("scene '" + resourcePath + "' is not valid JSON: " + e.what());
    }
    // Set once the text has parsed but before loading, so a bad file leaves the old name and an
    // error raised during the load can name this scene.
    sceneName_ = resourcePath;
    TemplateLoader(*this).LoadScene(resourcePath, j);
}

void World::AttachRoot(GameObject* obj) {
    roots_.push_back(obj);
}
void World::DetachRoot(GameObject* obj) {
    std::erase(roots_, obj);
}

GameObject* World::Find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    // Splits at the first slash: "UI/Panel/Title" looks for "Panel/Title" under each active root
    // named "UI". If one root has no active match, the next root of that name is tried.
    if (slash != std::string::npos) {
        std::string rootName = nameOrPath.substr(0, slash);
        for (auto* r : roots_) {
            if (r->name() != rootName || !r->activeSelf()) continue;
            GameObject* g = r->Find(nameOrPath.substr(slash + 1));
            if (g && g->activeInHierarchy()) return g;
        }
        return nullptr;
    }
    // By name: the first active object in hierarchy order.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    // Walks parents before children. Children are pushed in reverse so that the first is popped
    // first, and an inactive object hides its whole subtree.
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeSelf()) continue;
        if (g->name() == nameOrPath) return g;
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

bool World::componentActive(const Component* c) const {
    return c->owner_ && !c->destroyed_ && c->owner_->activeInHierarchy();
}

void World::OnComponentAdded(Component* c) {
    componentOrder_.push_back(c->instanceId());
    // Entered before Awake runs, so components that Awake adds come later in the update order.
    tickOrder_.push_back(c->instanceId());
    GameObject* g = c->owner_;
    // Objects still being built by the template loader get their calls when attached.
    if (g->activeInHierarchy() && !TemplateLoader::IsBuilding(g)) {
        // Raised before the call, as are the other flags, because the handler may lead back here
        // or into ActivateTree for the same component.
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        // Awake may have destroyed the component, switched its object off, or already caused
        // OnEnable by switching it on again.
        if (!c->destroyed_ && g->activeInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
            if (!c->started_ && !c->startQueued_) {
                // Start waits for runStarts. The flag prevents a second entry when the component
                // is disabled and enabled again before then.
                c->startQueued_ = true;
                startQueue_.push_back(Ref<Component>(c));
            }
        }
    }
}

void World::ActivateTree(GameObject* obj) {
    if (!obj->activeInHierarchy() || obj->destroying_) return;
    // Index loops: handlers may add components or children while we walk.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        // A handler may have switched the object off. The components left over are handled at its
        // next activation, where the flags skip those already done.
        if (!obj->activeInHierarchy()) return;
        if (!c->enabledCalled_ && !c->destroyed_) {
            c->enabledCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.push_back(Ref<Component>(c));
            }
        }
        if (!obj->activeInHierarchy()) return;
    }
    // Handlers may free, move or switch off children during the walk, so each is checked again
    // through its Ref before the descent.
    std::vector<Ref<GameObject>> kids(obj->children_.begin(), obj->children_.end());
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->parent_ == obj && g->activeSelf_) ActivateTree(g);
}

void World::DeactivateTree(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        // Deactivation ends the host's sequences for good; activating it again does not resume
        // them.
        StopSequencesOf(c);
        // Pairs the calls: OnDisable goes just to components that have had OnEnable since their
        // last OnDisable.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    std::vector<Ref<GameObject>> kids(obj->children_.begin(), obj->children_.end());
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->parent_ == obj && g->activeSelf_) DeactivateTree(g);
}

void World::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroying_) return;
    if (delaySeconds > 0) {
        // The delay is in game time, so it follows the time scale and stands still while that is
        // 0.
        delayedDestroys_.push_back({Ref<GameObject>(obj), time_ + delaySeconds});
    } else {
        // Left for flushDestroys, so the object stays usable for the rest of the current handler.
        destroyQueue_.push_back(Ref<GameObject>(obj));
    }
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    componentDestroyQueue_.push_back(Ref<Component>(c));
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    destroyNow(obj);
}

// Works in passes over the subtree: mark and gather, disable, call OnDestroy, then unlink and
// free. Marking first makes a nested destroy of the same object do nothing, and the gathered
// objects all still exist while the handlers run.
void World::destroyNow(GameObject* obj) {
    if (obj->destroying_) return;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroying_) continue;
        g->destroying_ = true;
        subtree.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopSequencesOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // A component that never had Awake gets no OnDestroy; it is just marked below.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            c->destroyed_ = true;
        }
    }
    // Handlers may have moved objects out of the subtree; free only what is still inside.
    if (obj->parent_) {
        std::erase(obj->parent_->children_, obj);
        obj->parent_ = nullptr;
    } else {
        DetachRoot(obj);
    }
    // The gathered list has parents first, so going backwards frees descendants before the
    // ancestors that IsChildOf needs.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        if (g != obj && !g->IsChildOf(obj)) {
            // Rescued by a handler (reparented elsewhere): it lives on.
            g->destroying_ = false;
            continue;
        }
        objects_.erase(g->instanceId());
    }
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Sequences are flagged before the handlers run, so none of them resumes on a component that
    // is going away.
    StopSequencesOf(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    GameObject* g = c->owner_;
    auto& list = g->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // The list owns the component, so this frees it; c must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- frame

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(1.0 / 60.0);
}

void World::StepSeconds(double seconds) {
    // StepSeconds(1.5) from time 0 at time scale 1 takes 90 steps; the slack avoids a 91st when
    // rounding leaves the clock just short.
    double until = time_ + seconds - kTimeEpsilon;
    while (time_ < until) Step(1.0 / 60.0);
}

void World::Step(double dt) {
    // The cap applies before the scale, so at scale 2 a long frame can still advance two thirds of
    // a second. Negative steps become 0.
    dt = std::clamp(dt, 0.0, kMaxDelta) * timeScale_;
    // Exact sixtieths keep headless timing free of drift: 90 frames are exactly 1.5 s.
    if (dt == 1.0 / 60.0) {
        ++headlessFrames_;
    } else {
        offsetTime_ += dt;
    }
    // Sixtieths are counted and other steps summed, so both kinds can mix: 30 fixed steps and one
    // of 0.25 s give 0.25 + 30/60 = 0.75 s.
    time_ = offsetTime_ + headlessFrames_ / 60.0;
    deltaTime_ = static_cast<float>(dt);
    // Raised before any stage runs, so waits and tweens begun in this frame carry its number and
    // have to see a higher one to go on.
    ++frame_;

    input_.BeginFrame();
    for (auto& e : input_.TakePending()) {
        // Events are applied one by one, so handlers see the input state as of their own event,
        // not of the last one in the batch.
        input_.Apply(e);
        try {
            events_->Process(e);
        } catch (const std::exception& ex) {
            Log::Error(std::string("pointer event failed: ") + ex.what());
        }
    }
    // Starts come before updates, so a component enabled by an input handler can get Start and its
    // first Update in this same frame.
    runStarts();
    runUpdates();
    runSequences();
    tweens_->Advance(deltaTime_, frame_);
    // Comes after the game's own stages and before the hooks, which therefore see the frame with
    // its due objects already gone.
    flushDestroys();
    // A hook may add or remove hooks, so the loop uses a copy: one added now first runs next
    // frame, and one removed now may still run once more.
    auto hooks = frameHooks_;
    for (auto& [id, hook] : hooks) {
        try {
            hook(deltaTime_);
        } catch (const std::exception& ex) {
            Log::Error(std::string("frame hook failed: ") + ex.what());
        }
    }
}

void World::runStarts() {
    // A Start may queue more components, which get theirs in the next round of the same frame. The
    // limit ends an endless chain; what is left waits for the next frame.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even if Start is skipped below, so a component that is inactive now can be
            // queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

void World::runUpdates() {
    // Over the ids present now: components made during the ticks start next frame. A component
    // found to have no tick, or gone, leaves the list, so a frame visits only those that tick.
    size_t n = tickOrder_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // Read by index, since an Update may add components and make the vector reallocate.
        int id = tickOrder_[i];
        auto* c = static_cast<Component*>(Object::FindById(id));
        if (!c) continue;
        if (c->ticks_ && c->started_ && c->isActiveAndEnabled()) {
            Guard(c, "Update", [&] { c->Update(); });
            c = static_cast<Component*>(Object::FindById(id));  // the tick may have freed it
            if (!c) continue;
        }
        // Inactive or unstarted components keep their entry, and with it their place in the order.
        if (c->ticks_) tickOrder_[kept++] = id;
    }
    // Closes the gap left by dropped ids: with 4, 7, 9 and 7 gone, 9 moves to slot 1, kept is 2
    // and slot 2 is erased. Ids added during the loop lie beyond n and slide down behind them.
    tickOrder_.erase(tickOrder_.begin() + static_cast<std::ptrdiff_t>(kept),
                     tickOrder_.begin() + static_cast<std::ptrdiff_t>(n));
    // Drop the ids of destroyed components whenever the list has doubled since the last time.
    if (componentOrder_.size() > std::max<size_t>(256, 2 * sweptOrderSize_)) {
        std::erase_if(componentOrder_, [](int id) { return Object::FindById(id) == nullptr; });
        sweptOrderSize_ = componentOrder_.size();
    }
}

void World::flushDestroys() {
    // Handlers run by the destruction may ask for more, which is done in further rounds of the
    // same frame, up to the limit.
    for (int round = 0; round < 64; ++round) {
        std::vector<Ref<GameObject>> due;
        for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
            if (it->at <= time_ + kTimeEpsilon) {
                due.push_back(it->obj);
                it = delayedDestroys_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& r : destroyQueue_) due.push_back(r);
        destroyQueue_.clear();
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        if (due.empty() && comps.empty()) break;
        for (auto& r : due)
            if (GameObject* g = r.get()) destroyNow(g);
        // Objects went first, so a component freed along with its object reads as null here and is
        // skipped.
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(c);
    }
}

int World::AddFrameHook(std::function<void(float)> hook) {
    int id = nextHookId_++;
    frameHooks_[id] = std::move(hook);
    return id;
}
void World::RemoveFrameHook(int id) {
    frameHooks_.erase(id);
}

void World::ReportException(const Component* c, const char* what, const std::exception* e) {
    std::string who = "?";
    // A null component is reported as "?" and a null exception as "unknown error".
    if (c)
        who = std::string(c->typeName()) + " on '" +
              (c->gameObject() ? c->gameObject()->path() : "?") + "'";
    Log::Error(std::string("exception in ") + what + " of " + who + ": " +
               (e ? e->what() : "unknown error"));
}

// ---------------------------------------------------------------- sequences

coro::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    World& w = World::Get();
    // Each overload just records the wait in the promise and suspends; runSequences checks the
    // record every frame and decides when to resume.
    wait = WaitKind::Frame;
    waitFrame = w.frameCount();
    return {};
}
coro::suspend_always Sequence::promise_type::await_transform(WaitSeconds s) {
    World& w = World::Get();
    wait = WaitKind::Seconds;
    waitFrame = w.frameCount();
    // An end time on the game clock: a 1.5 s wait begun at 2.0 ends at 3.5. A wait of 0 still
    // lasts until the next frame because of waitFrame.
    until = w.time() + s.seconds;
    return {};
}
coro::suspend_always Sequence::promise_type::await_transform(WaitUntil u) {
    World& w = World::Get();
    wait = WaitKind::Until;
    waitFrame = w.frameCount();
    predicate = std::move(u.predicate);
    return {};
}

SequenceHandle World::StartSequence(Component* host, Sequence seq) {
    if (!seq.valid()) return {};
    if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
        Log::Error(std::string("cannot start a sequence on ") +
                   (host ? host->typeName() : "nothing") + " because its object '" +
                   (host && host->gameObject() ? host->gameObject()->path() : "?") +
                   "' is inactive");
        // seq still owns the coroutine here, so it is destroyed without any of its body having
        // run.
        return {};
    }
    auto s = std::make_unique<RunningSequence>();
    s->id = nextSequenceId_++;
    s->host = Ref<Component>(host);
    s->handle = seq.release();
    // Stays valid if the coroutine starts further sequences and the vector reallocates, because
    // the record itself is on the heap.
    RunningSequence* raw = s.get();
    sequences_.push_back(std::move(s));
    // Runs the body up to its first wait before the caller has the handle. A sequence that ends at
    // once still gets an id and is swept later.
    resumeSequence(*raw);
    return {raw->id};
}

bool World::resumeSequence(RunningSequence& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    // The promise can still be read after the body has ended, because final_suspend keeps the
    // coroutine alive until it is destroyed.
    auto& p = s.handle.promise();
    // An exception in the body does not come out of resume(); the promise stores it and it is
    // rethrown here to be logged with its host.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            ReportException(s.host.get(), "sequence", &e);
        } catch (...) {
            ReportException(s.host.get(), "sequence", nullptr);
        }
        s.done = true;
    }
    if (s.handle.done()) s.done = true;
    return !s.done;
}

void World::StopSequence(SequenceHandle h) {
    // A handle with id 0, as returned by a failed start, matches nothing.
    if (!h) return;
    for (auto& s : sequences_)
        if (s->id == h.id) s->stopped = true;
}

void World::StopSequencesOf(const Component* host) {
    if (!host) return;
    int id = host->instanceId();
    for (auto& s : sequences_)
        if (s->host.id() == id) s->stopped = true;
}

int World::runningSequenceCount() const {
    int n = 0;
    for (auto& s : sequences_) n += !s->stopped && !s->done;
    return n;
}

void World::runSequences() {
    std::vector<RunningSequence*> snapshot;
    snapshot.reserve(sequences_.size());
    // Records leave sequences_ only in the sweep below, so these pointers hold during the loop.
    // Sequences started meanwhile are not in the list and get their first check next frame.
    for (auto& s : sequences_) snapshot.push_back(s.get());
    for (RunningSequence* s : snapshot) {
        if (s->stopped || s->done) continue;
        Component* host = s->host.get();
        if (!host || !host->isActiveAndEnabled()) {
            // A host that is gone, inactive or disabled ends the sequence instead of pausing it.
            s->stopped = true;
            continue;
        }
        auto& p = s->handle.promise();
        // A wait begun in frame 10 passes from frame 11 on, whatever its kind.
        if (frame_ <= p.waitFrame) continue;
        bool ready = false;
        switch (p.wait) {
            case Sequence::WaitKind::None:
            case Sequence::WaitKind::Frame:
                ready = true;
                break;
            case Sequence::WaitKind::Seconds:
                ready = time_ + kTimeEpsilon >= p.until;
                break;
            case Sequence::WaitKind::Until:
                try {
                    // An empty predicate counts as true.
                    ready = !p.predicate || p.predicate();
                } catch (const std::exception& e) {
                    ReportException(host, "sequence condition", &e);
                    // A condition that throws ends the sequence, so it is not tried and logged
                    // again every frame.
                    s->done = true;
                }
                break;
        }
        if (ready && !s->done) resumeSequence(*s);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
        if ((s->stopped || s->done) && !s->running) {
            // The handle does not own the coroutine, so it has to be destroyed before its record
            // is erased. This also runs the destructors of the locals it still holds.
            s->handle.destroy();
            return true;
        }
        return false;
    });
}
