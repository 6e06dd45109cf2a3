/*
 * Turns the end of a tournament into stored totals per racer and a short list of recent standings.
 * On a scene load ended() decides whether a tournament just closed; if so the points are ranked
 * and count() applies them to the records. The history itself lives only as numbers and text in
 * the save store: each read parses it anew, and writes go through kept_. A counted flag kept
 * beside it decides whether count() adds a tournament or replaces the newest one.
 */
#include "engine/watch/racer_history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <numeric>

namespace engine::watch {

std::string historyRacerKey(std::string_view code) {
  return std::string(kHistoryKeyPrefix) + "racer/" + std::string(code);
}

std::vector<std::pair<std::string, std::int32_t>> rank(const std::vector<std::string>& codes,
                                                       const std::vector<std::int32_t>& points) {
  std::vector<std::size_t> order(codes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A code with no entry in points counts as 0, so points may be the shorter list.
  const auto pointsOf = [&](std::size_t i) { return i < points.size() ? points[i] : 0; };
  // Stable, so a tie keeps the order of codes: a, b, c with 5, 9, 5 points come out as b, a, c.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pointsOf(a) > pointsOf(b); });
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (std::size_t i : order) out.emplace_back(codes[i], pointsOf(i));
  return out;
}

namespace {

// add() sums in 64 bits before it clamps to this, so the sum cannot wrap on the way.
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// A count stays within 0 and the integer limit whatever the stored values were.
std::int32_t add(std::int32_t a, std::int64_t b) { return std::int32_t(std::clamp<std::int64_t>(a + b, 0, kMost)); }

// The next whole number of text from at, skipping spaces; false when there is none.
bool number(std::string_view text, std::size_t& at, std::int32_t& value) {
  while (at < text.size() && text[at] == ' ') ++at;
  // Reads as far as the digits go and fails on a value beyond 32 bits; a minus sign is accepted,
  // so callers that need more than that check the sign themselves.
  const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (ec != std::errc()) return false;
  at = std::size_t(end - text.data());
  return true;
}

// Empty parts are dropped: "a;;b" gives a and b. The parts are views into text, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t to = std::min(text.find(by, from), text.size());
    if (to > from) parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

}  // namespace

std::string formatRecord(const RacerRecord& r) {
  // A blank record is stored as empty text, which parseRecord() reads back as all zeros.
  if (r.tournaments == 0 && r.points == 0) return "";
  return std::to_string(r.tournaments) + " " + std::to_string(r.wins) + " " + std::to_string(r.podiums) + " " +
         std::to_string(r.places) + " " + std::to_string(r.points);
}

RacerRecord parseRecord(std::string_view code, std::string_view text) {
  RacerRecord r{std::string(code)};
  // The numbers are gathered here first, so a text that breaks off, such as "3 1 2", gives a
  // record of zeros and not one half filled.
  std::array<std::int32_t, 5> v{};
  std::size_t at = 0;
  for (std::int32_t& x : v)
    if (!number(text, at, x) || x < 0) return r;
  r.tournaments = v[0], r.wins = v[1], r.podiums = v[2], r.places = v[3], r.points = v[4];
  return r;
}

// "N code=points code=points ...;N ...": the tournament's number, then its places in order.
std::string formatStandings(const std::vector<Standing>& last) {
  std::string out;
  for (const Standing& s : last) {
    if (!out.empty()) out += ';';
    out += std::to_string(s.number);
    for (const auto& [code, points] : s.places) out += " " + code + "=" + std::to_string(points);
  }
  return out;
}

std::vector<Standing> parseStandings(std::string_view text) {
  std::vector<Standing> out;
  for (std::string_view part : split(text, ';')) {
    Standing s;
    std::size_t at = 0;
    if (!number(part, at, s.number) || s.number <= 0) continue;
    bool whole = true;
    for (std::string_view item : split(part.substr(at), ' ')) {
      const std::size_t eq = item.find('=');
      std::size_t from = eq + 1;
      std::int32_t points = 0;
      // The number must reach the item's end, so "usa=9x" is refused. One bad item drops the whole
      // tournament: a racer's place is its position in the list, and a gap would move the later
      // ones up.
      if (eq == 0 || eq == std::string_view::npos || !number(item, from, points) || from != item.size()) {
        whole = false;
        break;
      }
      s.places.emplace_back(std::string(item.substr(0, eq)), points);
    }
    if (whole && !s.places.empty()) out.push_back(std::move(s));
  }
  // The oldest stand in front, so of 12 read the first two go.
  if (out.size() > kHistoryKept) out.erase(out.begin(), out.end() - std::ptrdiff_t(kHistoryKept));
  return out;
}

RacerHistory::RacerHistory(Runtime& runtime, HistoryOptions options)
    : runtime_(runtime), options_(std::move(options)), kept_(runtime, [this](ErasedBy by) { erased(by); }) {
  // Every key that is written later is registered here; apply() passes over codes outside the
  // options, which have no record key.
  kept_.keepInt(kHistoryCountKey);
  kept_.keepInt(kHistoryCountedKey);
  kept_.keepString(kHistoryLastKey);
  for (const std::string& code : options_.racers) kept_.keepString(historyRacerKey(code));
  runtime_.addObserver(*this);
  live_ = this;
}

RacerHistory::~RacerHistory() {
  runtime_.removeObserver(*this);
  if (live_ == this) live_ = nullptr;
}

// What was kept goes back after any erase; a new tournament's start also opens the next record.
void RacerHistory::erased(ErasedBy by) {
  // With the flag at 0, count() adds a tournament. After any other kind of erase the flag stays,
  // so the same tournament ending again still replaces its entry.
  if (by == ErasedBy::Other) kept_.setInt(kHistoryCountedKey, 0);
}

std::int32_t RacerHistory::tournaments() const { return runtime_.saveStore().GetInt(kHistoryCountKey); }

std::vector<RacerRecord> RacerHistory::racers() const {
  std::vector<RacerRecord> out;
  for (const std::string& code : options_.racers)
    out.push_back(parseRecord(code, runtime_.saveStore().GetString(historyRacerKey(code))));
  return out;
}

std::vector<Standing> RacerHistory::last() const {
  return parseStandings(runtime_.saveStore().GetString(kHistoryLastKey));
}

void RacerHistory::clear() {
  // The counted flag is left alone: a tournament already counted then meets an empty list in
  // count() and is not added again.
  kept_.setInt(kHistoryCountKey, 0);
  kept_.setString(kHistoryLastKey, "");
  for (const std::string& code : options_.racers) kept_.setString(historyRacerKey(code), "");
  ++revision_;
}

bool RacerHistory::ended() const {
  const Store& s = runtime_.saveStore();
  if (runtime_.activeSceneName() != options_.standingsScene || s.GetInt(options_.tournamentKey) == 0) return false;
  const std::string race = s.GetString(options_.raceKey);
  if (std::find(options_.lastTracks.begin(), options_.lastTracks.end(), race) == options_.lastTracks.end())
    return false;
  return std::all_of(options_.podiumKeys.begin(), options_.podiumKeys.end(),
                     [&](const std::string& key) { return !s.GetString(key).empty(); });
}

void RacerHistory::sceneLoaded() {
  if (!ended()) return;
  Standing s;
  std::vector<std::int32_t> points;
  // Pushed in the order of the racers, since rank() pairs codes and points by index.
  for (const std::string& code : options_.racers) points.push_back(runtime_.saveStore().GetInt(code));
  s.places = rank(options_.racers, points);
  count(std::move(s));
}

void RacerHistory::count(Standing standing) {
  std::vector<Standing> last = this->last();
  std::int32_t count = tournaments();
  if (runtime_.saveStore().GetInt(kHistoryCountedKey) != 0) {
    if (last.empty()) return;  // counted before the history was cleared: it stays out
    // This writes the reduced records to the store before the new standings are applied on top.
    // With 4 counted, the count drops to 3 and returns to 4, so the replacement keeps its number.
    apply(last.back(), -1);    // ended again: its new standings replace the old
    last.pop_back();
    count = add(count, -1);
  }
  count = add(count, 1);
  standing.number = count;
  apply(standing, 1);
  last.push_back(std::move(standing));
  // Only the chart loses the oldest standings; the racers' totals still include them.
  if (last.size() > kHistoryKept) last.erase(last.begin());
  kept_.setInt(kHistoryCountKey, count);
  kept_.setInt(kHistoryCountedKey, 1);
  kept_.setString(kHistoryLastKey, formatStandings(last));
  ++revision_;
}

void RacerHistory::apply(const Standing& s, int sign) {
  for (std::size_t k = 0; k < s.places.size(); ++k) {
    const auto& [code, points] = s.places[k];
    if (std::find(options_.racers.begin(), options_.racers.end(), code) == options_.racers.end()) continue;
    const std::string key = historyRacerKey(code);
    RacerRecord r = parseRecord(code, runtime_.saveStore().GetString(key));
    // Taken from the position in the full list, so a skipped code still holds its place. Undoing a
    // third place with 7 points takes 1 tournament, 1 podium, 3 from places and 7 from points.
    const std::int64_t place = std::int64_t(k) + 1;
    r.tournaments = add(r.tournaments, sign);
    r.wins = add(r.wins, place == 1 ? sign : 0);
    r.podiums = add(r.podiums, place <= 3 ? sign : 0);
    r.places = add(r.places, sign * place);
    r.points = add(r.points, std::int64_t{sign} * points);
    kept_.setString(key, formatRecord(r));
  }
}

}  // namespace engine::watch
