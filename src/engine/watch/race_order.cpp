#include "engine/watch/race_order.h"

#include <algorithm>
#include <numeric>

namespace engine::watch {

void RaceOrder::reset(std::vector<RacerState> racers) {
  racers_ = std::move(racers);
  order_.resize(racers_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  at_ = order_;
  finished_ = 0;
  for (const RacerState& r : racers_) finished_ = std::max(finished_, r.place);
  dirty_ = true;
  ++revision_;
}

int RaceOrder::find(std::string_view code) const {
  for (std::size_t i = 0; i < racers_.size(); ++i)
    if (racers_[i].code == code) return static_cast<int>(i);
  return -1;
}

void RaceOrder::setProgress(std::size_t i, float progress) {
  RacerState& r = racers_[i];
  if (r.gone || r.progress == progress) return;
  const bool forward = progress > r.progress;
  r.progress = progress;
  if (r.place != 0 || dirty_) return;  // a finished racer's place does not move
  dirty_ = outOfPlace(i, forward);
}

void RaceOrder::setGone(std::size_t i) {
  if (racers_[i].gone) return;
  ++revision_;
  racers_[i].gone = true;
  if (racers_[i].place == 0) dirty_ = true;  // it drops behind everyone still running
}

bool RaceOrder::finish(std::size_t i, double t) {
  RacerState& r = racers_[i];
  if (r.place != 0) return false;
  r.place = ++finished_;
  r.finishTime = t;
  dirty_ = true;
  ++revision_;
  return true;
}

bool RaceOrder::settled() const {
  return std::all_of(racers_.begin(), racers_.end(), [](const RacerState& r) { return r.place != 0 || r.gone; });
}

// Progress neither further nor behind counts as equal, and equals go by index: the order is
// the same from any starting order.
bool RaceOrder::ahead(std::size_t a, std::size_t b) const {
  const RacerState &ra = racers_[a], &rb = racers_[b];
  if ((ra.place != 0) != (rb.place != 0)) return ra.place != 0;
  if (ra.place != 0) return ra.place < rb.place;
  if (ra.gone != rb.gone) return rb.gone;
  if (ra.progress > rb.progress) return true;
  if (rb.progress > ra.progress) return false;
  return a < b;
}

// The order is sorted while every racer is behind the one before it, so a racer that moved
// forward needs a new sort only if it passed the one before it, and one that fell back only if
// the next passed it.
bool RaceOrder::outOfPlace(std::size_t i, bool forward) const {
  const std::size_t k = at_[i];
  if (forward) return k > 0 && ahead(i, order_[k - 1]);
  return k + 1 < order_.size() && ahead(order_[k + 1], i);
}

const std::vector<std::size_t>& RaceOrder::order() const {
  if (dirty_) sort();
  return order_;
}

std::uint64_t RaceOrder::revision() const {
  if (dirty_) sort();
  return revision_;
}

// From the last order, which a frame's progress changes only a little: an insertion sort
// moves the few racers that passed another and allocates nothing.
void RaceOrder::sort() const {
  bool moved = false;
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const std::size_t i = order_[k];
    std::size_t j = k;
    for (; j > 0 && ahead(i, order_[j - 1]); --j) order_[j] = order_[j - 1];
    if (j != k) {
      order_[j] = i;
      moved = true;
    }
  }
  for (std::size_t k = 0; k < order_.size(); ++k) at_[order_[k]] = k;
  if (moved) ++revision_;
  dirty_ = false;
}

}  // namespace engine::watch
