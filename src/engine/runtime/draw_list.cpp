// Fills the draw list from the scene: a read-only walk in scene order. Nothing here changes
// the game, so a run with pictures plays exactly as one without.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/runtime/button.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/pose_math.h"
#include "engine/runtime/runtime_impl.h"
#include "engine/ui/canvas.h"
#include "platform/ui.h"

namespace engine {

namespace {

// A user-interface element (a Button, Image or Label on or under a canvas) is laid out on the
// screen, not drawn in the 3D world; anything else under a canvas, a start gate under its
// button say, stays in the world.
bool onScreen(const Node& n, bool underCanvas) {
  return underCanvas && (n.find<Button>() || n.find<platform::Image>() || n.find<platform::Label>());
}

const platform::Colour kColliderColour{0.80f, 0.84f, 0.90f, 1};  // pieces with no colour of their own
const platform::Colour kSolidWire{0.20f, 0.95f, 0.35f, 1};
const platform::Colour kTriggerWire{1.0f, 0.55f, 0.10f, 1};

std::uint64_t contentKey(const std::vector<platform::Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(vertices.data(), vertices.size() * sizeof(platform::Vec3));
  mix(indices.data(), indices.size() * sizeof(std::uint32_t));
  return h == 0 ? 1 : h;
}

DrawItem visualItem(const scene::Visual& v) {
  DrawItem d;
  const platform::Vec3 s = v.size;
  switch (v.shape) {
    case scene::VisualShape::Box:
      d.shape = MeshShape::Box;
      d.scale = s;
      break;
    case scene::VisualShape::Sphere:
      d.shape = MeshShape::Sphere;
      d.scale = s;
      break;
    case scene::VisualShape::Cylinder:
      d.shape = MeshShape::Cylinder;
      d.scale = s;
      break;
    case scene::VisualShape::Capsule: {
      // Caps stay round: the mesh is made for the height-to-diameter ratio, then scaled.
      const float across = std::max(s.x, s.z) > 0 ? std::max(s.x, s.z) : 1;
      d.shape = MeshShape::Capsule;
      d.capsuleHeight = std::max(1.0f, std::round(s.y / across * 100) / 100);
      d.scale = {s.x, across, s.z};
      break;
    }
    case scene::VisualShape::Plane:
      d.shape = MeshShape::Plane;
      d.scale = {s.x, 1, s.z};
      break;
    case scene::VisualShape::Quad:
      d.shape = MeshShape::Quad;
      d.scale = {s.x, s.y, 1};
      break;
    case scene::VisualShape::None: break;
  }
  return d;
}

void fromCollider(DrawItem& d, const ColliderLook& c, const physics::Pose& world) {
  d.pose = posemath::compose(world, c.offset);
  d.shape = c.shape;
  d.scale = c.scale;
  d.capsuleHeight = c.capsuleHeight;
  d.triangles = c.triangles;
}

bool anyTranslucent(const scene::Visual& v, const platform::Colour& c) {
  if (c.a < 1) return true;
  for (const platform::Colour& s : v.stripes.colours)
    if (s.a < 1) return true;
  return false;
}

// What a visual is drawn in, where base is the colour of its kind.
platform::Colour colourOf(const scene::Visual& v, platform::Colour base) {
  if (!v.hasColour) return base;
  if (!v.stripes.colours.empty()) {
    base.a = v.colour.a;  // its colour is the flag's emblem; its alpha the flag's
    return base;
  }
  return v.colour;
}

// The items of one object: its visual, or its solid colliders where it has no shape of its own.
void addItems(const Node& n, const physics::Pose& world, DrawList& out) {
  const scene::Visual* v = n.visual_.get();
  const bool ownShape = v && v->shape != scene::VisualShape::None;
  if (ownShape) {
    addVisual(n.visual_, world, out);
    return;
  }
  if (n.colliderLooks_.empty()) return;
  DrawItem base;
  base.colour = v ? colourOf(*v, kColliderColour) : kColliderColour;
  if (base.colour.a <= 0) return;  // fully transparent: nothing to see
  if (v && (!v->stripes.colours.empty() || !v->texture.empty() || v->grain > 0)) base.look = n.visual_;
  base.transparent = v ? anyTranslucent(*v, base.colour) : base.colour.a < 1;
  for (const ColliderLook& c : n.colliderLooks_) {
    if (c.trigger) continue;
    DrawItem d = base;
    fromCollider(d, c, world);
    out.items.push_back(std::move(d));
  }
}

void addWires(const Node& n, const physics::Pose& world, DrawList& out) {
  for (const ColliderLook& c : n.colliderLooks_) {
    DrawItem d;
    fromCollider(d, c, world);
    d.colour = c.trigger ? kTriggerWire : kSolidWire;
    out.wires.push_back(std::move(d));
  }
}

// A Label under no canvas is written on its object's quad.
void addLabel(const Node& n, const physics::Pose& world, DrawList& out) {
  const auto* label = n.find<platform::Label>();
  const scene::Visual* v = n.visual_.get();
  if (!label || label->text().empty() || !v || v->shape != scene::VisualShape::Quad) return;
  if (v->size.x <= 0 || v->size.y <= 0) return;
  out.labels.push_back({world,
                        v->size.x,
                        v->size.y,
                        {label->text(), label->size, label->colour, label->align, label->verticalAlign, label->wrap}});
}

// A marble is a moving body with a flag on it among the racers; its name is its racer code.
void addTag(const Node& n, const physics::Pose& world, bool amongRacers, DrawList& out) {
  if (!amongRacers || !n.dynamic_ || !n.visual_ || n.visual_->stripes.colours.empty()) return;
  const float top = n.visual_->shape == scene::VisualShape::None ? 0.5f : n.visual_->size.y / 2;
  out.tags.push_back({{world.position.x, world.position.y + top, world.position.z}, n.name_});
}

// Glass and the like let the view see through them; so does a piece drawn with no colour at all.
bool seenThrough(const Node& n) {
  const scene::Visual* v = n.visual_.get();
  if (!v) return false;
  const bool striped = !v->stripes.colours.empty();
  const float alpha = v->hasColour ? v->colour.a : 1;
  if (alpha <= 0) return true;
  return striped ? alpha < 1 || anyTranslucent(*v, platform::Colour{1, 1, 1, 1})
                 : v->hasColour && anyTranslucent(*v, v->colour);
}

bool samePose(const physics::Pose& a, const physics::Pose& b) {
  return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
         a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

CameraView viewOf(const Camera& c, const physics::Pose& world) {
  CameraView v;
  v.given = true;
  v.pose = world;
  v.fieldOfView = c.fieldOfView;
  v.nearPlane = c.near;
  v.farPlane = c.far;
  v.background = c.background;
  return v;
}

}  // namespace

void addVisual(const std::shared_ptr<const scene::Visual>& visual, const physics::Pose& world, DrawList& out) {
  const scene::Visual* v = visual.get();
  if (!v || v->shape == scene::VisualShape::None) return;
  const bool striped = !v->stripes.colours.empty();
  DrawItem d = visualItem(*v);
  d.pose = world;
  d.colour = colourOf(*v, platform::Colour{});
  if (d.colour.a <= 0) return;  // fully transparent: nothing to see
  if (striped || !v->texture.empty() || v->grain > 0) d.look = visual;
  d.transparent = anyTranslucent(*v, d.colour);
  out.items.push_back(std::move(d));
}

std::vector<ColliderLook> describeColliders(const physics::Body& body) {
  std::vector<ColliderLook> out;
  out.reserve(body.colliders.size());
  for (const physics::Collider& c : body.colliders) {
    ColliderLook l;
    l.offset = c.offset;
    l.trigger = c.trigger;
    const float d = 2 * c.radius;
    switch (c.shape) {
      case physics::Shape::Box:
        l.shape = MeshShape::Box;
        l.scale = c.size;
        break;
      case physics::Shape::Sphere:
        l.shape = MeshShape::Sphere;
        l.scale = {d, d, d};
        break;
      case physics::Shape::Cylinder:
        l.shape = MeshShape::Cylinder;
        l.scale = {d, c.height, d};
        break;
      case physics::Shape::Capsule:
        l.shape = MeshShape::Capsule;
        l.scale = {d, d, d};
        l.capsuleHeight = std::max(1.0f, std::round(c.height / d * 100) / 100);
        break;
      case physics::Shape::Mesh: {
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = c.vertices;
        mesh->indices = c.indices;
        mesh->key = contentKey(mesh->vertices, mesh->indices);
        l.shape = MeshShape::Triangles;
        l.triangles = std::move(mesh);
        break;
      }
    }
    out.push_back(std::move(l));
  }
  return out;
}

void Runtime::setVisual(platform::Object o, const scene::Visual& visual) {
  if (Node* n = impl_->node(o); n && !n->destroyed_) n->visual_ = std::make_shared<const scene::Visual>(visual);
}

physics::PhysicsWorld::Blocks Runtime::sightBlocks() const {
  const Impl& m = *impl_;
  return [&m](ObjectId id) {
    const Node* n = m.node(id);
    return n && !seenThrough(*n);
  };
}

// The view hangs under its rig and looks at it: it is drawn from where it sees the rig clearly.
void Runtime::setViewFocus(std::optional<platform::Vec3> point) { impl_->view.focus = point; }

DrawnView Runtime::clearView(ObjectId camera, const physics::Pose& at, platform::Vec3 subject) const {
  Impl::ViewPlace& v = impl_->view;
  if (!(v.camera == camera)) {
    v.clear.reset();
    v.camera = camera;
  } else if (v.frame == impl_->frameCount) {
    return v.at;
  }
  const float dt = deltaTime() * float(std::min<std::uint64_t>(impl_->frameCount - v.frame, 60));
  v.frame = impl_->frameCount;
  v.at = v.clear.place(at.position, at.rotation, subject, v.focus, dt, impl_->physics, sightBlocks());
  return v.at;
}

void Runtime::setViewDirector(ViewDirector director) { impl_->viewDirector = std::move(director); }

void Runtime::fillDrawList(DrawList& out, bool debugDraw) const {
  const Impl& m = *impl_;
  out.clear();
  m.drawing = true;
  const float share = static_cast<float>(std::clamp(m.physicsAccumulator / kPhysicsStep, 0.0, 1.0));
  struct At {
    ObjectId id;
    physics::Pose parent;
    bool underCanvas = false;
    bool amongRacers = false;  // under the "marbles" object
  };
  std::vector<At> stack;
  for (auto it = m.roots.rbegin(); it != m.roots.rend(); ++it) stack.push_back({*it, {}, false, false});
  while (!stack.empty()) {
    const At at = stack.back();
    stack.pop_back();
    const Node* n = m.node(at.id);
    if (!n || !n->live_ || n->destroyed_) continue;
    physics::Pose world = n->dynamic_ ? n->world_ : posemath::compose(at.parent, n->local_);
    if (n->dynamic_)  // between the last two steps, unless code moved it since
      for (const Impl::Stepped& s : m.steppedBodies)
        if (s.id == at.id && samePose(s.after, world)) world = posemath::between(s.before, s.after, share);
    if (n->dynamic_ && m.pictureHook) m.pictureHook->bodyPose(at.id, world);
    const bool underCanvas = at.underCanvas || n->find<ui::Canvas>();
    if (!out.camera.given)
      if (const Camera* c = n->find<Camera>(); c) {
        out.camera = viewOf(*c, world);
        if (n->parent_.generation != 0) {
          const DrawnView v = clearView(at.id, world, at.parent.position);
          out.camera.pose.position = v.position;
          out.camera.pose.rotation = v.rotation;
        }
      }
    if (!onScreen(*n, underCanvas)) {
      addItems(*n, world, out);
      if (!underCanvas) addLabel(*n, world, out);
    }
    addTag(*n, world, at.amongRacers, out);
    if (debugDraw) addWires(*n, world, out);
    const bool amongRacers = at.amongRacers || n->name_ == "marbles";
    for (auto c = n->children_.rbegin(); c != n->children_.rend(); ++c)
      stack.push_back({*c, world, underCanvas, amongRacers});
  }
  if (m.viewDirector && out.camera.given) m.viewDirector(out.camera);
  m.fillScreenItems(out);
  if (m.pictureHook) m.pictureHook->filled(out);
}

void Runtime::setPictureHook(PictureHook* hook) { impl_->pictureHook = hook; }

}  // namespace engine
