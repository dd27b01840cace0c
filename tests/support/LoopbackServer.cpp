#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace gromble::test {

namespace {

int ListenOnFreePort(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// The request once its headers and as much body as they announce have arrived.
std::optional<LoopbackServer::Received> Parse(const std::string& text) {
    const size_t headersEnd = text.find("\r\n\r\n");
    if (headersEnd == std::string::npos) return std::nullopt;
    std::string headers = text.substr(0, headersEnd);
    std::transform(headers.begin(), headers.end(), headers.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t length = 0;
    if (const size_t at = headers.find("\r\ncontent-length:"); at != std::string::npos)
        length = std::strtoul(headers.c_str() + at + 17, nullptr, 10);
    if (text.size() < headersEnd + 4 + length) return std::nullopt;
    LoopbackServer::Received request;
    const size_t methodEnd = text.find(' ');
    const size_t targetEnd = text.find(' ', methodEnd + 1);
    request.method = text.substr(0, methodEnd);
    request.target = text.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    request.body = text.substr(headersEnd + 4, length);
    return request;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd = ListenOnFreePort(port);
    thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stop = true;
    thread.join();
    ::close(listenFd);
}

void LoopbackServer::SetReply(Reply newReply) {
    std::lock_guard lock(mutex);
    reply = std::move(newReply);
}

std::vector<LoopbackServer::Received> LoopbackServer::ReceivedRequests() const {
    std::lock_guard lock(mutex);
    return received;
}

void LoopbackServer::Hold(bool newHold) {
    std::lock_guard lock(mutex);
    hold = newHold;
}

std::string LoopbackServer::RefusedUrl() {
    int port = 0;
    const int fd = ListenOnFreePort(port);
    ::close(fd);  // nothing listens there any more
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void LoopbackServer::Run() {
    std::vector<Client> clients;
    while (!stop) {
        std::vector<pollfd> fds{{listenFd, POLLIN, 0}};
        for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 10);
        const size_t polled = clients.size();

        if (fds[0].revents & POLLIN) {
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd >= 0) clients.push_back({fd, {}});
        }
        // Read what arrived; a request is complete with its headers and the body they announce.
        for (size_t i = 0; i < polled; ++i) {
            if (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) || clients[i].complete) continue;
            char buffer[4096];
            const ssize_t n = ::recv(clients[i].fd, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                ::close(clients[i].fd);
                clients[i].fd = -1;
                continue;
            }
            clients[i].received.append(buffer, static_cast<size_t>(n));
            if (std::optional<Received> request = Parse(clients[i].received)) {
                {
                    std::lock_guard lock(mutex);
                    received.push_back(std::move(*request));
                }
                clients[i].complete = true;
                ++requests;
            }
        }

        Reply current;
        bool holding;
        {
            std::lock_guard lock(mutex);
            current = reply;
            holding = hold;
        }
        if (!holding) {
            for (Client& c : clients) {
                if (c.fd < 0 || !c.complete) continue;
                if (!current.drop) {
                    std::string text = "HTTP/1.1 " + std::to_string(current.status) + " Scripted\r\n";
                    if (current.date) text += "Date: " + *current.date + "\r\n";
                    text += "Content-Length: " + std::to_string(current.body.size()) + "\r\n";
                    text += "Connection: close\r\n\r\n" + current.body;
                    SendAll(c.fd, text);
                }
                ::close(c.fd);
                c.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
    }
    for (const Client& c : clients) ::close(c.fd);
}

}  // namespace gromble::test
