#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The game's HTTP client: GET, form POST and picture downloads, each with a time-out. Requests run on
// libcurl's multi interface and are advanced by Http::Update, which the frame loop calls once a frame and which
// never waits on the network. Certificates and host names are always verified; only http and https are spoken.
// A redirect never leads an https request to plain http.
// A transport failure (refused connection, time-out, bad certificate, a body past the cap) completes with status
// 0 and an error.
// Main thread only: requests start, advance and complete on the thread that runs the frame.
class Http {
public:
    struct Header {
        std::string name;
        std::string value;
    };

    struct Response {
        int status = 0;     // the HTTP status of the final response; 0 when none arrived
        std::string error;  // the transport error; empty when a response arrived, whatever its status
        bool timedOut = false;
        std::string body;   // bytes as received (a picture for GetImage)
        std::vector<Header> headers;

        bool IsNetworkError() const { return !error.empty(); }
        // The first header of that name, in any case ("date" finds "Date").
        std::optional<std::string> GetHeader(std::string_view name) const;
    };

    class Request {
    public:
        using Callback = std::function<void(const Request&)>;

        bool IsDone() const { return done; }
        const Response& GetResponse() const { return response; }
        const std::string& Url() const { return url; }
        // Runs inside Http::Update when the request completes (at once if it already has).
        void OnCompleted(Callback callback);

        explicit Request(std::string url) : url(std::move(url)) {}

    private:
        friend class Http;
        void Complete();

        std::string url;
        bool done = false;
        Response response;
        std::vector<Callback> callbacks;
    };

    using Form = std::vector<std::pair<std::string, std::string>>;

    // A time-out of 0 or less means none.
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 30.0f;
    // The most body bytes a request keeps; past it the request fails with an error. Requests take the setting in
    // force when they start.
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 4u << 20;
    static void SetMaxBodyBytes(std::size_t bytes);
    static std::size_t MaxBodyBytes();

    static std::shared_ptr<Request> Get(std::string_view url, float timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    // The fields are sent as application/x-www-form-urlencoded.
    static std::shared_ptr<Request> PostForm(std::string_view url, const Form& fields,
                                             float timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    // A picture as bytes; the renderer makes the texture from the body.
    static std::shared_ptr<Request> GetImage(std::string_view url, float timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);

    // Moves every request on as far as it can without waiting, then completes the finished ones.
    static void Update();
    static int PendingCount();
    // Drops a request still in flight; it completes at once with the error "cancelled".
    static void Cancel(const std::shared_ptr<Request>& request);
    static void CancelAll();

    // The scheme and host of an absolute URL, as the client itself would read them (lower case); none for a text
    // that is not one.
    struct UrlParts {
        std::string scheme;
        std::string host;
    };
    static std::optional<UrlParts> ParseUrl(std::string_view url);

    // Percent-escapes everything but letters, digits and "-._~".
    static std::string Escape(std::string_view text);
    static std::string EncodeForm(const Form& fields);

private:
    static std::shared_ptr<Request> Start(std::string_view url, float timeoutSeconds,
                                          const std::optional<std::string>& postBody);
    static std::shared_ptr<Request> Failed(std::shared_ptr<Request> request, std::string error);
};

}  // namespace engine
