/*
 * Checks that a failure inside one component's step or one control call is logged as an error and
 * doesn't stop the work after it. The tests build a scene or single objects, run frames, then
 * compare the spies' journal with the number of logged errors containing a given text. A reference
 * fault is expected to name the field at fault, and the last test covers calling operations by
 * name.
 */
#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Throws an ordinary exception on each frame, to set beside the reference faults.
class Throwing : public platform::Component {
 public:
  void frame() override { throw std::runtime_error("broken value"); }
};

TEST_F(RuntimeTest, UnsetReferenceEndsTheStepWithOneErrorAndEarlierWritesStand) {
  startScene("Faults", R"({"objects": [
    {"name": "holder", "children": [{"name": "f", "components": [{"class": "Faulty"}]}]},
    {"name": "after", "components": [{"class": "Spy", "fields": {"id": "after"}}]}]})");
  takeJournal();
  rt->frame();
  ASSERT_EQ(errors(), 1) << dumpLogs();
  EXPECT_THAT(logs.back().text, HasSubstr("Faulty"));
  EXPECT_THAT(logs.back().text, HasSubstr("'holder/f'"));
  EXPECT_THAT(logs.back().text, HasSubstr("field 'target'"));
  // Writes made before the fault are kept, and the step's remaining code is skipped, so "after"
  // still reads 0.
  EXPECT_EQ(rt->store().GetInt("before"), 1);
  EXPECT_EQ(rt->store().GetInt("after"), 0);
  EXPECT_THAT(takeJournal(), ElementsAre("after:frame"));  // the next step still runs
}

TEST_F(RuntimeTest, DestroyedReferenceIsAFaultTooAndOtherExceptionsAreContained) {
  platform::Object victim = rt->create("victim");
  platform::Object o = rt->create("o");
  auto& f = o->add<testsupport::Faulty>();
  f.target = victim;
  rt->create("t")->add<Throwing>();
  victim->destroy();
  rt->frame();  // victim marked: still resolves during this frame, so no fault yet
  rt->frame();
  EXPECT_EQ(errors("field 'target'"), 1) << dumpLogs();
  // The throwing step runs in both frames and logs twice, whereas the reference fails only in the
  // second, after the first has swept the victim.
  EXPECT_EQ(errors("broken value"), 2) << dumpLogs();
  EXPECT_EQ(errors("a reference: broken value"), 0) << "a failed step is no reference fault\n" << dumpLogs();
}

TEST_F(RuntimeTest, ControlCallsWithAGoneTargetAreFaultsAndTheNextCallRuns) {
  startScene("Calls", R"({"objects": [
    {"name": "a", "components": [{"class": "Spy", "fields": {"id": "a"}}]},
    {"name": "doomed", "components": [{"class": "Spy", "fields": {"id": "d"}}]},
    {"name": "btn", "components": [{"class": "Button", "fields": {"calls": [
      {"target": "doomed", "component": "Spy", "operation": "mark"},
      {"target": null, "component": "Spy", "operation": "mark"},
      {"target": "a", "component": "Spy", "operation": "mark"}]}}]}]})");
  rt->findByName("doomed")->destroy();
  // This frame removes the doomed object; until then its reference would still resolve and the
  // call would not fail.
  rt->frame();
  takeJournal();
  // Presses wait for the next frame, where the button's calls run ahead of the frame steps.
  rt->press("btn");
  rt->press("nobody");
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("a:mark", "a:frame"));
  EXPECT_EQ(errors("Button on 'btn', field 'calls[0].target'"), 1) << dumpLogs();
  EXPECT_EQ(errors("Button on 'btn', field 'calls[1].target'"), 1) << dumpLogs();
  EXPECT_EQ(errors("no active object named 'nobody'"), 1) << dumpLogs();
}

TEST_F(RuntimeTest, InvokeRunsRegisteredOperationsOnly) {
  Spy& s = spy("s", "s");
  takeJournal();
  EXPECT_TRUE(rt->invoke(s, "say", "x"));
  // An unknown operation is reported through the return value and leaves no journal entry.
  EXPECT_FALSE(rt->invoke(s, "nothing"));
  EXPECT_THAT(takeJournal(), ElementsAre("s:say x"));
}

}  // namespace
}  // namespace runtimetest
