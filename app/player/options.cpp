#include "options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace player {

namespace {

bool parseUnsigned(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out) && out > 0 && out <= 10;
}

}  // namespace

const char* usage() {
  return "usage: marbles [options]\n"
         "  --scenes DIR      scene files (default: the game's scenes/)\n"
         "  --scene NAME      first scene (default: Menu)\n"
         "  --headless        run without a window (the only host for now)\n"
         "  --frames N        stop after N frames (default: 600)\n"
         "  --dt SECONDS      fixed frame duration, 0 < SECONDS <= 10 (default: 1/60)\n"
         "  --seed N          seed of the random source (default: 0)\n"
         "  --store PATH      saved state file; :memory: keeps nothing\n"
         "                    (default: $XDG_DATA_HOME/marbles/save.db or ~/.local/share/marbles/save.db)\n"
         "  --fresh-store     start afresh from an unreadable saved state, keeping a backup\n"
         "  --press NAME@F    press the control object NAME at frame F (1 = first); repeatable\n"
         "  --dump-store      at exit print every stored key as key<TAB>int|string<TAB>value\n"
         "  --check           check every scene, list errors and unset references, and exit\n"
         "  --autoplay        play a whole tournament, pressing the controls the scenes mark, and\n"
         "                    print it; the default when none of --frames, --press, --scene and\n"
         "                    --dump-store is given (seed from the clock unless --seed; saved state\n"
         "                    in a temporary store unless --store)\n"
         "  --help            this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultScenes,
                                    std::string& error) {
  Options o;
  o.scenesDir = defaultScenes;
  bool fixedRun = false;  // options that ask for a run of fixed frames
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto flag = [&](bool& target) {
      if (inlineValue) {
        error = "option " + arg + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      ok = flag(o.help);
    } else if (arg == "--headless") {
      ok = flag(o.headless);
    } else if (arg == "--fresh-store") {
      ok = flag(o.freshStore);
    } else if (arg == "--dump-store") {
      ok = flag(o.dumpStore);
    } else if (arg == "--check") {
      ok = flag(o.check);
    } else if (arg == "--autoplay") {
      ok = flag(o.autoplay);
    } else if (arg == "--scenes") {
      ok = takeValue() && !value.empty();
      if (ok) o.scenesDir = value;
      else if (error.empty()) error = "--scenes needs a directory";
    } else if (arg == "--scene") {
      ok = takeValue() && !value.empty();
      if (ok) o.scene = value;
      else if (error.empty()) error = "--scene needs a scene name";
    } else if (arg == "--store") {
      ok = takeValue() && !value.empty();
      if (ok) o.store = value;
      else if (error.empty()) error = "--store needs a path or :memory:";
    } else if (arg == "--frames") {
      ok = takeValue() && parseUnsigned(value, o.frames);
      if (!ok && error.empty()) error = "--frames needs a whole number >= 0, not '" + value + "'";
    } else if (arg == "--seed") {
      ok = takeValue() && parseUnsigned(value, o.seed);
      o.seedGiven = ok;
      if (!ok && error.empty()) error = "--seed needs a whole number >= 0, not '" + value + "'";
    } else if (arg == "--dt") {
      ok = takeValue() && parseSeconds(value, o.dt);
      if (!ok && error.empty()) error = "--dt needs seconds, 0 < SECONDS <= 10, not '" + value + "'";
    } else if (arg == "--press") {
      ok = takeValue();
      const std::size_t at = value.rfind('@');
      Press p;
      if (ok) ok = at != std::string::npos && at > 0 && parseUnsigned(value.substr(at + 1), p.frame) && p.frame >= 1;
      if (ok) {
        p.control = value.substr(0, at);
        o.presses.push_back(p);
      } else if (error.empty()) {
        error = "--press needs NAME@FRAME with FRAME >= 1, not '" + value + "'";
      }
    } else {
      error = "unknown option '" + args[i] + "'";
      ok = false;
    }
    if (!ok) return std::nullopt;
    if (arg == "--frames" || arg == "--press" || arg == "--scene" || arg == "--dump-store") fixedRun = true;
  }
  if (!fixedRun) o.autoplay = true;
  return o;
}

}  // namespace player
