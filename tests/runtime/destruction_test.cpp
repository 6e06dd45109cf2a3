#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;

TEST_F(RuntimeTest, DestroyMarksAtOnceAndRemovesAtEndOfFrame) {
  const auto [p, c] = spiedFamily();
  rt->frame();
  takeJournal();

  p->destroy();
  EXPECT_TRUE(p->destroyed());
  EXPECT_TRUE(c->destroyed());        // descendants go with it
  EXPECT_TRUE(p);                     // still resolves until the frame ends
  EXPECT_FALSE(rt->findByName("p"));  // but is no longer found
  p->destroy();                       // a second destroy changes nothing
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("p:gone", "c:gone"));  // no frame steps once marked
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_EQ(p.get(), nullptr);
}

TEST_F(RuntimeTest, EveryKindOfReferenceReadsAbsentAfterItsObjectLeaves) {
  platform::Object target = rt->create("target");
  Spy& holder = spy("holder", "h");
  holder.other = target;
  platform::ComponentRef<Spy> cref;
  cref.bind(target, &spyOn(target, "t"));
  cref.setFieldName("spyRef");
  ASSERT_TRUE(holder.other);
  ASSERT_TRUE(cref);

  target->destroy();
  rt->frame();
  // A new object may take the freed slot: old handles must not see it.
  platform::Object newcomer = rt->create("newcomer");
  EXPECT_TRUE(newcomer);
  EXPECT_FALSE(holder.other);
  EXPECT_FALSE(cref);
  try {
    holder.other->name();
    ADD_FAILURE() << "no fault";
  } catch (const platform::SceneFault& f) {
    EXPECT_EQ(f.field(), "other");
  }
  EXPECT_THROW(static_cast<void>(cref->id), platform::SceneFault);
}

TEST_F(RuntimeTest, RepeatsStopWhenTheirObjectIsDestroyed) {
  Spy& s = spy("r", "r");
  int runs = 0;
  s.repeat(0, 0.1f, [&runs] { ++runs; });
  rt->frames(3);
  EXPECT_EQ(runs, 1);
  s.self().destroy();
  rt->frames(12);
  EXPECT_EQ(runs, 1);
}

// A handle kept from an earlier runtime (a process-wide static, say) resolves to nothing.
TEST_F(RuntimeTest, HandlesOfAnEarlierRuntimeReadAbsent) {
  const platform::Object old = rt->create("old");
  restart();
  const platform::Object fresh = rt->create("fresh");
  EXPECT_FALSE(old);
  EXPECT_TRUE(fresh);
}

}  // namespace
}  // namespace runtimetest
