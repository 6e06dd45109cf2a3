// The complete example of docs/scene-format.md must stay a valid scene of the game.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene/scene_loader.h"
#include "game/register_game.h"

namespace {

// An unset reference fails this test as well, because the closing loop turns warnings into
// failures along with errors.
TEST(SceneFormatDoc, CompleteExampleLoadsWithoutErrorsOrWarnings) {
  std::ifstream in(MARBLES_SOURCE_DIR "/docs/scene-format.md");
  ASSERT_TRUE(in);
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string doc = buf.str();
  // Takes the first json fence in the document, so the complete example must come before other
  // json blocks. The 8 added below skips the fence's seven characters and its newline.
  const std::size_t start = doc.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = doc.find("```", start + 8);
  ASSERT_NE(end, std::string::npos);

  platform::Registry registry;
  marbles::registerGame(registry);
  engine::SceneErrors errors;
  engine::scene::stageScene(doc.substr(start + 8, end - start - 8), "example", registry, errors);
  for (const engine::SceneError& e : errors) ADD_FAILURE() << e.text();
}

}  // namespace
