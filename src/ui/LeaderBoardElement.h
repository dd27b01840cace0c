#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "online/framework/SkerraWrapper.h"
#include "ui/UIElement.h"

namespace engine {
class Text;
}

// One row of the leaderboard: rank, a short form of the player's name, and the distance.
class LeaderBoardElement : public UIElement {
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 12;

    void Awake() override;
    void Display(const SkerraWrapper::LeaderboardEntry& entry);

    // "Sam Quickstep" as "Sam Q.", a name of more than twelve characters cut to twelve and a full stop.
    // Characters are counted whole (UTF-8), blanks in runs count as one separator, and an empty last part
    // leaves the first part alone.
    static std::string ShortName(const std::string& displayName);

private:
    void Bind();

    engine::Ref<engine::Text> m_UserRank;
    engine::Ref<engine::Text> m_UserName;
    engine::Ref<engine::Text> m_UserDistance;
    bool bound = false;
};

REGISTER_COMPONENT(LeaderBoardElement);
