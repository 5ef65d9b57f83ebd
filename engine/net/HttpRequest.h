// One HTTPS request in flight, advanced by Poll() once per frame so the frame loop never waits on the network.
//
//   auto req = HttpRequest::PostForm(url, {{"email", e}, {"password", p}}, options);
//   while (!req->Poll()) co_await NextFrame();
//   if (req->response().ok) ... req->response().body ...
//
// Only https addresses are contacted, always with the peer's certificate and host name checked; the network
// guard is asked about the host first. Nothing here logs the form fields or an address's query.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct HttpOptions {
    // A PEM file of the certificate authorities to trust instead of the system's (a setting; tests point it at
    // their throw-away authority). Empty uses the system's store.
    std::string caFile;
    // The whole request, connection included.
    long timeoutMs = 20000;
    // A longer reply is cut off and reported as an error.
    std::size_t maxReplyBytes = 64 * 1024;
};

struct HttpResponse {
    // A reply arrived, whatever its status.
    bool ok = false;
    long status = 0;
    std::string body;
    // Why no reply arrived; never contains the request's fields.
    std::string error;
};

class HttpRequest {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    // Starts a POST of the fields as URL-encoded form data. A request that may not be made (not https, no host,
    // a host the network guard refuses) is returned already done, with the reason in its error.
    static std::unique_ptr<HttpRequest> PostForm(const std::string& url, const Form& fields,
                                                 const HttpOptions& options = {});

    // Dropping the request cancels it.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer on without blocking; true once it is done (then response() is final).
    bool Poll();
    bool isDone() const;
    const HttpResponse& response() const;

    // The address as log lines may show it: scheme, host, port and path, without user, query or fragment.
    static std::string Redact(const std::string& url);

private:
    struct Impl;
    HttpRequest();
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
