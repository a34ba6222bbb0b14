#pragma once
// The fonts a page asks for by name. Andika, the game's own font, draws everything by default;
// a family the page names is looked up on the system with fontconfig, which offers its nearest
// installed font when the named one is missing (a page in Tahoma gets a sans-serif face).
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace tv {

struct SystemFont {
    std::string path;  // empty: draw in Andika
    int index = 0;     // the face inside a collection file
    int style = 0;     // what the font engine adds (TTF_STYLE_BOLD, TTF_STYLE_ITALIC)
    bool operator==(const SystemFont&) const = default;
};

// The file that draws a CSS font-family list: the first family of the list that is installed
// ("sans-serif" and "Andika" mean Andika); when none is, fontconfig's choice for the first
// family named; Andika when the list names none or fontconfig has nothing.
SystemFont matchSystemFont(const std::string& families, bool bold, bool italic);

class SystemFonts {
  public:
    SystemFonts() = default;
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    const SystemFont& match(const std::string& families, bool bold, bool italic);
    // nullptr when the file cannot be opened at that size.
    TTF_Font* open(const SystemFont& font, int pixelSize, bool underline);

  private:
    void closeAll();
    std::map<std::tuple<std::string, bool, bool>, SystemFont> matches_;
    std::map<std::tuple<std::string, int, int, int, bool>, TTF_Font*> open_;
};

}  // namespace tv
