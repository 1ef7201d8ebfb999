// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputState.h"

class Component;
class Prefab;
class TweenManager;
class EventSystem;

// Owns every scene object and runs the frame. One frame, in order:
//   time advances -> pointer events are dispatched -> first-frame calls -> per-frame ticks in
//   creation order -> sequences whose waits are over resume, in start order -> tweens advance
//   and complete -> due delayed destructions and this frame's destructions run.
// Rendering is the backend's, after `Step` returns.
//
// There is one current world at a time (`World::Current()`); the game's class-level services
// reach the scene through it.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();  // throws when there is no world

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Instance of a template. With a parent the template's local placement is kept.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    // Copy of a live object and its subtree (component fields copied as they are).
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Loads a scene file (a JSON list of root objects) into this world.
    void LoadScene(const std::string& resourcePath);
    // Resource path of the scene loaded last; empty before any.
    const std::string& sceneName() const { return sceneName_; }

    void Destroy(GameObject* obj, float delaySeconds = 0.0f);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);

    // Active object by name, or by path "Root/Child/Child" from a root object.
    GameObject* Find(const std::string& nameOrPath) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // On a live, active object of this world and not destroyed: what FindObjectsOfType counts.
    bool componentActive(const Component* c) const;
    // Every component of type T in creation order; inactive ones too when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (int id : componentOrder_) {
            auto* o = Object::FindById(id);
            auto* t = o ? dynamic_cast<T*>(o) : nullptr;
            if (!t) continue;
            if (!includeInactive && !componentActive(t)) continue;
            out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // --- time
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long frameCount() const { return frame_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    // Real seconds since the world was made; keeps running while game time is scaled.
    double realtimeSinceStartup() const;

    // Runs one frame of `dt` seconds (capped at 1/3 s).
    void Step(double dt);
    // Exactly `frames` frames of 1/60 s: the headless clock and the tests' clock.
    void StepFrames(int frames);
    // Frames of 1/60 s until at least `seconds` more game time has passed.
    void StepSeconds(double seconds);

    // --- services owned by the world
    InputState& input() { return input_; }
    // The game asked to end (the main menu's Quit): the host's frame loop stops after this
    // frame. Nothing else is torn down here.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    TweenManager& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }
    // Called after the destructions of every frame, with the frame's duration; the audio
    // device and other backends hang on here.
    int AddFrameHook(std::function<void(float)> hook);
    void RemoveFrameHook(int id);

    // --- sequences (used by Component)
    SequenceHandle StartSequence(Component* host, Sequence seq);
    void StopSequence(SequenceHandle h);
    void StopSequencesOf(const Component* host);
    int runningSequenceCount() const;

    // Reports an exception escaping a call into game code.
    static void ReportException(const Component* c, const char* what, const std::exception* e);
    template <class F>
    static void Guard(const Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, what, &e);
        } catch (...) {
            ReportException(c, what, nullptr);
        }
    }

  private:
    // Lifecycle plumbing: only objects and the template loader drive it.
    friend class GameObject;
    friend class TemplateLoader;
    void OnComponentAdded(Component* c);
    void ActivateTree(GameObject* obj);    // obj became active in the hierarchy
    void DeactivateTree(GameObject* obj);  // obj became inactive in the hierarchy
    void AttachRoot(GameObject* obj);
    void DetachRoot(GameObject* obj);

    struct RunningSequence;
    struct DelayedDestroy {
        Ref<GameObject> obj;
        double at;
    };

    void runStarts();
    void runUpdates();
    void runSequences();
    void flushDestroys();
    void destroyNow(GameObject* obj);
    void destroyComponentNow(Component* c);
    bool resumeSequence(RunningSequence& s);

    World* previous_;
    std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<int> componentOrder_;
    std::vector<int> tickOrder_;  // the components that may tick, in creation order
    size_t sweptOrderSize_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    int nextSequenceId_ = 1;
    std::unordered_map<int, std::function<void(float)>> frameHooks_;
    int nextHookId_ = 1;

    double time_ = 0;
    float deltaTime_ = 0;
    long frame_ = 0;
    long headlessFrames_ = 0;
    double offsetTime_ = 0;
    int targetFrameRate_ = 60;
    float timeScale_ = 1.0f;
    double realStart_;
    InputState input_;
    bool quitRequested_ = false;
    std::unique_ptr<TweenManager> tweens_;
    std::string sceneName_;
    std::unique_ptr<EventSystem> events_;
};
