#pragma once

#include <functional>
#include <string>

#include "progression/SoundDefine.h"

class PopupScene;

// The dialogs the run menus and the main menu open: a question with a confirm action, a message with an OK
// action, and the standard error messages. Each takes localisation keys and answers none when the push was
// refused (the menu stack in a transition), in which case no action will ever run.
namespace MenuDialogs {

using Action = std::function<void()>;

// Yes runs confirm once the dialog has gone; no and the back key only close it.
PopupScene* AskQuestion(const std::string& titleKey, const std::string& textKey, Action confirm);
// OK and the back key run ok once the dialog has gone; opened runs when it is open on the stack.
PopupScene* ShowMessage(const std::string& titleKey, const std::string& textKey, Action ok = nullptr,
                        Action opened = nullptr);
// Already localised title and text.
PopupScene* ShowMessageText(const std::string& title, const std::string& text, Action ok = nullptr,
                            Action opened = nullptr);
// The error sound and the no-internet message.
void ShowNoInternet();
// The generic error message with its sound, over an already localised text.
void ShowError(const std::string& text);
// A video that cannot be shown: the no-ads message while online, else the no-internet one, with the error
// sound; opened and closed run when the dialog is up and when it has gone.
void ShowAdsError(Action opened = nullptr, Action closed = nullptr);

}  // namespace MenuDialogs

namespace MenuDialogs {

// A share or an unlock that needs Facebook: the loading screen, a check of the connection (the no-internet
// message when it fails), and a log-in when the player is not logged in yet. loggedIn runs when he already was;
// justLoggedIn, with the log-in's error text (empty), when the log-in succeeded; either hides the loading
// screen when it is done. A failed log-in shows the error message; a cancelled one only hides the loading screen.
// alive says whether the menu that asked is still there to hear the answer.
void WithFacebook(const void* key, std::function<bool()> alive, Action loggedIn,
                  std::function<void(const std::string&)> justLoggedIn);

}  // namespace MenuDialogs
