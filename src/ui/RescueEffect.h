#pragma once

#include <string>

#include "ui/UIElement.h"

// The full-screen banner that announces a rescued hero. Least form: it loads nothing and shows nothing, so a
// rescue never waits for it.
class RescueEffect : public UIElement {
public:
    void LoadData(const std::string& heroId) { (void)heroId; }
    void UnloadData() {}
    void SetAnchor(int preset) { (void)preset; }
    void Show() {}
    bool IsShowing() const { return false; }
};

REGISTER_COMPONENT(RescueEffect);
