#include "game/register_game.h"

#include "ads/register.h"
#include "displays/register.h"
#include "engine/ads_sdk/register.h"
#include "engine/audio/register.h"
#include "engine/runtime/engine_components.h"
#include "engine/watch/watch_components.h"
#include "flow/neznicit.h"
#include "flow/register.h"
#include "flow/transfer_data.h"
#include "race/register.h"

namespace marbles {

void registerGame(platform::Registry& registry) {
  using RegisterFn = void (*)(platform::Registry&);
  for (RegisterFn fn : {&engine::registerEngineComponents, &engine::registerAdsSdkComponents,
                        &engine::audio::registerAudioComponents, &engine::watch::registerWatchComponents, &registerRace,
                        &registerDisplays, &registerFlow, &registerAds})
    fn(registry);
}

void resetProcessWideValues() {
  transfer_data::resetStatics();
  neznicit::resetStatics();
}

}  // namespace marbles
