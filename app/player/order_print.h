#pragma once

// --order-every SECONDS: the live race order every SECONDS of race time, as
// "order 10.00: 1.cze 2.usa 3.pol ...", finish times in brackets for those who finished.

#include <ostream>

#include "engine/watch/race_watch.h"

namespace player {

class OrderPrinter {
 public:
  OrderPrinter(double every, std::ostream& out) : every_(every), out_(out) {}
  // After every frame: prints when the race clock has reached the next multiple of SECONDS.
  void afterFrame(const engine::watch::RaceWatch& watch);

 private:
  double every_;  // 0: never
  std::ostream& out_;
  int race_ = 0;
  double next_ = 0;
};

}  // namespace player
