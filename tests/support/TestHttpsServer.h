// A small HTTPS server on 127.0.0.1 for tests of the game's web requests: its certificate authority and
// certificate are made fresh for each server, so the client can be told to trust that authority and nothing
// else, with every certificate check left on.
#pragma once

#include "tests/support/TestSupport.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class TestHttpsServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        // The body read as URL-encoded form fields.
        std::map<std::string, std::string> Form() const;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Handler = std::function<Reply(const Request&)>;

    // Listens at once on an unused loopback port and serves one connection at a time on its own thread. The
    // certificate names only the address 127.0.0.1 (not "localhost"), so host checks can be seen to work.
    explicit TestHttpsServer(Handler handler);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string baseUrl() const;
    // PEM file of the throw-away authority that signed the server's certificate.
    std::string caFile() const { return caFile_; }
    // PEM file of another authority, which signed nothing this server shows.
    std::string otherCaFile() const { return otherCaFile_; }

    void SetHandler(Handler handler);
    // Every request served so far, oldest first.
    std::vector<Request> requests() const;

    // A loopback port on which nothing listens (bound, then released).
    static int UnusedPort();

private:
    void Serve();
    void ServeOne(int fd);

    TempDir dir_;
    std::string caFile_;
    std::string otherCaFile_;
    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// URL-encoded form text to its fields ('+' is a blank, %XX a byte).
std::map<std::string, std::string> DecodeForm(const std::string& body);

}  // namespace TestSupport
