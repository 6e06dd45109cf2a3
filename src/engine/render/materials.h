#pragma once

// What surfaces are made of: flags of equal stripes as rows of one palette texture (so every
// marble can share one draw), and images by name from the images folder.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/scene/visual.h"

namespace engine::render {

using ErrorSink = std::function<void(const std::string&)>;

// Scene colours are given as displayed (sRGB); shading works in linear light.
float linearFromSrgb(float c);

// Gives the bound 2D texture its mipmaps, filtered and repeating: images and the grain's noise.
void mipmapRepeating();

class StripePalette {
 public:
  static constexpr int kMaxStripes = 16;  // a flag with more keeps its first sixteen

  StripePalette() = default;
  ~StripePalette();
  StripePalette(const StripePalette&) = delete;
  StripePalette& operator=(const StripePalette&) = delete;

  // The row of these stripes, added on first use; their count is min(size, kMaxStripes).
  int row(const scene::Stripes& stripes);
  // Uploads new rows and binds the palette to the active texture unit.
  void bind();

 private:
  std::map<std::string, int> rows_;  // key: the stripes' colours as bytes
  std::vector<unsigned char> texels_;
  int uploadedRows_ = 0;
  int capacity_ = 0;
  GLuint texture_ = 0;
};

class ImageLibrary {
 public:
  // dir holds NAME.png for every texture name, and pictures (when given) those the game made
  // itself, looked in where dir has none; problems go to errors once per name.
  ImageLibrary(std::filesystem::path dir, ErrorSink errors, std::filesystem::path pictures = {});
  ~ImageLibrary();
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;

  // The texture of an image name, loaded on first use; 0 when it cannot be read.
  GLuint texture(const std::string& name);

 private:
  GLuint load(const std::string& name);

  std::filesystem::path dir_;
  ErrorSink errors_;
  std::filesystem::path pictures_;
  std::map<std::string, GLuint> textures_;
};

}  // namespace engine::render
