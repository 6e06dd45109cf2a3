/*
 * Gives the registry the names, fields and operations of the race components. registerRace runs
 * three group functions, which build one Registrar per class and chain the fields onto it. A
 * temporary Registrar adds its type at the end of its statement, a named one at the end of its
 * block.
 */
#include "race/register.h"

#include <string>

#include "race/ExampleClass.h"
#include "race/ScoreManager.h"
#include "race/ScoreManagerfinale.h"
#include "race/checkpoint.h"
#include "race/confete.h"
#include "race/random.h"
#include "race/resetcam.h"
#include "race/vybuch.h"
#include "race/zapnout_anim.h"

namespace marbles {

namespace {

using platform::ObjectRef;
using platform::Registrar;
using platform::Registry;

// Registers the elements of an array member as fields prefix1, prefix2, ...
template <class M, class C, std::size_t N>
void numbered(Registrar<C>& r, std::string_view prefix, std::array<M, N> C::*member) {
  // Prefix "x" with N = 8 gives "x1" to "x8" for elements 0 to 7. The accessor outlives the loop,
  // so it captures member and i by value.
  for (std::size_t i = 0; i < N; ++i)
    r.template fieldAt<M>(std::string(prefix) + std::to_string(i + 1),
                          [member, i](C& c) -> M& { return (c.*member)[i]; });
}

void registerFinishLines(Registry& reg) {
  {
    // The inner block ends this Registrar early, so the type is added before ScoreManager's and
    // the name r is free again.
    Registrar<ScoreManagerfinale> r(reg, "ScoreManagerfinale");
    r.field("finish", &ScoreManagerfinale::finish)
        .field("finish_start", &ScoreManagerfinale::finish_start)
        .field("finish_p", &ScoreManagerfinale::finish_p);
    numbered(r, "x", &ScoreManagerfinale::x);
    // The underscore keeps the markers apart from the slots: "x_1" beside "x1".
    numbered(r, "x_", &ScoreManagerfinale::x_);
    r.field("getts", &ScoreManagerfinale::getts)
        .field("getts2", &ScoreManagerfinale::getts2)
        .field("getts3", &ScoreManagerfinale::getts3)
        .field("getts4", &ScoreManagerfinale::getts4);
    numbered(r, "score", &ScoreManagerfinale::score);
  }
  Registrar<ScoreManager> r(reg, "ScoreManager");
  numbered(r, "x", &ScoreManager::x);
}

void registerLeaderTracking(Registry& reg) {
  Registrar<checkpoint>(reg, "checkpoint").field("a", &checkpoint::a);
  Registrar<resetcam>(reg, "resetcam").field("prekazka", &resetcam::prekazka);
  Registrar<vybuch>(reg, "vybuch");
  Registrar<ExampleClass>(reg, "ExampleClass")
      .field("target", &ExampleClass::target)
      .field("smoothTime", &ExampleClass::smoothTime)
      .field("velocity", &ExampleClass::velocity);
}

void registerProps(Registry& reg) {
  {
    Registrar<confete> r(reg, "confete");
    numbered(r, "a", &confete::a);
  }
  Registrar<zapnout_anim>(reg, "zapnout_anim").field("one", &zapnout_anim::one).field("two", &zapnout_anim::two);
  Registrar<random> r(reg, "random");
  // Index 0 becomes "a" and index 6 "g".
  for (std::size_t i = 0; i < random::kProps; ++i)
    r.fieldAt<ObjectRef>(std::string(1, static_cast<char>('a' + i)),
                         [i](random& c) -> ObjectRef& { return c.props[i]; });
  r.field("x", &random::x).op("randoms", &random::randoms);
}

}  // namespace

void registerRace(Registry& registry) {
  registerFinishLines(registry);
  registerLeaderTracking(registry);
  registerProps(registry);
}

}  // namespace marbles
