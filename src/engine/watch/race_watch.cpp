#include "engine/watch/race_watch.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/runtime/random_draws.h"

namespace engine::watch {

namespace {

RaceWatch* live = nullptr;

constexpr double kStep = 1.0 / 60;       // the runtime's fixed physics step
constexpr float kStartRun = 1.0f;        // the leader this far past the start line: the race is on
constexpr double kStillSpeed = 0.1;      // units/s: slower than this the leader stands still

}  // namespace

RaceWatch::RaceWatch(Runtime& runtime, WatchOptions options)
    : runtime_(runtime), options_(std::move(options)), predictions_(runtime) {
  runtime_.addObserver(*this);
  live = this;
}

RaceWatch::~RaceWatch() {
  runtime_.removeObserver(*this);
  if (live == this) live = nullptr;
}

RaceWatch* RaceWatch::current() { return live; }

double RaceWatch::raceTime() const { return started_ ? sceneTime_ - startTime_ : 0; }

void RaceWatch::sceneLoaded() {
  racers_.clear();
  segments_.clear();
  slots_.clear();
  finishTrigger_ = {};
  sceneTime_ = startTime_ = stillAt_ = 0;
  started_ = false;
  path_ = TrackPath(runtime_.trackLines());
  const std::vector<platform::Object> bodies = runtime_.dynamicObjects();
  racing_ = !path_.empty() && bodies.size() >= 2;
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
    segments_.push_back(segment);
    side.push_back(dot(p - origin, across));
    racers_.push_back(o);
  }
  std::vector<std::size_t> bySide(states.size());
  std::iota(bySide.begin(), bySide.end(), std::size_t{0});
  std::stable_sort(bySide.begin(), bySide.end(), [&side](std::size_t a, std::size_t b) { return side[a] < side[b]; });
  for (std::size_t k = 0; k < bySide.size(); ++k) states[bySide[k]].startSlot = static_cast<int>(k + 1);
  startLine_ = 0;
  for (const RacerState& r : states) startLine_ = std::max(startLine_, r.progress);
  leaderBefore_ = startLine_;
  order_.reset(std::move(states));
  for (const std::string& key : options_.finishSlotKeys) slots_.push_back(runtime_.saveStore().GetString(key));

  predictions_.raceLoaded();
  if (options_.autoplayPicks) {
    RandomBits bits(streamSeed(options_.seed, RandomStream::Picks, static_cast<std::uint64_t>(races_)));
    const int i = drawInt(bits, 0, static_cast<int>(order_.size()) - 1);
    pick(order_.racer(static_cast<std::size_t>(i)).code);
  }
}

void RaceWatch::afterStep() {
  if (!racing_) return;
  sceneTime_ += kStep;
  readFinishSlots();
  readFinishEntries();
}

// A slot counts when it fills during the race: what an earlier race left there does not.
void RaceWatch::readFinishSlots() {
  const Store& store = runtime_.saveStore();
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    std::string now = store.GetString(options_.finishSlotKeys[k]);
    if (now == slots_[k]) continue;
    slots_[k] = std::move(now);
    const int i = order_.find(slots_[k]);
    if (slots_[k].empty() || i < 0 || !order_.finish(static_cast<std::size_t>(i), raceTime())) continue;
    if (finishTrigger_.generation != 0) continue;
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
  for (const std::string& s : slots_)
    if (s.empty()) return;
  for (const physics::TriggerEntry& e : runtime_.stepEntries()) {
    if (!(e.trigger == finishTrigger_)) continue;
    for (std::size_t i = 0; i < racers_.size(); ++i)
      if (racers_[i].id() == e.entrant) order_.finish(i, raceTime());
  }
}

void RaceWatch::updateProgress() {
  for (std::size_t i = 0; i < racers_.size(); ++i) {
    const platform::SceneObject* o = runtime_.resolve(racers_[i].id());
    if (!o || o->destroyed()) {
      order_.setGone(i);
      continue;
    }
    order_.setProgress(i, path_.progress(o->position(), segments_[i]));
  }
}

void RaceWatch::watchStart() {
  float leader = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) leader = std::max(leader, order_.racer(i).progress);
  const double frame = runtime_.deltaTime();
  if (frame > 0 && (leader - leaderBefore_) / frame <= kStillSpeed) stillAt_ = sceneTime_;
  leaderBefore_ = leader;
  if (leader > startLine_ + kStartRun) {
    started_ = true;
    startTime_ = stillAt_;
    predictions_.close();
  }
}

void RaceWatch::beforeCommit() {
  if (!racing_) return;
  updateProgress();
  if (!started_) watchStart();
  predictions_.update(order_);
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
