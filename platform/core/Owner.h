#pragma once
// Anything that calls back later (timers, tweens, waits, requests, frame callbacks) holds an
// Owner: a weak handle on the object the callback belongs to. Once that object is gone the
// callback is dropped, so a late reply can never touch freed memory.
#include <memory>

namespace tv {

class Owner {
  public:
    Owner() = default;  // owned by nobody: lives as long as the runtime
    template <class T>
    Owner(const std::shared_ptr<T>& p)
        : weak_(std::static_pointer_cast<const void>(std::shared_ptr<const T>(p))), owned_(true) {}
    template <class T>
    Owner(const std::weak_ptr<T>& p) : Owner(p.lock()) {}

    bool alive() const { return !owned_ || !weak_.expired(); }

  private:
    std::weak_ptr<const void> weak_;
    bool owned_ = false;
};

// Wraps a callable so that it does nothing once its owner is gone.
template <class F>
auto guarded(Owner owner, F f) {
    return [owner, f = std::move(f)](auto&&... args) {
        if (owner.alive()) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace tv
