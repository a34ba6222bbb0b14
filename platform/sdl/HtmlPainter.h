#pragma once
// Lays HTML out and paints it for the web view: litehtml decides where everything goes, this
// draws it with the renderer (fonts from the asset folder, colours, borders, images).
#include <litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/render/FontCache.h"
#include "platform/sdl/web/WebFonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tv {

class SdlCanvas;

class HtmlPainter final : public litehtml::document_container {
  public:
    // Where a painted page goes: document pixels times `scale` plus `origin`, in window pixels.
    struct Target {
        SdlCanvas* canvas = nullptr;
        double scale = 1;
        double originX = 0, originY = 0;
    };
    std::function<void(const std::string& url)> onLink;         // a link was followed
    std::function<void(const std::string& url)> onImageWanted;  // an image should be fetched

    HtmlPainter(SDL_Renderer* renderer, std::string assetDir);
    ~HtmlPainter();
    HtmlPainter(const HtmlPainter&) = delete;
    HtmlPainter& operator=(const HtmlPainter&) = delete;

    void setViewportSize(int w, int h) { clientW_ = w, clientH_ = h; }
    void setTarget(const Target& target) { target_ = target; }
    const std::string& baseUrl() const { return baseUrl_; }
    std::string resolve(const std::string& url) const;
    // The bytes of an image asked for through onImageWanted; true when they made a picture.
    // Only a picture whose header declares a size within the bounds is decoded.
    bool imageArrived(const std::string& url, const std::string& bytes);
    // Lets go of every picture and measured word: a new page starts with none.
    void forgetPage();
    std::size_t imageBytes() const { return imageBytes_; }  // decoded, of every picture held

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* face, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "Andika"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                      const litehtml::position& pos, bool root) override;
    void set_caption(const char* caption) override { caption_ = caption ? caption : ""; }
    const std::string& caption() const { return caption_; }
    void set_base_url(const char* base) override;
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char* url, const litehtml::element::ptr&) override;
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                  bool) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const char*, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

    void setBaseUrl(const std::string& url) { baseUrl_ = url; }

  private:
    struct Font {
        TextFormat format;
        std::string families;  // as the page's font-family has it
    };
    TTF_Font* ttf(const Font& font, int pixelSize);
    struct Image {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool requested = false;
    };
    void fill(const litehtml::position& pos, litehtml::web_color color, int radius = 0);
    struct Glyphs {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // Words drawn at a font, colour and size, kept between frames.
    const Glyphs& glyphs(const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                         int pixelSize);
    void dropGlyphs();

    SDL_Renderer* renderer_;
    FontCache fonts_;
    SystemFonts systemFonts_;
    std::vector<Font> pageFonts_;
    std::map<std::string, Image> images_;
    std::size_t imageBytes_ = 0;
    std::map<std::string, Glyphs> glyphs_;
    std::unordered_map<std::string, int> widths_;  // by font and text
    std::string baseUrl_;
    std::string caption_;
    int clientW_ = 0, clientH_ = 0;
    int clips_ = 0;
    Target target_;
};

// The default look of HTML elements (which boxes are blocks, heading sizes, margins...).
extern const char* const kMasterStylesheet;

}  // namespace tv
