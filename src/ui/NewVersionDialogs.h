#pragma once

#include "online/framework/NewVersionScreen.h"

// The new-version check's questions and notices, shown with the game's own dialogs and loading screen.
class NewVersionDialogs : public NewVersionScreen::Dialogs {
public:
    void ShowLoading() override;
    void HideLoading() override;
    bool IsInTransition() const override;
    void ShowQuestion(const std::string& title, const std::string& message, std::function<void()> onYes,
                      std::function<void()> onNo) override;
    void ShowKeptOK(const std::string& title, const std::string& message, std::function<void()> onOK,
                    std::function<void()> onBack) override;
};
