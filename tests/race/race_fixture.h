#pragma once

// A finish line wired to a complete podium: the root "poradi" with check/start and
// check/finish, four place markers, the four podium places with their flags, the confetti and
// the two finish buttons.

#include <array>
#include <string>

#include "displays/displays_fixture.h"
#include "displays/places.h"
#include "race/ScoreManagerfinale.h"

namespace gametest {

class FinishLineTest : public GameTest {
 protected:
  struct Podium {
    platform::Object root, start, finish, confetti, buttons;
    std::array<platform::Object, 4> placeObjects;
    std::array<platform::Object, 4> markers;
    marbles::poradi* first = nullptr;
    marbles::poradi2* second = nullptr;
    marbles::poradi3* third = nullptr;
    marbles::poradi4* fourth = nullptr;
    marbles::ScoreManagerfinale* line = nullptr;
    platform::Object trigger;
    std::array<marbles::FinishSlotDisplay*, 4> places() const { return {first, second, third, fourth}; }
  };

  // withRoot false leaves "poradi" out of the scene.
  Podium buildPodium(bool withRoot = true) {
    Podium p;
    if (withRoot) {
      p.root = rt->create("poradi");
      platform::Object check = rt->create("check", p.root);
      p.start = rt->create("start", check);
      p.finish = rt->create("finish", check);
    }
    p.confetti = rt->create("confetti");
    p.confetti->setActive(false);
    for (std::size_t k = 0; k < 4; ++k) {
      p.markers[k] = rt->create("x_" + std::to_string(k + 1));
      p.markers[k]->setActive(false);
    }
    p.first = &place<marbles::poradi>("place1");
    fillBank(p.first->bank1, p.first->object(), "1");
    p.first->confet = p.confetti;
    p.second = &place<marbles::poradi2>("place2");
    p.third = &place<marbles::poradi3>("place3");
    p.buttons = rt->create("buttons");
    p.third->finishbutton = rt->create("finishbutton", p.buttons);
    p.third->finishbuttonT = rt->create("finishbuttonT", p.buttons);
    p.fourth = &place<marbles::poradi4>("place4");
    for (std::size_t k = 0; k < 4; ++k) p.placeObjects[k] = p.places()[k]->object();

    p.trigger = rt->create("finishline");
    p.line = &p.trigger->add<marbles::ScoreManagerfinale>();
    for (std::size_t k = 0; k < 4; ++k) p.line->x_[k] = p.markers[k];
    p.line->getts.bind(p.first->object(), p.first);
    p.line->getts2.bind(p.second->object(), p.second);
    p.line->getts3.bind(p.third->object(), p.third);
    p.line->getts4.bind(p.fourth->object(), p.fourth);
    rt->frame();  // scene start: the podium root set-up
    return p;
  }

  // Clears the store and takes the finish slots before place, so the next finisher gets it.
  void takeSlotsBefore(int place) {
    store().DeleteAll();
    for (int k = 1; k < place; ++k) store().SetString(marbles::FinishSlotKey(k), "earlier");
  }

  // Removes everything buildPodium made, at the end of the next frame.
  void destroyPodium(const Podium& p) {
    for (platform::Object o : {p.root, p.trigger, p.confetti, p.buttons})
      if (o) o->destroy();
    for (platform::Object o : p.placeObjects)
      if (o) o->destroy();
    for (platform::Object m : p.markers) m->destroy();
    rt->frame();
  }

  // The racer object named name, created on first use.
  platform::Object racer(const std::string& name) {
    if (platform::Object o = rt->findByName(name)) return o;
    return rt->create(name);
  }
  void enter(const Podium& p, const std::string& name) { rt->dispatchEntry(p.trigger, racer(name)); }

  std::string slots() {
    std::string out;
    for (std::string_view k : marbles::kFinishSlotKeys)
      out.append(k == marbles::kFinishSlotKeys.front() ? "" : ",").append(store().GetString(k));
    return out;
  }
  static std::string markers(const Podium& p) {
    std::string out;
    for (platform::Object m : p.markers) out += m->activeSelf() ? '1' : '0';
    return out;
  }
};

}  // namespace gametest
