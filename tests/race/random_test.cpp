#include <gtest/gtest.h>

#include <array>
#include <string>

#include "displays/displays_fixture.h"
#include "race/random.h"

namespace gametest {
namespace {

class RandomPropTest : public GameTest {
 protected:
  RandomPropTest() {
    platform::Object o = rt->create("props");
    r = &o->add<marbles::random>();
    for (std::size_t i = 0; i < r->props.size(); ++i) r->props[i] = rt->create(std::string(1, char('a' + i)), o);
  }
  marbles::random* r = nullptr;
};

// Every call shows exactly the prop numbered x; over many calls each prop comes about 1/7 of
// the time, the seventh included. The source is seeded, so the counts are reproducible.
TEST_F(RandomPropTest, EachCallShowsExactlyThePropItDrew) {
  constexpr int kCalls = 7000;
  std::array<int, 7> counts{};
  int repeats = 0;
  std::int32_t last = 0;
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE(rt->invoke(*r, "randoms"));
    ASSERT_GE(r->x, 1);
    ASSERT_LE(r->x, 7);
    for (std::size_t p = 0; p < 7; ++p)
      ASSERT_EQ(r->props[p]->activeSelf(), static_cast<std::int32_t>(p + 1) == r->x) << "call " << i;
    ++counts[static_cast<std::size_t>(r->x - 1)];
    repeats += r->x == last;
    last = r->x;
  }
  for (std::size_t p = 0; p < 7; ++p) {
    EXPECT_GT(counts[p], 850) << "prop " << p + 1;  // 1000 expected; about 5 standard deviations
    EXPECT_LT(counts[p], 1150) << "prop " << p + 1;
  }
  EXPECT_GT(repeats, 0);  // independent draws can repeat
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(RandomPropTest, AnUnsetPropEndsTheWalkThere) {
  r->props[3] = platform::Object{};  // d
  int faults = 0;
  for (int i = 0; i < 50; ++i) {
    for (const auto& p : r->props)
      if (p) p->setActive(true);
    logs.clear();
    rt->invoke(*r, "randoms");
    const bool faulted = errors("random on 'props', field 'd'") == 1;
    faults += faulted;
    ASSERT_TRUE(faulted);  // every walk reaches d
    for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(r->props[p]->activeSelf(), static_cast<std::int32_t>(p + 1) == r->x);
    for (std::size_t p = 4; p < 7; ++p) EXPECT_TRUE(r->props[p]->activeSelf());  // not reached
  }
  EXPECT_EQ(faults, 50);
}

}  // namespace
}  // namespace gametest
