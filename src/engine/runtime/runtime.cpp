/*
 * Keeps the scene's objects in reusable slots, switches them on and off, runs their components'
 * load, activation and start steps, and forwards the public calls to Impl. A handle pairs a slot
 * index with a generation that changes when the slot is freed, so old handles stop resolving.
 * Those component steps may change the scene while a loop runs, so the loops work on copies and
 * test the objects' state again between calls. Changes to what runs each frame only set
 * frameMarks; rebuildFrameList clears them with a new list.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/host/log_sink.h"
#include "engine/runtime/pose_math.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

// Without a registry or store in the options, the process-wide registry and a store opened as
// ":memory:" are used. The game's draws start on the stream of load 0, the one that stands for the
// time before the first scene load.
Runtime::Impl::Impl(Runtime& s, RuntimeOptions o)
    : self(s),
      options(std::move(o)),
      registry(options.registry ? options.registry : &platform::Registry::global()),
      store(options.store ? std::move(options.store) : Store::open(":memory:")),
      physics(options.physics),
      mainThread(std::this_thread::get_id()),
      random(streamSeed(options.seed, RandomStream::Draws, 0)) {
  self.store_ = store.get();
}

// ----- objects -----

namespace {
// New slots draw their first generation from one process-wide count, so a handle kept from an
// earlier runtime (a process-wide static in a test, say) does not resolve in the next one.
std::uint32_t freshGeneration() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  // When the count wraps, 0 is skipped and the next number taken. freeNode skips 0 as well, so no
  // slot ever carries generation 0.
  return g == 0 ? next.fetch_add(1, std::memory_order_relaxed) : g;
}
}  // namespace

// The table holds raw pointers into two vectors, which move when they grow, so it must be
// published again after a slot is added. freeNode changes entries in place and needs no new table.
void Runtime::Impl::publishObjects() {
  self.objectTable_ = {slotObjects.data(), generations.data(), static_cast<std::uint32_t>(slotObjects.size())};
}

Node& Runtime::Impl::newNode(std::string_view name, ObjectId parentId) {
  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
    generations.push_back(freshGeneration());
    slotObjects.push_back(nullptr);
  }
  const ObjectId id{index, generations[index]};
  slots[index] = std::make_unique<Node>(*this, id, std::string(name));
  Node& n = *slots[index];
  slotObjects[index] = &n;
  named[n.name_].push_back(id);
  publishObjects();
  // The creation number feeds the seed of the start jitter in addBody, so the order in which a
  // scene creates its objects decides each body's offset.
  n.order_ = nextOrder++;
  Node* p = node(parentId);
  if (p) {
    n.parent_ = parentId;
    p->children_.push_back(id);
    // A child starts live only under a parent that is live and not being destroyed. No steps run
    // here; they come with the components, in Node::attach or setLive.
    n.live_ = p->live_ && !p->destroyed_;
  } else {
    roots.push_back(id);
  }
  frameMarks.dirty = true;
  return n;
}

void Runtime::Impl::freeNode(Node& n) {
  const std::uint32_t index = n.id_.index;
  if (n.hasBody_) physics.remove(n.id_);
  indexTag(n, false);
  if (auto it = named.find(n.name_); it != named.end()) {
    std::erase(it->second, n.id_);
    if (it->second.empty()) named.erase(it);
  }
  auto unlink = [&](std::vector<ObjectId>& list) { std::erase(list, n.id_); };
  if (Node* p = node(n.parent_))
    unlink(p->children_);
  else
    unlink(roots);
  // The new generation cuts off handles to the old object: with slot 5 going from 7 to 8, a kept
  // {5, 7} no longer matches. After a wrap the count goes on at 1.
  if (++generations[index] == 0) generations[index] = 1;
  slotObjects[index] = nullptr;
  // This destroys n itself, which is why its index was copied at the top and its body, tag, name
  // and parent links were dealt with first.
  slots[index].reset();
  freeSlots.push_back(index);
  frameMarks.shrunk = true;
}

Object Runtime::Impl::findFirst(const std::function<bool(const Node&)>& match) const {
  Object found;
  walk(
      [&](Node& n) {
        // The walk goes on after a match, so the test of found is what keeps the first one.
        if (!found && match(n)) found = n.handle();
      },
      true);
  return found;
}

void Runtime::Impl::indexTag(Node& n, bool in) {
  // Untagged objects are left out of the index; findFirstTagged walks the scene when asked for the
  // empty tag.
  if (n.tag_.empty()) return;
  auto it = tagged.find(n.tag_);
  if (in) {
    if (it == tagged.end()) it = tagged.emplace(n.tag_, std::vector<ObjectId>{}).first;
    it->second.push_back(n.id_);
  } else if (it != tagged.end()) {
    std::erase(it->second, n.id_);
    if (it->second.empty()) tagged.erase(it);
  }
}

namespace {
// Where n stands in scene order: its position among its siblings, then its parent's, up to its
// root's among the roots; read from the root down, the positions order objects as a walk does.
std::vector<std::size_t> sceneOrderOf(const Runtime::Impl& rt, const Node& n) {
  std::vector<std::size_t> at;
  for (const Node* x = &n; x;) {
    const Node* p = rt.node(x->parent_);
    const std::vector<ObjectId>& siblings = p ? p->children_ : rt.roots;
    at.push_back(std::size_t(std::find(siblings.begin(), siblings.end(), x->id_) - siblings.begin()));
    x = p;
  }
  // The positions were collected from the leaf up: the third child of the second root gives {2,
  // 1}, turned round here into {1, 2}.
  std::reverse(at.begin(), at.end());
  return at;
}
}  // namespace

namespace {
// The first of ids that is active, in scene order.
Object firstActive(const Runtime::Impl& rt, const std::vector<ObjectId>& ids) {
  const Node* first = nullptr;
  std::vector<std::size_t> firstAt;
  for (ObjectId id : ids) {
    const Node* n = rt.node(id);
    if (!n || !n->live_ || n->destroyed_) continue;
    if (!first) {
      first = n;
      continue;
    }
    // Positions are worked out only once a second active candidate turns up, so a name or tag with
    // one active holder costs no climb and no sibling search.
    if (firstAt.empty()) firstAt = sceneOrderOf(rt, *first);
    std::vector<std::size_t> at = sceneOrderOf(rt, *n);
    // Vectors compare element by element and a prefix counts as smaller: {0, 5} comes before {1},
    // and {1} before its child {1, 0}, so a parent wins over its descendants.
    if (at < firstAt) {
      first = n;
      firstAt = std::move(at);
    }
  }
  return first ? first->handle() : Object{};
}
}  // namespace

Object Runtime::Impl::findFirstTagged(std::string_view tag) const {
  if (tag.empty()) return findFirst([](const Node& n) { return n.tag_.empty(); });
  auto it = tagged.find(tag);
  return it == tagged.end() ? Object{} : firstActive(*this, it->second);
}

Object Runtime::Impl::findFirstNamed(std::string_view name) const {
  auto it = named.find(name);
  return it == named.end() ? Object{} : firstActive(*this, it->second);
}

Node* Runtime::Impl::findLivePath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (ObjectId id : roots) {
    Node* n = node(id);
    // Only destroyed roots are passed over; an inactive one can match, and so can an inactive
    // object below it.
    if (!n || n->destroyed_ || n->name_ != root) continue;
    if (slash == std::string_view::npos) return n;
    // Several roots may share a name. For A/B, a first root A without a child B is passed over and
    // the next A is tried, whereas below the root descendant does not go back.
    if (Node* d = node(n->descendant(path.substr(slash + 1)).id())) return d;
  }
  return nullptr;
}

void Runtime::Impl::collectSubtree(Node& n, std::vector<Node*>& out) const {
  std::vector<ObjectId> stack{n.id_};
  while (!stack.empty()) {
    Node* at = node(stack.back());
    stack.pop_back();
    if (!at) continue;
    out.push_back(at);
    // Children are pushed last to first, so the first is popped next and its whole branch comes
    // before its sibling. A root with children A and B, where A has child C, gives root, A, C, B.
    stack.insert(stack.end(), at->children_.rbegin(), at->children_.rend());
  }
}

// ----- steps -----

namespace {
ComponentSlot* slotOf(Node& n, const Component* c) {
  for (ComponentSlot& s : n.slots_)
    if (s.component.get() == c) return &s;
  return nullptr;
}
}  // namespace

// Builds one line, such as: scene fault in repeat: Mover on 'Track/Arm': delay and period must be
// finite. The reference flag shows only when no field is named, and an object that no longer
// resolves is written as <gone>.
void Runtime::Impl::logFault(const Component& c, std::string_view step, std::string_view field, std::string_view what,
                             bool reference) {
  std::string cls = c.className().empty() ? std::string("unregistered component") : c.className();
  Node* n = node(c.object());
  std::string text = "scene fault";
  if (!step.empty()) text += " in " + std::string(step);
  text += ": " + cls + " on '" + (n ? n->path() : std::string("<gone>")) + "'";
  if (!field.empty())
    text += ", field '" + std::string(field) + "'";
  else if (reference)
    text += ", a reference";
  text += ": " + std::string(what);
  self.log(platform::LogLevel::Error, text);
}

void Runtime::Impl::loadComponent(Node& n, Component& c, bool queueStart) {
  ComponentSlot* s = slotOf(n, &c);
  if (!s || s->loaded) return;
  // Set before load() runs, so a load step that leads back here for the same component returns at
  // once instead of loading twice.
  s->loaded = true;
  if (queueStart) {
    // The start is queued ahead of the load call but runs later, from runPendingStarts, so load
    // comes before sceneStart for a component queued here.
    pendingStarts.emplace_back(n.id_, &c);
    startsMayRun = true;
  }
  guarded(c, "load", [&c] { c.load(); });
}

// Flips the hierarchy state over root's subtree where it changes, then runs the components'
// load and enable handling (or disable handling) in scene order. A handler may switch objects
// again; a node whose state changed since it was collected was handled there and is skipped.
void Runtime::Impl::setLive(Node& root, bool on) {
  std::vector<std::pair<Node*, std::uint32_t>> changed;
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Going on, a node needs its own switch set, which changeActive does first. Going off, root is
    // taken whatever its switch says, since changeActive has already cleared it. Further down, a
    // child whose own switch is off keeps its state, and its whole branch is left alone.
    const bool flips = on ? !n->destroyed_ && !n->live_ && n->activeSelf()
                          : n->live_ && (n == &root || n->activeSelf());
    if (!flips) continue;
    n->live_ = on;
    changed.emplace_back(n, ++n->liveFlips_);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      if (Node* ch = node(*it)) stack.push_back(ch);
  }
  // Only a started step that runs every frame is on the frame list: switching flags, texts
  // and pictures (steps that turned out to have none) leaves the list as it is.
  for (auto [n, flips] : changed)
    for (const ComponentSlot& slot : n->slots_)
      if (slot.started && !platform::ComponentAccess::frameless(*slot.component))
        (on ? frameMarks.dirty : frameMarks.shrunk) = true;
  startsMayRun = startsMayRun || on;
  // All bodies are switched before the first handler runs, so a handler finds physics in step with
  // the new state of the whole subtree.
  for (auto [n, flips] : changed)
    if (n->hasBody_) physics.setEnabled(n->id_, on);
  for (auto [n, flips] : changed) {
    // The count tells a double flip from none: recorded as 3, then switched off and on by a
    // handler, it reads 5 although live_ is the same again.
    if (n->liveFlips_ != flips) continue;
    const ObjectId id = n->id_;
    // A copy, because a handler may attach further components to this object and so change view_
    // during the loop.
    const std::vector<Component*> comps = n->view_;
    for (Component* c : comps) {
      // A handler that switches the object back or destroys it ends the pass over its remaining
      // components.
      if (!node(id) || n->live_ != on || n->destroyed_) break;
      if (on) {
        loadComponent(*n, *c, true);
        if (n->live_ && !n->destroyed_ && slotOf(*n, c)) guarded(*c, "activated", [c] { c->activated(); });
      } else if (ComponentSlot* s = slotOf(*n, c); s && s->loaded) {
        guarded(*c, "deactivated", [c] { c->deactivated(); });
      }
    }
  }
}

void Runtime::Impl::runPendingStarts() {
  if (!startsMayRun) return;  // those waiting wait for their objects to become active
  // Cleared before the loop, so a sceneStart that activates an object or loads a component sets it
  // again and the next call does not return early.
  startsMayRun = false;
  std::vector<std::pair<ObjectId, Component*>> pending;
  // With the queue swapped out, starts queued by the handlers below land in the emptied list and
  // wait for the next call instead of growing the one being read.
  pending.swap(pendingStarts);
  std::vector<std::pair<ObjectId, Component*>> waiting;
  for (const auto& entry : pending) {
    const ObjectId id = entry.first;
    Component* c = entry.second;  // a plain variable: clang 14 cannot capture a structured binding
    Node* n = node(id);
    if (!n || n->destroyed_) continue;
    if (!n->live_) {
      waiting.emplace_back(id, c);
      continue;
    }
    ComponentSlot* s = slotOf(*n, c);
    if (!s || s->started) continue;
    // Set before the call, so a second queue entry for the same component is skipped and a rebuilt
    // frame list may include it.
    s->started = true;
    frameMarks.dirty = true;
    guarded(*c, "scene start", [c] { c->sceneStart(); });
  }
  // Entries for inactive objects return ahead of those queued during the loop, which keeps the
  // older ones first. Entries whose object is gone were dropped.
  pendingStarts.insert(pendingStarts.begin(), waiting.begin(), waiting.end());
}

// Builds the list afresh in walk order from components that have started and have their frame
// switch on. One rebuild covers additions and removals alike, so both marks are cleared.
void Runtime::Impl::rebuildFrameList() {
  frameList.clear();
  walk(
      [&](Node& n) {
        for (ComponentSlot& s : n.slots_) {
          const Component& c = *s.component;
          if (s.started && c.frameEnabled() && !platform::ComponentAccess::frameless(c))
            frameList.emplace_back(n.id_, s.component.get());
        }
      },
      true);
  frameMarks.dirty = false;
  frameMarks.shrunk = false;
}

void Runtime::Impl::frameSwitchChanged(Component& c) {
  (c.frameEnabled() ? frameMarks.dirty : frameMarks.shrunk) = true;
}

void Runtime::Impl::repeat(Component& c, float delay, float period, std::function<void()> op) {
  if (!std::isfinite(delay) || !std::isfinite(period)) {
    logFault(c, "repeat", "", "delay and period must be finite");
    return;
  }
  // The first run is due on the scaled clock, and a negative delay counts as 0: asked at 12.0 with
  // delay -1, it is due at 12.0, not 11.0. The period is stored as given.
  repeats.push_back({c.object().id(), &c, scaledTime + std::max(0.0f, delay), period, std::move(op), false});
}

// ----- bodies -----

void Runtime::Impl::addBody(Node& n, const physics::Body& body) {
  n.trackLines_.clear();
  for (const physics::Collider& c : body.colliders)
    if (!c.centreline.points.empty()) {
      physics::TrackLine line = c.centreline;
      // The points come in the collider's own space. They are stored relative to the object, and
      // trackLines adds the object's world pose when asked.
      for (platform::Vec3& p : line.points) p = posemath::compose(c.offset, {p, {}}).position;
      n.trackLines_.push_back(std::move(line));
    }
  // A second call for the same object replaces its body, so the old one has to leave first.
  if (n.hasBody_) physics.remove(n.id_);
  // This must precede the pose work below: once the node is dynamic, setWorldPose stores the
  // jittered start directly instead of turning it into a local pose.
  n.setDynamic(body.kind == physics::BodyKind::Dynamic);
  physics::Pose world = n.worldPose();
  if (body.kind == physics::BodyKind::Dynamic) {
    // Its own stream per object and load, so game draws never shift it and each load of a
    // track starts its marbles afresh.
    RandomBits bits(streamSeed(options.seed, RandomStream::StartJitter, loads, n.order_));
    // An axis without jitter uses up no draw: with jitter {0, 0, 2} the z offset comes from the
    // stream's first number.
    const platform::Vec3 offset{drawSpread(bits, body.jitter.x), drawSpread(bits, body.jitter.y),
                                drawSpread(bits, body.jitter.z)};  // braces: drawn x, y, z in turn
    world.position = world.position + offset;
    n.setWorldPose(world);
  }
  physics.add(n.id_, body, world);
  // setLive switches bodies only when the state flips, so a body added to an object that is
  // already inactive has to be switched off here.
  if (!n.live_) physics.setEnabled(n.id_, false);
  n.hasBody_ = true;
  n.colliderLooks_ = describeColliders(body);
}

void Runtime::Impl::syncBodies(Node& n) {
  if (n.children_.empty()) {
    if (n.hasBody_ && !n.destroyed_) physics.setPose(n.id_, n.worldPose());
    return;
  }
  // A mover carries its pieces every frame: the walk's stack is kept, not made each time.
  std::vector<ObjectId>& stack = syncStack;
  // The stack belongs to the runtime and is shared by all calls, so a nested syncBodies would
  // overwrite the walk in progress.
  stack.assign(1, n.id_);
  while (!stack.empty()) {
    Node* at = node(stack.back());
    stack.pop_back();
    if (!at) continue;
    // A dynamic descendant reports its own stored world pose, so moving an ancestor sets it where
    // it already is; the other descendants are carried along.
    if (at->hasBody_ && !at->destroyed_) physics.setPose(at->id_, at->worldPose());
    stack.insert(stack.end(), at->children_.rbegin(), at->children_.rend());
  }
}

// ----- calls bound to controls and timers -----

void Runtime::Impl::runCalls(Component& owner, std::string_view field, const std::vector<platform::BoundCall>& calls) {
  const std::vector<platform::BoundCall> snapshot = calls;  // a call may change the list
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    const platform::BoundCall& call = snapshot[i];
    auto at = [&](std::string_view part) {  // named only for a fault
      return std::string(field) + "[" + std::to_string(i) + "]" + std::string(part);
    };
    // The handle is tried first and the path only when that fails. What the path finds is not
    // stored in the call, so it is looked up again on each run.
    Node* t = node(call.target.object());
    if ((!t || t->destroyed_) && !call.targetPath.empty()) t = findLivePath(call.targetPath);
    if (!t || t->destroyed_) {
      logFault(owner, "bound call", at(".target"), "target object is unset or gone");
      continue;
    }
    Component* target = nullptr;
    // The first component of that class in attach order takes the call. A call without a usable
    // target is logged and skipped, and the rest still run.
    for (Component* c : t->view_)
      if (c->className() == call.component) {
        target = c;
        break;
      }
    if (!target) {
      logFault(owner, "bound call", at(".component"), "no component '" + call.component + "' on '" + t->path() + "'");
      continue;
    }
    if (!self.invoke(*target, call.operation, call.argument))
      logFault(owner, "bound call", at(".operation"),
               "'" + call.component + "' has no operation '" + call.operation + "'");
  }
}

void Runtime::Impl::commitStore() {
  if (auto notice = store->commitFrame(realTime)) self.log(notice->level, notice->text);
}

// ----- Runtime -----

Runtime::Runtime(RuntimeOptions options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
  platform::installHost(this);
}

Runtime::~Runtime() {
  // Every object leaves: destruction steps run while this is still the host.
  Impl& m = *impl_;
  std::vector<Node*> all;
  // Collected before any step runs, so that what a destruction step does to the scene cannot
  // disturb the walk. The false takes in objects the other walks here, which pass true, leave out.
  m.walk([&](Node& n) { all.push_back(&n); }, false);
  for (Node* n : all) {
    // Marked one at a time: while one object's steps run, those later in the list are not yet
    // marked by this loop.
    n->destroyed_ = true;
    m.runDestructionSteps(*n);
  }
  try {  // writes made since the last frame, e.g. by those destruction steps; waits for a checkpoint
    m.store->commit();
  } catch (const std::exception& e) {
    // An exception must not leave a destructor, so a failed write is logged and the teardown goes
    // on.
    log(platform::LogLevel::Error, std::string("saved state not written: ") + e.what());
  }
  // Repeats hold bare component pointers, so they go before the slots that own those components.
  m.repeats.clear();
  m.frameHooks.clear();
  m.observers.clear();
  objectTable_ = {};
  for (auto& s : m.slots) s.reset();
  // A runtime created later may have taken over as host; it is then left in place.
  if (platform::hasHost() && &platform::host() == this) platform::installHost(nullptr);
}

void Runtime::frame() { frames(1); }

void Runtime::timedFrame(double realSeconds) {
  // The measured time overwrites the frame length in the options and stays there for later frames
  // until set again.
  impl_->options.frameSeconds = realSeconds;
  impl_->runFrame();
}

std::uint64_t Runtime::frameCount() const { return impl_->frameCount; }

bool Runtime::autoplay() const { return impl_->options.autoplay; }
const std::string& Runtime::autoplayRoute() const { return impl_->options.autoplayRoute; }

void Runtime::press(std::string_view controlName) { impl_->presses.push_back({std::string(controlName), {}}); }

void Runtime::Impl::queuePress(const ui::Input::Outcome& outcome) {
  if (!outcome.press.empty())
    presses.push_back({"", outcome.press.object, outcome.press.overlay, outcome.press.action});
  // Once asked for, quitting stays asked for: a later outcome without it does not clear the flag.
  quitRequested = quitRequested || outcome.quit;
}

void Runtime::setWindowSize(int width, int height) {
  impl_->windowWidth = std::max(0, width);
  impl_->windowHeight = std::max(0, height);
}

int Runtime::windowWidth() const { return impl_->windowWidth; }
int Runtime::windowHeight() const { return impl_->windowHeight; }

void Runtime::pointer(const ui::PointerEvent& event) {
  impl_->queuePress(impl_->input.pointer(event, impl_->screen()));
}

void Runtime::key(const ui::KeyEvent& event) { impl_->queuePress(impl_->input.key(event, impl_->screen())); }

void Runtime::tap(float x, float y) {
  // A whole press at one point, followed by Leave so the pointer does not stay behind on the
  // screen. Each action goes through pointer(), which takes the screen afresh.
  for (ui::PointerAction a : {ui::PointerAction::Down, ui::PointerAction::Up, ui::PointerAction::Leave})
    pointer({a, kTapPointer, x, y});
}

ui::Screen Runtime::screen() const {
  ui::Screen s = impl_->screen();
  impl_->input.mark(s);
  return s;
}

bool Runtime::quitRequested() const { return impl_->quitRequested; }

int Runtime::addOverlay(ui::Overlay& overlay) {
  // Numbers only count up, so a late removal cannot hit a newer overlay. Just the address is kept:
  // the caller owns the overlay and must remove it before it dies.
  const int number = impl_->nextOverlay++;
  impl_->overlays.emplace_back(number, &overlay);
  return number;
}

void Runtime::removeOverlay(int number) {
  std::erase_if(impl_->overlays, [number](const auto& o) { return o.first == number; });
}

bool Runtime::interactive() const { return impl_->options.interactive; }

void Runtime::dispatchEntry(platform::Object trigger, platform::Object entrant) {
  impl_->dispatchEntry(trigger.id(), entrant.id());
}

bool Runtime::invoke(platform::Component& c, std::string_view operation, const std::string& argument) {
  // The lookup goes by the object's actual class, not by Component. False means the class is
  // unregistered or has no such operation; true says only that the operation was called, not that
  // it did its work.
  const platform::ComponentType* type = impl_->registry->find(std::type_index(typeid(c)));
  const platform::OpDesc* op = type ? type->op(operation) : nullptr;
  if (!op) return false;
  impl_->guarded(c, "operation " + op->name, [&] { op->call(c, argument); });
  return true;
}

platform::Object Runtime::create(std::string_view name, platform::Object parent) {
  return impl_->newNode(name, parent.id()).handle();
}

void Runtime::addBody(platform::Object o, const physics::Body& body) {
  if (Node* n = impl_->node(o); n && !n->destroyed_) impl_->addBody(*n, body);
}

physics::PhysicsWorld& Runtime::physics() { return impl_->physics; }
Store& Runtime::saveStore() { return *impl_->store; }
platform::Registry& Runtime::registry() { return *impl_->registry; }

float Runtime::deltaTime() const { return impl_->delta; }
float Runtime::timeScale() const { return impl_->timeScale; }
// The hold is a flag beside the scale, so releasing it leaves the scale the game had set.
void Runtime::holdTime(bool held) { impl_->timeHeld = held; }
bool Runtime::timeHeld() const { return impl_->timeHeld; }
void Runtime::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    log(platform::LogLevel::Warning, "time scale " + std::to_string(scale) + " ignored: it must be finite and >= 0");
    return;
  }
  impl_->timeScale = scale;
}
double Runtime::realtimeSinceLaunch() const { return impl_->realTime; }
double Runtime::realDeltaTime() const { return impl_->realDelta; }

// Both bounds can come up: (1, 6) gives 1 to 6, and (6, 1) gives the same range.
int Runtime::randomRange(int low, int high) { return drawInt(impl_->random, low, high); }

std::string Runtime::activeSceneName() const { return impl_->activeScene; }

platform::Object Runtime::findByName(std::string_view name) const { return impl_->findFirstNamed(name); }
platform::Object Runtime::findByTag(std::string_view tag) const { return impl_->findFirstTagged(tag); }
platform::Object Runtime::createObject(std::string_view name) { return create(name); }

platform::SceneObject* Runtime::resolve(platform::ObjectId id) const { return impl_->node(id); }

std::string Runtime::pendingScene() const { return impl_->scenePending ? impl_->pendingScene : std::string(); }

void Runtime::loadPending() {
  if (impl_->scenePending) impl_->doSceneLoad();
}

platform::Object Runtime::findPath(std::string_view path) const {
  const Node* n = impl_->findLivePath(path);
  return n ? n->handle() : platform::Object{};
}

bool Runtime::onFrameList(const platform::Component& c) const {
  const auto& list = impl_->frameList;
  return std::any_of(list.begin(), list.end(), [&c](const auto& e) { return e.second == &c; });
}

// Only a runtime's nodes give components their hooks (Node::attach).
Runtime* Runtime::of(const platform::Component& c) {
  auto* hooks = static_cast<Impl*>(platform::ComponentAccess::hooks(c));
  return hooks ? &hooks->self : nullptr;
}

void Runtime::log(platform::LogLevel level, std::string_view text) {
  // Held while the line is written, so lines from two threads come out one after the other, also
  // through a log function from the options.
  std::lock_guard lock(impl_->logMutex);
  if (impl_->options.log)
    impl_->options.log(level, text);
  else
    writeStderrLine(level, text);
}

void Runtime::openLink(std::string_view url) {
  if (!impl_->options.linkOpener) {
    log(platform::LogLevel::Info, "open link: " + std::string(url));
    return;
  }
  if (!impl_->options.linkOpener(url)) log(platform::LogLevel::Warning, "could not open link: " + std::string(url));
}

bool Runtime::opensLinks() const { return static_cast<bool>(impl_->options.linkOpener); }
bool Runtime::debugDraw() const { return impl_->options.debugDraw; }
bool Runtime::makesSeedTracks() const { return static_cast<bool>(impl_->options.seedTracks); }

SeedTrackState Runtime::addSeedTrack(std::uint64_t seed, const std::string& name) {
  std::string error = "no track maker here";
  // The maker has three answers: no value while the track is still being made, an empty string for
  // failure with the reason in error, or the scene's text. With no maker the empty string is put
  // in, so the call fails with the default reason.
  std::optional<std::string> json = impl_->options.seedTracks ? impl_->options.seedTracks(seed, error) : "";
  if (!json) return SeedTrackState::Making;
  if (json->empty()) {
    log(platform::LogLevel::Error, "track seed " + std::to_string(seed) + ": " + error);
    return SeedTrackState::Failed;
  }
  addScene(name, std::move(*json));
  return SeedTrackState::Added;
}

std::string Runtime::picture(std::string_view scene) const {
  return impl_->options.pictures ? impl_->options.pictures(scene) : "";
}

// The main thread is the one that constructed this runtime.
bool Runtime::onMainThread() const { return std::this_thread::get_id() == impl_->mainThread; }

std::vector<physics::TrackLine> Runtime::trackLines() const {
  std::vector<physics::TrackLine> out;
  impl_->walk(
      [&out](Node& n) {
        if (n.trackLines_.empty()) return;
        const physics::Pose world = n.worldPose();
        // Taken by value, since the stored points must stay relative to the object, which may
        // stand elsewhere at the next call.
        for (physics::TrackLine line : n.trackLines_) {
          for (platform::Vec3& p : line.points) p = posemath::compose(world, {p, {}}).position;
          out.push_back(std::move(line));
        }
      },
      true);
  return out;
}

std::vector<platform::Object> Runtime::dynamicObjects() const {
  std::vector<platform::Object> out;
  impl_->walk(
      [&out](Node& n) {
        if (n.hasBody_ && n.dynamic_) out.push_back(n.handle());
      },
      true);
  return out;
}

platform::Component* Runtime::findComponent(std::string_view className) const {
  platform::Component* found = nullptr;
  impl_->walk(
      [&](Node& n) {
        for (platform::Component* c : n.view_)
          if (!found && c->className() == className) found = c;
      },
      true);
  return found;
}

std::shared_ptr<const scene::Visual> Runtime::visual(platform::Object o) const {
  const Node* n = impl_->node(o);
  return n && !n->destroyed_ ? n->visual_ : nullptr;
}

const std::vector<physics::TriggerEntry>& Runtime::stepEntries() const { return impl_->stepEntries; }

void Runtime::addObserver(FrameObserver& observer) {
  // Adding an observer twice leaves one entry. The list holds bare pointers, so an observer must
  // be removed before it is destroyed.
  if (std::find(impl_->observers.begin(), impl_->observers.end(), &observer) == impl_->observers.end())
    impl_->observers.push_back(&observer);
}

void Runtime::removeObserver(FrameObserver& observer) {
  // The count rises only when an entry was really erased; removing an observer that is not listed
  // changes nothing.
  if (std::erase(impl_->observers, &observer) > 0) ++impl_->observerRemovals;
}

void Runtime::addFrameHook(std::function<void()> hook) { impl_->frameHooks.push_back(std::move(hook)); }

}  // namespace engine
