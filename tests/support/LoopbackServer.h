#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gromble::test {

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, run on its own thread for the life of the object. Every
// request gets the same scripted reply: a status with an optional "Date" header, or a dropped connection (the
// client sees a transport error after the server has counted the request). Replies can be held back to keep
// requests in flight.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::optional<std::string> date;  // the "Date" header's value; none sends no such header
        std::string body = "ok";
        bool drop = false;  // close the connection without answering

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

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    void SetReply(Reply reply);
    // While held, requests are read and counted but not answered; releasing answers them all.
    void Hold(bool hold);

    int RequestCount() const { return requests.load(); }

    // What each request brought, in arrival order.
    struct Received {
        std::string method;
        std::string target;  // the path with its query
        std::string body;
    };
    std::vector<Received> ReceivedRequests() const;

    // A loopback address where nothing listens: connections are refused at once.
    static std::string RefusedUrl();

private:
    void Run();

    struct Client {
        int fd;
        std::string received;
        bool complete = false;
    };

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    Reply reply;
    std::vector<Received> received;
    bool hold = false;
    std::thread thread;
};

}  // namespace gromble::test
