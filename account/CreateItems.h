#pragma once
// The screen builder the account screens use.
namespace tavora {

class AppRoot;

class CreateItems {
public:
    explicit CreateItems(AppRoot& root) : root_(root) {}

private:
    [[maybe_unused]] AppRoot& root_;
};

}  // namespace tavora
