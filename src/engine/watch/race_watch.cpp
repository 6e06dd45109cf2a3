#include "engine/watch/race_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/host/window_settings.h"
#include "engine/runtime/random_draws.h"

namespace engine::watch {

namespace {

constexpr double kStep = 1.0 / 60;    // the runtime's fixed physics step
constexpr float kStartRun = 0.5f;     // a racer this far from where it stood still: the race is on
constexpr float kStillSpeed = 0.05f;  // units/s: slower than this a racer stands still

}  // namespace

namespace {
constexpr const char* kCameraNames[] = {"leader", "director", "following"};  // as CameraMode
}  // namespace

RaceWatch::RaceWatch(Runtime& runtime, WatchOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      predictions_(runtime),
      follow_(runtime, options_.follow),
      button_([this] { return std::string(kCameraNames[int(cameraMode())]); }, [this] { cycleCamera(); }) {
  runtime_.addObserver(*this);
  // Only the picture moves: the camera object stays where the game put it.
  runtime_.setViewDirector([this](CameraView& v) {
    fieldOfView_ = v.fieldOfView;
    if (directing_ && director_.shot() != Shot::None) v.pose = director_.view();
  });
  live_ = this;
}

RaceWatch::~RaceWatch() {
  if (buttonOverlay_ != 0) runtime_.removeOverlay(buttonOverlay_);
  runtime_.setViewDirector(nullptr);
  runtime_.removeObserver(*this);
  if (live_ == this) live_ = nullptr;
}

double RaceWatch::raceTime() const { return started_ ? sceneTime_ - startTime_ : 0; }

void RaceWatch::sceneLoaded() {
  follow_.sceneLoaded();
  director_.reset();
  directing_ = false;
  racers_.clear();
  measured_.clear();
  slots_.clear();
  finishTrigger_ = {};
  sceneTime_ = startTime_ = stillAt_ = 0;
  started_ = false;
  path_ = TrackPath(runtime_.trackLines());
  const std::vector<platform::Object> bodies = runtime_.dynamicObjects();
  racing_ = !path_.empty() && bodies.size() >= 2;
  // The camera control shows during races, where a player can press it.
  if (racing_ && runtime_.interactive() && buttonOverlay_ == 0) buttonOverlay_ = runtime_.addOverlay(button_);
  if (!racing_ && buttonOverlay_ != 0) {
    runtime_.removeOverlay(buttonOverlay_);
    buttonOverlay_ = 0;
  }
  if (!racing_) {
    order_.reset({});
    predictions_.close();
    return;
  }
  ++races_;
  // Start slots: across the start line, from its -x side.
  const platform::Vec3 across = path_.startAcross(), origin = path_.start();
  std::vector<RacerState> states;
  std::vector<float> side;
  for (platform::Object o : bodies) {
    const platform::SceneObject* s = runtime_.resolve(o.id());
    const platform::Vec3 p = s->position();
    std::size_t segment = 0;
    states.push_back({s->name(), 0, path_.progress(p, segment), false, 0, 0});
    measured_.push_back({s, segment, p, false});
    side.push_back(dot(p - origin, across));
    racers_.push_back(o);
  }
  std::vector<std::size_t> bySide(states.size());
  std::iota(bySide.begin(), bySide.end(), std::size_t{0});
  std::stable_sort(bySide.begin(), bySide.end(), [&side](std::size_t a, std::size_t b) { return side[a] < side[b]; });
  for (std::size_t k = 0; k < bySide.size(); ++k) states[bySide[k]].startSlot = static_cast<int>(k + 1);
  seen_.clear();
  for (platform::Object o : racers_) seen_.push_back(runtime_.resolve(o.id())->position());
  rest_ = seen_;
  order_.reset(std::move(states));
  for (const std::string& key : options_.finishSlotKeys) slots_.push_back(runtime_.saveStore().GetString(key));
  slotsReadAt_ = runtime_.saveStore().version();
  gateShut_ = false;
  noticeGate();

  directing_ = options_.startCamera ? *options_.startCamera == CameraMode::Director
                                    : runtime_.saveStore().GetString(kRaceCameraKey) == "director";
  predictions_.raceLoaded();
  if (options_.autoplayPicks) {
    RandomBits bits(streamSeed(options_.seed, RandomStream::Picks, static_cast<std::uint64_t>(races_)));
    const int i = drawInt(bits, 0, static_cast<int>(order_.size()) - 1);
    pick(order_.racer(static_cast<std::size_t>(i)).code);
  }
}

void RaceWatch::afterStep() {
  if (!racing_) return;
  // The clock moves before the finishes are read, so a finish includes the step it happened in. It
  // counts fixed steps, not frames: 90 steps are 1.5 seconds.
  sceneTime_ += kStep;
  readFinishSlots();
  readFinishEntries();
}

// A slot counts when it fills during the race: what an earlier race left there does not.
void RaceWatch::readFinishSlots() {
  const Store& store = runtime_.saveStore();
  if (slotsReadAt_ == store.version()) return;  // nothing was written since they were read
  slotsReadAt_ = store.version();
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    std::string now = store.GetString(options_.finishSlotKeys[k]);
    if (now == slots_[k]) continue;
    slots_[k] = std::move(now);
    const int i = order_.find(slots_[k]);
    // The finish itself happens in this condition, so its order matters: an emptied slot or an
    // unknown name must be ruled out before i is used as an index. A racer that already has a
    // place is skipped as well.
    if (slots_[k].empty() || i < 0 || !order_.finish(static_cast<std::size_t>(i), raceTime())) continue;
    if (finishTrigger_.generation != 0) continue;
    // If this step holds no entry by the finisher, the trigger stays unknown and the next racer to
    // fill a slot is tried.
    for (const physics::TriggerEntry& e : runtime_.stepEntries())
      if (e.entrant == racers_[static_cast<std::size_t>(i)].id()) {
        finishTrigger_ = e.trigger;
        break;
      }
  }
}

// Past the last slot the game records nobody; the finish trigger still sees them cross.
void RaceWatch::readFinishEntries() {
  if (finishTrigger_.generation == 0) return;
  // While a slot is empty the slots alone give out places, so an entry cannot take a place ahead
  // of them.
  for (const std::string& s : slots_)
    if (s.empty()) return;
  for (const physics::TriggerEntry& e : runtime_.stepEntries()) {
    if (!(e.trigger == finishTrigger_)) continue;
    // finish() ignores a racer that has a place, so crossing again changes nothing, nor does the
    // entry of the racer that filled the last slot in this same step. With three slots filled, the
    // next new racer to enter takes place 4.
    for (std::size_t i = 0; i < racers_.size(); ++i)
      if (racers_[i].id() == e.entrant) order_.finish(i, raceTime());
  }
}

void RaceWatch::resolveRacers() {
  for (std::size_t i = 0; i < racers_.size(); ++i) {
    const platform::SceneObject* o = runtime_.resolve(racers_[i].id());
    measured_[i].body = o && !o->destroyed() ? o : nullptr;
  }
}

void RaceWatch::updateProgress() {
  resolveRacers();
  for (std::size_t i = 0; i < measured_.size(); ++i) {
    Measured& m = measured_[i];
    if (!m.body) {
      order_.setGone(i);
      continue;
    }
    if (order_.placed(i)) continue;  // a placed racer's progress orders nothing any more
    const platform::Vec3 p = m.body->position();
    if (m.settled && p == m.at) continue;
    const std::size_t hint = m.segment;
    order_.setProgress(i, path_.progress(p, m.segment));
    m.at = p;
    m.settled = m.segment == hint;  // the same place from the same segment measures the same
  }
}

namespace {
float distance(platform::Vec3 a, platform::Vec3 b) { return std::sqrt(dot(a - b, a - b)); }
}  // namespace

void RaceWatch::watchStart() {
  const float frame = runtime_.deltaTime();
  // With no time passed the speed limit below would be zero, and even a motionless racer would not
  // count as still.
  if (!(frame > 0)) return;
  bool still = true, away = false;
  resolveRacers();
  for (std::size_t i = 0; i < measured_.size(); ++i) {
    const platform::SceneObject* o = measured_[i].body;
    if (!o) continue;
    const platform::Vec3 p = o->position();
    // The limit is a speed scaled to the frame: at 1/60 s a racer may move about 0.0008 units and
    // still count as standing.
    still = still && distance(p, seen_[i]) < kStillSpeed * frame;
    away = away || distance(p, rest_[i]) > kStartRun;
    seen_[i] = p;
  }
  if (still) {
    rest_ = seen_;
    stillAt_ = sceneTime_;
  } else if (away) {
    // The start is dated back to the last still frame. If all stood still at 4.0 s and one is over
    // half a unit away at 4.5 s, the race time is already 0.5 s.
    started_ = true;
    startTime_ = stillAt_;
    predictions_.close();
  }
}

void RaceWatch::noticeGate() {
  if (!racing_ || started_ || options_.startKey.empty()) return;
  const Store& store = runtime_.saveStore();
  if (gateShut_ && gateReadAt_ == store.version()) return;  // nothing written since it read 0
  gateReadAt_ = store.version();
  if (store.GetInt(options_.startKey) == 0) {
    gateShut_ = true;
    return;
  }
  if (!gateShut_) return;  // a start left from an earlier race is no start
  started_ = true;
  startTime_ = sceneTime_;
  predictions_.close();
}

void RaceWatch::beforeCommit() {
  if (!racing_) return;
  updateProgress();
  if (!started_ && options_.startKey.empty()) watchStart();
  noticeGate();
  predictions_.update(order_);
  follow_.frame();
  if (directing_) directFrame();
  focusView();
}

// From the gate's opening: the wait before it is the game's own view.
void RaceWatch::directFrame() {
  if (!started_) return;
  directed_.clear();
  for (std::size_t i : order_.order()) {
    const RacerState& r = order_.racer(i);
    const Measured& m = measured_[i];
    directed_.push_back({m.body ? m.body->position() : m.at, r.progress, r.place != 0, r.gone});
  }
  const float aspect = float(runtime_.windowWidth()) / float(std::max(1, runtime_.windowHeight()));
  director_.frame(directed_, raceTime(), path_, runtime_.deltaTime(), fieldOfView_, aspect, runtime_.physics(),
                  runtime_.sightBlocks());
}

// The view watches the racer followed, or the leader until the winner is in (then the game's
// camera turns to the podium, and so does the view).
void RaceWatch::focusView() {
  std::optional<platform::Vec3> at;
  if (follow_.following()) {
    if (const platform::Object r = follow_.target()) at = r->position();
  } else if (started_ && order_.finished() == 0 && !order_.order().empty()) {
    const std::size_t first = order_.order().front();
    if (!order_.racer(first).gone && racers_[first]) at = racers_[first]->position();
  }
  runtime_.setViewFocus(at);
}

bool RaceWatch::followPlace(int place) {
  const std::vector<std::size_t>& ranked = order_.order();
  if (!racing_ || place < 1 || std::size_t(place) > ranked.size() || !follow_.available()) return false;
  if (place == 1) {
    followLeader();
    return true;
  }
  if (!follow_.follow(racers_[ranked[std::size_t(place - 1)]])) return false;
  directing_ = false;
  return true;
}

bool RaceWatch::followNext() {
  const std::vector<std::size_t>& ranked = order_.order();
  int place = 1;
  for (std::size_t k = 0; k < ranked.size(); ++k)
    if (follow_.following() && racers_[ranked[k]] == follow_.target()) place = int(k + 1);
  // Place stays 1 when no racer is being followed, so the first call goes to second place. With
  // four racers, third leads to fourth and fourth back to second.
  const int next = place >= int(ranked.size()) ? 2 : place + 1;
  return followPlace(next);
}

void RaceWatch::followLeader() {
  directing_ = false;
  follow_.leader();
}

CameraMode RaceWatch::cameraMode() const {
  if (follow_.following()) return CameraMode::Follow;
  return directing_ ? CameraMode::Director : CameraMode::Leader;
}

bool RaceWatch::direct() {
  if (!racing_) return false;
  follow_.leader();
  if (!directing_) director_.reset();  // the director's first shot comes as a cut
  directing_ = true;
  return true;
}

bool RaceWatch::switchTo(CameraMode mode) {
  switch (mode) {
    case CameraMode::Leader: followLeader(); return true;
    case CameraMode::Director: return direct();
    case CameraMode::Follow: return followPlace(2);
  }
  return false;
}

// A mode that cannot be had (no racer to follow, say) is passed over.
bool RaceWatch::cycleCamera(int way) {
  if (!racing_) return false;
  constexpr int kModes = 3;
  const int at = int(cameraMode()), step = way < 0 ? kModes - 1 : 1;
  for (int k = 1; k < kModes; ++k)
    if (switchTo(CameraMode((at + k * step) % kModes))) return true;
  return false;
}

std::string RaceWatch::orderLine() const {
  std::string out;
  int k = 0;
  for (std::size_t i : order_.order()) {
    const RacerState& r = order_.racer(i);
    if (k++ > 0) out += ' ';
    out += std::to_string(k) + "." + r.code;
    if (r.place != 0) {
      char t[32];
      std::snprintf(t, sizeof t, "(%.2fs)", r.finishTime);
      out += t;
    }
  }
  return out;
}

}  // namespace engine::watch
