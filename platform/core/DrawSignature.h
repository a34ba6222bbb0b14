#pragma once
// A fingerprint of what the stage would draw: every draw call, its transform, colour, alpha,
// image and text, hashed instead of drawn. Two equal fingerprints draw the same picture, so a
// backend can skip drawing and presenting a frame that would look exactly like the last one.
#include <cstdint>
#include <string_view>

#include "platform/core/Canvas.h"

namespace tv {

class Stage;

class SignatureCanvas : public Canvas {
  public:
    void fillRect(const Rect& local, const Transform& toScreen, Color color, double alpha,
                  double cornerRadius) override;
    void drawImage(const std::string& image, const Rect& local, const Transform& toScreen,
                   double alpha) override;
    void drawText(const TextBox& box, const Transform& toScreen, double alpha) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

    std::uint64_t value() const { return hash_; }

  private:
    void add(const void* data, std::size_t size);
    void add(double v) { add(&v, sizeof v); }
    void add(std::string_view s);
    void add(const Rect& r);
    void add(const Transform& t);

    std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
};

std::uint64_t drawSignature(const Stage& stage);

}  // namespace tv
