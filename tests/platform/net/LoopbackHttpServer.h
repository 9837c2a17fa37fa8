/*
 * Serves canned HTTP replies from a background thread so that fetch tests need no outside network.
 * The constructor opens the listening socket, learns its port and starts Serve, which accepts
 * connections in turn and passes each to Answer. Answer reads the request head, asks the handler
 * for a Reply and writes it out after the reply's delay. The test thread and the server thread
 * share only the stop flag and the request count while running, and both are atomic.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace platform::testing {

// A tiny HTTP/1.1 server on 127.0.0.1 for fetch tests: one connection at a time, answered
// by the test's handler. It stops by itself at destruction (or after a minute at most).
class LoopbackHttpServer {
public:
    // Describes one answer; the factories below cover the common shapes, and a default Reply is a
    // 200 with an empty body.
    struct Reply {
        int status = 200;
        std::string body;
        std::string extraHeaders;  // each line ending in \r\n
        bool chunked = false;
        // Sent before anything else; the client's time-out should cut it short.
        std::chrono::milliseconds delay{0};

        static Reply Ok(std::string body, bool chunked = false,
                        std::chrono::milliseconds delay = {}) {
            Reply reply;
            reply.body = std::move(body);
            reply.chunked = chunked;
            reply.delay = delay;
            return reply;
        }
        static Reply Redirect(const std::string& location) {
            Reply reply;
            reply.status = 302;
            reply.extraHeaders = "Location: " + location + "\r\n";
            return reply;
        }
        static Reply Status(int status) {
            Reply reply;
            reply.status = status;
            return reply;
        }
    };
    using Handler = std::function<Reply(const std::string& path)>;

    // The handler is called on the server thread, so state it shares with the test needs its own
    // synchronisation.
    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for a free port, which getsockname reads back below; parallel
        // runs therefore do not compete for a fixed number.
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because Serve uses the listening socket and the handler at once.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag lets the loop end, the join waits for it, and only then can the
    // socket be closed, since Serve polls it until the end.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts requests whose head was read, so each followed redirect adds one more.
    int requests() const { return requests_; }

private:
    void Serve() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit makes an idle server look at the stop flag and the deadline
            // regularly instead of blocking in accept.
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            Answer(connection);
            close(connection);
        }
    }

    void Answer(int connection) {
        std::string request;
        char buffer[1024];
        // The head ends at the first blank line and may arrive in several pieces. Reading also
        // stops at 16384 bytes, and a client silent for two seconds is dropped without a reply.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 2000) <= 0) return;
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        ++requests_;
        // Takes the word between the first two spaces: in "GET /ok HTTP/1.1" start is 4 and the
        // next space is at 7, which leaves "/ok".
        const auto start = request.find(' ') + 1;
        const Reply reply = handler_(request.substr(start, request.find(' ', start) - start));
        const auto until = std::chrono::steady_clock::now() + reply.delay;
        // Sleeps in 5 ms slices so that destroying the server does not have to wait out a long
        // delay.
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n" +
                          reply.extraHeaders + "Connection: close\r\n";
        if (reply.chunked) {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // Pieces of seven bytes force the client to join many chunks: a body of 100 bytes
            // becomes 14 chunks of 7 and one of 2. Each size is written in hexadecimal, and a
            // zero-sized chunk ends the body.
            for (std::size_t at = 0; at < reply.body.size(); at += 7) {
                const std::string piece = reply.body.substr(at, 7);
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                out += size + piece + "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
        }
        for (std::size_t sent = 0; sent < out.size();) {
            // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return instead of a SIGPIPE that would kill the test
            // program.
            const ssize_t n = send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace platform::testing
