/*
 * Turns measured race results and camera tallies into accept or reject verdicts with a one-line
 * report, and derives the seeds, names and rule text that go with them. Both judges run every
 * check instead of stopping at the first failure, gathering the reasons in one string. Acceptance
 * means that string stayed empty, so a new check has to add its reason before the verdict is set.
 */
#include "engine/content/track_acceptance.h"

#include <cstdio>

#include "engine/runtime/random_draws.h"

namespace engine::content {

Verdict judge(const watch::OddsTable& table, const AcceptanceRule& rule) {
  Verdict v;
  // An empty table gives a share of 0 instead of dividing by zero, so the default rule rejects it.
  v.finishedShare = table.races > 0 ? double(table.allFinished) / double(table.races) : 0;
  v.p = table.slotWins.p;
  std::string why;
  auto no = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
  char buf[96];
  if (table.races < rule.leastRaces)
    no("only " + std::to_string(table.races) + " races, fewer than " + std::to_string(rule.leastRaces));
  if (v.finishedShare < rule.finishedShare) {
    std::snprintf(buf, sizeof buf, "all finished in %.1f%% of the races, below %.0f%%", 100 * v.finishedShare,
                  100 * rule.finishedShare);
    no(buf);
  }
  // Written as a negated >= so that a NaN p-value is rejected too; p < leastP would let it
  // through.
  if (!(v.p >= rule.leastP)) {
    std::snprintf(buf, sizeof buf, "a start slot is favoured (p = %.4f, below %.2f)", v.p, rule.leastP);
    no(buf);
  }
  v.accepted = why.empty();
  // The buffer can be reused here because each reason was already copied into why.
  std::snprintf(buf, sizeof buf, "%lld races: all %lu finished within %.0f s in %.1f%%, start slots p = %.4f: ",
                static_cast<long long>(table.races), static_cast<unsigned long>(table.racers.size()),
                rule.finishSeconds, 100 * v.finishedShare, v.p);
  v.report = std::string(buf) + (v.accepted ? "accepted" : "rejected (" + why + ")");
  return v;
}

// Leaves finishedShare and p of the verdict at 0, as no odds table is involved.
Verdict judgeWatching(const watch::ViewTally& view, int races, const AcceptanceRule& rule) {
  Verdict v;
  std::string why;
  auto no = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
  char buf[192];
  if (races < rule.viewRaces)
    no("only " + std::to_string(races) + " races watched, fewer than " + std::to_string(rule.viewRaces));
  if (view.share() < rule.leastSeen) {
    std::snprintf(buf, sizeof buf, "the leader on screen in %.1f%% of the frames, below %.0f%%", 100 * view.share(),
                  100 * rule.leastSeen);
    no(buf);
  }
  // Has no tolerance, unlike the share above: a single such frame rejects the track.
  if (view.inside > 0) no("the view inside a piece in " + std::to_string(view.inside) + " frames");
  v.accepted = why.empty();
  std::snprintf(buf, sizeof buf,
                "leader camera, %d races: the leader on screen in %.1f%% of %d race frames (out of the picture in %d, "
                "behind a piece in %d, under a panel in %d), the view inside a piece in %d: ",
                races, 100 * view.share(), view.frames, view.outOfFrame, view.behindPiece, view.underPanel,
                view.inside);
  v.report = std::string(buf) + (v.accepted ? "accepted" : "rejected (" + why + ")");
  return v;
}

// The default rule gives "generator 2; races 200, finish 120.000 s in 0.9900, p 0.0100; view 10
// races, seen 0.9500".
std::string ruleKey(const AcceptanceRule& rule) {
  // Raise this when the same seed starts to yield a different track, since no field of the rule
  // would show that.
  constexpr int kGenerator = 2;  // 2: the leader's checkpoints along the way
  char buf[160];
  std::snprintf(buf, sizeof buf, "generator %d; races %lld, finish %.3f s in %.4f, p %.4f; view %d races, seen %.4f",
                kGenerator, static_cast<long long>(rule.leastRaces), rule.finishSeconds, rule.finishedShare,
                rule.leastP, rule.viewRaces, rule.leastSeen);
  return buf;
}

// The attempt serves as the index within the TrackCandidates stream, apart from the TrackPieces
// stream that drawLayout draws from.
std::uint64_t candidateSeed(std::uint64_t trackSeed, std::uint64_t attempt) {
  return streamSeed(trackSeed, RandomStream::TrackCandidates, attempt);
}

// TrackChoice adds, loads and pictures a track under this one name: seed 20240131 gives
// "Seed20240131".
std::string seedTrackName(std::uint64_t trackSeed) { return "Seed" + std::to_string(trackSeed); }

}  // namespace engine::content
