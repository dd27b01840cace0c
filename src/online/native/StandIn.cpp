#include "online/native/StandIn.h"

#include "online/native/AdInventory.h"
#include "online/native/SocialNetworks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace standin {

Library& Library::Instance() {
    static Library library;
    return library;
}

Library::Library() = default;

Library::~Library() { StopWorker(); }

void Library::Append(const char* function, nlohmann::json args) {
    std::lock_guard lock(mutex_);
    journal_.push_back({{"fn", function}, {"args", std::move(args)}, {"t", time_}});
}

std::string Library::JournalText() {
    std::lock_guard lock(mutex_);
    // Texts from the game are not trusted to be valid UTF-8; the journal must still be readable.
    return journal_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Library::ClearJournal() {
    std::lock_guard lock(mutex_);
    journal_ = nlohmann::json::array();
}

void Library::Schedule(uint32_t delayMs, bool anyThread, std::function<void()> deliver) {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    events_.push_back({time_ + delayMs, nextSequence_++, anyThread, std::move(deliver)});
}

void Library::Advance(uint32_t ms) {
    std::vector<Event> due;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        time_ += ms;
        // Only what was scheduled before this delivery began is due now; answers scheduled by a callback
        // during the delivery wait for the next update.
        const uint64_t cutoff = nextSequence_;
        auto isDue = [&](const Event& e) { return e.due <= time_ && e.sequence < cutoff; };
        for (auto& e : events_)
            if (isDue(e)) due.push_back(std::move(e));
        events_.erase(
            std::remove_if(events_.begin(), events_.end(), [&](const Event& e) { return !e.deliver || isDue(e); }),
            events_.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Event& a, const Event& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });

    bool toWorker;
    {
        std::lock_guard lock(workerMutex_);
        toWorker = worker_.joinable();
    }
    for (auto& e : due) {
        if (IsDestroyed()) return;
        if (e.anyThread && toWorker) {
            std::lock_guard lock(workerMutex_);
            workerQueue_.push_back(std::move(e.deliver));
            workerWake_.notify_one();
        } else {
            e.deliver();
        }
    }
}

uint64_t Library::Time() {
    std::lock_guard lock(mutex_);
    return time_;
}

int Library::PendingEvents() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(events_.size());
}

void Library::SetWorkerDelivery(bool on) {
    if (!on) {
        StopWorker();
        return;
    }
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) return;
    workerStop_ = false;
    worker_ = std::thread([this] { WorkerLoop(); });
}

void Library::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    for (;;) {
        workerWake_.wait(lock, [&] { return workerStop_ || !workerQueue_.empty(); });
        if (workerQueue_.empty()) break;  // stopping with nothing left to deliver
        auto deliver = std::move(workerQueue_.front());
        workerQueue_.pop_front();
        workerBusy_ = true;
        lock.unlock();
        if (!IsDestroyed()) deliver();
        lock.lock();
        workerBusy_ = false;
        workerIdle_.notify_all();
    }
    workerIdle_.notify_all();
}

void Library::WaitForDeliveries() {
    std::unique_lock lock(workerMutex_);
    workerIdle_.wait(lock, [&] { return !worker_.joinable() || (workerQueue_.empty() && !workerBusy_); });
}

void Library::StopWorker() {
    std::thread worker;
    {
        std::lock_guard lock(workerMutex_);
        if (!worker_.joinable()) return;
        workerStop_ = true;
        workerWake_.notify_all();
        worker = std::move(worker_);
    }
    worker.join();
    std::lock_guard lock(workerMutex_);
    workerQueue_.clear();
    workerIdle_.notify_all();
}

void Library::Reset() {
    StopWorker();
    std::lock_guard lock(mutex_);
    callbacks_ = Callbacks{};
    journal_ = nlohmann::json::array();
    events_.clear();
    time_ = 0;
    nextSequence_ = 0;
    online_ = true;
    initCalled_ = false;
    startRequested_ = false;
    destroyed_ = false;
    status_ = STATUS_INITIAL;
    moduleFailures_ = 0;
    failNextRename_ = false;
    crmRefreshed_ = false;
    creationSettings_.clear();
    dataPath_.clear();
    script_ = nlohmann::json::object();
    keptTexts_.clear();
    AdInventory::Instance().Reset();
    SocialNetworks::Instance().Reset();
}

bool Library::IsOnline() {
    std::lock_guard lock(mutex_);
    return online_;
}

void Library::SetOnline(bool online) {
    std::lock_guard lock(mutex_);
    online_ = online;
}

bool Library::IsDestroyed() {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void Library::SetSocialCallback(const std::string& key, void* callback) {
    std::lock_guard lock(mutex_);
    callbacks_.social[key] = callback;
}

void* Library::GetSocialCallback(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = callbacks_.social.find(key);
    return it == callbacks_.social.end() ? nullptr : it->second;
}

void Library::Init(VoidCallback initDone, const char* creationSettings) {
    ReadStreamingAssetCallback read;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || initCalled_) return;
        initCalled_ = true;
        callbacks_.initDone = initDone;
        creationSettings_ = creationSettings ? creationSettings : "";
        status_ = STATUS_CREATED;
        read = callbacks_.readStreamingAsset;
    }
    // The script is read through the game's own file reader, as the real library reads its configuration.
    if (!read) return;
    int size = -1;
    void* block = read("OnlineLibsStandIn.json", &size);
    if (block && size >= 0) {
        std::string text(static_cast<const char*>(block), static_cast<size_t>(size));
        LoadScript(text);
    }
    std::free(block);  // handed over by the game's reader
}

void Library::InitializeBridge() {
    int delay;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !initCalled_ || startRequested_) return;
        startRequested_ = true;
        delay = script_.value("startDelayMs", 0);
    }
    Schedule(static_cast<uint32_t>(std::max(delay, 0)), false, [this] {
        VoidCallback done;
        {
            std::lock_guard lock(mutex_);
            status_ = moduleFailures_ & STATUS_MODULE_BITS;
            done = callbacks_.initDone;
        }
        if (done) done();
        // The account service then reports its own start, as the real library does, when the script asks for it
        // and the service came up; with CRM in the script the configuration is refreshed after that.
        if ((Status() & ORRIN_MODULE_BIT) != 0) return;
        const int opCode = ScriptInt("orrinInitOpCode", 0);
        if (opCode != 0) Schedule(0, true, [this, opCode] { DeliverOrrinInit(opCode, 0, ""); });
        if (ScriptValue("crm").is_object()) RequestCrmRefresh();
    });
}

void Library::Destroy() {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        events_.clear();
    }
    std::lock_guard lock(workerMutex_);
    workerQueue_.clear();
}

int Library::Status() {
    std::lock_guard lock(mutex_);
    return status_;
}

void Library::SetModuleFailures(int mask) {
    std::lock_guard lock(mutex_);
    moduleFailures_ = mask & STATUS_MODULE_BITS;
    // Once started, a module that recovers or fails shows at the next status read.
    if (status_ != STATUS_INITIAL && status_ != STATUS_CREATED) status_ = moduleFailures_;
}

std::string Library::CreationSettings() {
    std::lock_guard lock(mutex_);
    return creationSettings_;
}

std::string Library::DataPath() {
    std::lock_guard lock(mutex_);
    return dataPath_;
}

void Library::SetDataPath(const char* path) {
    std::lock_guard lock(mutex_);
    dataPath_ = path ? path : "";
}

bool Library::LoadScript(const std::string& json) {
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    {
        std::lock_guard lock(mutex_);
        script_ = std::move(parsed);
        if (script_.contains("online") && script_["online"].is_boolean()) online_ = script_["online"].get<bool>();
        if (script_.contains("moduleFailures") && script_["moduleFailures"].is_number_integer())
            moduleFailures_ = script_["moduleFailures"].get<int>() & STATUS_MODULE_BITS;
    }
    return true;
}

std::string Library::ScriptText(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(mutex_);
    auto texts = script_.find("texts");
    if (texts == script_.end() || !texts->is_object()) return fallback;
    auto it = texts->find(key);
    return it != texts->end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Library::ScriptInt(const std::string& key, int fallback) {
    std::lock_guard lock(mutex_);
    auto it = script_.find(key);
    return it != script_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

nlohmann::json Library::ScriptValue(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = script_.find(key);
    return it == script_.end() ? nlohmann::json() : *it;
}

const char* Library::KeepText(const std::string& slot, const std::string& text) {
    std::lock_guard lock(mutex_);
    std::string& kept = keptTexts_[slot];
    // An unchanged text keeps its storage: a pointer handed out earlier stays valid.
    if (kept != text) kept = text;
    return kept.c_str();
}

namespace {

// Where the fetched offline store is kept between launches, beside the saves.
constexpr const char* OFFLINE_STORE_FILE = "OnlineLibsStandIn.offlinestore";
constexpr int ORRIN_INITIALIZE = 501;
constexpr int ORRIN_INITIALIZE_WITH_DATA_CENTER = 502;

// Save names come from the game; they must never reach outside the data folder.
bool IsSafeSaveName(const char* name) {
    if (!name || !*name) return false;
    std::string_view n(name);
    return n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
           n.find("..") == std::string_view::npos;
}

constexpr int SAVE_OK = 0;
constexpr int SAVE_BAD_NAME = 1;
constexpr int SAVE_NO_DATA_PATH = 2;
constexpr int SAVE_IO_ERROR = 3;
constexpr int SAVE_NOT_FOUND = 4;

// Writes the whole text to an open file and makes it durable.
bool WriteAndSync(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return ::fsync(fd) == 0;
}

// A rename lives in its folder: until the folder is flushed too, a power cut can bring back the old save, or
// a file of zero bytes where the new one should be.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Code points of UTF-8 text: every byte that does not continue a character starts one.
int CountCharacters(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

int Library::WriteDataFile(const char* name, const std::string& text, bool failRename) {
    if (!IsSafeSaveName(name)) return SAVE_BAD_NAME;
    const std::string folder = DataPath();
    if (folder.empty()) return SAVE_NO_DATA_PATH;
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    // The new text goes to a file of its own, made afresh beside the save (mkostemp creates it exclusively): a
    // fixed name could be taken by a planted link, and the write would land wherever that points.
    std::string temp = (std::filesystem::path(folder) / (std::string(name) + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SAVE_IO_ERROR;
    bool written = WriteAndSync(fd, text.data(), text.size());
    written = ::close(fd) == 0 && written;
    const bool renamed = written && !failRename && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!renamed) {
        ::unlink(temp.c_str());
        return SAVE_IO_ERROR;
    }
    // The new save is in place whatever the folder flush says; only its durability is at stake.
    SyncFolder(folder);
    return SAVE_OK;
}

int Library::ReadDataFile(const char* name, std::string& text) {
    if (!IsSafeSaveName(name)) return SAVE_BAD_NAME;
    const std::string folder = DataPath();
    if (folder.empty()) return SAVE_NO_DATA_PATH;
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    // Only a file that is not there is "not found": one that is there but cannot be opened is an I/O error,
    // which the game must not take for a fresh install and write over.
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (error) return SAVE_IO_ERROR;
    if (!exists) return SAVE_NOT_FOUND;
    if (!std::filesystem::is_regular_file(file, error)) return SAVE_IO_ERROR;
    std::ifstream in(file, std::ios::binary);
    if (!in) return SAVE_IO_ERROR;
    text.clear();
    char chunk[4096];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return SAVE_IO_ERROR;
    return SAVE_OK;
}

int Library::SaveGame(const char* name, const char* data) {
    if (!IsSafeSaveName(name)) return SAVE_BAD_NAME;
    bool failRename;
    {
        std::lock_guard lock(mutex_);
        failRename = failNextRename_;
        failNextRename_ = false;
    }
    // The whole text is kept, whatever length the caller gave: a length counted in characters would cut a save
    // holding multi-byte text.
    return WriteDataFile(name, data ? std::string(data) : std::string(), failRename);
}

int Library::LoadGame(const char* name, const char** data, int* dataSize) {
    std::string text;
    const int result = ReadDataFile(name, text);
    if (result != SAVE_OK) return result;
    const char* kept = KeepText("LoadGame", text);
    if (data) *data = kept;
    if (dataSize) {
        const nlohmann::json inCharacters = ScriptValue("saveSizeInCharacters");
        *dataSize = inCharacters.is_boolean() && inCharacters.get<bool>() ? CountCharacters(text)
                                                                          : static_cast<int>(text.size());
    }
    return SAVE_OK;
}

void Library::SetFailNextRename(bool fail) {
    std::lock_guard lock(mutex_);
    failNextRename_ = fail;
}

void Library::FetchOfflineStore() {
    if (!IsOnline()) return;
    const nlohmann::json store = ScriptValue("offlineStore");
    if (store.is_null()) return;  // the back end keeps none: the cache stays as it is
    WriteDataFile(OFFLINE_STORE_FILE, store.is_string() ? store.get<std::string>() : store.dump(), false);
}

void Library::DeliverOrrinInit(int opCode, int errorCode, const std::string& response) {
    // The real library brings the back end's offline store down with the account service's start.
    if (errorCode == 0 && (opCode == ORRIN_INITIALIZE || opCode == ORRIN_INITIALIZE_WITH_DATA_CENTER))
        FetchOfflineStore();
    if (auto cb = GetCallback(&Callbacks::orrinInit)) cb(opCode, errorCode, response.c_str());
}

std::string Library::OfflineStoreText() {
    std::string text;
    return ReadDataFile(OFFLINE_STORE_FILE, text) == SAVE_OK ? text : std::string();
}

void Library::RequestCrmRefresh() {
    if (!IsOnline()) return;  // the request never reaches the back end
    const nlohmann::json crm = ScriptValue("crm");
    const int delay = crm.is_object() ? crm.value("refreshDelayMs", 0) : 0;
    // The notice acts at once on the game's state: the real library makes it on the main thread.
    Schedule(static_cast<uint32_t>(std::max(delay, 0)), false, [this] { DeliverCrmRefreshed(); });
}

void Library::DeliverCrmRefreshed() {
    // A fresh CRM configuration comes with a fresh offline store.
    FetchOfflineStore();
    VoidCallback cb;
    {
        std::lock_guard lock(mutex_);
        crmRefreshed_ = true;
        cb = callbacks_.crmConfigRefreshed;
    }
    if (cb) cb();
}

void Library::TriggerCrm(const std::string& location) {
    {
        std::lock_guard lock(mutex_);
        if (!crmRefreshed_ || !online_) return;
    }
    const nlohmann::json crm = ScriptValue("crm");
    if (!crm.is_object() || !crm.contains("rules") || !crm["rules"].is_object()) return;
    const auto rules = crm["rules"].find(location);
    if (rules == crm["rules"].end() || !rules->is_array()) return;
    for (const nlohmann::json& rule : *rules) {
        if (!rule.is_object()) continue;
        const int actionType = rule.value("actionType", 0);
        const int result = rule.value("result", true) ? 1 : 0;
        const int delay = std::max(rule.value("delayMs", 0), 0);
        const std::string data = nlohmann::json{{"ads_location", rule.value("ads_location", std::string())},
                                                {"crm_action_type", actionType},
                                                {"pointcut_id", location}}
                                     .dump();
        Schedule(static_cast<uint32_t>(delay), true, [this, actionType, result, data] {
            if (auto cb = GetCallback(&Callbacks::triggerPointcut)) cb(actionType, result, data.c_str());
        });
    }
}

void FillBuffer(const std::string& text, char* buffer, int capacity) {
    if (!buffer || capacity < 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(capacity));
    // Back off to the start of a character: continuation bytes look like 10xxxxxx.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

char* HandOver(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace standin
