/*
 * Prints the race order to a stream at fixed steps of race time, beginning the steps afresh when
 * the watch counts another race.
 */
#include "order_print.h"

#include <cstdio>

namespace player {

void OrderPrinter::afterFrame(const engine::watch::RaceWatch& watch) {
  if (!(every_ > 0) || !watch.racing() || !watch.started()) return;
  if (watch.races() != race_) {
    race_ = watch.races();
    next_ = every_;
  }
  const double t = watch.raceTime();
  // The 1e-9 absorbs rounding: with every_ 10, a jump from 9 to 31 prints once and leaves next_ at
  // 40.
  if (t + 1e-9 < next_) return;
  while (next_ <= t + 1e-9) next_ += every_;  // a long frame prints once
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", t);
  out_ << "order " << at << ": " << watch.orderLine() << "\n";
}

}  // namespace player
