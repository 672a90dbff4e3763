// FreeType opened on the face the engine's fonts use, at the size of one of our faces: the
// reference the text benchmarks time beside.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "platform/fonts.h"

namespace bench {

class FreeTypeReference {
 public:
  explicit FreeTypeReference(sf::platform::FontFace* ours) {
    const std::string file = sf::platform::FontFamilyFile("IPAGothic");
    ok_ = ours != nullptr && FT_Init_FreeType(&library_) == 0 &&
          FT_New_Face(library_, file.c_str(), 0, &face_) == 0 &&
          FT_Set_Char_Size(face_, 0, sf::platform::FontFaceEm64(ours), 72, 72) == 0;
  }
  ~FreeTypeReference() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreeTypeReference(const FreeTypeReference&) = delete;
  FreeTypeReference& operator=(const FreeTypeReference&) = delete;

  bool ok() const { return ok_; }
  FT_Face face() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

}  // namespace bench
