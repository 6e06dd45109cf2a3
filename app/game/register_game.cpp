#include "game/register_game.h"

#include "ads/register.h"
#include "displays/register.h"
#include "engine/ads_sdk/register.h"
#include "engine/audio/register.h"
#include "engine/runtime/engine_components.h"
#include "flow/register.h"
#include "race/register.h"

namespace marbles {

void registerGame(platform::Registry& registry) {
  using RegisterFn = void (*)(platform::Registry&);
  for (RegisterFn fn : {&engine::registerEngineComponents, &engine::registerAdsSdkComponents,
                        &engine::audio::registerAudioComponents, &registerRace,
                        &registerDisplays, &registerFlow, &registerAds})
    fn(registry);
}

}  // namespace marbles
