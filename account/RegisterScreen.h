#pragma once
// The registration screen: the container "mcRegister" inside the outer container "mcParent" on
// the root, both made afresh at every entry to "Register".
#include <memory>
#include <string>

#include "platform/core/Clip.h"
#include "platform/core/TextBox.h"

namespace tavora {

class AppRoot;

class RegisterScreen : public tv::Container {
  public:
    explicit RegisterScreen(AppRoot& root);

    // Makes both containers, adds the outer one to the root and builds the content.
    static std::shared_ptr<RegisterScreen> enter(AppRoot& root);

    // The three boxes as read at the latest submission.
    std::string strFirstName, strPassword, strEmailId;

    void RegisterTeacher();
    void checkData();
    bool validateEmail1();
    bool validPass();
    void showErrorMessage1(const std::string& text);
    void showErrorMessage1(int catalogueId);
    void showRegistrationResult(const std::string& body);
    void checkConnectivity1();
    void onClosepopup1();
    void onClosepopupReg();
    void onClosepopuponSIgnUP();
    void whysignupclick();
    void whysignupclose_click();
    void informationClose1();
    void removeListeners_registration();
    // The busy indicator in this container while a request is out.
    void ShowPreloader();
    void assignListener_registration();

    tv::TextBox* box(const std::string& name) const { return child<tv::TextBox>(name); }

  private:
    void build();
    void accept();
    void armSubmit();
    void leaveToLogin();
    std::shared_ptr<RegisterScreen> self() {
        return std::static_pointer_cast<RegisterScreen>(shared_from_this());
    }

    AppRoot& root_;
};

}  // namespace tavora
