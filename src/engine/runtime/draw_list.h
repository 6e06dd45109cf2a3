#pragma once

// The flat list a renderer draws from: plain data filled by the runtime after a frame, so the
// renderer knows nothing of components and the runtime nothing of GL. Entries hold shared
// pointers to what they show, so a list stays valid after its objects are gone.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/visual.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace engine {

enum class MeshShape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Triangles };

// The triangles of a mesh collider (ramp, chute, or listed in the file) in the collider's frame.
struct TriangleMesh {
  std::uint64_t key = 0;  // a hash of the content: equal meshes share one key
  std::vector<platform::Vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// One collider as the renderer sees it; made once when the body is added.
struct ColliderLook {
  MeshShape shape = MeshShape::Box;
  platform::Vec3 scale{1, 1, 1};                  // of the unit primitive
  float capsuleHeight = 1;                        // capsule only: full height over diameter, >= 1
  std::shared_ptr<const TriangleMesh> triangles;  // Triangles only
  physics::Pose offset;
  bool trigger = false;
};

std::vector<ColliderLook> describeColliders(const physics::Body& body);

struct DrawList;
// The item of a visual with a shape of its own at a world pose, as an object of that look is
// drawn (none for no shape or no colour at all).
void addVisual(const std::shared_ptr<const scene::Visual>& visual, const physics::Pose& world, DrawList& out);

// Unit primitives: box, sphere, capsule (diameter 1) and cylinder are 1 across and centred on
// the origin; the plane is 1 x 1 in x-z facing +y; the quad 1 x 1 in x-y facing -z.
struct DrawItem {
  physics::Pose pose;  // world
  platform::Vec3 scale{1, 1, 1};
  MeshShape shape = MeshShape::Box;
  float capsuleHeight = 1;
  std::shared_ptr<const TriangleMesh> triangles;
  platform::Colour colour;                    // as displayed (sRGB) with alpha
  std::shared_ptr<const scene::Visual> look;  // texture, stripes and grain; null: the colour alone
  bool transparent = false;                   // alpha below 1: blended, back to front
};

struct CameraView {
  bool given = false;      // false: no active Camera; the renderer frames the scene itself
  physics::Pose pose;      // looks along its local +z, local +y up, +x to the right
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.1f, farPlane = 1000;
  platform::Colour background{0.55f, 0.78f, 0.96f, 1};
};

// Text in a rectangle of the screen, as a Label asks for it.
struct TextLook {
  std::string text;  // UTF-8
  float size = 40;   // line height in window pixels
  platform::Colour colour;
  platform::TextAlign align = platform::TextAlign::Centre;
  platform::TextVerticalAlign verticalAlign = platform::TextVerticalAlign::Middle;
  bool wrap = true;
};

// One visible user-interface element, drawn over the 3D view in list order. Rectangles are in
// window pixels of the list's screen size, origin top left, y down.
struct ScreenItem {
  float x = 0, y = 0, w = 0, h = 0;
  bool hasImage = false;
  platform::Colour colour;                    // the Image's, as displayed
  std::shared_ptr<const scene::Visual> look;  // a flag's stripes over the colour; null: none
  std::string texture;                        // an image by name, tinted by the colour; empty: none
  bool button = false, hovered = false, pressed = false, focused = false;
  bool hasText = false;
  TextLook text;
  bool snapshot = false;  // shows the list's snapshot over its rectangle
};

// A Label on a quad of the 3D scene: its text on the quad's front, laid out as a screen
// label is in its rectangle, the quad measured at kWorldLabelPixels reference pixels a unit.
inline constexpr float kWorldLabelPixels = 100;
struct WorldLabel {
  physics::Pose pose;           // the quad's, world; its front faces local -z
  float width = 1, height = 1;  // the quad's size, units
  TextLook text;                // size in reference pixels
};

// A racer's name over its marble: drawn on top of the 3D view at one size on the screen.
struct NameTag {
  platform::Vec3 position;  // world: the top of the marble
  std::string text;
};

// A picture of the scene drawn apart from the view, shown in screen items (a photo of a finish).
// The renderer draws it once, at its size, and keeps it while the lists bring the same one.
struct Snapshot {
  int width = 0, height = 0;
  std::shared_ptr<const DrawList> scene;  // its camera, items and labels; its screen is not drawn
};

struct DrawList {
  CameraView camera;
  std::vector<DrawItem> items;               // scene order
  std::vector<DrawItem> wires;               // --debug-draw: every collider and trigger as lines
  std::vector<ScreenItem> screen;            // draw order
  int screenWidth = 0, screenHeight = 0;     // the window size the screen was laid out for
  std::vector<NameTag> tags;                 // scene order
  std::vector<WorldLabel> labels;            // scene order
  std::shared_ptr<const Snapshot> snapshot;  // null: none
  void clear() {
    camera = {};
    items.clear();
    wires.clear();
    screen.clear();
    tags.clear();
    labels.clear();
    snapshot.reset();
  }
};

}  // namespace engine
