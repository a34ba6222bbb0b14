// The display tree as JSON, as the automation driver and the browser build's test hooks read it.
#include "platform/core/DisplayTreeJson.h"

#include "platform/core/Clip.h"
#include "platform/core/Json.h"
#include "platform/core/TextBox.h"

namespace tv {

namespace {

// The first match wins, so a class derived from Container has to be tested before Container
// itself, or it would be reported as "container".
const char* kindOf(const DisplayObject& o) {
    if (dynamic_cast<const Clip*>(&o)) return "clip";
    if (dynamic_cast<const TextBox*>(&o)) return "text";
    if (dynamic_cast<const Bitmap*>(&o)) return "bitmap";
    if (dynamic_cast<const RectShape*>(&o)) return "rect";
    if (dynamic_cast<const Container*>(&o)) return "container";
    return "object";
}

// Walks the tree depth first. Bounds are taken in stage coordinates at every level, so a child's x
// and y are not relative to its parent's.
JsonValue treeOf(const DisplayObject& o) {
    Rect r = o.boundsIn(nullptr);
    JsonValue node = {{"name", o.name},
                      {"kind", kindOf(o)},
                      {"x", jsonNumberValue(r.x)},
                      {"y", jsonNumberValue(r.y)},
                      {"w", jsonNumberValue(r.w)},
                      {"h", jsonNumberValue(r.h)},
                      {"visible", o.visible}};
    // Written only when it differs from 1; a reader has to take a missing "alpha" as 1.
    if (o.alpha != 1) node["alpha"] = jsonNumberValue(o.alpha);
    if (auto* clip = dynamic_cast<const Clip*>(&o)) {
        node["frame"] = clip->currentFrame();
        node["label"] = clip->currentLabel();
    }
    if (auto* box = dynamic_cast<const TextBox*>(&o)) node["text"] = box->displayText();
    if (auto* c = dynamic_cast<const Container*>(&o); c && c->numChildren()) {
        // This reference points into node, whose members sit in a vector, so adding another key to
        // node during the loop would leave it dangling. Leaves and empty containers get no
        // "children" key.
        JsonValue& children = node["children"] = JsonValue::array();
        for (auto& child : c->children()) children.push_back(treeOf(*child));
    }
    return node;
}

}  // namespace

std::string displayTreeJson(const DisplayObject& root) { return jsonText(treeOf(root)); }

}  // namespace tv
