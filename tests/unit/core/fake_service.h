// A fake online score service on 127.0.0.1: one connection, a bounded wait,
// then it stops by itself.
#pragma once
#include "formats/online_records.h"
#include "formats/score_record.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace scoretest {

using Bytes = std::vector<uint8_t>;

// Serves one request with a fixed answer. `stall` holds the connection
// without answering until the client goes or the time runs out.
class FakeService {
  public:
    // Binds loopback with port 0 so the kernel picks a free port, listens for one connection and
    // reads the chosen port back with getsockname. If any step fails it returns early: port stays
    // 0, no thread starts, and request() returns an empty string.
    explicit FakeService(std::string answer, bool stall = false) : answer_(std::move(answer)), stall_(stall) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof(a);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
            ::listen(fd_, 1) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // Serve runs on its own thread and reads the members directly, so the object has to live
        // until that thread is joined.
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeService() {
        // Joins before closing so Serve never polls or accepts on a closed descriptor.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    // The request as received (head and body); valid once the client is done.
    std::string request() {
        // Blocks until Serve returns, which can take several 5-second waits if the client neither
        // finishes nor hangs up.
        if (thread_.joinable()) thread_.join();
        return request_;
    }
    // Until the whole request is in (true) or `ms` have passed.
    bool WaitForRequest(int ms) {
        // Polls received_ once per millisecond without joining, so it can be used while a stalled
        // connection is still open.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!received_.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return received_.load();
    }
    std::string Body() {
        std::string r = request();
        // The body is everything after the first blank line; a request with no blank line gives an
        // empty body.
        size_t at = r.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : r.substr(at + 4);
    }

    // A negative contentLength announces the real body size, so a 3-byte body gets
    // "Content-Length: 3"; any other value lets a test announce a length that does not match the
    // bytes sent.
    static std::string Reply(const Bytes& body, int status = 200, long contentLength = -1) {
        std::string head =
            "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
            std::to_string(contentLength < 0 ? static_cast<long>(body.size()) : contentLength) +
            "\r\nConnection: close\r\n\r\n";
        return head + std::string(body.begin(), body.end());
    }

  private:
    static bool Wait(int fd, int ms) {
        pollfd p = {fd, POLLIN, 0};
        // True only when poll reports the descriptor readable; a timeout and an error both give
        // false.
        return ::poll(&p, 1, ms) == 1;
    }
    void Serve() {
        // With no client within 5 seconds Serve ends without ever setting received_.
        if (!Wait(fd_, 5000)) return;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // Head, then as many body bytes as it announces.
        size_t want = std::string::npos;
        char buf[4096];
        while (request_.size() < want && Wait(c, 5000)) {
            ssize_t n = ::recv(c, buf, sizeof(buf), 0);
            if (n <= 0) break;
            request_.append(buf, static_cast<size_t>(n));
            // want is recomputed after every chunk. Only the exact spelling "Content-Length: "
            // found before the end of the head counts: with the blank line starting at index 100
            // and a length of 20, want is 100 + 4 + 20 = 124. stoul reads the digits and stops at
            // the following "\r".
            size_t end = request_.find("\r\n\r\n");
            size_t cl = request_.find("Content-Length: ");
            if (end != std::string::npos && cl != std::string::npos && cl < end)
                want = end + 4 + std::stoul(request_.substr(cl + 16));
        }
        // Set once reading stops for any reason, so a client that closes early or falls silent
        // also marks the request as received.
        received_.store(true);
        if (stall_) {
            // A readable event here also arises when the client sends more bytes; either way the
            // connection is then closed with nothing sent.
            Wait(c, 5000); // until the client hangs up
        } else {
            size_t sent = 0;
            while (sent < answer_.size()) {
                // MSG_NOSIGNAL makes a vanished client produce an error return instead of a
                // SIGPIPE that would end the test process.
                ssize_t n = ::send(c, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        }
        ::close(c);
    }

    std::string answer_;
    bool stall_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
    // Atomic because Serve writes it on its thread while WaitForRequest reads it on the test
    // thread.
    std::atomic<bool> received_{false};
};

// Builds a reply body of a kind byte, the two list sizes, then the first SCORE_REPLY_SIZE raw
// bytes of each record of a and then b. Two records and one give the header {0x15, 2, 1} followed
// by 3 × SCORE_REPLY_SIZE bytes. Sizes are cut to 8 bits.
inline Bytes ReplyOf(const std::vector<ScoreRecord>& a, const std::vector<ScoreRecord>& b,
                     uint8_t kind = 0x15) {
    Bytes out = {kind, static_cast<uint8_t>(a.size()), static_cast<uint8_t>(b.size())};
    for (const auto* list : {&a, &b})
        for (const ScoreRecord& r : *list)
            out.insert(out.end(), reinterpret_cast<const uint8_t*>(&r),
                       reinterpret_cast<const uint8_t*>(&r) + SCORE_REPLY_SIZE);
    return out;
}

} // namespace scoretest
