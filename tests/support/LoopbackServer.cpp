#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace gromble::test {

namespace {

// Connections are served on a pool of threads, so two requests sent one after the other may reach their handlers
// in either order. Each connection keeps the place the server accepted it at, which is the order the client sent
// them in, so that tests can read the requests in that order. One request a connection (see below).
class AcceptOrderPool : public httplib::TaskQueue {
public:
    static constexpr std::size_t THREADS = 8;  // more than any test keeps held at once
    AcceptOrderPool() : pool(THREADS) {}
    void enqueue(std::function<void()> serve) override {
        const long place = next++;  // only the listening thread enqueues
        pool.enqueue([serve = std::move(serve), place] {
            currentPlace = place;
            serve();
        });
    }
    void shutdown() override { pool.shutdown(); }

    static thread_local long currentPlace;

private:
    httplib::ThreadPool pool;
    long next = 0;
};

thread_local long AcceptOrderPool::currentPlace = 0;

}  // namespace

LoopbackServer::LoopbackServer(const Routes& routes) : server(std::make_unique<httplib::Server>()) {
    server->new_task_queue = [] { return new AcceptOrderPool(); };
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        {
            std::lock_guard lock(mutex);
            received[AcceptOrderPool::currentPlace] = {request.method, request.target, ""};
        }
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (routes) routes(*server);
    const auto scripted = [this](const httplib::Request& request, httplib::Response& response) {
        Reply current;
        {
            std::unique_lock lock(mutex);
            received[AcceptOrderPool::currentPlace].body = request.body;  // read only after routing began
            released.wait(lock, [this] { return !hold || stopping; });
            current = reply;
        }
        if (current.drop) {
            // Headers promise a body that never comes: the client sees the connection cut mid-answer.
            response.set_content_provider(current.body.size() + 1, "text/plain",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.status = current.status;
        if (current.date) response.set_header("Date", *current.date);
        response.set_content(current.body, "text/plain");
    };
    server->Get(".*", scripted);
    server->Post(".*", scripted);
    // One request a connection: a kept-alive connection would hold the server's stop for seconds.
    server->set_keep_alive_max_count(1);
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("the loopback server found no port");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    released.notify_all();
    server->stop();
    thread.join();
}

void LoopbackServer::SetReply(Reply newReply) {
    std::lock_guard lock(mutex);
    reply = std::move(newReply);
}

std::vector<LoopbackServer::Received> LoopbackServer::ReceivedRequests() const {
    std::lock_guard lock(mutex);
    std::vector<Received> inOrder;
    for (const auto& [place, request] : received) inOrder.push_back(request);
    return inOrder;
}

void LoopbackServer::Hold(bool newHold) {
    {
        std::lock_guard lock(mutex);
        hold = newHold;
    }
    released.notify_all();
}

std::string LoopbackServer::RefusedUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    ::close(fd);  // nothing listens there
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

}  // namespace gromble::test
