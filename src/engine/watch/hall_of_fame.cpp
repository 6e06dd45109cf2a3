/*
 * Fills the hall of fame's screen from the current RacerHistory, which frame() checks for changes
 * so that the screen is rebuilt only when needed. show() sorts the records once and gives the same
 * order to the table and to showChart(), so the bars and the legend stand for the table's first
 * racers. Rows, columns, bars and legend entries are looked up by numbered names until one is
 * absent: the scene decides how many there are, and those left over are hidden.
 */
#include "engine/watch/hall_of_fame.h"

#include <algorithm>
#include <cstdio>

#include "engine/runtime/runtime.h"

namespace engine::watch {

// Records equal in everything keep the order they came in, as the sort is stable.
std::vector<RacerRecord> hallOrder(std::vector<RacerRecord> records) {
  std::stable_sort(records.begin(), records.end(), [](const RacerRecord& a, const RacerRecord& b) {
    if (a.wins != b.wins) return a.wins > b.wins;
    if (a.podiums != b.podiums) return a.podiums > b.podiums;
    if (a.points != b.points) return a.points > b.points;
    // Fewer places summed over as many tournaments is the better average: compared exactly.
    return std::int64_t(a.places) * b.tournaments < std::int64_t(b.places) * a.tournaments;
  });
  return records;
}

namespace {

// Gives null when the object or its label is absent, which say() accepts, so a scene may leave
// labels out.
platform::Label* labelAt(const platform::Object& o, std::string_view path) {
  const platform::Object at = o ? o->descendant(path) : platform::Object{};
  return at ? at->find<platform::Label>() : nullptr;
}

void say(platform::Label* l, const std::string& text) {
  if (l) l->setText(text);
}

// Names count from 1 while indexes count from 0: "row" with k = 0 gives "row1".
std::string numbered(std::string_view head, std::size_t k) { return std::string(head) + std::to_string(k + 1); }

}  // namespace

// Forgetting the revision makes the next frame() with a history fill the new scene's objects.
void HallOfFame::sceneStart() { shown_.reset(); }

void HallOfFame::frame() {
  const RacerHistory* h = RacerHistory::current();
  // The pointer is compared too, because another history could have the same revision number.
  if (!h || (shown_ == h->revision() && shownOf_ == h)) return;
  shown_ = h->revision();
  shownOf_ = h;
  show();
}

// Changes only the history; the screen follows when frame() sees another revision.
void HallOfFame::Clear() {
  if (RacerHistory* h = RacerHistory::current()) h->clear();
}

// Needs a current history, which frame() has checked before calling.
void HallOfFame::show() {
  const RacerHistory& h = *RacerHistory::current();
  const std::int32_t count = h.tournaments();
  say(summary.get(),
      count == 0 ? empty
                 : std::to_string(count) + (count == 1 ? " tournament" : " tournaments") + " ended on the standings");
  if (platform::SceneObject* s = shown.get()) s->setActive(count > 0);
  const std::vector<RacerRecord> order = hallOrder(h.racers());
  const platform::Object table = rows ? rows->handle() : platform::Object{};
  for (std::size_t k = 0; table; ++k) {
    const platform::Object row = table->descendant(numbered("row", k));
    // A gap in the numbering ends the table here. With 8 rows, 3 racers leave rows 4 to 8 hidden,
    // and of 12 racers the best 8 are shown.
    if (!row) break;
    row->setActive(k < order.size());
    if (k < order.size()) showRow(k, order[k]);
  }
  showChart(order, h.last());
}

// Relies on show() having found both rows and row k, so neither is checked again.
void HallOfFame::showRow(std::size_t k, const RacerRecord& r) {
  const platform::Object row = rows->descendant(numbered("row", k));
  flagOf(row->descendant("flag"), r.code);
  // The dash stays for a racer without tournaments, who has no average.
  char average[16] = "-";
  if (r.tournaments > 0) std::snprintf(average, sizeof average, "%.1f", r.averagePlace());
  say(labelAt(row, "name"), std::to_string(k + 1) + ". " + r.code);
  say(labelAt(row, "wins"), std::to_string(r.wins));
  say(labelAt(row, "podiums"), std::to_string(r.podiums));
  say(labelAt(row, "place"), average);
  say(labelAt(row, "points"), std::to_string(r.points));
}

// Each column's bars stand on its foot, as high as the points over the chart's highest value.
void HallOfFame::showChart(const std::vector<RacerRecord>& best, const std::vector<Standing>& last) {
  const platform::Object columns = chart ? chart->handle() : platform::Object{};
  Runtime* rt = Runtime::of(*this);
  if (!columns || !rt) return;
  std::size_t bars = 0;
  while (columns->descendant("col1/" + numbered("bar", bars))) ++bars;
  // The bars are counted in the first column and that number is used for all of them; it is cut
  // down when there are fewer racers.
  bars = std::min(bars, best.size());
  const auto pointsIn = [](const Standing& s, const std::string& code) {
    for (const auto& [c, p] : s.places)
      if (c == code) return p;
    // A racer who is not in that tournament's standing counts as having no points.
    return std::int32_t{0};
  };
  // Starting at 1 keeps the division for share valid when nobody shown has scored.
  std::int32_t highest = 1;
  for (const Standing& s : last)
    for (std::size_t b = 0; b < bars; ++b) highest = std::max(highest, pointsIn(s, best[b].code));
  say(top.get(), std::to_string(highest) + (highest == 1 ? " point" : " points"));
  std::size_t columnCount = 0;
  while (columns->descendant(numbered("col", columnCount))) ++columnCount;
  // The newest tournaments, at the right: the first columns stay empty while there are few.
  const std::size_t shown = std::min(columnCount, last.size()), first = columnCount - shown;
  for (std::size_t c = 0; c < columnCount; ++c) {
    const platform::Object col = columns->descendant(numbered("col", c));
    col->setActive(c >= first);
    if (c < first) continue;
    // With 10 columns and 12 tournaments the first column takes last[2]; with 3 tournaments first
    // is 7 and the eighth column takes last[0].
    const Standing& s = last[last.size() - shown + (c - first)];
    say(labelAt(col, "label"), "#" + std::to_string(s.number));
    for (std::size_t b = 0;; ++b) {
      const platform::Object bar = col->descendant(numbered("bar", b));
      if (!bar) break;
      bar->setActive(b < bars);
      if (b >= bars) continue;
      const float share = float(pointsIn(s, best[b].code)) / float(highest);
      // Reached only with b < bars, so bars is not zero here.
      const float width = 1.0f / float(bars);
      ui::Layout l;
      // Anchors are fractions of the column, with 1 at its foot: half the highest value spans 0.5
      // to 1. With 4 bars the second takes 0.275 to 0.475 of the width, leaving a gap on either
      // side.
      l.anchorMin = {width * (float(b) + 0.1f), 1 - share};
      l.anchorMax = {width * (float(b) + 0.9f), 1};
      l.pivot = {0.5f, 1};
      l.size = {0, 3};  // a bar of no points still shows
      rt->setLayout(bar, l);
    }
  }
  const platform::Object entries = legend ? legend->handle() : platform::Object{};
  for (std::size_t b = 0; entries; ++b) {
    const platform::Object entry = entries->descendant(numbered("entry", b));
    if (!entry) break;
    // Entry b stands for the same racer as bar b in each column, so both use the same limit.
    entry->setActive(b < bars);
    if (b >= bars) continue;
    flagOf(entry->descendant("flag"), best[b].code);
    say(labelAt(entry, "name"), best[b].code);
  }
}

// The flag takes the racer's image, stripes and emblem from the bank, keeping its own shape.
void HallOfFame::flagOf(platform::Object to, const std::string& code) {
  Runtime* rt = Runtime::of(*this);
  const platform::Object from = flags ? flags->descendant(code) : platform::Object{};
  // If either object or visual is absent, the flag keeps the look it had.
  if (!rt || !to || !from) return;
  const auto theirs = rt->visual(from);
  const auto own = rt->visual(to);
  if (!theirs || !own) return;
  // Works on a copy of the flag's own visual, so whatever is not overwritten below stays its own.
  scene::Visual v = *own;
  v.stripes = theirs->stripes;
  v.texture = theirs->texture;
  v.colour = theirs->colour;
  v.hasColour = theirs->hasColour;
  rt->setVisual(to, v);
}

// Ties the members to the names they are registered under; shown_ and shownOf_ are left out, being
// only a note of what was last drawn.
void registerHallOfFame(platform::Registry& registry) {
  platform::Registrar<HallOfFame>(registry, "HallOfFame")
      .field("rows", &HallOfFame::rows)
      .field("flags", &HallOfFame::flags)
      .field("chart", &HallOfFame::chart)
      .field("legend", &HallOfFame::legend)
      .field("shown", &HallOfFame::shown)
      .field("summary", &HallOfFame::summary)
      .field("top", &HallOfFame::top)
      .field("empty", &HallOfFame::empty)
      .op("Clear", &HallOfFame::Clear);
}

}  // namespace engine::watch
