/*
 * Hashes draw calls in place of drawing them. drawSignature runs the stage's normal rendering into
 * a fresh SignatureCanvas, whose overrides feed a call tag and then the arguments into one running
 * hash. Each byte is mixed into the value so far, so the order of the calls counts as well as
 * their content. An argument that affects the picture has to be added in its override, or a change
 * to it goes unnoticed.
 */
#include "platform/core/DrawSignature.h"

#include "platform/core/Stage.h"
#include "platform/core/TextBox.h"

namespace tv {

namespace {

// One tag a call, so that different calls with the same numbers never hash alike.
enum Call : unsigned char { kFill = 1, kImage, kText, kPushClip, kPopClip };

}  // namespace

void SignatureCanvas::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // FNV-1a: xor the byte in first, then multiply. The product is meant to wrap around at 64
    // bits.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
}

void SignatureCanvas::add(std::string_view s) {
    // The length goes in first to mark where the string ends; by bytes alone, "ab" then "c" would
    // hash like "a" then "bc".
    add(double(s.size()));
    add(s.data(), s.size());
}

void SignatureCanvas::add(const Rect& r) {
    for (double v : {r.x, r.y, r.w, r.h}) add(v);
}

void SignatureCanvas::add(const Transform& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) add(v);
}

void SignatureCanvas::fillRect(const Rect& local, const Transform& toScreen, Color color,
                               double alpha, double cornerRadius) {
    Call call = kFill;
    add(&call, 1);
    add(local);
    add(toScreen);
    // Color is four single bytes without padding, so the whole object can be hashed as it lies in
    // memory.
    add(&color, sizeof color);
    add(alpha);
    add(cornerRadius);
}

void SignatureCanvas::drawImage(const std::string& image, const Rect& local,
                                const Transform& toScreen, double alpha) {
    Call call = kImage;
    add(&call, 1);
    add(image);
    add(local);
    add(toScreen);
    add(alpha);
}

void SignatureCanvas::drawText(const TextBox& box, const Transform& toScreen, double alpha) {
    Call call = kText;
    add(&call, 1);
    add(box.displayText());
    add(toScreen);
    add(alpha);
    add(box.size.w);
    add(box.size.h);
    const TextFormat& f = box.format;
    add(f.font);
    add(f.size);
    // Focus counts only together with editable, so the focus state of a read-only box does not
    // change the signature.
    bool flags[] = {f.bold,
                    f.italic,
                    f.underline,
                    f.smooth,
                    box.border,
                    box.wordWrap,
                    box.multiline,
                    box.background.has_value(),
                    box.focused() && box.editable};
    add(flags, sizeof flags);
    add(&f.color, sizeof f.color);
    add(&f.align, sizeof f.align);
    if (box.background) add(&*box.background, sizeof *box.background);
}

void SignatureCanvas::pushClip(const Rect& screen) {
    Call call = kPushClip;
    add(&call, 1);
    add(screen);
}

// The tag alone is enough, and it is needed: where the pop falls among the other calls decides
// which of them are clipped.
void SignatureCanvas::popClip() {
    Call call = kPopClip;
    add(&call, 1);
}

std::uint64_t drawSignature(const Stage& stage) {
    SignatureCanvas canvas;
    stage.renderAll(canvas);
    return canvas.value();
}

}  // namespace tv
