/*
 * Parses a model scene as JSON, swaps its track for the pieces of a TrackLayout, moves or copies
 * other objects to fit, and writes the result back as text. Model wraps the parsed document: its
 * finders return references into it, which the place functions edit directly, and a failed lookup
 * throws with the file, object and field. generateTrack runs the whole path: landing finds the
 * start, drawLayout draws from it, trackScene builds the scene. holdAtPodium and chainTrack make
 * smaller edits to a scene in the same way.
 */
#include "engine/content/track_scene.h"

#include <cmath>
#include <numbers>
#include <regex>
#include <stdexcept>

namespace engine::content {

namespace {

using json = nlohmann::ordered_json;

// The game's pieces' colours, in turn.
constexpr const char* kPieceColours[] = {"#38bdf8", "#fb923c", "#a3e635", "#facc15",
                                         "#f472b6", "#818cf8", "#2dd4bf", "#f87171"};
constexpr double kPenFall = 2.5, kPenBack = 0.6;  // from the pen's hole down to the track
constexpr double kGroundBelow = 20;               // the ground, below the lowest piece

// Rounds to four decimals; adding 0.0 turns a negative zero into a plain one, so -0.00001 is
// written as 0.0 and not -0.0.
double r4(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }
json vec(const Point& p) { return json::array({r4(p[0]), r4(p[1]), r4(p[2])}); }
json yaw(double heading) { return json::array({0.0, r4(heading), 0.0}); }

// Turns v about y, leaving its height: at heading 90 a step ahead {0, 0, 1} becomes {1, 0, 0}, the
// +x that Pose describes.
Point turn(const Point& v, double heading) {
  const double h = heading * std::numbers::pi / 180;
  return {v[0] * std::cos(h) + v[2] * std::sin(h), v[1], -v[0] * std::sin(h) + v[2] * std::cos(h)};
}
Point plus(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The references it hands out point into scene_. One goes stale when the array that holds it is
// replaced or has elements erased or inserted, so look an object up again after such an edit.
class Model {
 public:
  Model(std::string_view text, std::string file) : file_(std::move(file)) {
    try {
      scene_ = json::parse(text);
    } catch (const json::exception& e) {
      // Rethrown as std::runtime_error, the type the header promises, with the file's name in
      // front.
      throw std::runtime_error(file_ + ": " + e.what());
    }
    if (!scene_.contains("objects") || !scene_["objects"].is_array()) fail("", "objects", "not a list of objects");
  }

  json& objects() { return scene_["objects"]; }
  json& root(const std::string& name) { return child(objects(), name, name); }
  // Searches list itself, not deeper, and the first object of that name wins; path serves only the
  // message. fail does not return, so nothing follows it.
  json& child(json& list, const std::string& name, const std::string& path) {
    for (json& o : list)
      if (o.is_object() && o.value("name", "") == name) return o;
    fail(path, "name", "not found: a generated track is built on it");
  }
  json& children(json& o, const std::string& path) {
    if (!o.contains("children") || !o["children"].is_array()) fail(path, "children", "not a list of objects");
    return o["children"];
  }
  Point point(const json& o, const std::string& path, const char* key = "position") {
    // A missing key becomes null, which the check below rejects; indexing a const object by an
    // absent key is undefined in nlohmann::json.
    const json& v = o.contains(key) ? o[key] : json();
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(path, key, "not a vector [x, y, z]");
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
  }
  [[noreturn]] void fail(const std::string& path, const std::string& field, const std::string& message) const {
    throw std::runtime_error(file_ + ": object '" + path + "': field '" + field + "': " + message);
  }
  // ordered_json keeps the keys in the order they were read or added, so untouched parts keep the
  // model's order.
  std::string text() const { return scene_.dump(1) + "\n"; }

 private:
  std::string file_;
  json scene_;
};

// k counts the pen as 0: the layout's first piece comes with k = 1, is named piece2 and takes the
// second colour. With k = 8 the eight colours start again.
json piece(std::size_t k, const Piece& p) {
  json o = {{"name", "piece" + std::to_string(k + 1)},
            {"position", vec(p.start.at)},
            {"rotation", yaw(p.start.heading)},
            {"visual", {{"colour", kPieceColours[k % std::size(kPieceColours)]}}},
            {"physics", {{"kind", "static"}, {"friction", 0.4}, {"colliders", p.colliders}}}};
  return o;
}

// A trigger across the track, its box a little above the floor at the mark.
void standAt(json& o, const Mark& m) {
  o["position"] = vec(plus(m.pose.at, {0, 1, 0}));
  o["rotation"] = yaw(m.pose.heading);
}

// Throws logic_error, not the runtime_error of a bad model: here the lack is in the layout passed
// in.
const Mark& needMark(const TrackLayout& layout, const std::string& name) {
  const Mark* m = layout.mark(name);
  if (!m) throw std::logic_error("track layout without the mark '" + name + "'");
  return *m;
}

// A column from `top` down to the ground, as the model's own: its look and its radius.
json column(json model, const std::string& name, const Point& top, double ground) {
  // The position is the column's middle: a top at 6 over a ground at -20 gives a height of 26 and
  // a middle at -7. The minimum of 0.01 keeps the height positive when top is at or below the
  // ground.
  const double height = std::max(top[1] - ground, 0.01);
  model["name"] = name;
  model["position"] = vec({top[0], ground + height / 2, top[2]});
  model["visual"]["size"][1] = r4(height);
  return model;
}

// Keeps the first two posts as they are, replaces the rest with a pair of columns at each piece's
// start, and moves the finish arch to the finish mark.
void placeSupports(Model& m, const TrackLayout& layout, double ground) {
  json& decor = m.root("decor");
  json& supports = m.child(m.children(decor, "decor"), "supports", "decor/supports");
  json& posts = m.children(supports, "decor/supports");
  if (posts.size() < 2) m.fail("decor/supports", "children", "no posts under the pen");
  json kept = json::array({posts[0], posts[1]});  // the pen's
  const json model = posts[0];
  for (std::size_t k = 0; k < layout.pieces.size(); ++k)
    for (const int side : {-1, 1}) {
      const Pose& s = layout.pieces[k].start;
      // 2.55 to either side, just outside the track's half width of 2.25, then 0.1 down and 0.3
      // ahead, all turned with the piece. The names follow the pieces: post2l and post2r stand at
      // piece2.
      const Point at = plus(s.at, turn({side * (kTrackWidth / 2 + 0.3), -0.1, 0.3}, s.heading));
      kept.push_back(column(model, "post" + std::to_string(k + 2) + (side > 0 ? "r" : "l"), at, ground));
    }
  posts = std::move(kept);
  json& arch = m.child(m.children(decor, "decor"), "finisharch", "decor/finisharch");
  const Mark& finish = needMark(layout, "finish");
  arch["position"] = vec(finish.pose.at);
  arch["rotation"] = yaw(finish.pose.heading);
}

void placePodium(Model& m, const TrackLayout& layout, double ground) {
  // Where it stood from the model's resting spot it stands from ours, turned as it was.
  json& podium = m.root("poradi");
  const Point offset = minus(m.point(podium, "poradi"), m.point(m.root("resetcam"), "resetcam"));
  // The added 1 matches standAt, which will put resetcam that far above its mark, so the podium
  // keeps the model's exact offset from it.
  const Point at = plus(plus(needMark(layout, "resetcam").pose.at, {0, 1, 0}), offset);
  podium["position"] = vec(at);
  json& pillar = m.child(m.children(podium, "poradi"), "column", "poradi/column");
  const Point p = m.point(pillar, "poradi/column");
  // The pillar's top stays and its foot moves. Its heights are relative to the podium: with the
  // podium at -30 and the ground at -55, the ground is -25 here, so a top at 0 gives a height of
  // 25.
  const double top = p[1] + pillar["visual"]["size"][1].get<double>() / 2;
  pillar = column(pillar, "column", {p[0], top, p[2]}, ground - at[1]);
}

// Replaces the model's checkpoints with one for each "cp" mark, copied from the earliest in the
// list and numbered from 1 in the order of the marks.
void placeCheckpoints(Model& m, const TrackLayout& layout) {
  json& objects = m.objects();
  static const std::regex named("checkpoint[0-9]+");
  std::ptrdiff_t first = -1;
  json model;
  // Going backwards, an erase shifts only objects already visited, and the last match leaves first
  // and model at the lowest index.
  for (std::ptrdiff_t i = std::ssize(objects) - 1; i >= 0; --i)
    if (std::regex_match(objects[std::size_t(i)].value("name", ""), named)) {
      model = objects[std::size_t(i)];
      first = i;
      objects.erase(objects.begin() + i);
    }
  if (first < 0) m.fail("checkpoint1", "name", "not found: a generated track is built on it");
  int k = 0;
  for (const Mark& mark : layout.marks) {
    if (!mark.name.starts_with("cp")) continue;
    json cp = model;
    cp["name"] = "checkpoint" + std::to_string(++k);
    standAt(cp, mark);
    // The new ones stand together from the old first place: with first = 5, three marks go in at
    // 5, 6 and 7.
    objects.insert(objects.begin() + first + k - 1, std::move(cp));
  }
}

// The model's own leads stand along its way: ours stand along this one.
void placeLeads(Model& m, const TrackLayout& layout) {
  json& leads = m.children(m.root("leads"), "leads");
  if (leads.empty()) m.fail("leads", "children", "no checkpoint to copy");
  // Each new lead is a copy of this one with its own name, position and rotation; its other fields
  // carry over. All the old leads go.
  const json model = leads[0];
  json placed = json::array();
  for (const Mark& mark : layout.leads) {
    json lead = model;
    lead["name"] = mark.name;
    standAt(lead, mark);
    placed.push_back(std::move(lead));
  }
  leads = std::move(placed);
}

// Every component's "trackname" names this scene, so a race on it is saved as its own.
void rename(json& objects, const std::string& name) {
  // Descends through the children, and changes the field only where it exists.
  for (json& o : objects) {
    if (o.contains("components"))
      for (json& c : o["components"])
        if (c.contains("fields") && c["fields"].contains("trackname")) c["fields"]["trackname"] = name;
    if (o.contains("children")) rename(o["children"], name);
  }
}

}  // namespace

// Takes the first child of "track" as the pen, whatever its name. A pen at {0, 10, 0} gives a
// landing at {0, 7.5, -0.6}, heading 0.
Pose landing(std::string_view modelJson, const std::string& modelFile) {
  Model m(modelJson, modelFile);
  json& track = m.children(m.root("track"), "track");
  if (track.empty()) m.fail("track", "children", "no pen");
  const Point pen = m.point(track[0], "track/" + track[0].value("name", ""));
  return {{pen[0], pen[1] - kPenFall, pen[2] - kPenBack}, 0};
}

std::string trackScene(std::string_view modelJson, const std::string& modelFile, const TrackLayout& layout,
                       const std::string& name) {
  Model m(modelJson, modelFile);
  const double ground = layout.lowest - kGroundBelow;
  json& track = m.children(m.root("track"), "track");
  if (track.empty()) m.fail("track", "children", "no pen");
  // The pen stays first; the model's other pieces are dropped.
  json pieces = json::array({track[0]});
  for (std::size_t k = 0; k < layout.pieces.size(); ++k) pieces.push_back(piece(k + 1, layout.pieces[k]));
  track = std::move(pieces);
  placePodium(m, layout, ground);  // before the resting spot moves
  for (const auto& [object, mark] :
       {std::pair{"prefsdelete", "prefs"}, {"switch", "switch"}, {"finishline", "finish"}, {"resetcam", "resetcam"}})
    standAt(m.root(object), needMark(layout, mark));
  json& obstacle = m.root("obstacle");
  const Mark& rest = needMark(layout, "resetcam");
  // 3.5 above the mark, so 2.5 above the resetcam trigger, which stands 1 above it.
  obstacle["position"] = vec(plus(rest.pose.at, {0, 3.5, 0}));
  obstacle["rotation"] = yaw(rest.pose.heading);
  // This erases and inserts among the root objects, so the references track and obstacle must not
  // be used after it.
  placeCheckpoints(m, layout);
  placeLeads(m, layout);
  m.root("vybuch")["position"] = vec({0, ground, 0});
  placeSupports(m, layout, ground);
  rename(m.objects(), name);
  return m.text();
}

}  // namespace engine::content

namespace engine::content {

// Removes the AutoPress components from finish and finishT directly under Canvas. A scene without
// them is no error: it comes back with nothing removed.
std::string holdAtPodium(std::string_view sceneJson, const std::string& file) {
  Model m(sceneJson, file);
  for (nlohmann::ordered_json& root : m.objects()) {
    if (root.value("name", "") != "Canvas" || !root.contains("children")) continue;
    for (nlohmann::ordered_json& o : root["children"]) {
      const std::string name = o.value("name", "");
      if ((name != "finish" && name != "finishT") || !o.contains("components")) continue;
      auto& comps = o["components"];
      // erase returns the next element, so the iterator steps on only when nothing was removed.
      for (auto it = comps.begin(); it != comps.end();)
        it = it->value("class", "") == "AutoPress" ? comps.erase(it) : it + 1;
    }
  }
  return m.text();
}

// The "Next race" control (finishT, on the Canvas) loads the next scene: its SceneLoad's argument.
std::string chainTrack(std::string_view sceneJson, const std::string& file, const std::string& name,
                       const std::string& next) {
  Model m(sceneJson, file);
  json& finishT = m.child(m.children(m.root("Canvas"), "Canvas"), "finishT", "Canvas/finishT");
  bool chained = false;
  if (finishT.contains("components") && finishT["components"].is_array())
    for (json& c : finishT["components"]) {
      if (c.value("class", "") != "Button" || !c.contains("fields") || !c["fields"].contains("calls")) continue;
      for (json& call : c["fields"]["calls"])
        if (call.is_object() && call.value("operation", "") == "SceneLoad") {
          // Each SceneLoad call of each Button here gets the same argument; one is enough to count
          // as chained.
          call["argument"] = next;
          chained = true;
        }
    }
  if (!chained) m.fail("Canvas/finishT", "calls", "no SceneLoad call: nothing to load the next race with");
  rename(m.objects(), name);
  return m.text();
}

// Reads the model twice: the layout needs the landing before it can be drawn, and trackScene then
// edits a fresh copy.
std::string generateTrack(std::string_view modelJson, const std::string& modelFile, std::uint64_t candidate,
                          const std::string& name) {
  return trackScene(modelJson, modelFile, drawLayout(candidate, landing(modelJson, modelFile)), name);
}

}  // namespace engine::content
