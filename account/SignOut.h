#pragma once
// The home screen's sign-out button and its confirmation dialog `signout_mc`.
#include <memory>
#include <string>

namespace tv {
class Container;
class DisplayObject;
}  // namespace tv

namespace tavora {

class AppRoot;

inline constexpr const char* kSignOutQuestion = " ,do you want to Sign out?";

// Holds the dialog made for one visit of the home screen and answers its buttons.
class SignOut : public std::enable_shared_from_this<SignOut> {
  public:
    SignOut(AppRoot& root, std::shared_ptr<tv::DisplayObject> dialog)
        : root_(root), mc_signout(std::move(dialog)) {}

    void signoutclick();
    void onYesSign_mc();
    void onNoSign_mc();

  private:
    void removeDialog();
    AppRoot& root_;
    std::shared_ptr<tv::DisplayObject> mc_signout;
};

// Makes a new sign-out dialog and arms the home screen's `signout` button with it.
void armSignOut(AppRoot& root, tv::Container& home);

}  // namespace tavora
