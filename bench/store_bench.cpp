// Saved-state costs: a read (served from memory) against a plain hash-map lookup, and the
// end-of-frame commit for a typical frame and for an erase-and-rewrite frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace {

// The game's keys: sixteen points keys, eight finish slots, five ranks and the flags.
const std::vector<std::string>& intKeys() {
  static const std::vector<std::string> k = {"cze", "usa", "pol", "nem", "belg", "bra", "cro", "ita",  "can",  "por",
                                             "rak", "skv", "gre", "swi", "spa",  "swe", "t_",  "news", "start"};
  return k;
}
const std::vector<std::string>& stringKeys() {
  static const std::vector<std::string> k = {"x1", "x2", "x3", "x4", "x5", "x6", "x7",
                                             "x8", "y1", "y2", "y3", "y4", "y5", "track"};
  return k;
}

void fill(platform::SaveStore& s) {
  int i = 0;
  for (const auto& k : intKeys()) s.SetInt(k, ++i);
  for (const auto& k : stringKeys()) s.SetString(k, intKeys()[static_cast<std::size_t>(i++ % 16)]);
}

// A store in a directory of its own, holding the game's keys, committed.
struct FilledStore {
  FilledStore() {
    fill(*s);
    s->commit();
  }
  testsupport::TempDir dir{"marbles-bench"};
  std::unique_ptr<engine::Store> s = engine::Store::open((dir / "save.db").string());
};

// Reads the keys one after another, round and round.
template <class Read>
void readEachInTurn(benchmark::State& state, const std::vector<std::string>& keys, Read read) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(read(keys[i]));
    i = (i + 1) % keys.size();
  }
}

void BM_StoreGetInt(benchmark::State& state) {
  FilledStore f;
  readEachInTurn(state, intKeys(), [&](const std::string& k) { return f.s->GetInt(k); });
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
  FilledStore f;
  readEachInTurn(state, stringKeys(), [&](const std::string& k) { return f.s->GetString(k); });
}
BENCHMARK(BM_StoreGetString);

void BM_UnorderedMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> m;
  int v = 0;
  for (const auto& k : intKeys()) m.emplace(k, ++v);
  for (const auto& k : stringKeys()) m.emplace(k, ++v);
  readEachInTurn(state, intKeys(), [&](const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  });
}
BENCHMARK(BM_UnorderedMapLookup);

// A finish: a slot, two points keys and the start flag change.
void BM_CommitTypicalFrame(benchmark::State& state) {
  FilledStore f;
  engine::Store* s = f.s.get();
  std::int32_t n = 0;
  for (auto _ : state) {
    ++n;
    s->SetString("x1", n % 2 ? "cze" : "usa");
    s->SetInt("cze", n);
    s->SetInt("usa", n + 1);
    s->SetInt("start", n % 2);
    s->commit();
  }
}
BENCHMARK(BM_CommitTypicalFrame);

// The store reset: read the points and flags, erase everything, write them back.
void BM_CommitEraseRewriteFrame(benchmark::State& state) {
  FilledStore f;
  engine::Store* s = f.s.get();
  std::vector<std::int32_t> kept(intKeys().size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = s->GetInt(intKeys()[i]);
    s->DeleteAll();
    for (std::size_t i = 0; i < kept.size(); ++i) s->SetInt(intKeys()[i], kept[i]);
    s->commit();
    state.PauseTiming();
    fill(*s);  // the next race's slots
    s->commit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CommitEraseRewriteFrame);

// A frame that writes nothing new: what every ordinary frame costs at its end.
void BM_CommitUnchangedFrame(benchmark::State& state) {
  FilledStore f;
  engine::Store* s = f.s.get();
  for (auto _ : state) {
    s->SetInt("start", 1);
    s->commit();
  }
}
BENCHMARK(BM_CommitUnchangedFrame);

}  // namespace

BENCHMARK_MAIN();
