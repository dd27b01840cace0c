#pragma once

// The pre-run booster offer. Least form: the ways its buttons may let the player take a booster, which the
// buttons' faces show.
class PopupBooster {
public:
    enum class EBoosterMode : int { Medal = 0, Ads = 1, Free = 2, Ads_Disable = 3 };
};
