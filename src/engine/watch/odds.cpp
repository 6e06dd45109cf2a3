/*
 * Folds race results into win, podium and mean-place statistics and prints them as text or CSV.
 * OddsTally::add reduces each race to whole-number sums, kept once per racer code and once per
 * start slot; table() turns those sums into shares and intervals, and the formatters read only the
 * finished OddsTable. raceLine and parseRaceLine carry one race as a line of text. makeOddsTable
 * takes the same path for races already in memory, with each race's position as its index.
 */
#include "engine/watch/odds.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine::watch {

namespace {

constexpr int kPodium = 3;

// The whole text must be digits: "12x", "-1", an empty string and a value too big for 64 bits all
// give false, since from_chars must succeed and also stop exactly at the end.
bool number(std::string_view s, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Keeps empty pieces, so "a::b" gives "a", "", "b" and an empty input gives one empty piece. The
// pieces are views into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t at = s.find(by);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

// The count, the sum and the sum of squares are enough for the mean's interval: places 1, 2 and 3
// arrive here as 3, 6 and 14, with no need for the single places.
OddsRow rowOf(std::string label, const OddsTally::Row& r) {
  return {std::move(label),
          r.races,
          r.wins,
          r.podiums,
          wilson(r.wins, r.races),
          wilson(r.podiums, r.races),
          meanInterval(r.races, double(r.placeSum), double(r.placeSquares))};
}

void countIn(OddsTally::Row& row, const RacerFinish& r) {
  ++row.races;
  row.wins += r.place == 1;
  // The lower bound keeps place 0, a RacerFinish's default, off the podium.
  row.podiums += r.place >= 1 && r.place <= kPodium;
  row.placeSum += r.place;
  // Widened before the multiplication, so the product is formed in 64 bits.
  row.placeSquares += std::int64_t(r.place) * r.place;
}

std::string format(const char* f, double a, double b, double c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

std::string rowText(const OddsRow& r) {
  // Padded to six characters to line up with the "racer " and "slot  " headings; snprintf cuts a
  // label longer than 15.
  char label[16];
  std::snprintf(label, sizeof label, "%-6s", r.label.c_str());
  return std::string(label) +
         format("  %5.1f [%4.1f, %4.1f]", 100 * double(r.wins) / double(r.races), 100 * r.win.low, 100 * r.win.high) +
         format("  %5.1f [%4.1f, %4.1f]", 100 * double(r.podiums) / double(r.races), 100 * r.podium.low,
                100 * r.podium.high) +
         format("  %5.2f [%5.2f, %5.2f]", r.place.mean, r.place.ci.low, r.place.ci.high) + "\n";
}

std::string rowCsv(const char* kind, const OddsRow& r) {
  char buf[256];
  // The three empty fields at the end stand under chi_square, degrees and p, so that each line has
  // the header's 17 columns.
  std::snprintf(buf, sizeof buf, "%s,%s,%lld,%lld,%.4f,%.4f,%.4f,%lld,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,,,\n", kind,
                r.label.c_str(), static_cast<long long>(r.races), static_cast<long long>(r.wins),
                double(r.wins) / double(r.races), r.win.low, r.win.high, static_cast<long long>(r.podiums),
                double(r.podiums) / double(r.races), r.podium.low, r.podium.high, r.place.mean, r.place.ci.low,
                r.place.ci.high);
  return buf;
}

}  // namespace

std::string raceLine(std::uint64_t index, const RaceFinish& race) {
  std::string out = "race " + std::to_string(index);
  for (const RacerFinish& r : race)
    out += " " + r.code + ":" + std::to_string(r.startSlot) + ":" + std::to_string(r.place) + ":" +
           (r.finished ? "F" : "-");
  return out;
}

// "race 7 ann:2:1:F" gives index 7 and one racer, ann, from slot 2 in place 1, finished. One bad
// word rejects the whole line, and so does a doubled or trailing space, which split turns into an
// empty word. "race 7" alone is a valid race with no racers.
std::optional<std::pair<std::uint64_t, RaceFinish>> parseRaceLine(std::string_view line) {
  const std::vector<std::string_view> words = split(line, ' ');
  std::uint64_t index = 0;
  if (words.size() < 2 || words[0] != "race" || !number(words[1], index)) return std::nullopt;
  RaceFinish race;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::vector<std::string_view> parts = split(words[i], ':');
    std::uint64_t slot = 0, place = 0;
    // The bounds of 1 to 1000 are checked while the values are still 64 bits wide, so the casts to
    // int below cannot change them.
    if (parts.size() != 4 || parts[0].empty() || !number(parts[1], slot) || !number(parts[2], place) ||
        (parts[3] != "F" && parts[3] != "-") || slot < 1 || place < 1 || slot > 1000 || place > 1000)
      return std::nullopt;
    race.push_back({std::string(parts[0]), int(slot), int(place), parts[3] == "F"});
  }
  return std::pair{index, std::move(race)};
}

OddsTally::OddsTally(std::uint64_t asked) : added_(asked, false) {}

bool OddsTally::add(std::uint64_t index, const RaceFinish& race) {
  // The range test must come first, because added_[index] does no check of its own.
  if (index >= added_.size() || added_[index]) return false;
  added_[index] = true;
  ++count_;
  // all_of is true for an empty list, so a race without racers is ruled out separately; the result
  // adds 0 or 1.
  allFinished_ += !race.empty() &&
                  std::all_of(race.begin(), race.end(), [](const RacerFinish& r) { return r.finished; });
  for (std::size_t k = 0; k < race.size(); ++k) {
    const RacerFinish& r = race[k];
    // Each racer keeps the lowest (race, position) pair it was seen at. If race 5 arrives before
    // race 2, the pair moves back to race 2, which makes the listing independent of the order of
    // arrival.
    auto it = racers_.find(r.code);
    if (it == racers_.end())
      it = racers_.emplace(r.code, Racer{index, k, {}}).first;
    else if (std::pair(index, k) < std::pair(it->second.firstRace, it->second.firstAt))
      it->second.firstRace = index, it->second.firstAt = k;
    countIn(it->second.row, r);
    // The first racer seen from a slot creates its row, with all counts at zero.
    countIn(slots_[r.startSlot], r);
  }
  return true;
}

OddsTable OddsTally::table(std::string scene, std::uint64_t seed) const {
  OddsTable t;
  t.scene = std::move(scene);
  t.seed = seed;
  t.races = static_cast<std::int64_t>(count_);
  t.asked = static_cast<std::int64_t>(added_.size());
  t.allFinished = static_cast<std::int64_t>(allFinished_);
  // The map runs in code order, so pointers to its entries are sorted by first appearance instead.
  // They stay valid because nothing here changes the map.
  std::vector<const std::pair<const std::string, Racer>*> listed;
  for (const auto& entry : racers_) listed.push_back(&entry);
  std::sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
    return std::pair(a->second.firstRace, a->second.firstAt) < std::pair(b->second.firstRace, b->second.firstAt);
  });
  for (const auto* entry : listed) t.racers.push_back(rowOf(entry->first, entry->second.row));
  std::vector<std::int64_t> slotWins;
  // The map's integer keys put slot 10 after slot 9, where sorting by label would put it after
  // slot 1.
  for (const auto& [slot, row] : slots_) {
    t.slots.push_back(rowOf(std::to_string(slot), row));
    slotWins.push_back(row.wins);
  }
  t.slotWins = chiSquareUniform(slotWins);
  return t;
}

OddsTable makeOddsTable(std::string scene, std::uint64_t seed, const std::vector<RaceFinish>& races) {
  // Sized to the races given, so each index is new and in range, and the table never counts as
  // partial.
  OddsTally tally(races.size());
  for (std::size_t i = 0; i < races.size(); ++i) tally.add(i, races[i]);
  return tally.table(std::move(scene), seed);
}

std::string formatOddsTable(const OddsTable& t) {
  // Empty for a complete run; with 40 races out of 100 it is " of 100", and the same test then
  // adds the note on the partial run.
  const std::string of = t.races < t.asked ? " of " + std::to_string(t.asked) : "";
  std::string out = "odds on " + t.scene + ": " + std::to_string(t.races) + of + " races from seed " +
                    std::to_string(t.seed) + (of.empty() ? "" : " (partial: the run was interrupted)") +
                    "; 95% intervals in brackets\n";
  const std::string head = "  win %               podium %             mean place\n";
  out += "racer " + head;
  for (const OddsRow& r : t.racers) out += rowText(r);
  out += "slot  " + head;
  for (const OddsRow& r : t.slots) out += rowText(r);
  char buf[160];
  std::snprintf(buf, sizeof buf, "chi-square of wins per start slot: %.2f, %d degrees of freedom, p = %.4f%s\n",
                t.slotWins.statistic, t.slotWins.degrees, t.slotWins.p, t.slotWins.p < 0.01 ? " (unfair)" : "");
  return out + buf;
}

std::string oddsCsv(const OddsTable& t) {
  std::string out =
      "kind,name,races,wins,win,win_low,win_high,podiums,podium,podium_low,podium_high,mean_place,place_low,"
      "place_high,chi_square,degrees,p\n";
  for (const OddsRow& r : t.racers) out += rowCsv("racer", r);
  for (const OddsRow& r : t.slots) out += rowCsv("slot", r);
  char buf[160];
  // The run of commas skips the columns from wins to place_high, so the statistic lands under
  // chi_square.
  std::snprintf(buf, sizeof buf, "test,slot wins,%lld,,,,,,,,,,,,%.4f,%d,%.6f\n", static_cast<long long>(t.races),
                t.slotWins.statistic, t.slotWins.degrees, t.slotWins.p);
  return out + buf;
}

}  // namespace engine::watch
