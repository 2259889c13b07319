/*
 * Runs a separate ClickHouse process for a test and talks to it over HTTP. The constructor only
 * picks a port and writes the two configuration files; Start() spawns the process and polls it
 * until it answers, after which Query() and RunScript() can be used. The process id links Start()
 * and Stop(): zero means there is no child to signal or wait for. Port and paths are fixed at
 * construction, so a stop and a new start come back at the same address with the same data. Check
 * that Binary() is not empty before starting.
 */
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/services/http_client.h"
#include "platform/services/loopback_http_server.h"

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the server
// inherits the test's environment.
extern char** environ;

namespace Platform::Testing {

// A real ClickHouse server of the test's own: data, log and configuration in `folder`, HTTP only, on a
// free port of 127.0.0.1. Stopped (SIGTERM to its pid) on Stop() and at the end; Start() again keeps
// the data.
class LocalClickHouseServer {
public:
    // The server binary, or empty when ClickHouse is not installed.
    static std::string Binary() {
        for (const char* candidate : {"/usr/sbin/clickhouse-server", "/usr/bin/clickhouse-server"}) {
            if (std::filesystem::exists(candidate)) {
                return candidate;
            }
        }
        return {};
    }

    // Starts nothing. The port has to be known first, because it is written into config.xml.
    explicit LocalClickHouseServer(std::filesystem::path folder) : _folder(std::move(folder)) {
        _port = FreePort();
        // Creates `folder` itself as well, which the two files written next need, and the log
        // folder that Start() opens its output file in.
        std::filesystem::create_directories(_folder / "log");
        const std::string root = _folder.string();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a server can read it.
        std::ofstream(_folder / "users.xml")
            << "<?xml version=\"1.0\"?>\n<yandex><profiles><default><max_memory_usage>4000000000"
               "</max_memory_usage></default></profiles><users><default><password></password><networks>"
               "<ip>127.0.0.1</ip><ip>::1</ip></networks><profile>default</profile><quota>default</quota>"
               "</default></users><quotas><default><interval><duration>3600</duration><queries>0</queries>"
               "<errors>0</errors><result_rows>0</result_rows><read_rows>0</read_rows><execution_time>0"
               "</execution_time></interval></default></quotas></yandex>\n";
        std::ofstream(_folder / "config.xml")
            << "<?xml version=\"1.0\"?>\n<yandex><logger><level>warning</level><log>" << root
            << "/log/server.log</log><errorlog>" << root << "/log/error.log</errorlog><console>0</console>"
            << "</logger><listen_host>127.0.0.1</listen_host><http_port>" << _port << "</http_port><path>"
            << root << "/data/</path><tmp_path>" << root << "/tmp/</tmp_path><user_files_path>" << root
            << "/user_files/</user_files_path><format_schema_path>" << root
            << "/format_schemas/</format_schema_path><users_config>" << root
            << "/users.xml</users_config><default_profile>default</default_profile><default_database>"
               "default</default_database><mark_cache_size>53687091</mark_cache_size><timezone>UTC"
               "</timezone></yandex>\n";
    }
    ~LocalClickHouseServer() { Stop(); }
    // A copy would hold the same process id, and both objects would then try to stop the one
    // server.
    LocalClickHouseServer(const LocalClickHouseServer&) = delete;
    LocalClickHouseServer& operator=(const LocalClickHouseServer&) = delete;

    // Starts the server and waits until it answers; throws when it does not.
    void Start() {
        // These strings stay in locals because argv and the spawn call point into their buffers.
        const std::string binary = Binary();
        const std::string config = "--config-file=" + (_folder / "config.xml").string();
        const std::string output = (_folder / "log" / "stdout.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Appends, so the output of an earlier start survives a restart on the same folder.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Must come after the open: the actions run in the order they were added, and this one
        // makes stderr share the file that stdout was just given.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(config.c_str()), nullptr};
        const int result = posix_spawn(&_pid, binary.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error instead of setting errno. The id is unspecified after a
        // failure, so it is reset to keep Stop() from signalling some other process.
        if (result != 0) {
            _pid = 0;
            throw std::runtime_error("cannot start " + binary);
        }
        const bool up = WaitFor([this] { return Ping(); }, std::chrono::seconds(30));
        if (!up) {
            // The process was spawned even though it did not answer, so it has to be ended and
            // reaped before the throw.
            Stop();
            throw std::runtime_error("clickhouse-server did not answer; see " + output);
        }
    }

    // Stops the server by its pid and waits for it to end.
    void Stop() {
        if (_pid <= 0) {
            return;
        }
        kill(_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running. It returns the id once
        // the child is reaped, or -1 on an error, and both end the loop.
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                // A process cannot catch or ignore SIGKILL, so the blocking wait that follows
                // comes to an end; it also reaps the child.
                kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Makes a second call harmless, such as the destructor after an explicit Stop(): the
        // system may have given the old id to another process by then.
        _pid = 0;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

    // Runs one statement and returns its answer; throws with the server's text when it fails.
    std::string Query(const std::string& sql) const {
        HttpRequest request;
        request.method = HttpRequest::Method::Post;
        request.url = Url();
        request.body = sql;
        request.contentType = "text/plain";
        request.timeout = std::chrono::seconds(60);
        request.maxResponseBytes = 64 * 1024 * 1024;
        const HttpResponse response = HttpClient::Send(request);
        if (!response.Succeeded()) {
            throw std::runtime_error("ClickHouse: " + response.Describe() + ": " + response.body);
        }
        return response.body;
    }

    // Runs every statement of a .sql file (statements end with ';').
    void RunScript(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string statement;
        // Splits by characters and knows nothing of quoting, so a script must not have ";" or "--"
        // inside a string. Text after the last ";" is not sent. A failing statement throws out of
        // Query(), and the ones after it do not run.
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text.compare(at, 2, "--") == 0) {
                // Skips to the line break and lets it be appended below, so the words around a
                // comment stay apart: "a -- x", then "b;" on the next line, is sent as "a ", a
                // line break and "b". A comment that ends the file has no line break and ends the
                // loop.
                at = text.find('\n', at);
                if (at == std::string::npos) {
                    break;
                }
            }
            if (text[at] == ';') {
                Query(statement);
                statement.clear();
            } else {
                statement += text[at];
            }
        }
    }

private:
    // The port in `address` is left at 0, which asks the system to choose one; getsockname then
    // reads back the choice.
    static int FreePort() {
        const int socketId = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socketId < 0 || bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot find a free port on 127.0.0.1");
        }
        // Releases the port so that the server process can bind it.
        close(socketId);
        return ntohs(address.sin_port);
    }

    bool Ping() const {
        HttpRequest request;
        request.url = Url() + "ping";
        // Kept short so that one hanging request does not use up much of the 30 seconds that
        // Start() allows.
        request.timeout = std::chrono::milliseconds(500);
        return HttpClient::Send(request).Succeeded();
    }

    std::filesystem::path _folder;
    int _port = 0;
    pid_t _pid = 0;
};

}  // namespace Platform::Testing
