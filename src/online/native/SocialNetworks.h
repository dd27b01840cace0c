#pragma once

// The stand-in's social networks, game services and leaderboard board: who is logged in where, what the scripted
// user is called, who the user's friends are, how each request ends, and the board that leaderboard queries read.
// Every answer reaches the game as a callback inside OLCB_OnUpdate (or on the worker thread when a test asks for
// it, as the real library may); a log-in or log-out takes effect when its answer is delivered.
//
// Its part of the script, all optional:
//   "loggedIn<SNS>": 1          a network logged in until a log-in or log-out answer says otherwise (1 Facebook,
//                               2 the iOS game service, 3 the Android one)
//   "social": {
//     "<SNS>": {
//       "login": "success",     how a log-in ends: success, cancel, error, or none (no answer at all)
//       "loginError": "...",    the error text of an "error" log-in
//       "logoutError": "",      the error text a log-out reports
//       "userId", "userName", "avatar", "accessToken": the logged-in user's; asked while logged out, the
//                               answers fail with empty texts
//       "friends": ["<id>"],    Facebook: the user's friends, by Facebook id
//       "share": true,          how a Facebook post ends
//       "import": true,         how the friends import ends
//       "results": {"PostAchievement": true, ...}  game services: how each kind of request ends (true);
//                               asked while logged out, every one fails
//       "answerMs": 0           library time from a request to its answer
//     }
//   }
//   "leaderboard": {
//     "entries": [{"name", "score", "credential"}],   the other players on the board
//     "player": {"name", "score"},                     the player's own entry; its credential is the player's
//                                                      current one, its name the Facebook name while logged in
//     "reply": {"code": 0, "text": "..."}              when present, every query gets this answer instead
//   }
// With the network off a log-in, post or import fails, and a leaderboard query answers 408 with no text.
//
// A Facebook log-in that succeeds also reports the user's id at once. While Facebook is logged in and the account
// service has linked the identity (the log-in's second answer), the account credential reads
// "facebook:<userId>"; after a log-out it reads the scripted one again.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace standin {

class SocialNetworks {
public:
    static constexpr int FACEBOOK = 1, GAME_CENTER = 2, GAME_API = 3;

    static SocialNetworks& Instance();

    // The callback slot name of a network and kind ("Fb.LoginChanged"), or "" for a network the library lacks.
    static std::string SlotName(int sns, const std::string& kind);

    bool IsLoggedIn(int sns);
    void Login(int sns);
    void Logout(int sns);
    void AskUserId(int sns);
    void AskUserName(int sns);
    void AskUserAvatar(int sns);
    void AskAccessToken(int sns);
    // A game-service request of a kind ("PostAchievement"), answered through the slot of that kind.
    void GameServiceRequest(int sns, const std::string& kind);
    void FacebookShare();
    void ImportFriends();
    std::string FacebookUserId();

    // The account credential: the Facebook one while the identity is linked, the scripted one otherwise.
    std::string Credential(const std::string& scripted);

    // The answer text of a leaderboard query (type 1 top, 2 around the player, 3 friends, 4 location).
    std::string Board(int type, const std::string& name, bool ascending, int offset, int limit);

    // Back to what the script says; every answer still on its way is then stale (the library's reset).
    void Reset();

private:
    nlohmann::json Network(int sns);
    int AnswerMs(int sns);
    bool IsCurrent(uint64_t generation);
    void Deliver(int sns, std::function<void()> deliver);
    void SetLoggedIn(int sns, bool loggedIn);

    std::mutex mutex_;
    std::map<int, bool> loggedIn_;  // a network absent here is as the script says
    std::optional<bool> facebookLinked_;  // none: linked when the script has Facebook logged in
    uint64_t generation_ = 0;
};

}  // namespace standin
