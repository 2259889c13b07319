#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace Platform::Testing {

// Waits, checking every millisecond, until `condition` holds or `limit` has passed; returns whether
// it holds. Tests wait on conditions like this instead of asserting how long something takes.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A real HTTP server on 127.0.0.1 at a free port, serving every GET and POST with `handler` on its
// own threads, for as long as the object lives.
class LoopbackHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackHttpServer(Handler handler) : _handler(std::move(handler)) {
        auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            ++_requests;
            _handler(request, response);
        };
        _server.Get(".*", serve);
        _server.Post(".*", serve);
        _server.set_read_timeout(5, 0);
        _server.set_write_timeout(5, 0);
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            throw std::runtime_error("LoopbackHttpServer: cannot bind a port on 127.0.0.1");
        }
        _thread = std::thread([this] { _server.listen_after_bind(); });
        if (!WaitFor([this] { return _server.is_running(); })) {
            _server.stop();
            _thread.join();
            throw std::runtime_error("LoopbackHttpServer: the server did not start");
        }
    }
    ~LoopbackHttpServer() {
        Release();
        _server.stop();
        _thread.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }
    int Requests() const { return _requests; }

    // For a handler that must not answer yet: blocks until Release() (or the server's end), at most
    // `limit`, so a test that forgets to release cannot hang.
    void HoldUntilReleased(std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(_mutex);
        _released.wait_for(lock, limit, [this] { return _isReleased; });
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _isReleased = true;
        }
        _released.notify_all();
    }

private:
    Handler _handler;
    httplib::Server _server;
    int _port = 0;
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::condition_variable _released;
    bool _isReleased = false;
    std::thread _thread;
};

}  // namespace Platform::Testing
