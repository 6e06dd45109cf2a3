#pragma once

// Internals of the runtime. Objects live in slots addressed by (index, generation); a handle
// whose generation no longer matches reads absent. Scene order is the depth-first order of
// the root list and each object's children. Lists are never changed while being walked: steps
// walk snapshots and re-check each entry before calling it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/runtime/clear_view.h"
#include "engine/runtime/draw_list.h"
#include "engine/runtime/random_draws.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"
#include "platform/component.h"
#include "platform/object.h"

namespace engine {

inline constexpr double kPhysicsStep = 1.0 / 60;  // seconds of scaled time a physics step takes

using platform::Component;
using platform::Object;
using platform::ObjectId;

struct ComponentSlot {
  std::unique_ptr<Component> component;
  bool loaded = false;
  bool started = false;
};

class Node final : public platform::SceneObject {
 public:
  Node(Runtime::Impl& rt, ObjectId id, std::string name) : rt_(rt), id_(id), name_(std::move(name)) {}

  Object handle() const override { return Object(id_); }
  const std::string& name() const override { return name_; }
  std::string path() const override;
  const std::string& tag() const override { return tag_; }
  void setTag(std::string_view tag) override;
  bool activeInHierarchy() const override { return live_; }
  void changeActive(bool on) override;
  void setActiveFromScene(bool on) { activeSelf_ = on; }  // the scene file's value, before any step
  platform::Vec3 position() const override { return worldPose().position; }
  void setPosition(platform::Vec3 world) override;
  Object parent() const override { return Object(parent_); }
  Object descendant(std::string_view path) const override;
  void destroy() override;
  bool destroyed() const override { return destroyed_; }
  void keepAcrossLoads() override { keep_ = true; }
  std::span<Component* const> components() const override { return view_; }
  Component& attach(std::unique_ptr<Component> component) override;

  physics::Pose worldPose() const;
  physics::Pose localPose() const;                // relative to its parent
  void setWorldPose(const physics::Pose& world);  // from physics: no write back to the body
  void setLocal(const physics::Pose& local);
  void setDynamic(bool on);  // whether physics moves it, keeping where it stands

  Runtime::Impl& rt_;
  ObjectId id_;
  // The flags first, beside the object's own active flag: one cache line of the object.
  bool live_ = true;  // active in the hierarchy
  bool destroyed_ = false;
  bool keep_ = false;
  bool hasBody_ = false;
  std::uint32_t liveFlips_ = 0;                 // counts changes of live_, so nested handling is not repeated
  bool dynamic_ = false;                        // its body moves by physics: world_ is its pose, else local_
  std::vector<physics::TrackLine> trackLines_;  // of its ramps and chutes, in its own frame
  std::uint32_t order_ = 0;                     // creation order within its scene, seeds its start jitter
  std::string name_;
  std::string tag_;
  physics::Pose local_;
  physics::Pose world_;
  ui::Layout layout_;                         // its place on the screen when it is on or under a canvas
  std::optional<ui::Layout> portraitLayout_;  // instead, on a canvas taller than wide
  ObjectId parent_;
  std::vector<ObjectId> children_;
  std::vector<ComponentSlot> slots_;
  std::vector<Component*> view_;
  std::shared_ptr<const scene::Visual> visual_;  // what it looks like; null: none given
  std::vector<ColliderLook> colliderLooks_;      // its colliders, for drawing them
};

struct TagHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Repeat {
  ObjectId owner;
  Component* component = nullptr;
  double due = 0;
  double period = 0;
  std::function<void()> op;
  bool dead = false;
};

// A control to press at the next input step: by name (--press), or the Button's object (or the
// overlay's button) that a tap or a key reached.
struct PendingPress {
  std::string name;
  ObjectId object;
  int overlay = 0, action = 0;
};

struct Runtime::Impl final : platform::ComponentHooks {
  Impl(Runtime& self, RuntimeOptions o);

  // ----- objects -----
  Node* node(ObjectId id) const {  // inline: every step of every frame looks objects up
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    if (generations[id.index] != id.generation) return nullptr;
    return slots[id.index].get();
  }
  Node* node(Object o) const { return node(o.id()); }
  Node& newNode(std::string_view name, ObjectId parent);
  void freeNode(Node& n);
  template <class F>
  void walk(F&& f, bool liveOnly) const;  // scene order; f(Node&)
  Object findFirst(const std::function<bool(const Node&)>& match) const;
  Object findFirstTagged(std::string_view tag) const;
  Object findFirstNamed(std::string_view name) const;
  // The first object at this path from the roots, destroyed ones skipped.
  Node* findLivePath(std::string_view path) const;
  void indexTag(Node& n, bool in);  // adds n under its tag, or takes it out
  void collectSubtree(Node& n, std::vector<Node*>& out) const;

  // ----- steps -----
  // Runs f as a step of c; a SceneFault or std::exception is logged and contained.
  template <class F>
  bool guarded(Component& c, std::string_view step, F&& f);
  // field empty: a reference without a field name when reference is set, else a failed step.
  void logFault(const Component& c, std::string_view step, std::string_view field, std::string_view what,
                bool reference = true);
  void setLive(Node& root, bool on);                           // root's hierarchy state changed: flip, then handle
  void loadComponent(Node& n, Component& c, bool queueStart);  // once in c's life
  void runPendingStarts();
  void rebuildFrameList();
  // An entry of the frame list that still belongs there (its object live, its step on).
  bool stillSteps(ObjectId id, const Component& c) const {
    const Node* n = node(id);
    return n && n->live_ && !n->destroyed_ && c.frameEnabled() && !platform::ComponentAccess::frameless(c);
  }

  // ----- frame phases -----
  void doSceneLoad();
  void countSteps();
  void stepPhysics();
  void dispatchEntry(ObjectId trigger, ObjectId entrant);
  void runPresses();
  void runRepeats();
  void runFrameSteps();
  void sweep();
  void runDestructionSteps(Node& n);  // of n's components that loaded, in order
  void runFrame();
  void commitStore();  // failed commits are logged, sparingly; the writes wait for the next one
  void notifyObservers(void (FrameObserver::*event)(), const char* what);

  // ----- scenes -----
  bool readScene(std::string_view name, std::string& text, std::string& file) const;
  std::optional<std::filesystem::path> sceneFile(std::string_view name) const;  // a file of the catalogue's folder
  bool sceneReadable(std::string_view name) const;                              // readScene would find it
  bool loadNow(std::string_view name);
  void unloadScene();
  void build(scene::StagedScene& staged);

  // ----- bodies -----
  void addBody(Node& n, const physics::Body& body);
  void syncBodies(Node& n);

  // ----- user interface -----
  ui::Screen screen() const;  // the visible elements at the window's size, in draw order
  void fillScreenItems(DrawList& out) const;
  void queuePress(const ui::Input::Outcome& outcome);

  void runCalls(Component& owner, std::string_view field, const std::vector<platform::BoundCall>& calls);

  // ComponentHooks
  void frameSwitchChanged(Component& c) override;
  void repeat(Component& c, float delay, float period, std::function<void()> op) override;

  Runtime& self;
  RuntimeOptions options;
  platform::Registry* registry;
  std::unique_ptr<Store> store;
  physics::PhysicsWorld physics;
  std::thread::id mainThread;

  std::vector<std::unique_ptr<Node>> slots;
  std::vector<std::uint32_t> generations;
  std::vector<platform::SceneObject*> slotObjects;  // slots' nodes, published to handles
  void publishObjects();
  std::vector<std::uint32_t> freeSlots;
  std::vector<ObjectId> roots;
  // Objects by tag and by name, each list in no particular order; untagged objects are not
  // listed by tag. Finds read these, then keep the first active one in scene order.
  std::unordered_map<std::string, std::vector<ObjectId>, TagHash, std::equal_to<>> tagged;
  std::unordered_map<std::string, std::vector<ObjectId>, TagHash, std::equal_to<>> named;
  std::uint32_t nextOrder = 0;
  std::uint64_t loads = 0;  // scene loads so far; numbers the random streams
  bool building = false;    // a scene is being built: attach runs no steps yet

  // A scene given as text, or made when it is first read (its text kept from then on).
  struct AddedScene {
    mutable std::optional<std::string> text;
    std::function<std::string()> make;
  };
  std::map<std::string, AddedScene, std::less<>> addedScenes;
  std::string activeScene;
  std::string pendingScene;
  bool scenePending = false;

  // Started, enabled components that have a per-frame step, on live objects, in scene order.
  std::vector<std::pair<ObjectId, Component*>> frameList;
  int frameWalks = 0;               // walks of the frame list under way
  std::vector<ObjectId> syncStack;  // syncBodies' walk
  // What has happened to the list since it was last made: entries may have to join it (dirty),
  // or only to leave it (shrunk).
  struct FrameListMarks {
    bool dirty = true;
    bool shrunk = false;
    bool any() const { return dirty || shrunk; }
  } frameMarks;
  std::vector<std::pair<ObjectId, Component*>> pendingStarts;
  bool startsMayRun = false;  // a start was queued or an object became active since the last run
  std::vector<Repeat> repeats;
  std::deque<std::function<void()>> frameHooks;  // a hook may add hooks: added ones do not move the rest
  std::vector<FrameObserver*> observers;
  std::uint64_t observerRemovals = 0;                     // a walk that saw none need not look its copy up again
  std::deque<std::vector<FrameObserver*>> observerWalks;  // a deque: deeper ones leave outer ones in place
  std::size_t observerDepth = 0;
  std::vector<ObjectId> destroyQueue;
  std::vector<PendingPress> presses;
  std::vector<std::pair<int, ui::Overlay*>> overlays;  // by number, in the order they came
  int nextOverlay = 1;
  int windowWidth = 1280, windowHeight = 720;
  ui::Input input;
  bool quitRequested = false;

  std::uint64_t frameCount = 0;
  float timeScale = 1;
  bool timeHeld = false;  // Runtime::holdTime
  float delta = 0;
  double realDelta = 0;
  double realTime = 0;
  double scaledTime = 0;
  double physicsAccumulator = 0;
  std::uint64_t stepsTaken = 0;                    // physics steps since launch
  int frameSteps = 0;                              // the steps of this frame, counted at its start
  bool stepped = false;                            // this frame's physics has run
  std::uint64_t holdAt = UINT64_MAX;               // the next frame steps no further than this
  std::vector<physics::TriggerEntry> stepEntries;  // of the latest physics step
  // The drawn view kept clear of the pieces: placed once a frame, for the camera it was placed for.
  struct ViewPlace {
    ClearView clear;
    std::uint64_t frame = 0;
    ObjectId camera;
    DrawnView at{};
    std::optional<platform::Vec3> focus;
  };
  mutable ViewPlace view;
  Runtime::ViewDirector viewDirector;
  // The dynamic bodies the latest physics step moved, with their poses before and after it: the
  // picture shows them in between, where they were one step before the frame's time. Kept only
  // once a picture was asked for.
  struct Stepped {
    ObjectId id;
    physics::Pose before, after;
  };
  std::vector<Stepped> steppedBodies;
  mutable bool drawing = false;
  PictureHook* pictureHook = nullptr;  // Runtime::setPictureHook
  RandomBits random;                   // the draws of the current load
  std::mutex logMutex;
};

template <class F>
bool Runtime::Impl::guarded(Component& c, std::string_view step, F&& f) {
  try {
    f();
    return true;
  } catch (const platform::SceneFault& e) {
    logFault(c, step, e.field(), e.what());
  } catch (const std::exception& e) {
    logFault(c, step, "", e.what(), false);
  }
  return false;
}

template <class F>
void Runtime::Impl::walk(F&& f, bool liveOnly) const {
  std::vector<ObjectId> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Node* n = node(stack.back());
    stack.pop_back();
    if (!n || (liveOnly && (!n->live_ || n->destroyed_))) continue;
    f(*n);
    stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
  }
}

}  // namespace engine
