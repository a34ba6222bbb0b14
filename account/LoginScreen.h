#pragma once
// The login screen: the container "mcLogin" on the root, made afresh at every entry to "Login".
// It also hosts the forgot-password panel and the support mail link.
#include <memory>
#include <string>

#include "platform/core/Clip.h"
#include "platform/core/TextBox.h"

namespace tavora {

class AppRoot;

class LoginScreen : public tv::Container {
  public:
    explicit LoginScreen(AppRoot& root);

    // Makes a new login container, adds it to the root and builds its content.
    static std::shared_ptr<LoginScreen> enter(AppRoot& root);

    // The latest forgot-password reply; reset at every entry.
    std::string strMessageTYpe;
    std::string strMessageText;
    // The support mail link, prepared at every entry.
    std::string email;

    void check_tick_keeme();
    void CheckAuthenticity();
    void LoginSuccessONNewDB(const std::string& body);
    void CheckConnectivity();
    void CheckLogin();
    void DoRegister();
    void onClosepopup();
    void removeListeners_login();
    // The busy indicator in this container while a request is out.
    void ShowLoginPreloader();
    void assignListener();

    // Forgot password and support mail.
    void forget_normal_user();
    void forgotsubmitclick();
    void forgetSucessonNewDB(const std::string& body);
    void forgotcloseclick();
    void supportlink();

    tv::TextBox* userNameBox() const { return child<tv::TextBox>("UserId"); }
    tv::TextBox* passwordBox() const { return child<tv::TextBox>("Password"); }
    tv::Clip* tickBox() const { return child<tv::Clip>("keepme"); }
    tv::Container* forgotPanel() const { return child<tv::Container>("forgetpass_mc"); }

  private:
    void build();
    void prefill();
    void showMessage(const std::string& text);
    void showMessage(int catalogueId);
    // Leaves the screen: removes this container from the root.
    void removeFromRoot();
    std::shared_ptr<LoginScreen> self() {
        return std::static_pointer_cast<LoginScreen>(shared_from_this());
    }

    AppRoot& root_;
};

}  // namespace tavora
