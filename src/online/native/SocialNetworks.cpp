/*
 * Answers the game's social and leaderboard requests from the script instead of from live
 * services. A request passes through Deliver, which queues its answer with the library. When the
 * answer falls due it reads the script and the log-in state as they are then, and calls the game
 * through the callback registered for that network and kind. Log-in state, the Facebook link and
 * the reset counter share one mutex, held only for short reads and writes and not while calling
 * the library or the game. Board, Credential and FacebookUserId answer directly from the same
 * state.
 */
#include "online/native/SocialNetworks.h"

#include <algorithm>
#include <set>
#include <vector>

#include "online/native/StandIn.h"

namespace standin {

namespace {

Library& L() { return Library::Instance(); }

constexpr const char* CANCEL_TEXT = "User canceled the log-in";
constexpr const char* DEFAULT_LOGIN_ERROR = "The log-in failed";
constexpr const char* OFFLINE_TEXT = "The network is unreachable";
constexpr const char* NOT_LOGGED_IN_TEXT = "Not logged in";
constexpr const char* SHARE_FAILED_TEXT = "The post failed";
constexpr const char* BOARD_CREATED = "2026-01-01T00:00:00Z";
constexpr const char* DEFAULT_PLAYER_NAME = "Player";

std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback = "") {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only a JSON true or false counts: a script that says 0 gets the fallback, which is true for the
// share, import and result settings.
bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Callbacks are stored as untyped pointers, so Callback must match the signature the game
// registered under this name. An empty name gives null without a lookup, and callers then skip the
// call.
template <typename Callback>
Callback Slot(const std::string& name) {
    return name.empty() ? nullptr : reinterpret_cast<Callback>(L().GetSocialCallback(name));
}

// Declared ahead because Login uses it before its definition further down.
void AnswerUserText(SocialNetworks& networks, int sns, const std::string& kind, const char* key,
                    const nlohmann::json& network);

}  // namespace

SocialNetworks& SocialNetworks::Instance() {
    static SocialNetworks networks;
    return networks;
}

// These names are the keys under which the library stores the social callbacks, so a changed
// prefix would no longer find them.
std::string SocialNetworks::SlotName(int sns, const std::string& kind) {
    switch (sns) {
        case FACEBOOK: return "Fb." + kind;
        case GAME_CENTER: return "GC." + kind;
        case GAME_API: return "GameAPI." + kind;
        default: return "";
    }
}

// The library calls this while holding its own mutex, which is not recursive, so calling back into
// the library from here would deadlock.
void SocialNetworks::Reset() {
    std::lock_guard lock(mutex_);
    loggedIn_.clear();
    facebookLinked_.reset();
    ++generation_;
}

// Gives a copy of the network's script section, and an empty object when it is absent or
// malformed, so callers can search it without checking.
nlohmann::json SocialNetworks::Network(int sns) {
    const nlohmann::json social = L().ScriptValue("social");
    if (!social.is_object()) return nlohmann::json::object();
    auto it = social.find(std::to_string(sns));
    return it != social.end() && it->is_object() ? *it : nlohmann::json::object();
}

// A missing, fractional or negative delay counts as 0. It is read when the request is made, unlike
// the rest of the answer.
int SocialNetworks::AnswerMs(int sns) {
    const nlohmann::json network = Network(sns);
    auto it = network.find("answerMs");
    return it != network.end() && it->is_number_integer() ? std::max(it->get<int>(), 0) : 0;
}

bool SocialNetworks::IsCurrent(uint64_t generation) {
    std::lock_guard lock(mutex_);
    return generation == generation_;
}

// Stamps the answer with the current generation. The library's reset clears its queue, but answers
// already taken out for delivery are beyond its reach; if one was stamped 4 and the counter now
// reads 5, it is dropped.
void SocialNetworks::Deliver(int sns, std::function<void()> deliver) {
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
    }
    // Even with a delay of 0 the answer waits for a library update, so the game is not called back
    // from inside its own request.
    L().Schedule(static_cast<uint32_t>(AnswerMs(sns)), true, [this, generation, deliver = std::move(deliver)] {
        if (IsCurrent(generation)) deliver();
    });
}

bool SocialNetworks::IsLoggedIn(int sns) {
    {
        std::lock_guard lock(mutex_);
        auto it = loggedIn_.find(sns);
        // A recorded false counts too: after a log-out the network stays logged out although the
        // script says it starts logged in.
        if (it != loggedIn_.end()) return it->second;
    }
    return L().ScriptInt("loggedIn" + std::to_string(sns), 0) != 0;
}

void SocialNetworks::SetLoggedIn(int sns, bool loggedIn) {
    std::lock_guard lock(mutex_);
    loggedIn_[sns] = loggedIn;
    // The account service forgets the Facebook identity with the log-out and learns it again after a log-in.
    if (sns == FACEBOOK && !loggedIn) facebookLinked_ = false;
}

void SocialNetworks::Login(int sns) {
    const std::string slot = SlotName(sns, "LoginChanged");
    Deliver(sns, [this, sns, slot] {
        using Callback = void (*)(int, const char*);
        const nlohmann::json network = Network(sns);
        const std::string outcome = Text(network, "login", "success");
        // Tested before the network check, so "none" stays silent offline as well.
        if (outcome == "none") return;
        auto cb = Slot<Callback>(slot);
        if (!L().IsOnline()) {
            if (cb) cb(0, OFFLINE_TEXT);
            return;
        }
        if (outcome == "cancel") {
            if (cb) cb(0, CANCEL_TEXT);
            return;
        }
        // Any other text, a misspelt one included, ends as an error.
        if (outcome != "success") {
            if (cb) cb(0, Text(network, "loginError", DEFAULT_LOGIN_ERROR).c_str());
            return;
        }
        // Recorded before the callback runs, so a game that asks from inside it already finds the
        // network logged in.
        SetLoggedIn(sns, true);
        if (cb) cb(1, "");
        if (sns != FACEBOOK) return;
        // Facebook tells who has just logged in.
        AnswerUserText(*this, sns, "UserIdResult", "userId", network);
        // The account service then logs in with the Facebook identity, in a later update.
        Deliver(sns, [this] {
            {
                // Set before the callback, so the game can read the linked credential there, and
                // unlocked before it, because Credential takes this same mutex.
                std::lock_guard lock(mutex_);
                facebookLinked_ = true;
            }
            if (auto linked = Slot<void (*)(int)>(SlotName(FACEBOOK, "LoginOrrinResult"))) linked(1);
        });
    });
}

void SocialNetworks::Logout(int sns) {
    const std::string slot = SlotName(sns, "LoginChanged");
    Deliver(sns, [this, sns, slot] {
        // The log-out takes effect even when the script supplies an error text; the 0 passed below
        // is the new log-in state.
        SetLoggedIn(sns, false);
        const std::string error = Text(Network(sns), "logoutError");
        if (auto cb = Slot<void (*)(int, const char*)>(slot)) cb(0, error.c_str());
    });
}

namespace {

// A user query's answer: the scripted text while logged in, a failure with empty text otherwise.
void AnswerUserText(SocialNetworks& networks, int sns, const std::string& kind, const char* key,
                    const nlohmann::json& network) {
    // Read once, so that the flag, the value and the error text agree with each other.
    const bool loggedIn = networks.IsLoggedIn(sns);
    const std::string value = loggedIn ? Text(network, key) : "";
    if (auto cb = Slot<void (*)(int, const char*, const char*)>(SocialNetworks::SlotName(sns, kind)))
        cb(loggedIn ? 1 : 0, value.c_str(), loggedIn ? "" : NOT_LOGGED_IN_TEXT);
}

}  // namespace

void SocialNetworks::AskUserId(int sns) {
    Deliver(sns, [this, sns] { AnswerUserText(*this, sns, "UserIdResult", "userId", Network(sns)); });
}

void SocialNetworks::AskUserName(int sns) {
    Deliver(sns, [this, sns] { AnswerUserText(*this, sns, "UserNameResult", "userName", Network(sns)); });
}

void SocialNetworks::AskUserAvatar(int sns) {
    Deliver(sns, [this, sns] { AnswerUserText(*this, sns, "UserAvatarResult", "avatar", Network(sns)); });
}

void SocialNetworks::AskAccessToken(int sns) {
    Deliver(sns, [this, sns] {
        // This callback has no success flag, so an empty token is the only sign of failure.
        const std::string token = IsLoggedIn(sns) ? Text(Network(sns), "accessToken") : "";
        if (auto cb = Slot<void (*)(const char*)>(SlotName(sns, "AccessTokenResult"))) cb(token.c_str());
    });
}

void SocialNetworks::GameServiceRequest(int sns, const std::string& kind) {
    Deliver(sns, [this, sns, kind] {
        const nlohmann::json results = Network(sns).value("results", nlohmann::json::object());
        // A kind the script does not list succeeds, provided the network is logged in.
        const bool success = IsLoggedIn(sns) && (!results.is_object() || Bool(results, kind.c_str(), true));
        if (auto cb = Slot<void (*)(int)>(SlotName(sns, kind))) cb(success ? 1 : 0);
    });
}

void SocialNetworks::FacebookShare() {
    Deliver(FACEBOOK, [this] {
        const bool online = L().IsOnline();
        const bool success = online && IsLoggedIn(FACEBOOK) && Bool(Network(FACEBOOK), "share", true);
        // Being offline takes precedence; a missing log-in and a scripted failure share the
        // general text.
        const char* error = success ? "" : (online ? SHARE_FAILED_TEXT : OFFLINE_TEXT);
        if (auto cb = Slot<void (*)(int, const char*)>(SlotName(FACEBOOK, "PostResult"))) cb(success ? 1 : 0, error);
    });
}

void SocialNetworks::ImportFriends() {
    Deliver(FACEBOOK, [this] {
        const bool success = L().IsOnline() && Bool(Network(FACEBOOK), "import", true);
        if (auto cb = L().GetCallback(&Callbacks::baltusImportFriendsResult)) cb(success ? 1 : 0);
    });
}

std::string SocialNetworks::FacebookUserId() {
    // While logged in, a missing id gives empty text, not the scripted fallback.
    if (IsLoggedIn(FACEBOOK)) return Text(Network(FACEBOOK), "userId");
    return L().ScriptText("FacebookUserID");
}

std::string SocialNetworks::Credential(const std::string& scripted) {
    std::optional<bool> known;
    {
        std::lock_guard lock(mutex_);
        // Copied out so the lock is released before the script is asked. An empty optional means
        // no log-in or log-out has settled the link yet.
        known = facebookLinked_;
    }
    // Never the library's lock under ours: the library's reset takes them the other way round.
    const bool linked = known.value_or(L().ScriptInt("loggedIn1", 0) != 0);
    const std::string id = Text(Network(FACEBOOK), "userId");
    // With userId "42" a linked identity reads "facebook:42"; without an id the scripted
    // credential stands.
    return linked && !id.empty() ? "facebook:" + id : scripted;
}

// Gathers the entries, filters them for a friends query, sorts them and cuts out the requested
// window. The player's entry is added in every case and survives the filter, which the lookup of
// its position relies on.
std::string SocialNetworks::Board(int type, const std::string& name, bool ascending, int offset, int limit) {
    const nlohmann::json board = L().ScriptValue("leaderboard");
    const nlohmann::json settings = board.is_object() ? board : nlohmann::json::object();

    struct Entry {
        std::string name;
        double score;
        std::string credential;
        bool player;
    };
    std::vector<Entry> all;
    if (auto it = settings.find("entries"); it != settings.end() && it->is_array()) {
        for (const nlohmann::json& e : *it) {
            if (!e.is_object()) continue;
            all.push_back({Text(e, "name"), e.value("score", 0.0), Text(e, "credential"), false});
        }
    }
    const nlohmann::json player = settings.value("player", nlohmann::json::object());
    const bool facebook = IsLoggedIn(FACEBOOK);
    std::string playerName = player.is_object() ? Text(player, "name", DEFAULT_PLAYER_NAME) : DEFAULT_PLAYER_NAME;
    if (facebook && !Text(Network(FACEBOOK), "userName").empty()) playerName = Text(Network(FACEBOOK), "userName");
    const double playerScore = player.is_object() ? player.value("score", 0.0) : 0.0;
    // Added last on purpose or not, the position matters: the stable sort leaves the player behind
    // others with an equal score, in either direction.
    all.push_back({playerName, playerScore, Credential(L().ScriptText("Credential")), true});

    // The friends board holds the logged-in user's friends and the player, ranked among themselves.
    if (type == 3) {
        // Stays empty while Facebook is logged out, which leaves the player alone on the friends
        // board.
        std::set<std::string> friends;
        if (facebook) {
            const nlohmann::json list = Network(FACEBOOK).value("friends", nlohmann::json::array());
            for (const nlohmann::json& id : list)
                if (id.is_string()) friends.insert("facebook:" + id.get<std::string>());
        }
        std::erase_if(all, [&](const Entry& e) { return !e.player && !friends.contains(e.credential); });
    }
    std::stable_sort(all.begin(), all.end(), [ascending](const Entry& a, const Entry& b) {
        return ascending ? a.score < b.score : a.score > b.score;
    });

    // Index and rank count over the whole sorted board, not the window, and tied scores still get
    // different ranks.
    auto entryJson = [&](size_t at) {
        const Entry& e = all[at];
        return nlohmann::json{{"index", static_cast<int>(at)},
                              {"rank", static_cast<int>(at) + 1},
                              {"display_name", e.name},
                              {"score", e.score},
                              {"credential", e.credential}};
    };
    const size_t me = static_cast<size_t>(
        std::find_if(all.begin(), all.end(), [](const Entry& e) { return e.player; }) - all.begin());

    size_t first = static_cast<size_t>(std::max(offset, 0));
    // For type 2 the offset is ignored: with the player at index 5 and a limit of 3, first is 4
    // and the window holds 4, 5 and 6. Near an end it shrinks instead of shifting.
    const size_t count = static_cast<size_t>(std::max(limit, 0));
    // Around the player: a window of the asked size with the player in its middle.
    if (type == 2) first = me > count / 2 ? me - count / 2 : 0;
    // An offset past the end gives an empty list: with 6 entries and offset 20, first and last are
    // both 6.
    first = std::min(first, all.size());
    const size_t last = std::min(all.size(), first + count);

    nlohmann::json data = nlohmann::json::array();
    for (size_t at = first; at < last; ++at) data.push_back(entryJson(at));
    nlohmann::json answer = nlohmann::json::array();
    // The answer is an array holding one board. Its type is one less than the query's, and
    // my_entry is filled in even when the player lies outside the window.
    answer.push_back({{"id", name},
                      {"created", BOARD_CREATED},
                      {"total_entries", static_cast<int>(all.size())},
                      {"type", type - 1},
                      {"my_entry", entryJson(me)},
                      {"data", std::move(data)}});
    // Invalid UTF-8 in a name is replaced, where the default handler would throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace standin
