#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "progression/CountingMission.h"
#include "progression/MiniMissionData.h"
#include "progression/SoundDefine.h"

// The player's three missions, and the two that run beside them in every run without a reward: reaching the
// next thousand distance units and beating the best distance. The game core checks them every frame of a run;
// the missions screen shows them and claims or skips them.
class MiniMissionMgr : public Singleton<MiniMissionMgr> {
public:
    static constexpr int32_t MISSION_COUNT = 3;
    static constexpr int32_t SPECIAL_MISSION_COUNT = 2;
    // What a skip costs when the store names no price above 0.
    static constexpr int32_t DEFAULT_SKIP_PRICE = 500;

    using Mission = std::shared_ptr<CountingMission>;

    // What the manager asks of a screen's mission row when the row's mission is replaced.
    class RowItem {
    public:
        virtual ~RowItem() = default;
        virtual void SetNextMissionData(std::shared_ptr<MiniMissionBase> data) = 0;
        // Plays the change; for a claim (isMinusCoins false) coins fly to the medal counter first, and
        // callbackCoinFlying runs when they arrive; for a skip it runs at once.
        virtual void StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying) = 0;
    };

    // What the manager asks of the game core and the screens. The defaults ask Game and the UI manager, and do
    // nothing (or answer "not playing") while either is absent.
    struct Services {
        std::function<bool()> isPlaying;     // a run is being played
        std::function<bool()> isInSequence;  // a scripted sequence (tutorial, booster offer) runs
        std::function<void(const std::string& description, const std::string& icon, SoundDefine::UI appearSFX,
                           SoundDefine::UI disappearSFX)>
            showNotice;                      // the heads-up display's mission-completed notice
        std::function<void(const std::string& title, const std::string& text)> showOkDialog;
        std::function<void()> swellMedalCounter;  // the top bar's coin reacts to coins arriving or leaving
        std::function<void()> refreshUI;          // the shown menu follows the new balance and missions
    };
    static Services DefaultServices();
    // A service left empty keeps its default.
    void SetServices(Services services);

    // Loads the missions from the save and gets them ready for a run. From then on every save writes their
    // completion.
    void Init();
    // Rebuilds the three missions from the rows and completion the save holds, and the special missions; run
    // again after a language change so the descriptions follow it.
    void ResetMissionData();
    // A new run: open missions count again from now, and the special missions are made anew.
    void NewRun();
    // The per-frame check while a run is played: completed missions show their notice, except during a
    // scripted sequence; a special mission completed then shows it on the first frame after the sequence.
    void Update();

    // The slot holding the completed mission gets its next one; the reward is owed to the player in the same
    // save and paid into the balance when the row's coins arrive (at once without a row). Refused, with a log
    // line, for a mission no slot holds or one not completed.
    bool ClaimMission(const MiniMissionBase* mission, RowItem* item);
    // The slot holding the mission gets its next one for the skip price; with too few medals the not-enough-
    // medals dialog shows and nothing changes.
    bool SkipMission(const MiniMissionBase* mission, RowItem* item);
    // The store's "skip_mission" price, or DEFAULT_SKIP_PRICE when that is not above 0.
    static int32_t GetSkipPrice();

    void GetNew1000MMission(int32_t lastDistance);
    void GetNewBeatRecordMission();
    void FinishSpecialMission(const MiniMissionBase* mission);

    // "1" or "0" per slot, joined by ",".
    std::string GetSaveString() const;

    // A slot is empty only when the mission table has no rows.
    const std::array<Mission, MISSION_COUNT>& Missions() const { return missions; }
    // Entry 0 the thousand-units mission, entry 1 the best-distance mission or none.
    const std::array<Mission, SPECIAL_MISSION_COUNT>& SpecialMissions() const { return specialMissions; }
    // None until the missions are first loaded.
    const MiniMissionData* Data() const { return data.get(); }
    int32_t MaxSerialMission() const { return maxSerialMission; }
    int32_t LastDistance() const { return lastDistance; }

private:
    friend class Singleton<MiniMissionMgr>;
    MiniMissionMgr();

    // The last slot holding a mission of this mission's serial, or -1.
    int32_t SlotOf(const CountingMission& mission) const;
    // The slot's next row and a fresh mission of it.
    Mission ReplaceMission(int32_t slot);
    void Notice(const CountingMission& mission, SoundDefine::UI appearSFX) const;

    Services services;
    std::array<Mission, MISSION_COUNT> missions;
    std::array<Mission, SPECIAL_MISSION_COUNT> specialMissions;
    std::unique_ptr<MiniMissionData> data;
    int32_t maxSerialMission = 0;
    int32_t lastDistance = 0;
};
