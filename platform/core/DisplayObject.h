#pragma once
// The display tree: named objects with a transform, containers with ordered children, masks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace tv {

class Container;
class Canvas;
class Stage;

enum class PointerEventType { Press, Release, Click, Leave };

struct PointerEvent {
    PointerEventType type;
    Point stagePoint;
    class DisplayObject* target = nullptr;  // the listening object the event is delivered to
};

using PointerHandler = std::function<void(const PointerEvent&)>;
using ListenerId = unsigned long;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(std::string name = {}) : name(std::move(name)) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    std::string name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;

    Container* parent() const { return parent_; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    // Transform from this object's coordinates into its parent's.
    Transform localTransform() const;
    // Transform from this object's coordinates into the stage's (design units).
    Transform stageTransform() const;
    Point localToStage(Point p) const { return stageTransform().apply(p); }
    Point stageToLocal(Point p) const { return stageTransform().inverted().apply(p); }

    // Content box in the object's own coordinates (children included for containers).
    virtual Rect contentBounds() const { return {}; }
    // Bounds of this object in the coordinates of `space` (nullptr: the stage).
    Rect boundsIn(const DisplayObject* space) const;
    // Displayed size in the parent's coordinates.
    double width() const;
    double height() const;

    // Pointer listeners. Handlers may attach and detach at any time, also while dispatching.
    ListenerId on(PointerEventType type, PointerHandler handler);
    void off(ListenerId id);
    void offAll(PointerEventType type);
    bool listensTo(PointerEventType type) const;
    virtual bool wantsPointer() const { return !listeners_.empty(); }
    void dispatchPointer(const PointerEvent& event);

    // True when the stage point lies on the drawn content of this object (not its children).
    virtual bool hitsContent(Point stagePoint) const;

    virtual void render(Canvas& canvas, const Transform& toScreen, double alpha) const;

  protected:
    virtual void renderContent(Canvas&, const Transform&, double) const {}
    // Called when this object (and so its subtree) joins or leaves a stage.
    virtual void attached() {}
    virtual void detached() {}

  private:
    friend class Container;
    struct Listener {
        ListenerId id;
        PointerEventType type;
        PointerHandler handler;
    };
    void setParent(Container* p);
    Container* parent_ = nullptr;
    std::vector<Listener> listeners_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Container : public DisplayObject {
  public:
    using DisplayObject::DisplayObject;
    ~Container() override;

    // Adds on top; an object that has a parent is moved here.
    DisplayObject* addChild(DisplayPtr child);
    DisplayObject* addChildAt(DisplayPtr child, std::size_t index);
    // Removes and returns the child (nullptr when it is not a child).
    DisplayPtr removeChild(DisplayObject* child);
    void removeAllChildren();
    DisplayObject* getChildByName(const std::string& name) const;
    template <class T>
    T* child(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Looks a path up: "mcLogin/Password".
    DisplayObject* find(const std::string& path) const;
    bool contains(const DisplayObject* child) const;
    void bringToTop(DisplayObject* child);
    std::size_t indexOf(const DisplayObject* child) const;
    const std::vector<DisplayPtr>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size(); }

    // A child whose bounds (and so its scale) decide how much of this container shows.
    void setMask(DisplayObject* child) { mask_ = child; }
    DisplayObject* mask() const { return mask_; }

    Rect contentBounds() const override;
    // A container is hit through its children only.
    bool hitsContent(Point) const override { return false; }
    void render(Canvas& canvas, const Transform& toScreen, double alpha) const override;

  protected:
    void attached() override;
    void detached() override;

  private:
    std::vector<DisplayPtr> children_;
    DisplayObject* mask_ = nullptr;
};

// A filled rectangle, optionally with a border: backdrops, bars, hit areas.
class RectShape : public DisplayObject {
  public:
    RectShape(std::string name, Size size, Color fill, double cornerRadius = 0)
        : DisplayObject(std::move(name)), size(size), fill(fill), cornerRadius(cornerRadius) {}
    Size size;
    Color fill;
    double cornerRadius = 0;
    Rect contentBounds() const override { return {0, 0, size.w, size.h}; }

  protected:
    void renderContent(Canvas& canvas, const Transform& t, double alpha) const override;
};

// An image from the asset folder, drawn at `size` design units.
class Bitmap : public DisplayObject {
  public:
    Bitmap(std::string name, std::string image, Size size)
        : DisplayObject(std::move(name)), image(std::move(image)), size(size) {}
    std::string image;
    Size size;
    Rect contentBounds() const override { return {0, 0, size.w, size.h}; }

  protected:
    void renderContent(Canvas& canvas, const Transform& t, double alpha) const override;
};

// Bounding-box overlap of two objects, both measured in stage coordinates.
bool overlaps(const DisplayObject& a, const DisplayObject& b);

}  // namespace tv
