#pragma once
// Open fonts by family, face and pixel size. A family's faces are files in the asset folder's
// fonts/ ("Andika-Regular.ttf", "Andika-Bold.ttf", ...); a face without a file of its own is
// made from another by the font engine's styles. Unknown families fall back to Andika.
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/TextBox.h"

typedef struct _TTF_Font TTF_Font;

namespace tv {

class FontCache {
  public:
    explicit FontCache(std::string assetDir);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr when no file of the family (nor the fallback) can be opened; reported once.
    TTF_Font* font(const TextFormat& format, int pixelSize);

  private:
    using Key = std::tuple<std::string, int, bool, bool, bool>;
    TTF_Font* open(const TextFormat& format, int pixelSize);
    void closeAll();

    std::string assetDir_;
    std::map<Key, TTF_Font*> fonts_;
    std::set<std::string> reported_;
    bool initialised_ = false;
};

}  // namespace tv
