// The scene catalogue and scene loading: names resolve against the catalogue, never as paths.

#include <unistd.h>

#include <exception>
#include <set>
#include <typeindex>
#include <typeinfo>

#include "engine/host/data_file.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

namespace {
constexpr std::size_t kMostSceneBytes = std::size_t{16} << 20;  // the game's are 250 kB; staged, ten times that

// A name must stay one file name inside scenesDir, so separators and the two dot names are
// refused: "menu" passes, "a/b" and ".." do not.
bool plainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given because the set ends in a NUL, which a plain literal would lose; a NUL
  // in a name would cut the path short at the system call.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}
}  // namespace

// Maps "menu" to scenesDir/menu.json if that is a regular file. A file system error counts as no
// file, since ec takes it instead of a throw.
std::optional<std::filesystem::path> Runtime::Impl::sceneFile(std::string_view name) const {
  if (!plainName(name) || options.scenesDir.empty()) return std::nullopt;
  std::filesystem::path p = options.scenesDir / (std::string(name) + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  return p;
}

// Asks without reading: an added scene counts even before its text is made, so a true answer does
// not promise that the load will succeed.
bool Runtime::Impl::sceneReadable(std::string_view name) const {
  if (addedScenes.contains(name)) return true;
  const std::optional<std::filesystem::path> p = sceneFile(name);
  return p && ::access(p->c_str(), R_OK) == 0;
}

// Added scenes come before files, so an added one hides a file of the same name. On false, text
// and file are left as they were.
bool Runtime::Impl::readScene(std::string_view name, std::string& text, std::string& file) const {
  if (auto it = addedScenes.find(name); it != addedScenes.end()) {
    const AddedScene& added = it->second;
    // make runs on first use and its text is kept for later reads. After a throw nothing is kept,
    // so the next read calls it again.
    if (!added.text) {
      try {
        added.text = added.make();
      } catch (const std::exception& e) {
        self.log(platform::LogLevel::Error, "scene '" + platform::loggedValue(name) + "' cannot be made: " + e.what());
        return false;
      }
    }
    text = *added.text;
    file = std::string(name) + ".json";
    return true;
  }
  const std::optional<std::filesystem::path> found = sceneFile(name);
  if (!found) return false;
  std::string why;
  std::optional<std::string> read = readDataFile(*found, why, kMostSceneBytes);
  if (!read) {
    self.log(platform::LogLevel::Error, "scene file " + found->string() + ": cannot be read (" + why + ")");
    return false;
  }
  text = std::move(*read);
  file = found->string();
  return true;
}

// A second scene of the same name replaces the first, along with any text already made for it.
void Runtime::addScene(std::string name, std::string json) {
  impl_->addedScenes[std::move(name)] = {std::move(json), {}};
}

void Runtime::addScene(std::string name, std::function<std::string()> make) {
  impl_->addedScenes[std::move(name)] = {std::nullopt, std::move(make)};
}

std::vector<std::string> Runtime::sceneNames() const {
  std::set<std::string> names;
  for (const auto& [n, t] : impl_->addedScenes) names.insert(n);
  std::error_code ec;
  if (!impl_->options.scenesDir.empty())
    for (const auto& e : std::filesystem::directory_iterator(impl_->options.scenesDir, ec))
      if (e.is_regular_file(ec) && e.path().extension() == ".json") names.insert(e.path().stem().string());
  return {names.begin(), names.end()};
}

// Stages the scene and throws the result away, so the running scene is untouched. The list may
// hold warnings alone; hasErrors tells them apart.
SceneErrors Runtime::check(std::string_view name) const {
  std::string text, file;
  if (!impl_->readScene(name, text, file)) return {{std::string(name), "", "", "no scene of that name", false}};
  SceneErrors errors;
  scene::stageScene(text, file, *impl_->registry, errors);
  return errors;
}

// Looks in a throwaway staging of the scene. A scene with errors, an unknown class or an
// unreadable name all give false.
bool Runtime::sceneHolds(std::string_view name, std::string_view componentClass) const {
  const platform::ComponentType* wanted = impl_->registry->find(componentClass);
  std::string text, file;
  if (!wanted || !impl_->readScene(name, text, file)) return false;
  SceneErrors errors;
  const scene::StagedScene staged = scene::stageScene(text, file, *impl_->registry, errors);
  if (scene::hasErrors(errors)) return false;
  for (const scene::StagedObject& o : staged.objects)
    for (const auto& c : o.components) {
      const platform::Component& made = *c;
      if (impl_->registry->find(std::type_index(typeid(made))) == wanted) return true;
    }
  return false;
}

bool Runtime::hasScene(std::string_view name) const { return impl_->sceneReadable(name); }

// Loads at once and drops any load still waiting, which would otherwise replace this scene later.
bool Runtime::start(std::string_view name) {
  impl_->scenePending = false;
  return impl_->loadNow(name);
}

void Runtime::loadScene(std::string_view name) {
  if (!impl_->sceneReadable(name)) {  // read when it loads: not in the frame that asks
    log(platform::LogLevel::Error, "load scene: no scene named '" + platform::loggedValue(name) + "'");
    return;
  }
  // The name is copied, as the caller's view may not last until the load. A later request before
  // then overwrites this one: the last wins.
  impl_->pendingScene = std::string(name);
  impl_->scenePending = true;
}

// Reading and checking come before anything is torn down, so a missing or faulty scene leaves the
// running one in place.
bool Runtime::Impl::loadNow(std::string_view name) {
  std::string text, file;
  if (!readScene(name, text, file)) {
    self.log(platform::LogLevel::Error, "load scene: no scene named '" + platform::loggedValue(name) + "'");
    return false;
  }
  SceneErrors errors;
  scene::StagedScene staged = scene::stageScene(text, file, *registry, errors);
  if (scene::hasErrors(errors)) {
    for (const SceneError& e : errors)
      if (!e.warning) self.log(platform::LogLevel::Error, e.text());
    self.log(platform::LogLevel::Error, "scene '" + platform::loggedValue(name) + "' not loaded: it has errors");
    return false;
  }
  unloadScene();  // the old scene's destruction steps still draw from its stream
  view.focus.reset();
  ++loads;
  random.seed(streamSeed(options.seed, RandomStream::Draws, loads));
  activeScene = std::string(name);
  build(staged);
  notifyObservers(&FrameObserver::sceneLoaded, "scene load");
  return true;
}

// A root tree stays whole when any object in it is marked to survive: a survivor keeps its
// ancestors, so its pose and paths mean what they meant.
void Runtime::Impl::unloadScene() {
  std::vector<Node*> leaving;
  for (ObjectId r : std::vector<ObjectId>(roots)) {
    Node* root = node(r);
    if (!root) continue;
    std::vector<Node*> tree;
    collectSubtree(*root, tree);
    bool keep = false;
    for (Node* n : tree) keep = keep || n->keep_;
    if (!keep) leaving.insert(leaving.end(), tree.begin(), tree.end());
  }
  // Every leaving object is marked and out of physics before any destruction step runs, so no step
  // meets a leaving neighbour that is still unmarked.
  for (Node* n : leaving) {
    n->destroyed_ = true;
    if (n->hasBody_) physics.remove(n->id_);
    n->hasBody_ = false;
  }
  // Nodes are freed only after all the steps have run, since a step may still reach another
  // leaving object.
  for (Node* n : leaving) runDestructionSteps(*n);
  for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) freeNode(**it);
}

// Works in passes: objects, components, bodies, references, then load steps. A reference may point
// at any object of the scene, so binding waits until all exist.
void Runtime::Impl::build(scene::StagedScene& staged) {
  building = true;
  nextOrder = 0;
  std::vector<Node*> made;
  made.reserve(staged.objects.size());
  for (scene::StagedObject& o : staged.objects) {
    // The loader lists a parent before its children, so made already holds it; -1 marks a root.
    const ObjectId parent = o.parent >= 0 ? made[static_cast<std::size_t>(o.parent)]->id_ : ObjectId{};
    Node& n = newNode(o.name, parent);
    n.setTag(o.tag);
    n.setActiveFromScene(o.active);
    n.live_ = n.live_ && o.active;
    n.setLocal(o.local);
    n.visual_ = std::move(o.visual);
    n.layout_ = o.layout;
    n.portraitLayout_ = o.portraitLayout;
    made.push_back(&n);
  }
  // Raw pointers first: the components move onto their objects but stay where they are.
  std::vector<std::vector<Component*>> comps(staged.objects.size());
  for (std::size_t i = 0; i < staged.objects.size(); ++i)
    for (auto& c : staged.objects[i].components) comps[i].push_back(c.get());
  for (std::size_t i = 0; i < staged.objects.size(); ++i)
    for (auto& c : staged.objects[i].components) made[i]->attach(std::move(c));
  for (std::size_t i = 0; i < staged.objects.size(); ++i)
    if (staged.objects[i].body) addBody(*made[i], *staged.objects[i].body);
  // A component of -1 means a reference to the object alone; otherwise both numbers index the
  // staged lists, which is why comps was filled before the components moved.
  for (const scene::StagedRef& r : staged.refs) {
    const Object target = made[static_cast<std::size_t>(r.object)]->handle();
    if (r.component < 0)
      *static_cast<platform::ObjectRef*>(r.member) = target;
    else
      r.field->bindComponent(r.member, target,
                             comps[static_cast<std::size_t>(r.object)][static_cast<std::size_t>(r.component)]);
  }
  building = false;

  for (Node* n : made) {
    const ObjectId id = n->id_;
    const std::vector<Component*> list = n->view_;
    for (Component* c : list) {
      // Load steps run component code, which may switch the object off or destroy it, so this is
      // asked again before each component.
      if (!node(id) || !n->live_ || n->destroyed_) break;
      // An earlier load step may have switched this object on, which loaded and activated it.
      bool loadedEarlier = false;
      for (const ComponentSlot& s : n->slots_)
        if (s.component.get() == c) loadedEarlier = s.loaded;
      if (loadedEarlier) continue;
      loadComponent(*n, *c, true);
      if (n->live_ && !n->destroyed_) guarded(*c, "activated", [c] { c->activated(); });
    }
  }
  runPendingStarts();
}

}  // namespace engine
