// The frame loop: every step of a frame, in its fixed order, written once here.

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/runtime/button.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

namespace {
constexpr int kMaxRunsPerRepeat = 64;  // a tiny period cannot stall a frame
}  // namespace

std::uint64_t Runtime::stepClock() const { return impl_->stepsTaken; }

// Before its physics a running frame counts as one step on, as a frame of 1/60 s would be.
std::uint64_t Runtime::inputClock() const {
  const Impl& m = *impl_;
  return m.stepsTaken + (!m.stepped && m.delta > 0 ? 1 : 0);
}

void Runtime::holdStepsAt(std::uint64_t step) { impl_->holdAt = std::min(impl_->holdAt, step); }

void Runtime::frames(int n) {
  for (int i = 0; i < n; ++i) impl_->runFrame();
}

void Runtime::Impl::runFrame() {
  ++frameCount;
  realDelta = options.frameSeconds;
  realTime += realDelta;
  delta = timeHeld ? 0.0f : static_cast<float>(realDelta * timeScale);
  scaledTime += delta;
  countSteps();

  // A phase with nothing to do costs its test here, not a call: most frames load nothing, take
  // no press and destroy nothing.
  if (scenePending) doSceneLoad();     // 1
  stepped = true;                      // from its first step on, the clock counts the steps taken
  if (frameSteps > 0) stepPhysics();   // 2
  if (!presses.empty()) runPresses();  // 3
  if (!repeats.empty()) runRepeats();  // 4
  runFrameSteps();                     // 5
  if (!destroyQueue.empty()) sweep();  // 6
  notifyObservers(&FrameObserver::beforeCommit, "frame end");
  commitStore();  // 7
}

void Runtime::Impl::doSceneLoad() {
  scenePending = false;
  loadNow(pendingScene);
}

// The frame's steps are known at its start, so that what happens in its load already knows
// the step after which it acts. An input due at a step holds the steps there; the time left
// goes to the next frame.
void Runtime::Impl::countSteps() {
  const std::uint64_t hold = holdAt;
  holdAt = UINT64_MAX;
  frameSteps = 0;
  stepped = false;
  if (!(delta > 0)) return;
  physicsAccumulator += delta;
  while (physicsAccumulator + 1e-9 >= kPhysicsStep) {
    if (frameSteps == options.maxPhysicsStepsPerFrame) {
      physicsAccumulator = 0;  // drop the backlog of a slow frame
      break;
    }
    if (stepsTaken + std::uint64_t(frameSteps) >= hold) break;
    physicsAccumulator = std::max(0.0, physicsAccumulator - kPhysicsStep);
    ++frameSteps;
    if (scenePending) break;
  }
  // A scene's first frame takes one step, as at 60 frames a second, whatever time it has: what
  // its load and first frame steps do comes after the same step. Time it lacks is owed.
  if (scenePending && frameSteps == 0) {
    physicsAccumulator -= kPhysicsStep;
    frameSteps = 1;
  }
}

void Runtime::Impl::stepPhysics() {
  std::vector<physics::TriggerEntry>& entries = stepEntries;
  for (int k = 0; k < frameSteps; ++k) {
    ++stepsTaken;
    entries.clear();
    physics.step(static_cast<float>(kPhysicsStep), entries);
    if (drawing) steppedBodies.clear();
    for (const auto& [id, pose] : physics.movedDynamics())
      if (Node* n = node(id); n && !n->destroyed_) {
        const physics::Pose before = drawing ? n->worldPose() : physics::Pose{};
        n->setWorldPose(pose);
        if (drawing) steppedBodies.push_back({id, before, n->worldPose()});
      }
    for (const physics::TriggerEntry& e : entries) dispatchEntry(e.trigger, e.entrant);
    notifyObservers(&FrameObserver::afterStep, "physics step");
  }
}

void Runtime::Impl::notifyObservers(void (FrameObserver::*event)(), const char* what) {
  // A copy, since an observer may remove itself: on the stack while there are a handful, as
  // there are, else in a buffer per nesting depth, kept between calls. A notice allocates nothing.
  constexpr std::size_t kOnStack = 8;
  FrameObserver* few[kOnStack];
  std::span<FrameObserver* const> now;
  if (observers.size() <= kOnStack) {
    std::copy(observers.begin(), observers.end(), few);
    now = {few, observers.size()};
  } else {
    while (observerWalks.size() <= observerDepth) observerWalks.emplace_back();  // outer walks may be on the stack
    observerWalks[observerDepth].assign(observers.begin(), observers.end());
    now = observerWalks[observerDepth];
  }
  struct Depth {
    std::size_t& depth;
    explicit Depth(std::size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(observerDepth);
  const std::uint64_t removals = observerRemovals;
  for (FrameObserver* o : now) {
    if (observerRemovals != removals && std::find(observers.begin(), observers.end(), o) == observers.end()) continue;
    try {
      (o->*event)();
    } catch (const std::exception& e) {
      self.log(platform::LogLevel::Error, std::string("observer failed after ") + what + ": " + e.what());
    }
  }
}

void Runtime::Impl::dispatchEntry(ObjectId trigger, ObjectId entrant) {
  Node* t = node(trigger);
  Node* e = node(entrant);
  auto usable = [](const Node* n) { return n && n->live_ && !n->destroyed_; };
  if (!usable(t) || !usable(e)) return;
  // Components are only ever added, so the ones there now keep their places: no copy of the list.
  const std::size_t count = t->view_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node* now = node(trigger);
    if (!usable(now)) break;
    Component* c = now->view_[i];
    guarded(*c, "trigger entry", [c, entrant] { c->triggerEnter(Object(entrant)); });
  }
}

// Every press of a control ends here, whether named or reached by a tap or a key. A control
// that a tap reached but that went away or was hidden since is not pressed.
void Runtime::Impl::runPresses() {
  if (presses.empty()) return;
  std::vector<PendingPress> now;
  now.swap(presses);
  for (const PendingPress& p : now) {
    if (p.overlay != 0) {  // an overlay that went away since is not pressed
      for (const auto& [number, overlay] : overlays)
        if (number == p.overlay) {
          overlay->press(p.action);
          break;
        }
      continue;
    }
    const bool named = p.object.generation == 0;
    Node* n = node(named ? self.findByName(p.name).id() : p.object);
    if (!named && (!n || !n->live_ || n->destroyed_)) continue;
    Button* button = n ? n->find<Button>() : nullptr;
    if (!n)
      self.log(platform::LogLevel::Error, "press: no active object named '" + platform::loggedValue(p.name) + "'");
    else if (!button)
      self.log(platform::LogLevel::Error, "press: '" + n->path() + "' has no Button");
    else
      button->press();
  }
}

void Runtime::Impl::runRepeats() {
  const std::size_t count = repeats.size();
  for (std::size_t i = 0; i < count; ++i) {
    for (int runs = 0; runs < kMaxRunsPerRepeat; ++runs) {
      Repeat& r = repeats[i];
      if (r.dead) break;
      Node* n = node(r.owner);
      if (!n || n->destroyed_) {
        r.dead = true;
        break;
      }
      if (r.due > scaledTime + 1e-9 || !n->live_) break;  // inactive: waits until active again
      if (r.period > 0)
        r.due += r.period;
      else
        r.dead = true;
      std::function<void()> op = r.op;  // the call may add repeats and move the list
      Component* c = r.component;
      guarded(*c, "repeat", op);
    }
    Repeat& r = repeats[i];
    if (!r.dead && r.due <= scaledTime) r.due = scaledTime + r.period;  // skipped runs are dropped
  }
  std::erase_if(repeats, [](const Repeat& r) { return r.dead; });
}

void Runtime::Impl::runFrameSteps() {
  const std::size_t hooks = frameHooks.size();
  for (std::size_t i = 0; i < hooks; ++i) {
    try {
      frameHooks[i]();
    } catch (const std::exception& e) {
      self.log(platform::LogLevel::Error, std::string("frame hook failed: ") + e.what());
    }
  }
  if (startsMayRun) runPendingStarts();
  // The list is rebuilt only here, before the walk, and never under a walk still going (a
  // step that runs frames of its own), so the walk needs no copy of it, nor a look at its size.
  if (frameWalks == 0) {
    if (frameMarks.dirty) {
      rebuildFrameList();
    } else if (frameMarks.shrunk) {  // objects gone or off, steps off or none: no walk of the scene
      std::erase_if(frameList, [this](const auto& e) { return !stillSteps(e.first, *e.second); });
      frameMarks.shrunk = false;
    }
  }
  struct Walk {
    int& walks;
    explicit Walk(int& w) : walks(w) { ++walks; }
    ~Walk() { --walks; }
  } walking(frameWalks);
  const std::pair<ObjectId, Component*>* const end = frameList.data() + frameList.size();
  for (const std::pair<ObjectId, Component*>* e = frameList.data(); e != end; ++e) {
    Component* c = e->second;  // a plain variable: clang 14 cannot capture a structured binding
    // Components lie all over the heap: the next one is fetched while this one steps.
    if (e + 1 != end) __builtin_prefetch(e[1].second);
    // Whatever could take a step off the list (an object switched off, made, destroyed or
    // freed, a step switched off) marks the list; unmarked, every entry still runs.
    if (frameMarks.any() && !stillSteps(e->first, *c)) [[unlikely]]
      continue;
    guarded(*c, "frame", [c] { c->frame(); });
    // Still there after its step: a default step means none, and it leaves the list. Its
    // object (and the step with it) may be gone only if the list was marked.
    if ((!frameMarks.any() || node(e->first)) && platform::ComponentAccess::frameless(*c)) [[unlikely]]
      frameMarks.shrunk = true;
  }
}

void Runtime::Impl::runDestructionSteps(Node& n) {
  const std::vector<Component*> comps = n.view_;
  for (Component* c : comps) {
    auto it = std::find_if(n.slots_.begin(), n.slots_.end(),
                           [c](const ComponentSlot& s) { return s.component.get() == c; });
    if (it != n.slots_.end() && it->loaded) guarded(*c, "destruction", [c] { c->destruction(); });
  }
}

void Runtime::Impl::sweep() {
  while (!destroyQueue.empty()) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue);
    for (ObjectId id : queue) {
      Node* root = node(id);
      if (!root) continue;
      std::vector<Node*> subtree;
      collectSubtree(*root, subtree);
      for (Node* n : subtree) runDestructionSteps(*n);
      std::vector<Node*> again;
      if (Node* r = node(id)) collectSubtree(*r, again);
      for (auto it = again.rbegin(); it != again.rend(); ++it) freeNode(**it);
    }
  }
}

}  // namespace engine
