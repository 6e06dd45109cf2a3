#pragma once

// Reads a scene file into a staged scene: objects in scene order with their components already
// created and filled, and the references between them still to bind. The runtime creates the
// objects, moves the components onto them and binds the references with real handles. A file
// with errors stages nothing that may be built.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/visual.h"
#include "engine/ui/layout.h"
#include "platform/registry.h"

namespace engine::scene {

struct StagedObject {
  std::string name;
  std::string tag;
  bool active = true;
  int parent = -1;  // index into StagedScene::objects, -1 for a root
  physics::Pose local;
  ui::Layout layout;                         // the defaults fill the parent
  std::optional<ui::Layout> portraitLayout;  // instead of layout on a canvas taller than wide
  std::optional<physics::Body> body;
  std::shared_ptr<const Visual> visual;  // null: the file gives none
  std::vector<std::unique_ptr<platform::Component>> components;
};

// A reference field (or list element, or bound call target) waiting for its target's handle.
struct StagedRef {
  const platform::FieldDesc* field = nullptr;  // null: an ObjectRef member (object fields, call targets)
  void* member = nullptr;                      // the ObjectRef or ComponentRef<T> to bind
  int object = -1;                             // target object index
  int component = -1;                          // target component index on it; -1: an object reference
};

struct StagedScene {
  std::vector<StagedObject> objects;  // scene order: depth first, parents before children
  std::vector<StagedRef> refs;
};

// Parses and validates text (the contents of file). Problems go to errors (unset references as
// warnings); the staged scene may be built only when no entry of errors is an error.
StagedScene stageScene(std::string_view text, const std::string& file, const platform::Registry& registry,
                       SceneErrors& errors);

bool hasErrors(const SceneErrors& errors);

}  // namespace engine::scene
