#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace gromble::test {

// A real HTTP/1.1 server on 127.0.0.1 and a port the system picks, run on threads of its own for the life of the
// object. A test may add routes of its own before it starts; every other request gets the same scripted reply:
// a status with an optional "Date" header, or a dropped connection (the client sees a transport error after the
// server has counted the request). Scripted replies can be held back to keep requests in flight.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::optional<std::string> date;  // the "Date" header's value; none sends no such header
        std::string body = "ok";
        bool drop = false;  // close the connection without a whole answer

        static Reply Answer(int status, std::optional<std::string> date) {
            Reply reply;
            reply.status = status;
            reply.date = std::move(date);
            return reply;
        }
        static Reply Dropped() {
            Reply reply;
            reply.drop = true;
            return reply;
        }
    };

    // Adds the test's own handlers (server.Get("/hello", ...)); they are matched before the scripted reply.
    using Routes = std::function<void(httplib::Server&)>;

    explicit LoopbackServer(const Routes& routes = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    void SetReply(Reply reply);
    // While held, scripted requests are read and counted but not answered; releasing answers them all.
    void Hold(bool hold);

    // Every request that arrived, routed or scripted.
    int RequestCount() const { return requests.load(); }

    // What each request brought (the body only for scripted ones), in the order the server took the connections,
    // which is the order a client sent them in.
    struct Received {
        std::string method;
        std::string target;  // the path with its query
        std::string body;
    };
    std::vector<Received> ReceivedRequests() const;

    // A loopback address where nothing listens: connections are refused at once.
    static std::string RefusedUrl();

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    std::condition_variable released;
    Reply reply;
    std::map<long, Received> received;  // by the connection's place in that order
    bool hold = false;
    bool stopping = false;
};

}  // namespace gromble::test
