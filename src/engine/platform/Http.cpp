/*
 * Runs HTTP requests through one shared curl multi handle, without threads of its own. Start
 * configures a transfer and stores it in a map keyed by its curl handle; nothing moves until
 * Update is called, so it has to be called regularly. Update drives the transfers, takes finished
 * ones out of the map, then hands each response to its request and runs the handlers on the
 * calling thread. Failure to start, a transfer error and cancellation all end in the same Complete
 * step. The shared state has no lock.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <curl/curl.h>
#include <exception>
#include <map>
#include <mutex>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Everything curl points into during one request. It lives behind a unique_ptr because curl keeps
// raw addresses of its members, which must not move while the transfer runs.
struct Transfer {
    std::shared_ptr<Http::Request> request;
    Http::Response response;
    std::size_t maxBodyBytes = Http::DEFAULT_MAX_BODY_BYTES;
    bool bodyTooLarge = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list it refers to. It must already be out of the multi
        // handle by then.
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

struct Client {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    Client() {
        static std::once_flag once;
        // curl's global set-up has to run before other curl calls and only once per process.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }
    ~Client() {
        // Teardown order matters: detach the easy handles, free them with their transfers, then
        // free the multi handle.
        for (auto& [easy, transfer] : transfers) curl_multi_remove_handle(multi, easy);
        transfers.clear();
        if (multi != nullptr) curl_multi_cleanup(multi);
    }
};

Client& C() {
    static Client client;
    return client;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The length check comes first because std::equal reads as many characters from b as a has.
    // The casts are needed since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::size_t& MaxBodyBytesSetting() {
    static std::size_t bytes = Http::DEFAULT_MAX_BODY_BYTES;
    return bytes;
}

// curl calls this for each piece of the body. Returning fewer bytes than offered makes curl abort
// the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // A body past the cap fails the request: an answer of any size would otherwise be held whole (and copied).
    if (size * count > transfer->maxBodyBytes - transfer->response.body.size()) {
        transfer->bodyTooLarge = true;
        return 0;
    }
    transfer->response.body.append(data, size * count);
    return size * count;
}

bool IsHttps(std::string_view url) {
    return url.size() >= 8 && EqualsIgnoringCase(url.substr(0, 8), "https://");
}

}  // namespace

// Returns a request even on failure; it is then already complete and carries the error, so callers
// use one path for both outcomes.
std::shared_ptr<Http::Request> Http::Start(std::string_view url, float timeoutSeconds,
                                           const std::optional<std::string>& postBody) {
    auto request = std::make_shared<Http::Request>(std::string(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    // Copied now, so a later SetMaxBodyBytes affects only requests started after it.
    transfer->maxBodyBytes = MaxBodyBytesSetting();
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (easy == nullptr || C().multi == nullptr) return Failed(request, "cannot start the request");

    curl_easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never led back to plain http by a redirect.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(request->Url()) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Never relaxed: a game that trusts any certificate hands its players' accounts to whoever sits on the wire.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, as signal handlers are shared by the whole
    // process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // No time-out at all for 0 or less, as the platform's client does; curl reads 0 as "none" too.
    const long timeoutMs = timeoutSeconds > 0.0f ? std::max(1L, std::lround(static_cast<double>(timeoutSeconds) * 1000.0)) : 0L;
    // A positive time-out that rounds to nothing, such as 0.0002 seconds, was raised to 1 ms,
    // because 0 would switch the limit off.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // The raw pointer stays valid after the unique_ptr moves into the map: ownership moves, the
    // object does not.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (postBody) {
        // curl does not copy POSTFIELDS, so the text must live in the transfer and be stored
        // before its address is taken. Setting that option also turns the request into a POST.
        transfer->postBody = *postBody;
        transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
    }

    if (curl_multi_add_handle(C().multi, easy) != CURLM_OK) return Failed(request, "cannot start the request");
    // From here the map owns the transfer until Update or Cancel takes it out.
    C().transfers.emplace(easy, std::move(transfer));
    return request;
}

std::shared_ptr<Http::Request> Http::Failed(std::shared_ptr<Request> request, std::string error) {
    Log::Error("[Http] " + error + ": " + request->Url());
    request->response.error = std::move(error);
    request->Complete();
    return request;
}

namespace {

// Turns curl's result into the response. Any HTTP status counts as success here, so a 404 arrives
// with its status and body and no error text.
void Finish(Transfer& transfer, CURLcode result) {
    Http::Response& response = transfer.response;
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // The final response's own headers: not those of a redirect on the way, a "100 Continue" or trailers.
        curl_header* header = nullptr;
        // Each call takes the previous header and returns the next; -1 selects the last request of
        // a redirect chain.
        while ((header = curl_easy_nextheader(transfer.easy, CURLH_HEADER, -1, header)) != nullptr) {
            response.headers.push_back({header->name, header->value});
        }
    } else {
        response.status = 0;
        response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        // The handle's own message is more specific than the generic text, but curl may leave it
        // empty.
        response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
        // Stopping in OnBody reaches this point as a plain write error, so the flag restores the
        // real cause.
        if (transfer.bodyTooLarge) {
            response.error = "response body larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        }
        // A failed request shows no partial data: what arrived before the error is dropped.
        response.headers.clear();
        response.body.clear();
    }
}

}  // namespace

std::optional<std::string> Http::Response::GetHeader(std::string_view name) const {
    // The first match wins when a name occurs more than once.
    for (const Header& header : headers) {
        if (EqualsIgnoringCase(header.name, name)) return header.value;
    }
    return std::nullopt;
}

void Http::Request::OnCompleted(Callback callback) {
    if (!callback) return;
    // A finished request calls back at once, so a handler added after completion is not lost.
    // Exceptions from this direct call reach the caller, unlike those in Complete.
    if (done) {
        callback(*this);
        return;
    }
    callbacks.push_back(std::move(callback));
}

void Http::Request::Complete() {
    // Set before the handlers run, so one that calls OnCompleted again is answered immediately
    // instead of joining a list nobody will visit.
    done = true;
    // The list is moved out first, so the loop does not walk a vector that handlers could change.
    std::vector<Callback> waiting = std::move(callbacks);
    callbacks.clear();
    for (Callback& callback : waiting) {
        // Exceptions must not cross the frame loop; one bad handler must not starve the others.
        try {
            callback(*this);
        } catch (const std::exception& error) {
            Log::Error("[Http] A completion handler for " + url + " threw: " + error.what());
        } catch (...) {
            Log::Error("[Http] A completion handler for " + url + " threw");
        }
    }
}

std::shared_ptr<Http::Request> Http::Get(std::string_view url, float timeoutSeconds) {
    return Start(url, timeoutSeconds, std::nullopt);
}

std::shared_ptr<Http::Request> Http::PostForm(std::string_view url, const Form& fields, float timeoutSeconds) {
    return Start(url, timeoutSeconds, EncodeForm(fields));
}

// The same GET as Get: the picture's bytes are delivered as the body, with no decoding here.
std::shared_ptr<Http::Request> Http::GetImage(std::string_view url, float timeoutSeconds) {
    return Start(url, timeoutSeconds, std::nullopt);
}

void Http::Update() {
    Client& client = C();
    if (client.multi == nullptr || client.transfers.empty()) return;
    int running = 0;
    // Does whatever work is ready and returns without waiting for the network.
    curl_multi_perform(client.multi, &running);

    // Collect first: completion handlers may start new requests.
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(client.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = client.transfers.find(message->easy_handle);
        if (found == client.transfers.end()) continue;
        // The result must be read before the handle is removed, because the message does not
        // outlive that removal. The map entry is erased last, after its transfer has moved to the
        // finished list.
        Finish(*found->second, message->data.result);
        curl_multi_remove_handle(client.multi, found->first);
        finished.push_back(std::move(found->second));
        client.transfers.erase(found);
    }
    for (std::unique_ptr<Transfer>& transfer : finished) {
        // The response must be in place before Complete, since handlers read it from the request.
        // These requests have left the map, so a handler that cancels one of them changes nothing.
        transfer->request->response = std::move(transfer->response);
        transfer->request->Complete();
    }
}

int Http::PendingCount() { return static_cast<int>(C().transfers.size()); }

void Http::SetMaxBodyBytes(std::size_t bytes) { MaxBodyBytesSetting() = bytes; }
std::size_t Http::MaxBodyBytes() { return MaxBodyBytesSetting(); }

// Completes the request at once with the error "cancelled", running its handlers inside this call.
// A request that is finished or unknown is left as it is.
void Http::Cancel(const std::shared_ptr<Request>& request) {
    Client& client = C();
    for (auto it = client.transfers.begin(); it != client.transfers.end(); ++it) {
        if (it->second->request != request) continue;
        // Kept alive to the end of the function: CancelAll passes a reference to the pointer
        // stored inside this transfer, which would dangle if the transfer died before Complete.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        curl_multi_remove_handle(client.multi, it->first);
        // Erased before the handlers run, so they may start or cancel requests; the loop returns
        // afterwards and never uses the iterator again.
        client.transfers.erase(it);
        request->response = {};
        request->response.error = "cancelled";
        request->Complete();
        return;
    }
}

// Starts from the front each time because handlers can change the map. Requests they start
// meanwhile are cancelled as well.
void Http::CancelAll() {
    while (!C().transfers.empty()) Cancel(C().transfers.begin()->second->request);
}

std::optional<Http::UrlParts> Http::ParseUrl(std::string_view url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<UrlParts> parts;
    // curl needs a terminated string, which a view does not promise.
    const std::string text(url);
    char* scheme = nullptr;
    char* host = nullptr;
    // Without flags, curl neither guesses a missing scheme nor accepts one it does not support;
    // both give none.
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = UrlParts{scheme, host};
        // Host names ignore case, so one spelling lets callers compare them directly.
        for (char& c : parts->host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parts;
}

std::string Http::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // curl takes length 0 to mean "measure the string yourself", which could read past the end of
    // an unterminated view.
    if (text.empty()) return escaped;
    char* result = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (result == nullptr) return escaped;
    escaped = result;
    curl_free(result);
    return escaped;
}

// Keeps the order of the fields. The pairs a = 1 and b = "x y" give "a=1&b=x%20y"; escaping each
// part keeps an "&" or "=" inside a value from splitting it.
std::string Http::EncodeForm(const Form& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

}  // namespace engine
