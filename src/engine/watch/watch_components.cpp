/*
 * Scene components that show the current race and pass the viewer's picks and follow requests back
 * to it. They ask RaceWatch::current() anew each time and cope with there being none. PickRow,
 * PredictionLabel and OrderList compare the race with what they last showed before building text,
 * because their frame methods run constantly and seldom have news. In OrderList, sceneStart
 * collects the rows, frame gives each a rank, and Follow reads that rank to turn a row number into
 * a place.
 */
#include "engine/watch/watch_components.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/watch/hall_of_fame.h"
#include "engine/watch/race_watch.h"
#include "engine/watch/watch_keys.h"

namespace engine::watch {

// The last digit picks the suffix except for 11 to 13, also after hundreds: 21st and 103rd, but
// 11th and 112th.
std::string ordinal(int n) {
  const int tens = n % 100, units = n % 10;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) suffix = units == 1 ? "st" : units == 2 ? "nd" : units == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// noticeGate comes before open() is read, so whatever it changes counts in this same frame. Once
// the row has hidden itself, nothing in this method shows it again.
void PickRow::frame() {
  RaceWatch* w = RaceWatch::current();
  if (w) w->noticeGate();
  if (!w || !w->racing() || !w->predictions().open()) {
    self().setActive(false);
    return;
  }
  if (platform::Label* l = label.get()) {
    const std::string& code = w->predictions().outcome().code;
    if (code.empty()) {
      l->setText(prompt);
      return;
    }
    // Compared in place: making the text anew would allocate on every frame.
    const std::string_view now = l->text();
    // Equal length, the right start and the right end together prove that the text is exactly
    // picked + code.
    if (now.size() != picked.size() + code.size() || !now.starts_with(picked) || !now.ends_with(code))
      l->setText(picked + code);
  }
}

// Switches the object in places, not its own, and hides it also when there is no current race.
void PlacesShown::frame() {
  const RaceWatch* w = RaceWatch::current();
  if (platform::SceneObject* p = places.get()) p->setActive(w && w->racing() && w->order().finished() > 0);
}

void PickRow::Pick(const std::string& code) {
  if (RaceWatch* w = RaceWatch::current()) w->pick(code);
}

void PredictionLabel::frame() {
  platform::Label* l = label.get();
  const RaceWatch* w = RaceWatch::current();
  if (!l || !w) return;
  const PredictionTotals t = w->predictions().totals();
  const bool racing = w->racing(), open = racing && w->predictions().open();
  // Stands in for the outcome between races, so the reference below can bind without a copy.
  static const PickOutcome none;
  const PickOutcome& outcome = racing ? w->predictions().outcome() : none;
  // Compared in place: a copy of the outcome would copy its code on every frame.
  if (shownOn_ == l && shown_ && shown_->racing == racing && shown_->totals == t && shown_->outcome == outcome &&
      shown_->open == open)
    return;
  // Stored before the text is chosen because the branches below leave by different ways. The label
  // is remembered too, so a different label gets its text even when the values are the same.
  shown_ = Shown{racing, t, outcome, open};
  shownOn_ = l;
  if (!w->racing()) {
    show(*l, "Prediction points: " + std::to_string(t.points) + " (" + std::to_string(t.right) + " of " +
                 std::to_string(t.picks) + " picks right)");
    return;
  }
  const PickOutcome& o = w->predictions().outcome();
  // While picks are open PickRow shows the choice, so this label stays blank.
  if (o.code.empty() || shown_->open) {
    show(*l, "");
  } else if (!o.decided) {
    show(*l, "Your pick: " + o.code);
  } else {
    // Place 0 means the pick missed the podium. A place of 2 with 3 points and a total of 12 reads
    // "2nd, +3 (total 12)".
    const std::string where = o.place == 0 ? "off the podium" : ordinal(o.place);
    show(*l, "Your pick " + o.code + ": " + where + ", +" + std::to_string(o.points) + " (total " +
                 std::to_string(o.total) + ")");
  }
}

// The backing goes away with an empty text, so no bare panel is left on the screen.
void PredictionLabel::show(platform::Label& l, const std::string& text) {
  l.setText(text);
  if (platform::SceneObject* b = backing.get()) b->setActive(!text.empty());
}

// Rows are found by name, row1, row2 and so on, up to the first number missing: with row1, row2
// and row4 only two are used. Resetting shown_ makes the next frame of a race fill every row.
void OrderList::sceneStart() {
  rows_.clear();
  looks_.clear();
  unflagged_.clear();
  shown_.reset();
  for (int k = 1;; ++k) {
    const platform::Object row = self().descendant("row" + std::to_string(k));
    if (!row) break;
    Row r;
    r.object = row;
    r.flag = row->descendant("flag");
    if (const platform::Object name = row->descendant("name")) {
      r.text = name->find<platform::Label>();
      r.name = name->find<platform::Image>();
    }
    rows_.push_back(r);
  }
}

void OrderList::show(Row& row, const RacerState& racer, int place, bool followed) {
  // A racer with a place counts as finished even if its marble is gone, so it is never marked out.
  const bool finished = racer.place != 0, out = !finished && racer.gone;
  if (row.named != racer.code || row.finished != finished || row.out != out || row.followed != followed) {
    if (row.text) {
      char head[16], time[24] = "";
      const char* end = std::to_chars(head, head + sizeof head, place).ptr;  // room for any int
      if (finished) std::snprintf(time, sizeof time, "  %.2fs", racer.finishTime);
      if (out) std::snprintf(time, sizeof time, "  out");
      // to_chars writes no terminating zero, so the length is passed. text_ is reused to keep its
      // memory. A finished racer reads "2. RED  31.40s"; one still running has nothing after the
      // code.
      text_.assign(head, std::size_t(end - head)).append(". ").append(racer.code).append(time);
      row.text->setText(text_);
    }
    if (row.name) row.name->setColour(followed ? highlight : plain);
    row.named = racer.code, row.finished = finished, row.out = out, row.followed = followed;
  }
}

// The row's flag takes the racer's image, stripes and emblem, keeping its own shape and size.
bool OrderList::showFlag(Row& row, const RacerState& racer) {
  // True means the row needs no more work; false makes the caller try again on later frames. A
  // flag with a kept look is not settled, since the racer's own marble may still turn up.
  if (!row.flag || (row.code == racer.code && !row.kept)) return true;
  Runtime* rt = Runtime::of(*this);
  if (!rt) return false;
  const platform::Object marble = rt->findByName(racer.code);
  const auto theirs = marble ? rt->visual(marble) : nullptr;
  // looks_ holds the last look seen of each racer by code, so a flag can still be drawn after the
  // marble has left the scene.
  auto kept = std::find_if(looks_.begin(), looks_.end(), [&](const Look& l) { return l.code == racer.code; });
  if (theirs) {
    // The insertion may move the vector's contents, so kept is taken again from its result.
    if (kept == looks_.end()) kept = looks_.insert(kept, {racer.code, {}, {}, {}, false});
    kept->stripes = theirs->stripes;
    kept->texture = theirs->texture;
    kept->colour = theirs->colour;
    kept->hasColour = theirs->hasColour;
  } else if (row.code == racer.code) {
    return false;  // its kept flag is up; a marble of that name may yet come back
  }
  // With neither a marble nor a remembered look there is nothing to copy, so own stays null and
  // the row is tried again.
  const auto own = kept != looks_.end() ? rt->visual(row.flag) : nullptr;
  if (!own) return false;
  scene::Visual& v = look_;  // assigned over, keeping its memory
  v = *own;
  v.stripes = kept->stripes;
  v.texture = kept->texture;
  v.colour = kept->colour;
  v.hasColour = kept->hasColour;
  rt->setVisual(row.flag, v);
  row.code = racer.code;
  row.kept = !theirs;
  return theirs != nullptr;
}

void OrderList::frame() {
  const RaceWatch* w = RaceWatch::current();
  if (!w || !w->racing()) {
    self().setActive(false);
    return;
  }
  const RaceOrder& order = w->order();
  // The camera's target counts only while it is following; otherwise no row is treated as
  // followed.
  const platform::SceneObject* followed = w->camera().following() ? w->camera().target().get() : nullptr;
  const std::string& pick = w->predictions().outcome().code;
  // The order's address is compared along with its revision, since the order of another race could
  // carry the same revision number.
  const bool sameInputs = shown_ && shown_->order == &order && shown_->revision == order.revision() &&
                          shown_->followed == followed && shown_->pick == pick && shown_->open == open_;
  const std::vector<std::size_t>& ranked = order.order();
  if (sameInputs) {
    // The order as last shown: each row has the racer it had, and only a flag still without
    // its racer's look (one gone from the scene, say) has anything left to do.
    if (unflagged_.empty()) return;
    // showFlag does its work inside the test, and rows that succeed drop off the list. Their ranks
    // still fit ranked because the order has not changed since they were given.
    std::erase_if(unflagged_,
                  [&](std::size_t k) { return showFlag(rows_[k], order.racer(ranked[std::size_t(rows_[k].rank)])); });
    return;
  }
  // Which places the rows show: all of them, or the first few and then the pick and the
  // racer followed, in their order.
  const int places = int(std::min(rows_.size(), ranked.size()));
  ranks_.clear();
  // A shortRows of zero or less turns the shortening off.
  const bool all = open_ || shortRows <= 0 || shortRows >= places;
  // With 8 places, shortRows 3, the pick fifth and the followed racer seventh, ranks_ becomes 0,
  // 1, 2, 4, 6. Each place is visited once, so a racer both picked and followed gets one row.
  for (int k = 0; k < places; ++k) {
    const std::string& code = order.racer(ranked[std::size_t(k)]).code;
    // A racer's code is also the name of its object in the scene, which is how the followed object
    // is matched.
    const bool picked = !pick.empty() && code == pick, isFollowed = followed && followed->name() == code;
    if (all || k < shortRows || picked || isFollowed) ranks_.push_back(k);
  }
  unflagged_.clear();
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    Row& row = rows_[k];
    // -1 marks a row with nothing to show; Follow checks for it before using the rank.
    row.rank = k < ranks_.size() ? ranks_[k] : -1;
    if (row.object) row.object->setActive(row.rank >= 0);
    if (row.rank < 0) continue;
    const RacerState& r = order.racer(ranked[std::size_t(row.rank)]);
    show(row, r, row.rank + 1, followed && followed->name() == r.code);
    if (!showFlag(row, r)) unflagged_.push_back(k);
  }
  if (platform::Label* l = toggleLabel.get()) l->setText(open_ ? closeText : openText);
  shown_ = Shown{&order, order.revision(), followed, pick, open_};
}

// Only flips the flag: the next frame finds that it differs from shown_ and lays the rows out
// again.
void OrderList::Toggle() { open_ = !open_; }

void OrderList::Follow(const std::string& row) {
  int k = 0;
  // The whole text has to be a number, so an empty string or "3x" is refused with a warning.
  const auto [end, ec] = std::from_chars(row.data(), row.data() + row.size(), k);
  if (ec != std::errc() || end != row.data() + row.size()) {
    platform::logWarning("OrderList on '" + self().path() + "': '" + row + "' is no place");
    return;
  }
  // A row shows the place it was last given; before any, its own number.
  if (k >= 1 && std::size_t(k) <= rows_.size() && rows_[std::size_t(k - 1)].rank >= 0)
    k = rows_[std::size_t(k - 1)].rank + 1;
  // With ranks 0, 1, 2, 4 on show, row 4 asks for place 5. A number that matches no row is passed
  // on as it is.
  if (RaceWatch* w = RaceWatch::current()) w->followPlace(k);
}

// The hall of fame is registered from here too, so one call covers both.
void registerWatchComponents(platform::Registry& registry) {
  platform::Registrar<PickRow>(registry, "PickRow")
      .field("label", &PickRow::label)
      .field("prompt", &PickRow::prompt)
      .field("picked", &PickRow::picked)
      .op("Pick", &PickRow::Pick);
  platform::Registrar<PlacesShown>(registry, "PlacesShown").field("places", &PlacesShown::places);
  platform::Registrar<PredictionLabel>(registry, "PredictionLabel")
      .field("label", &PredictionLabel::label)
      .field("backing", &PredictionLabel::backing);
  platform::Registrar<OrderList>(registry, "OrderList")
      .field("highlight", &OrderList::highlight)
      .field("plain", &OrderList::plain)
      .field("shortRows", &OrderList::shortRows)
      .field("toggleLabel", &OrderList::toggleLabel)
      .field("openText", &OrderList::openText)
      .field("closeText", &OrderList::closeText)
      .op("Follow", &OrderList::Follow)
      .op("Toggle", &OrderList::Toggle);
  registerHallOfFame(registry);
}

}  // namespace engine::watch
