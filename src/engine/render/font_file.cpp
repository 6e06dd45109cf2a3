/*
 * Asks fontconfig for the font file of a family and accepts the answer only if it has that very
 * name, or, in a build without fontconfig, just reports that it cannot look.
 */
#include "engine/render/font_file.h"

#ifdef MARBLES_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine::render {

#ifdef MARBLES_HAVE_FONTCONFIG

std::filesystem::path systemFontFile(std::string_view family, std::string& error) {
  error.clear();
  // The pattern call needs a terminated string, which a string_view does not promise.
  const std::string name(family);
  // A configuration of our own, freed after the one look-up, rather than fontconfig's
  // process-wide one, which it never frees.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig cannot read its configuration";
    return {};
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have run on the pattern, the configuration's rules
  // before the defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::filesystem::path file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  // A match is merely the nearest font, so its first family name is compared, case included:
  // "dejavu sans" is refused if the match says "DejaVu Sans".
  if (!match) {
    error = "fontconfig finds no font at all";
  } else if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
             name != reinterpret_cast<const char*>(matchedFamily) ||
             FcPatternGetString(match, FC_FILE, 0, &matchedFile) != FcResultMatch) {
    error = "fontconfig finds no font of the family '" + name + "' (Debian: fonts-dejavu-core)";
  } else {
    file = reinterpret_cast<const char*>(matchedFile);
  }
  // The matched strings belong to this pattern; file already holds its own copy.
  if (match) FcPatternDestroy(match);
  FcConfigDestroy(config);
  return file;
}

#else

std::filesystem::path systemFontFile(std::string_view family, std::string& error) {
  error = "this build has no fontconfig to find the font '" + std::string(family) + "' with";
  return {};
}

#endif

}  // namespace engine::render
