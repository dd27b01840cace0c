#pragma once

// The heads-up display's booster icons.
enum class UI_BOOSTER_TYPE : int { SHIELD = 0, HELI = 1, DASH = 2, DBCOIN = 3, AIRSTRIKE = 4, FULLDASH = 5, END = 6 };

// One booster icon of the booster bar. Least form: how an icon enters the bar.
class BoosterItem {
public:
    enum class APPEAR_TYPE : int { FLY_FROM_LEFT = 0, FLY_FROM_GROUND = 1 };
};
