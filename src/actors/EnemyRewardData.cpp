/*
 * Works out what a killed enemy pays by holding one random roll against the reward table. The
 * overload without a step only looks up the tutorial progress and hands over to the other, which
 * does the drawing.
 */
#include "actors/EnemyRewardData.h"

#include "core/Game.h"
#include "engine/platform/Random.h"

// Range leaves out its upper bound, so the + 1 lets AmountMax itself be drawn: amounts 2 to 4 ask
// for Range(2, 5).
int32_t EnemyMedalReward::GetAmount() const { return engine::Random::Range(AmountMin, AmountMax + 1); }

void EnemyRewardData::GetReward(std::vector<RewardResult>& result, int tutorialStep) const {
    const int taught = static_cast<int>(Game::TutorialStep::AIRSTRIKE_TUTORIAL) |
                       static_cast<int>(Game::TutorialStep::FRENZY_TUTORIAL);
    // Both bits must be set, not just one: with 4 and 8 the mask is 12, so step 4 fails while step
    // 13 passes.
    const bool powerUpsTaught = (tutorialStep & taught) == taught;
    // The one percent draw of the kill comes first; then one amount per band that pays.
    const int roll = engine::Random::Range(0, 100);
    result.clear();
    for (const EnemyMedalReward& band : data) {
        // The start belongs to the band and the end does not: a band from 0 to 30 pays on 0
        // through 29, and a neighbour starting at 30 does not overlap it.
        if (roll < band.PercentStart || roll >= band.PercentEnd) continue;
        const auto kind = static_cast<int32_t>(band.Type);
        const bool powerUp = kind >= static_cast<int32_t>(MedalType::PowerUp) &&
                             kind <= static_cast<int32_t>(MedalType::PowerUp_Frenzy);
        // Skipping before GetAmount means that a withheld power-up draws no random amount.
        if (powerUp && !powerUpsTaught) continue;
        result.emplace_back(band.Type, band.GetAmount());
    }
}

void EnemyRewardData::GetReward(std::vector<RewardResult>& result) const {
    const Game* game = Game::Instance();
    GetReward(result, game != nullptr ? game->GetTutorialStep() : 0);
}
