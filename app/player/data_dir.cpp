/*
 * Finds the data directory by trying places in a fixed order and stopping at the first that is a
 * directory. findDataDir works from the path executablePath gives, and reports failure in the
 * result's error text rather than by throwing.
 */
#include "data_dir.h"

#include <optional>
#include <system_error>

#include "engine/host/data_file.h"

namespace player {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  // An error while looking counts as no directory.
  return !p.empty() && fs::is_directory(p, ec);
}

constexpr std::size_t kMostMarkerBytes = 4096;  // one path

// The marker's first line, without trailing blanks; empty when there is no marker.
fs::path markedDirectory(const fs::path& marker) {
  std::string why;
  const std::optional<std::string> text = engine::readDataFile(marker, why, kMostMarkerBytes);
  if (!text) return {};
  // Without a newline, find gives npos and the whole text is the line.
  std::string line = text->substr(0, text->find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

std::string quoted(const fs::path& p) {
  // Appending, not "'" + s: GCC 12 at -O3 warns falsely (-Wrestrict) on the concatenation.
  std::string out(1, '\'');
  out += p.string();
  out += '\'';
  return out;
}

}  // namespace

DataDir findDataDir(const char* env, const fs::path& executable, const fs::path& fromBin) {
  // A value that is set settles the search either way: a wrong one is an error and does not fall
  // through to the other places.
  if (env && *env) {
    if (isDirectory(env)) return {fs::path(env), ""};
    return {{}, std::string(kDataEnv) + " names " + quoted(env) + ", which is not a directory"};
  }
  if (executable.empty())
    return {{},
            "no game data: the program cannot tell where it is; set " + std::string(kDataEnv) + " or give --scenes"};
  const fs::path bin = executable.parent_path();
  // For /opt/bin/marbles and ../share/marbles this gives /opt/share/marbles, which also reads
  // better in the error text.
  const fs::path installed = (bin / fromBin).lexically_normal();
  if (isDirectory(installed)) return {installed, ""};
  const fs::path marker = bin / kBuildTreeMarker;
  const fs::path marked = markedDirectory(marker);
  if (isDirectory(marked)) return {marked, ""};
  std::string error = "no game data: " + quoted(installed) + " is not a directory";
  if (!marked.empty()) error += ", nor " + quoted(marked) + " (named by " + quoted(marker) + ")";
  return {{}, error + "; set " + kDataEnv + " or give --scenes"};
}

fs::path executablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  const std::string given = argv0 ? argv0 : "";
  // A bare name was found through PATH, so joining it to the working directory would point at the
  // wrong place.
  if (given.find('/') == std::string::npos) return {};
  return fs::absolute(given, ec);
}

}  // namespace player
