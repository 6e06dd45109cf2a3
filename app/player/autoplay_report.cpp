/*
 * Turns a run into text by comparing the active scene's name with the last one seen on every call
 * of observe. A change first prints the old scene's results, then resets the per-scene state for
 * the new one. Board, prop and pick are copied on each call while their scene runs, since the
 * closing report is printed when the next scene is already active. Finish slots and points are
 * read from the store at that later moment, and a race's gain is their difference from the points
 * taken when its scene started.
 */
#include "autoplay_report.h"

#include "displays/standings/standing_display.h"
#include "engine/watch/watch_components.h"
#include "platform/ui.h"
#include "race/random.h"
#include "state/keys.h"
#include "state/roster.h"

namespace player {

namespace {

using marbles::kRoster;

// The standings displays of the scene: board/place1 .. board/place5.
marbles::StandingDisplay* display(engine::Runtime& rt, std::size_t k) {
  // Looked up afresh on each call, so no pointer is kept across a scene change. Null means that
  // the board, the place or its display is absent.
  platform::Object board = rt.findByName("board");
  if (!board) return nullptr;
  platform::Object place = board->descendant("place" + std::to_string(k + 1));
  if (!place) return nullptr;
  for (platform::Component* c : place->components())
    if (auto* d = dynamic_cast<marbles::StandingDisplay*>(c)) return d;
  return nullptr;
}

}  // namespace

// The result is indexed like kRoster, which must hold no more than 16 entries because its index
// writes straight into p.
std::array<std::int32_t, 16> AutoplayReport::points(engine::Runtime& rt) const {
  std::array<std::int32_t, 16> p{};
  for (std::size_t i = 0; i < kRoster.size(); ++i) p[i] = rt.store().GetInt(std::string(kRoster[i]));
  return p;
}

void AutoplayReport::observe(engine::Runtime& rt) {
  const std::string now = rt.activeSceneName();
  if (now != scene_) {
    // The old scene is closed before scene_ is replaced, since its report prints that name. On the
    // first call scene_ is empty and there is nothing to close.
    if (!scene_.empty()) sceneEnded(rt);
    scene_ = now;
    sceneStarted(rt);
  }
  // Noted once per freeze: the flag stays set until the time scale leaves 0, so a prompt that
  // lasts 200 frames gives one line.
  if (!frozenNoted_ && rt.timeScale() == 0) {
    frozenNoted_ = true;
    out_ << "resume prompt in " << scene_ << ": game frozen (time scale 0)\n";
  }
  if (rt.timeScale() != 0) frozenNoted_ = false;
  if (hasBoard_) snapshotBoard(rt);
  if (isTrack_) {
    snapshotProp(rt);
    snapshotPick();
  }
}

void AutoplayReport::sceneStarted(engine::Runtime& rt) {
  out_ << "scene " << scene_ << std::endl;  // flushed: a watcher may act on it
  // A track records its own name when it starts.
  isTrack_ = rt.store().GetString(std::string(marbles::kTrackKey)) == scene_;
  // The first place stands for the whole board: without it no snapshots are taken and no standings
  // are printed.
  hasBoard_ = display(rt, 0) != nullptr;
  board_ = {};
  prop_ = 0;
  props_ = {};
  propSource_ = nullptr;
  pick_ = {};
  pickRank_ = 0;
  // The baseline for the gains, so it must be taken before the race awards anything.
  pointsBefore_ = points(rt);
}

void AutoplayReport::sceneEnded(engine::Runtime& rt) {
  if (isTrack_) {
    ++races_;
    const std::array<std::int32_t, 16> after = points(rt);
    out_ << "race " << races_ << " on " << scene_ << ":";
    for (std::size_t k = 0; k < marbles::kFinishSlotKeys.size(); ++k) {
      const std::string code = rt.store().GetString(std::string(marbles::kFinishSlotKeys[k]));
      out_ << " " << (k + 1) << "." << (code.empty() ? "-" : code);
      const int i = marbles::rosterIndex(code);
      // A code outside the roster has no points to compare. With 10 points before and 13 after,
      // the slot gets "(+3)"; an unchanged total gets no bracket.
      if (i >= 0 && after[i] != pointsBefore_[i]) out_ << "(+" << (after[i] - pointsBefore_[i]) << ")";
    }
    out_ << "\npoints:";
    for (std::size_t i = 0; i < kRoster.size(); ++i) out_ << " " << kRoster[i] << "=" << after[i];
    out_ << "\n";
    if (watch_) out_ << "pick: " << pickLine() << "\n";
    if (prop_ != 0) out_ << "prop: " << prop_ << "\n";
  }
  if (hasBoard_) {
    out_ << "standings:";
    for (std::size_t k = 0; k < board_.size(); ++k)
      out_ << " " << (k + 1) << "." << (board_[k].code.empty() ? "-" : board_[k].code) << " "
           << (board_[k].label.empty() ? "-" : board_[k].label);
    out_ << "\n";
    finished_ = true;
  }
  out_.flush();
}

// What each display shows: the flag of its bank that is on, and its label's text.
void AutoplayReport::snapshotBoard(engine::Runtime& rt) {
  for (std::size_t k = 0; k < board_.size(); ++k) {
    marbles::StandingDisplay* d = display(rt, k);
    // A display that cannot be found keeps the place last copied from it.
    if (!d) continue;
    Place shown;
    for (std::size_t i = 0; i < kRoster.size(); ++i)
      if (platform::SceneObject* flag = d->bank[i].get(); flag && flag->activeSelf()) shown.code = kRoster[i];
    if (platform::Label* l = d->text.get()) shown.label = l->text();
    board_[k] = shown;
  }
}

// The track's objects are gone when its end is noticed, so the prop is read while it runs.
void AutoplayReport::snapshotProp(engine::Runtime& rt) {
  // Both are cleared when a scene starts, and the search is repeated on each call until the
  // component is found; after that only its value is read.
  if (!props_ || !propSource_) {
    props_ = rt.findByName("props");
    propSource_ = nullptr;
    if (!props_) return;
    for (platform::Component* c : props_->components())
      if (auto* r = dynamic_cast<marbles::random*>(c)) propSource_ = r;
    if (!propSource_) return;
  }
  prop_ = propSource_->x;
}

void AutoplayReport::snapshotPick() {
  // Once racing stops, the last pick and rank stay as they were, ready for the report at the
  // scene's end.
  if (!watch_ || !watch_->racing()) return;
  pick_ = watch_->predictions().outcome();
  const engine::watch::RaceOrder& order = watch_->order();
  const int i = order.find(pick_.code);
  const std::vector<std::size_t>& ranked = order.order();
  // The order lists racer indexes from first to last: with i = 2 and an order of 5, 2, 0 the rank
  // is 2. A pick that is not in the order leaves the earlier rank alone.
  for (std::size_t k = 0; k < ranked.size(); ++k)
    if (i >= 0 && ranked[k] == std::size_t(i)) pickRank_ = int(k + 1);
}

// "usa 2nd +1, prediction points 4": the pick, its place in the race's last order, what it scored.
std::string AutoplayReport::pickLine() const {
  if (pick_.code.empty()) return "none";
  const std::string where = pickRank_ > 0 ? engine::watch::ordinal(pickRank_) : "-";
  if (!pick_.decided) return pick_.code + " " + where + ", not scored: the podium was not complete";
  return pick_.code + " " + where + " +" + std::to_string(pick_.points) + ", prediction points " +
         std::to_string(pick_.total);
}

}  // namespace player
