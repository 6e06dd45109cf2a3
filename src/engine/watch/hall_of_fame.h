#pragma once

// The hall of fame's screen: a table of every racer's record across tournaments, best first,
// and a chart of the points that the best few scored in each of the last tournaments.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/watch/racer_history.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace engine::watch {

// The order of the table: wins, then podiums, then points, then the better average place.
std::vector<RacerRecord> hallOrder(std::vector<RacerRecord> records);

// rows: row1, row2, ... each with a "flag" (an object with a visual, which takes the racer's
// flag from flags/CODE) and Labels "name", "wins", "podiums", "place" and "points".
// chart: col1, col2, ... (oldest first) each with bar1, bar2, ... (Images whose height is the
// points of the table's first racers in that tournament) and a "label"; legend: entry1, ... each
// with a "flag" and a Label "name", one per bar. The summary says how many tournaments count,
// or that none has ended yet; while none has, `shown` (the table, the chart, Clear) hides.
class HallOfFame : public platform::Component {
 public:
  void sceneStart() override;
  void frame() override;
  void Clear();

  platform::ObjectRef rows, flags, chart, legend;
  platform::ObjectRef shown;                             // what shows only while the hall holds a tournament
  platform::ComponentRef<platform::Label> summary, top;  // top: the chart's highest value
  std::string empty = "No tournament has ended yet: each one that ends on the standings counts here.";

 private:
  void show();
  void showRow(std::size_t k, const RacerRecord& r);
  void showChart(const std::vector<RacerRecord>& best, const std::vector<Standing>& last);
  void flagOf(platform::Object to, const std::string& code);
  std::optional<std::uint64_t> shown_;  // the history's revision when last shown
  const RacerHistory* shownOf_ = nullptr;
};

void registerHallOfFame(platform::Registry& registry);

}  // namespace engine::watch
