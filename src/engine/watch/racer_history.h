#pragma once

// Every racer's record across tournaments: tournament wins, podiums, the places and the points,
// and the standings of the last few tournaments. A tournament counts when it ends on the
// standings: the standings scene loads while a tournament runs, after the race of a track that
// ends one, with its podium complete. It counts once: ending again (a kill on the standings,
// then Continue, which races the last track again) replaces its record, and a new tournament's
// start (an erase of the whole store that no trigger entry made) opens the next one.
//
// The history is kept under keys of its own, through every erase of the game's; only clear()
// empties it.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/kept_keys.h"

namespace engine::watch {

inline constexpr std::string_view kHistoryKeyPrefix = "history/";
inline constexpr std::string_view kHistoryCountKey = "history/tournaments";  // int: tournaments counted
inline constexpr std::string_view kHistoryCountedKey = "history/counted";    // int: 1 once the one on was counted
inline constexpr std::string_view kHistoryLastKey = "history/last";          // string: the last standings
// string "T W P S N": tournaments, wins, podiums, the sum of the places, points.
std::string historyRacerKey(std::string_view code);

inline constexpr std::size_t kHistoryKept = 10;  // tournaments whose standings are kept for the chart

struct HistoryOptions {
  std::vector<std::string> racers;      // codes, in the order that breaks ties; points saved under each code
  std::string tournamentKey;            // int: nonzero while a tournament runs
  std::string raceKey;                  // string: the track whose race the finish slots hold
  std::vector<std::string> podiumKeys;  // the finish slots of the podium: all filled once it is complete
  std::vector<std::string> lastTracks;  // the tracks whose race ends a tournament
  std::string standingsScene;           // where a tournament ends
};

struct RacerRecord {
  std::string code;
  std::int32_t tournaments = 0, wins = 0, podiums = 0, places = 0, points = 0;
  double averagePlace() const { return tournaments > 0 ? double(places) / tournaments : 0; }
  friend bool operator==(const RacerRecord&, const RacerRecord&) = default;
};

// One tournament's standings: every racer with its points, first place first.
struct Standing {
  std::int32_t number = 0;  // the tournament's number in the history, from 1
  std::vector<std::pair<std::string, std::int32_t>> places;
  friend bool operator==(const Standing&, const Standing&) = default;
};

// The racers by points, most first; equal points in the order of codes.
std::vector<std::pair<std::string, std::int32_t>> rank(const std::vector<std::string>& codes,
                                                       const std::vector<std::int32_t>& points);

// The stored forms. Parsing never fails: what cannot be read counts as nothing.
std::string formatRecord(const RacerRecord& r);
RacerRecord parseRecord(std::string_view code, std::string_view text);
std::string formatStandings(const std::vector<Standing>& last);
std::vector<Standing> parseStandings(std::string_view text);

class RacerHistory final : public FrameObserver {
 public:
  RacerHistory(Runtime& runtime, HistoryOptions options);
  ~RacerHistory() override;
  RacerHistory(const RacerHistory&) = delete;
  RacerHistory& operator=(const RacerHistory&) = delete;

  static RacerHistory* current() { return live_; }  // for the hall of fame's display

  std::int32_t tournaments() const;
  std::vector<RacerRecord> racers() const;  // in the options' order
  std::vector<Standing> last() const;       // oldest first, at most kHistoryKept
  // Grows with every change of the history, so a display redraws only then.
  std::uint64_t revision() const { return revision_; }
  void clear();

 private:
  static inline RacerHistory* live_ = nullptr;
  void sceneLoaded() override;
  void erased(ErasedBy by);
  bool ended() const;
  void count(Standing standing);
  void apply(const Standing& s, int sign);

  Runtime& runtime_;
  HistoryOptions options_;
  KeptKeys kept_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine::watch
