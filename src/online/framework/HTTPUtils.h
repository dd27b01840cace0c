#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Http;
}

// HTTP requests of the online framework. Completions are not waited for: the framework tick polls them
// (Update) and calls each request's handler on the main thread.
class HTTPUtils {
public:
    using DateTime = std::chrono::system_clock::time_point;

    struct HTTPResponse {
        bool isSuccess = false;   // no transport error, whatever the HTTP status
        int64_t errorCode = 0;    // the HTTP status code; 0 when no response arrived
        std::string data;         // the body, on success
        std::string error;        // the transport error, on failure
        DateTime receiveTime{};   // the response's "date" header; the zero value when missing or unreadable

        bool HasReceiveTime() const { return receiveTime != DateTime{}; }
    };

    using ResponseHandler = std::function<void(const HTTPResponse&)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static void SendHttpGet(const std::string& url, ResponseHandler handler, int32_t timeoutSec);
    static void SendHttpPost(const std::string& url, const Form& form, ResponseHandler handler, int32_t timeoutSec);

    // Hands every finished request to its handler, in the order they were sent. A handler that throws is
    // skipped over; requests sent from inside a handler are first looked at in the next poll.
    static void Update();

    static int PendingCount();
    // Drops every pending request without calling its handler.
    static void ResetForTests();

    // One pending request: the engine's request and the completion handler.
    struct RequestItem;

private:
    static void Append(std::shared_ptr<RequestItem> item);
};
