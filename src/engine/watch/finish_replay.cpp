/*
 * Keeps the racers' poses step by step, notices the first two finishes and puts recorded poses
 * into the pictures in place of live ones. afterStep() records first and looks for finishes
 * second, so the step of a finish is already recorded when it is noticed. beforeCommit() advances
 * the replay and the photo's countdown by frame time. While a draw list is filled, bodyPose()
 * swaps the poses; filled() then sets the camera, adds racers the scene has lost and attaches the
 * photo. Steps counted from the load index the recording, and drawing_ tells both hooks which
 * picture is being filled.
 */
#include "engine/watch/finish_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::watch {

namespace {

constexpr double kStep = 1.0 / 60;     // the runtime's fixed physics step
constexpr double kTurnSeconds = 0.25;  // the replay's camera turns from the winner to the second
constexpr double kStandSteps = 6;      // where its camera would see the racers from is judged this often
// The finish line the photo shows: across the track, from the bottom of the racers up.
constexpr float kMarbleRadius = 0.25f, kLineLength = 5, kLineHeight = 0.7f, kLineWidth = 0.03f;

// Zero and negative times give 0, since a negative count does not fit the unsigned result.
// Rounding keeps 0.25 s at 15 steps even if the division lands just below.
std::uint64_t stepsOf(double seconds) { return seconds > 0 ? std::uint64_t(std::llround(seconds / kStep)) : 0; }

}  // namespace

// The recording has room for the longest replay: by default 180 + 30 + 45 + 2 = 257 steps, enough
// for the 256 poses from 180 steps before the winner's finish to 75 after it. The call to
// sceneLoaded() sets up for the scene as it is now.
FinishReplay::FinishReplay(Runtime& runtime, const RaceWatch& watch, ReplayTiming timing)
    : runtime_(runtime),
      watch_(watch),
      timing_(timing),
      overlay_(*this),
      recording_(std::size_t(stepsOf(timing.lead) + stepsOf(timing.closeGap) + stepsOf(timing.tail) + 2)) {
  runtime_.addObserver(*this);
  runtime_.setPictureHook(this);
  overlayNumber_ = runtime_.addOverlay(overlay_);
  live_ = this;
  sceneLoaded();
}

FinishReplay::~FinishReplay() {
  runtime_.removeOverlay(overlayNumber_);
  runtime_.setPictureHook(nullptr);
  runtime_.removeObserver(*this);
  // A replay made later may have taken live_ over, and its pointer must stay.
  if (live_ == this) live_ = nullptr;
}

std::uint64_t FinishReplay::steps(double seconds) const { return stepsOf(seconds); }

Sight FinishReplay::sight() const { return {runtime_.physics(), runtime_.sightBlocks()}; }

void FinishReplay::sceneLoaded() {
  playing_ = false;
  at_ = 0;
  photo_.reset();
  photoLeft_ = 0;
  caption_.clear();
  firstStep_ = secondStep_ = kNone;
  close_ = photoFinish_ = false;
  finishes_ = 0;
  recordUntil_ = kNone;
  step_ = 0;
  racers_.clear();
  looks_.clear();
  names_.clear();
  // Without a race racers_ stays empty, and afterStep() then does nothing.
  if (watch_.racing())
    for (const platform::Object o : runtime_.dynamicObjects()) {
      racers_.push_back(o.id());
      looks_.push_back(runtime_.visual(o));
      names_.push_back(o->name());
    }
  drawn_.assign(racers_.size(), false);
  recording_.reset(racers_.size());
  // The poses as loaded become step 0, so step_ is also the index of the newest pose for as long
  // as recording goes on.
  if (!racers_.empty()) record();
}

void FinishReplay::record() {
  const physics::PhysicsWorld& world = runtime_.physics();
  now_.resize(racers_.size());
  for (std::size_t i = 0; i < racers_.size(); ++i) {
    if (world.has(racers_[i]))
      now_[i] = world.pose(racers_[i]);
    else if (recording_.steps() > 0)  // gone: where it was last
      now_[i] = recording_.pose(recording_.steps() - 1, i);
  }
  recording_.record(now_);
}

void FinishReplay::afterStep() {
  if (racers_.empty()) return;
  ++step_;
  // Until the winner finishes recordUntil_ is the largest value and each step is recorded.
  // Stopping after it keeps later steps from pushing the finish out of the recording.
  if (step_ <= recordUntil_) record();
  noticeFinishes();
}

void FinishReplay::noticeFinishes() {
  const RaceOrder& order = watch_.order();
  // On a size mismatch finishes_ is left as it was, so the finish is still picked up at a later
  // step once the sizes agree.
  if (order.finished() == finishes_ || order.size() != racers_.size()) return;
  finishes_ = order.finished();
  int winner = -1, runnerUp = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order.racer(i).place == 1) winner = int(i);
    if (order.racer(i).place == 2) runnerUp = int(i);
  }
  // The winner goes first: both may finish in one step, and noticeRunnerUp() reads first_.
  if (winner >= 0 && firstStep_ == kNone) noticeWinner(std::size_t(winner));
  if (runnerUp >= 0 && secondStep_ == kNone && firstStep_ != kNone) noticeRunnerUp(std::size_t(runnerUp));
}

void FinishReplay::noticeWinner(std::size_t i) {
  firstStep_ = step_;
  first_ = i;
  // Whether a second racer will be close is not known yet, so the steps for one are kept anyway:
  // 30 + 45 = 75 by default.
  recordUntil_ = step_ + steps(timing_.closeGap) + steps(timing_.tail);
  const platform::Vec3 at = recording_.pose(step_, i).position;
  // The track's way there, from its centreline (or, off it, the winner's own last step).
  std::size_t segment = 0;
  watch_.path().progress(at, segment);
  const std::vector<platform::Vec3>& points = watch_.path().points();
  platform::Vec3 direction = segment + 1 < points.size() ? points[segment + 1] - points[segment] : platform::Vec3{};
  // The centreline's last point has no next one, which leaves direction zero. The step before is
  // read only if the recording still holds it.
  if (!(dot(direction, direction) > 0) && step_ > recording_.oldest())
    direction = at - recording_.pose(step_ - 1, i).position;
  line_ = finishLine(at, direction);
  // The line runs across the track through the trigger the winner finished in.
  for (const physics::TriggerEntry& e : runtime_.stepEntries())
    if (e.entrant == racers_[i])
      if (const platform::SceneObject* t = runtime_.resolve(e.trigger)) {
        // Moves the point only along the running direction: a trigger centred 0.3 further on and 2
        // to the side shifts it by 0.3, keeping the winner's height and place across the track.
        line_.at = at + line_.along * dot(t->position() - at, line_.along);
        break;
      }
}

void FinishReplay::noticeRunnerUp(std::size_t i) {
  const RaceOrder& order = watch_.order();
  secondStep_ = step_;
  second_ = i;
  const double gap = order.racer(i).finishTime - order.racer(first_).finishTime;
  // The small allowance lets a gap equal to the limit count despite rounding in the subtraction.
  close_ = gap <= timing_.closeGap + 1e-9;
  photoFinish_ = gap <= timing_.photoGap + 1e-9;
  if (!photoFinish_) return;
  photoLeft_ = timing_.photoSeconds;
  caption_ = "Photo finish: " + order.racer(first_).code + " ahead of " + order.racer(i).code;
  // A smaller gap would print as 0.00, so it is left out of the caption.
  if (gap >= 0.005) {
    char by[32];
    std::snprintf(by, sizeof by, " by %.2f s", gap);
    caption_ += by;
  }
}

void FinishReplay::beforeCommit() {
  const double dt = runtime_.deltaTime();
  if (playing_) {
    // at_ counts in steps, with fractions: at a quarter speed a frame of 1/60 s adds 0.25, so 225
    // steps last 900 frames, or 15 s.
    at_ += dt * timing_.speed / kStep;
    if (at_ >= to()) stop();
  }
  if (photoLeft_ > 0) photoLeft_ -= dt;
}

double FinishReplay::from() const {
  if (firstStep_ == kNone) return 0;
  const std::uint64_t lead = steps(timing_.lead);
  // The comparison keeps the unsigned subtraction from wrapping: a win at step 100 with a lead of
  // 180 starts at 0.
  return double(std::max(recording_.oldest(), firstStep_ > lead ? firstStep_ - lead : 0));
}

// Grows when a close second finishes, since the tail is then counted from that finish; a replay
// already playing runs on to the new end.
double FinishReplay::to() const {
  if (firstStep_ == kNone) return 0;
  return double((close_ ? secondStep_ : firstStep_) + steps(timing_.tail));
}

void FinishReplay::play() {
  if (!available()) return;
  playing_ = true;
  at_ = from();
  // Placed to see the most of the way the racers it follows came, as recorded by now.
  std::vector<platform::Vec3> seen;
  // The replay may be started before its last steps have happened, so the samples stop at the
  // newest recorded one.
  const double end = std::min(to(), double(recording_.steps() - 1));
  for (double k = at_; k <= end; k += kStandSteps) {
    seen.push_back(recording_.at(k, first_).position);
    if (close_) seen.push_back(recording_.at(k, second_).position);
  }
  stand_ = replayStand(line_, seen, sight());
}

void FinishReplay::stop() { playing_ = false; }

void FinishReplay::toggle() {
  if (playing_)
    stop();
  else
    play();
}

int FinishReplay::racerOf(platform::ObjectId id) const {
  for (std::size_t i = 0; i < racers_.size(); ++i)
    if (racers_[i] == id) return int(i);
  return -1;
}

// The mark in drawn_ tells addGone() that the scene's walk has met this racer. The photo takes the
// exact step of the win, the replay a point between steps.
void FinishReplay::bodyPose(platform::ObjectId id, physics::Pose& pose) {
  if (drawing_ == Drawing::Live && !playing_) return;
  const int i = racerOf(id);
  if (i < 0 || recording_.steps() == 0) return;
  drawn_[std::size_t(i)] = true;
  pose = drawing_ == Drawing::Photo ? recording_.pose(firstStep_, std::size_t(i)) : recording_.at(at_, std::size_t(i));
}

void FinishReplay::filled(DrawList& list) {
  // Returning here also keeps the photo's own fill from reaching takePhoto() again.
  if (drawing_ == Drawing::Photo) {
    list.camera = photoCamera_;
    addGone(list, false);
    return;
  }
  if (playing_ && recording_.steps() > 0) {
    addGone(list, true);
    // The winner, and once it is over the line the second when that one is close behind.
    platform::Vec3 subject = recording_.at(at_, first_).position;
    if (close_) {
      // Six steps after the win the aim is 6 / 15 = 0.4 of the way to the second racer; the clamp
      // holds it on the winner before the win.
      const double turn = std::clamp((at_ - double(firstStep_)) / double(steps(kTurnSeconds)), 0.0, 1.0);
      subject = subject + (recording_.at(at_, second_).position - subject) * float(turn);
    }
    CameraView view = replayCamera(stand_, subject);
    if (list.camera.given) view.background = list.camera.background;
    list.camera = view;
  }
  if (photoShown()) {
    if (!photo_) takePhoto(list.camera.background);
    list.snapshot = photo_;
  }
}

void FinishReplay::addGone(DrawList& list, bool tags) {
  for (std::size_t i = 0; i < racers_.size(); ++i) {
    const bool drawn = drawn_[i];
    // Cleared as it is read, so the next list, which may be the photo filled within this picture,
    // starts with no marks.
    drawn_[i] = false;
    if (drawn || !looks_[i]) continue;
    const physics::Pose pose = drawing_ == Drawing::Photo ? recording_.pose(firstStep_, i) : recording_.at(at_, i);
    addVisual(looks_[i], pose, list);
    if (tags && !looks_[i]->stripes.colours.empty())
      list.tags.push_back({pose.position + platform::Vec3{0, looks_[i]->size.y / 2, 0}, names_[i]});
  }
}

void FinishReplay::takePhoto(platform::Colour background) {
  if (!recording_.holds(firstStep_)) return;
  photoCamera_ = photoCamera(line_, recording_.pose(firstStep_, first_).position,
                             recording_.pose(firstStep_, second_).position, sight());
  photoCamera_.background = background;
  auto scene = std::make_shared<DrawList>();
  struct Photo {
    Drawing& d;
    explicit Photo(Drawing& drawing) : d(drawing) { d = Drawing::Photo; }
    ~Photo() { d = Drawing::Live; }
  };
  {
    // Filling the list calls bodyPose() and filled() again, now in Photo mode. The destructor
    // restores Live when the block ends, however it is left.
    const Photo photo(drawing_);
    runtime_.fillDrawList(*scene);
  }
  scene->screen.clear();
  scene->tags.clear();
  // The line itself, across the track from the floor up through the racers: what the photo
  // judges by, drawn in the photo alone.
  DrawItem mark;
  mark.shape = MeshShape::Box;
  mark.scale = {kLineLength, kLineHeight, kLineWidth};
  // The box's centre is 0.35 - 0.25 = 0.1 above the winner's centre, so it reaches from 0.25 below
  // it to 0.45 above. Turned to face along the track, its long side lies across.
  mark.pose = {line_.at + platform::Vec3{0, kLineHeight / 2 - kMarbleRadius, 0}, lookAlong(line_.along)};
  mark.colour = {0.9f, 0.1f, 0.1f, 0.8f};
  mark.transparent = true;
  scene->items.push_back(mark);
  auto shot = std::make_shared<Snapshot>();
  shot->width = timing_.photoWidth;
  shot->height = timing_.photoHeight;
  shot->scene = std::move(scene);
  photo_ = std::move(shot);
}

}  // namespace engine::watch
