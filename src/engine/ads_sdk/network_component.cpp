/*
 * Connects a scene's ad settings to a running simulated ad network. load() gathers the fields and
 * outcome rules into a config, builds the network, installs it as the current ad SDK and, under a
 * Runtime, adds an overlay that draws its ads. frame() then feeds it elapsed time, and stop()
 * takes everything down in the reverse order.
 */
#include "engine/ads_sdk/network_component.h"

#include <algorithm>
#include <string>

#include "engine/runtime/runtime.h"
#include "platform/host.h"

namespace engine::ads_sdk {

namespace pa = platform::ads;

OutcomeRule SimulatedAdOutcome::rule() const {
  Outcome o;
  o.fill = fill;
  o.error = error;
  o.mediationAdapter = mediationAdapter;
  o.rewardType = rewardType;
  o.rewardAmount = rewardAmount;
  o.presentFails = presentFails;
  o.presentError = presentError;
  o.loadDelay = loadDelay;
  return {kind, placement, std::move(o)};
}

namespace {

// "Name=Ready" / "Name=NotReady"; anything else is logged and left out.
bool parseAdapter(const std::string& entry, std::pair<std::string, pa::InitializationState>& out) {
  // Splitting at the last '=' lets a name contain one: "A=B=Ready" gives the name A=B. An entry
  // with an empty name is refused.
  const std::size_t eq = entry.rfind('=');
  if (eq == std::string::npos || eq == 0) return false;
  const std::string state = entry.substr(eq + 1);
  if (state == "Ready")
    out = {entry.substr(0, eq), pa::InitializationState::Ready};
  else if (state == "NotReady")
    out = {entry.substr(0, eq), pa::InitializationState::NotReady};
  else
    return false;
  return true;
}

}  // namespace

void SimulatedAdNetwork::load() {
  NetworkConfig config;
  config.initDelay = initDelay;
  config.loadDelay = loadDelay;
  config.showDelay = showDelay;
  config.viewSeconds = viewSeconds;
  config.screenWidth = screenWidth;
  Runtime* rt = Runtime::of(*this);
  // An interactive runtime makes the player close ads even when the field is off.
  config.playerCloses = playerCloses || (rt && rt->interactive());
  for (const std::string& entry : adapters) {
    std::pair<std::string, pa::InitializationState> parsed;
    if (parseAdapter(entry, parsed))
      config.adapters.push_back(std::move(parsed));
    else
      platform::logError("SimulatedAdNetwork: " + self().path() + ": adapters: \"" + entry +
                         "\" is not NAME=Ready or NAME=NotReady; left out");
  }
  // References that resolve to nothing are skipped without a log line; the other rules keep their
  // list order.
  for (const auto& ref : outcomes)
    if (const SimulatedAdOutcome* o = ref.get()) config.outcomes.push_back(o->rule());
  // A thread that cannot be started would end the process, so a scene asks for a few only.
  constexpr std::int32_t kMaxWorkers = 16;
  if (workers < 1 || workers > kMaxWorkers)
    platform::logError("SimulatedAdNetwork: " + self().path() + ": workers: " + std::to_string(workers) +
                       " is outside 1.." + std::to_string(kMaxWorkers) + "; clamped");
  network_ = std::make_unique<SimulatedNetwork>(std::move(config), waitForCallbacks ? Delivery::Wait : Delivery::Async,
                                                static_cast<int>(std::clamp(workers, std::int32_t{1}, kMaxWorkers)));
  pa::installSdk(network_.get());
  if (rt) {
    overlay_ = std::make_unique<AdOverlay>(*network_);
    overlayNumber_ = rt->addOverlay(*overlay_);
    overlayHost_ = rt;
  }
}

void SimulatedAdNetwork::frame() {
  if (network_) network_->advance(platform::host().realDeltaTime());
}

void SimulatedAdNetwork::tapBanners() {
  if (network_) network_->tapBanners();
}

void SimulatedAdNetwork::destruction() { stop(); }

SimulatedAdNetwork::~SimulatedAdNetwork() { stop(); }

// Both destruction() and the destructor come here. The first pass leaves overlay_ and network_
// null, so a second one does nothing.
void SimulatedAdNetwork::stop() {
  // A runtime that is no longer the host is gone or going, and its overlays with it.
  if (overlay_ && platform::hasHost() && &platform::host() == overlayHost_) overlayHost_->removeOverlay(overlayNumber_);
  // The overlay holds a reference to the network, so it must go before the network does.
  overlay_.reset();
  overlayHost_ = nullptr;
  if (!network_) return;
  // Clears the SDK only while it is still this network, so one installed since then stays in
  // place. Doing so before the shutdown keeps sdk() from handing out a network that is closing.
  if (pa::sdk() == network_.get()) pa::installSdk(nullptr);
  network_->shutdown();
  network_.reset();
}

}  // namespace engine::ads_sdk
