#pragma once

// A runtime with the game's race and display components registered, and builders for the
// objects they show: flag banks, the podium root, the podium places.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "displays/flag_selector.h"
#include "displays/register.h"
#include "engine/runtime/engine_components.h"
#include "race/register.h"
#include "state/keys.h"
#include "state/roster.h"
#include "support/fixture.h"
#include "support/spy.h"

namespace gametest {

using marbles::FlagBank;
using marbles::kRoster;

class GameTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  GameTest() {
    testsupport::journal().clear();
    engine::registerEngineComponents(registry);
    testsupport::registerSpies(registry);
    marbles::registerRace(registry);
    marbles::registerDisplays(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }
  ~GameTest() override {
    rt.reset();
    testsupport::journal().clear();
  }

  platform::SaveStore& store() { return rt->store(); }

  // Sixteen flag objects under parent, named "<code><suffix>", all shown as built.
  void fillBank(FlagBank& bank, platform::Object parent, const std::string& suffix = "") {
    for (std::size_t i = 0; i < kRoster.size(); ++i) bank[i] = rt->create(std::string(kRoster[i]) + suffix, parent);
  }
  // Sets each flag's active state from a 16-character pattern of '1' and '0'.
  static void setFlags(const FlagBank& bank, std::string_view pattern) {
    for (std::size_t i = 0; i < bank.size(); ++i) bank[i]->setActive(pattern[i] == '1');
  }
  // The bank's active states as '1'/'0', in roster order; '-' for an unset reference.
  static std::string flags(const FlagBank& bank) {
    std::string out;
    for (const platform::ObjectRef& f : bank) out += !f ? '-' : f->activeSelf() ? '1' : '0';
    return out;
  }
  // The pattern that shows only code.
  static std::string only(std::string_view code) {
    std::string out(kRoster.size(), '0');
    out[static_cast<std::size_t>(marbles::rosterIndex(code))] = '1';
    return out;
  }
  static std::string all(char c) { return std::string(kRoster.size(), c); }

  // A component of class C on a new object, with its flag bank built; built flags are shown.
  template <class C>
  C& place(const std::string& name) {
    platform::Object o = rt->create(name);
    C& c = o->add<C>();
    fillBank(c.bank, o);
    return c;
  }

  std::vector<std::string> takeJournal() {
    std::vector<std::string> j = testsupport::journal();
    testsupport::journal().clear();
    return j;
  }
  testsupport::Spy& spyOn(platform::Object o, std::string id) {
    auto s = std::make_unique<testsupport::Spy>();
    s->id = std::move(id);
    return static_cast<testsupport::Spy&>(o->attach(std::move(s)));
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace gametest
