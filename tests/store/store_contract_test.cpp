// The store's contract, in memory and on a file: what each sequence of frames leaves readable,
// before the commit, after it, and in a second Store on the same file.

#include <climits>
#include <functional>

#include "store_test_util.h"

namespace {

using engine::Store;
using storetest::TempDir;

// One expected read. isInt chooses the getter, and only the matching one of i and s is compared.
struct Read {
  std::string key;
  bool isInt;
  std::int32_t i;
  std::string s;
};
Read I(std::string key, std::int32_t v) { return {std::move(key), true, v, {}}; }
Read S(std::string key, std::string v) { return {std::move(key), false, 0, std::move(v)}; }

using Frame = std::function<void(platform::SaveStore&)>;

// The reads describe the state after the last frame; nothing is checked between frames.
struct ContractCase {
  const char* name;
  std::vector<Frame> frames;  // committed one by one
  std::vector<Read> reads;
};

// The length is given because construction from a plain literal would stop at the null byte and
// leave just "a". The case using it also reads key "a" and expects nothing there, which shows that
// keys are not cut at the null either.
const std::string kNul("a\0b", 3);
const std::string kLong(100000, 'q');

const ContractCase kCases[] = {
    {"missing keys read 0 and empty", {}, {I("cze", 0), S("x1", ""), I("", 0), S("", "")}},
    {"int and string keys are separate",
     {[](auto& s) {
       s.SetInt("k", 5);
       s.SetString("k", "five");
       s.SetString("onlyString", "v");
       s.SetInt("onlyInt", 7);
     }},
     {I("k", 5), S("k", "five"), I("onlyString", 0), S("onlyInt", ""), S("onlyString", "v"), I("onlyInt", 7)}},
    {"a write replaces the value",
     {[](auto& s) {
        s.SetInt("a", 1);
        s.SetString("b", "first");
      },
      [](auto& s) {
        // Key a is written twice within one frame and the later value, 3, must win. The empty
        // string must replace "first" rather than be taken as nothing to write.
        s.SetInt("a", 2);
        s.SetString("b", "");
        s.SetInt("a", 3);
      }},
     {I("a", 3), S("b", "")}},
    {"keys are case-sensitive",
     {[](auto& s) {
       s.SetInt("cze", 5);
       s.SetInt("Cze", 9);
     }},
     {I("cze", 5), I("Cze", 9), I("CZE", 0)}},
    {"the whole int range and any bytes",
     {[](auto& s) {
       s.SetInt("min", INT32_MIN);
       s.SetInt("max", INT32_MAX);
       s.SetInt("neg", -1);
       s.SetString("utf8", "Česko \xF0\x9F\x8F\x81");
       s.SetString(kNul, kNul);
       s.SetString("long", kLong);
     }},
     {I("min", INT32_MIN), I("max", INT32_MAX), I("neg", -1), S("utf8", "Česko \xF0\x9F\x8F\x81"), S(kNul, kNul),
      S("a", ""), S("long", kLong)}},
    {"DeleteAll erases both kinds",
     {[](auto& s) {
        s.SetInt("cze", 5);
        s.SetString("x1", "cze");
      },
      [](auto& s) { s.DeleteAll(); }},
     {I("cze", 0), S("x1", "")}},
    {"DeleteAll then rewrites in one frame keeps only the rewrites",
     {[](auto& s) {
        s.SetInt("cze", 5);
        s.SetInt("t_", 1);
        s.SetString("x1", "cze");
        s.SetString("track", "Track2");
      },
      [](auto& s) {
        // The points have to be fetched before the erase, since afterwards the key would read 0
        // and that would be written back.
        const auto points = s.GetInt("cze");
        s.DeleteAll();
        s.SetInt("cze", points);
        s.SetInt("t_", 1);
      }},
     {I("cze", 5), I("t_", 1), S("x1", ""), S("track", "")}},
    {"writes after DeleteAll in the same frame, then overwritten",
     {[](auto& s) {
       // Each DeleteAll also drops writes made earlier in the same frame, so a ends at 0 although
       // it was set twice. Only what follows the last erase stays, and there b goes from 2 to 3.
       s.SetInt("a", 1);
       s.DeleteAll();
       s.SetInt("a", 1);
       s.DeleteAll();
       s.DeleteAll();
       s.SetInt("b", 2);
       s.SetInt("b", 3);
     }},
     {I("a", 0), I("b", 3)}},
    {"DeleteAll on an empty store, then a write",
     {[](auto& s) { s.DeleteAll(); }, [](auto& s) { s.SetString("news", "x"); }},
     {S("news", "x")}},
};

// Takes the store as const, so checking cannot change it, and the same list can be run against
// several stores. The trace names the moment and the key, as one case holds many reads.
void expectReads(const platform::SaveStore& s, const std::vector<Read>& reads, const char* when) {
  for (const Read& r : reads) {
    SCOPED_TRACE(std::string(when) + ", key \"" + r.key + "\"");
    if (r.isInt)
      EXPECT_EQ(s.GetInt(r.key), r.i);
    else
      EXPECT_EQ(s.GetString(r.key), r.s);
  }
}

TEST(StoreContract, InMemory) {
  for (const ContractCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case opens a store of its own, so the keys that cases share, such as "a" and "cze",
    // cannot carry over.
    auto s = Store::open(":memory:");
    for (const Frame& f : c.frames) {
      f(*s);
      s->commit();
    }
    expectReads(*s, c.reads, "in memory");
  }
}

TEST(StoreContract, OnFileAndAfterReopening) {
  for (const ContractCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "save.db";
    // Declared outside the block because the listing must outlive the first store, which is closed
    // at the block's end before the file is opened again.
    std::vector<std::string> before;
    {
      auto s = Store::open(path);
      for (const Frame& f : c.frames) {
        f(*s);
        s->commit();
      }
      expectReads(*s, c.reads, "same store");
      before = storetest::entryLines(*s);
    }
    auto again = Store::open(path);
    expectReads(*again, c.reads, "second store on the file");
    // Compares the full listing, so a key that was lost, added or altered by reopening is noticed
    // even if the case does not read it.
    EXPECT_EQ(storetest::entryLines(*again), before);
  }
}

// Reads come back from where a key was last found, so a read between writes must still see
// every change: each step writes, then reads, with no commit between.
TEST(StoreContract, AReadBetweenWritesSeesEveryChange) {
  struct Step {
    Frame act;
    std::vector<Read> reads;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A step that only reads. It lets the store answer "absent" first, so that the write in the next
  // step has an earlier answer to overcome.
  auto nothing = [](auto&) {};
  std::vector<Read> manyRead, manyWritten;  // more keys than are kept as read lately
  // Values run from 1 to 40 and never equal 0, the answer for an absent key, so a stale absent
  // read cannot pass for the written value.
  for (int k = 0; k < 40; ++k) {
    manyRead.push_back(I("k" + std::to_string(k), 0));
    manyWritten.push_back(I("k" + std::to_string(k), k + 1));
  }
  const std::vector<Case> cases = {
      {"a key read absent, then written",
       {{nothing, {I("t_", 0), S("x1", "")}},
        {[](auto& s) {
           s.SetInt("t_", 1);
           s.SetString("x1", "cze");
         },
         {I("t_", 1), S("x1", "cze")}}}},
      {"a key read, then written again",
       {{[](auto& s) { s.SetString("x1", "cze"); }, {S("x1", "cze")}},
        {[](auto& s) { s.SetString("x1", "usa"); }, {S("x1", "usa")}},
        {[](auto& s) { s.SetString("x1", ""); }, {S("x1", "")}}}},
      {"keys read, then all erased, then one written back",
       {{[](auto& s) {
           s.SetInt("t_", 1);
           s.SetString("x1", "cze");
         },
         {I("t_", 1), S("x1", "cze")}},
        {[](auto& s) { s.DeleteAll(); }, {I("t_", 0), S("x1", "")}},
        {[](auto& s) { s.SetInt("t_", 2); }, {I("t_", 2), S("x1", "")}}}},
      {"the same key as int and as string",
       {{[](auto& s) { s.SetInt("k", 5); }, {I("k", 5), S("k", "")}},
        {[](auto& s) { s.SetString("k", "five"); }, {I("k", 5), S("k", "five")}}}},
      {"keys differing in their last character alone",
       {{[](auto& s) {
           // Nothing is written to x3, so it must read empty right after its neighbours x1 and x2
           // were found.
           s.SetString("x1", "cze");
           s.SetString("x2", "usa");
         },
         {S("x1", "cze"), S("x2", "usa"), S("x3", "")}}}},
      {"many keys read absent, then each written",
       {{nothing, manyRead},
        {[](auto& s) {
           for (int k = 0; k < 40; ++k) s.SetInt("k" + std::to_string(k), k + 1);
         },
         manyWritten}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One store serves all steps of a case, since what earlier reads left behind in it is the very
    // thing under test.
    auto s = Store::open(":memory:");
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      c.steps[k].act(*s);
      expectReads(*s, c.steps[k].reads, ("step " + std::to_string(k + 1)).c_str());
    }
  }
}

// A frame that never reaches commit() is not saved; the next store sees the previous frame.
TEST(StoreContract, UncommittedWritesAreNotSaved) {
  TempDir dir;
  const std::string path = dir / "save.db";
  {
    auto s = Store::open(path);
    s->SetInt("cze", 5);
    s->SetString("x1", "cze");
    // Everything up to here is the saved frame. The erase and the 8 below it are visible in this
    // store but are lost when the block ends without another commit.
    s->commit();
    s->DeleteAll();
    s->SetInt("cze", 8);
    EXPECT_EQ(s->GetString("x1"), "");  // components see their writes at once
  }
  auto again = Store::open(path);
  // The value 5 rules out two mistakes at once: a saved erase would give 0, and a saved later
  // write would give 8.
  EXPECT_EQ(again->GetInt("cze"), 5);
  EXPECT_EQ(again->GetString("x1"), "cze");
}

TEST(StoreContract, EntriesAreSortedByKeyThenType) {
  // The order must be the same for both kinds of store: one in memory and one on a file in the
  // temporary directory.
  for (const char* path : {":memory:", ""}) {
    TempDir dir;
    auto s = Store::open(*path ? std::string(path) : (dir / "save.db").string());
    s->SetInt("b", 2);
    s->SetString("a", "text");
    s->SetInt("a", -1);
    s->SetInt("B", 0);
    s->SetString("", "empty key");
    // Keys sort by byte value, so the empty key comes first and "B" comes before "a". For the key
    // a, held in both kinds, the int precedes the string. Nothing has been committed, so the
    // listing includes pending writes.
    const std::vector<std::string> expected = {"\tstring\tempty key", "B\tint\t0", "a\tint\t-1", "a\tstring\ttext",
                                               "b\tint\t2"};
    EXPECT_EQ(storetest::entryLines(*s), expected);
  }
}

// Nothing to write, or only values already held: commit appends nothing to the log.
TEST(StoreContract, CommitWithoutChangesWritesNothing) {
  TempDir dir;
  const auto path = dir / "save.db";
  // In write-ahead mode SQLite keeps its log beside the database under the same name with "-wal"
  // appended.
  const auto wal = dir / "save.db-wal";
  // This store stays open to the end of the test: when the last connection closes, SQLite normally
  // moves the log into the database and deletes it, which would change both files.
  auto s = Store::open(path.string());
  s->SetInt("cze", 5);
  s->SetString("x1", "cze");
  s->commit();
  const auto walBytes = storetest::readBytes(wal);
  const auto dbBytes = storetest::readBytes(path);
  // With an empty log the comparisons below would hold even if no commit ever reached it.
  ASSERT_FALSE(walBytes.empty());

  // The frames run in turn on one store that already holds 5 and "cze", so each write repeats the
  // committed value. The database file is compared as well, in case a commit bypassed the log.
  const std::vector<std::pair<const char*, std::function<void()>>> unchanged = {
      {"no writes", [] {}}, {"same int", [&] { s->SetInt("cze", 5); }}, {"same string", [&] {
                                                                           s->SetString("x1", "cze");
                                                                         }}};
  for (const auto& [name, frame] : unchanged) {
    SCOPED_TRACE(name);
    frame();
    s->commit();
    EXPECT_EQ(storetest::readBytes(wal), walBytes);
    EXPECT_EQ(storetest::readBytes(path), dbBytes);
  }
  // The opposite check: one changed value must alter the log, which proves that the comparisons
  // above look at a file that commits do write to.
  s->SetInt("cze", 6);
  s->commit();
  EXPECT_NE(storetest::readBytes(wal), walBytes);
}

}  // namespace
