/*
 * Keeps the sent requests in a process-wide list and delivers their answers from a poll.
 * SendHttpGet and SendHttpPost start a request and append it; Update advances the transfers, calls
 * the handlers of the finished ones and then drops those from the list. Without calls to Update no
 * handler runs. The lists have no lock, so sending and polling belong on the same thread.
 */
#include "online/framework/HTTPUtils.h"

#include <algorithm>

#include "engine/platform/Http.h"
#include "engine/platform/Invariant.h"

struct HTTPUtils::RequestItem {
    std::shared_ptr<engine::Http::Request> request;
    ResponseHandler handler;
};

namespace {

struct Lists {
    std::vector<std::shared_ptr<HTTPUtils::RequestItem>> pending;
    std::vector<std::shared_ptr<HTTPUtils::RequestItem>> removal;
};

Lists& Current() {
    static Lists lists;
    return lists;
}

}  // namespace

void HTTPUtils::Append(std::shared_ptr<RequestItem> item) { Current().pending.push_back(std::move(item)); }

void HTTPUtils::SendHttpGet(const std::string& url, ResponseHandler handler, int32_t timeoutSec) {
    auto item = std::make_shared<RequestItem>();
    item->request = engine::Http::Get(url, static_cast<float>(timeoutSec));
    item->handler = std::move(handler);
    Append(std::move(item));
}

void HTTPUtils::SendHttpPost(const std::string& url, const Form& form, ResponseHandler handler, int32_t timeoutSec) {
    auto item = std::make_shared<RequestItem>();
    item->request = engine::Http::PostForm(url, form, static_cast<float>(timeoutSec));
    item->handler = std::move(handler);
    Append(std::move(item));
}

void HTTPUtils::Update() {
    // The transfers move on here too, so completions never wait for another part of the frame.
    engine::Http::Update();

    Lists& lists = Current();
    // Only the requests pending now: a handler that sends another one sees it answered in a later poll.
    const size_t count = lists.pending.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference into the list: a handler that sends a request can
        // make the vector reallocate.
        std::shared_ptr<RequestItem> item = lists.pending[i];
        if (!item->request || !item->request->IsDone()) continue;
        // Noted before the handler runs, so a request whose handler throws or is empty is removed
        // all the same.
        lists.removal.push_back(item);

        const engine::Http::Response& answer = item->request->GetResponse();
        HTTPResponse response;
        // A 404 counts as a success here: errorCode is 404 and data holds the body, so handlers
        // have to check the status themselves.
        response.isSuccess = !answer.IsNetworkError();
        response.errorCode = answer.status;
        if (response.isSuccess)
            response.data = answer.body;
        else
            response.error = answer.error;
        if (std::optional<std::string> date = answer.GetHeader("date"))
            response.receiveTime = engine::Invariant::ParseHttpDate(*date).value_or(DateTime{});
        // The answer has been copied into response by now, so the engine's request can be let go
        // before the handler runs.
        item->request.reset();

        if (!item->handler) continue;
        try {
            item->handler(response);
        } catch (...) {
            // A failing completion must not cost the other requests theirs.
        }
    }

    // Removal waits until the loop is over so that the indices stay valid. Until then PendingCount
    // still includes the finished requests.
    std::erase_if(lists.pending, [&](const std::shared_ptr<RequestItem>& item) {
        return std::find(lists.removal.begin(), lists.removal.end(), item) != lists.removal.end();
    });
    lists.removal.clear();
}

int HTTPUtils::PendingCount() { return static_cast<int>(Current().pending.size()); }

void HTTPUtils::ResetForTests() {
    Lists& lists = Current();
    // Cancelled first, since clearing the list alone would just drop this side's references.
    for (const auto& item : lists.pending)
        if (item->request) engine::Http::Cancel(item->request);
    lists.pending.clear();
    lists.removal.clear();
}
