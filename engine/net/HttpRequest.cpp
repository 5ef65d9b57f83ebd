// HTTPS requests on libcurl: one multi handle per request, driven from the frame loop without blocking.
#include "engine/net/HttpRequest.h"

#include "engine/core/Log.h"
#include "engine/platform/NetworkGuard.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <mutex>
#include <string>

namespace Engine {

namespace {

// curl's global setup has to run before its handles are used; call_once also holds back a second
// thread until the first has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Changes ASCII letters only, whatever the locale: 'A' is 65 and becomes 97, 'a'.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// The parts of an address that decide where it goes.
struct UrlParts {
    bool valid = false;
    std::string scheme, host, port, path;
};

UrlParts Parse(const std::string& url) {
    UrlParts p;
    CURLU* h = curl_url();
    if (!h) return p;
    if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto get = [&](CURLUPart part, std::string& out) {
            char* v = nullptr;
            if (curl_url_get(h, part, &v, 0) == CURLUE_OK && v) out = v;
            // The string is curl's, so it is copied out and freed here. A part the address lacks
            // leaves its field empty.
            curl_free(v);
        };
        get(CURLUPART_SCHEME, p.scheme);
        get(CURLUPART_HOST, p.host);
        get(CURLUPART_PORT, p.port);
        get(CURLUPART_PATH, p.path);
        p.scheme = Lower(p.scheme);
        p.valid = !p.scheme.empty();
    }
    curl_url_cleanup(h);
    return p;
}

}  // namespace

// The state of one transfer. curl keeps raw pointers to this object and its error buffer, so it
// must not move while the transfer lives; the request holds it by unique_ptr. For a refused
// request both handles stay null.
struct HttpRequest::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    HttpOptions options;
    HttpResponse response;
    bool done = false;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Impl() {
        // The order matters: the easy handle has to leave the multi handle before either is
        // cleaned up.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }

    void Fail(std::string why) {
        response.ok = false;
        response.error = std::move(why);
        done = true;
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        // A chunk that would pass the limit is refused whole. With a limit of 1000 and 900 bytes
        // stored, 100 more are accepted and 101 end the transfer.
        if (self->response.body.size() + n > self->options.maxReplyBytes) {
            self->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        self->response.body.append(data, n);
        return n;
    }

    void Finish(CURLcode result) {
        // Success here means the exchange completed. A 404 or 500 also takes this branch, since
        // curl is not told to treat such statuses as failures, so callers check status as well as
        // ok.
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.ok = true;
            response.status = status;
            done = true;
            return;
        }
        // Part of a reply may already be stored; it is dropped so that a failed response carries
        // no body.
        response.body.clear();
        // curl reports only a general write error when Write returns 0; the flag lets the message
        // name the real cause.
        if (tooLarge) {
            Fail("the reply is larger than " + std::to_string(options.maxReplyBytes) + " bytes");
        } else {
            std::string why = curl_easy_strerror(result);
            if (errorBuffer[0]) why += std::string(": ") + errorBuffer;
            Fail(why);
        }
    }
};

HttpRequest::HttpRequest() : impl_(std::make_unique<Impl>()) {}

HttpRequest::~HttpRequest() = default;

std::string HttpRequest::Redact(const std::string& url) {
    UrlParts p = Parse(url);
    // The fixed text avoids echoing an input that could not be taken apart.
    if (!p.valid || p.host.empty()) return "(an unreadable address)";
    std::string out = p.scheme + "://" + p.host;
    if (!p.port.empty()) out += ":" + p.port;
    return out + p.path;
}

// Checks the address, builds the form body, sets up the transfer and polls once. A failure on the
// way still returns a request, already done with its error set, so callers need no null check and
// can poll it like any other.
std::unique_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const Form& fields,
                                                   const HttpOptions& options) {
    GlobalInit();
    std::unique_ptr<HttpRequest> req(new HttpRequest());
    Impl& d = *req->impl_;
    d.options = options;

    // The address decides where a password goes, so it is checked before anything is sent.
    UrlParts p = Parse(url);
    if (!p.valid || p.host.empty()) {
        d.Fail("the address is not a web address");
        return req;
    }
    if (p.scheme != "https") {
        d.Fail("only https addresses are contacted, not " + p.scheme);
        return req;
    }
    if (!NetworkGuard::IsAllowed(p.host)) {
        d.Fail("the network guard refuses the host " + p.host);
        return req;
    }

    d.multi = curl_multi_init();
    d.easy = curl_easy_init();
    if (!d.multi || !d.easy) {
        d.Fail("the HTTP library could not start a request");
        return req;
    }

    std::string body;
    for (const auto& [key, value] : fields) {
        char* k = curl_easy_escape(d.easy, key.c_str(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(d.easy, value.c_str(), static_cast<int>(value.size()));
        if (!body.empty()) body += '&';
        if (k) body += k;
        body += '=';
        if (v) {
            body += v;
            // The escaped copy can hold a password, so it is overwritten before it is freed. Its
            // length can be taken up to the terminator because a zero byte in the value was
            // escaped to %00.
            OPENSSL_cleanse(v, std::char_traits<char>::length(v));
        }
        curl_free(k);
        curl_free(v);
    }

    CURL* e = d.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is handed back as a reply with its 3xx status. Following it could take the form
    // to a host that the checks above have not seen.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl require that the certificate names the host in the address.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        // Only the named authorities: the system's folder of certificates must not widen the trust.
        curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    // A proxy from the environment would carry test traffic off this machine.
    if (NetworkGuard::LoopbackOnly()) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // CURLOPT_NOSIGNAL stays off: curl then ignores SIGPIPE while it works, so a peer that hangs up mid-request
    // cannot end the game. Names resolve on curl's own thread, so no alarm signal is used for the timeout.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, d.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &d);
    // The size is set first, because curl uses it to decide how many bytes COPYPOSTFIELDS copies.
    // curl then has its own copy, so wiping body below does not touch what is sent.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
    if (!body.empty()) OPENSSL_cleanse(body.data(), body.size());

    if (curl_multi_add_handle(d.multi, e) != CURLM_OK) {
        d.Fail("the HTTP library could not start a request");
        return req;
    }
    // Starts the transfer now instead of a frame later. An early failure can therefore leave the
    // returned request already done.
    req->Poll();
    return req;
}

bool HttpRequest::Poll() {
    Impl& d = *impl_;
    // Also keeps refused requests away from curl, as their multi handle may be null.
    if (d.done) return true;
    int running = 0;
    CURLMcode mc = curl_multi_perform(d.multi, &running);
    if (mc != CURLM_OK) {
        d.Fail(std::string("the HTTP library failed: ") + curl_multi_strerror(mc));
        return true;
    }
    int left = 0;
    // curl_multi_perform reports only trouble with the multi handle itself; how the transfer ended
    // arrives as a message in this queue.
    while (CURLMsg* m = curl_multi_info_read(d.multi, &left)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == d.easy) d.Finish(m->data.result);
    }
    return d.done;
}

bool HttpRequest::isDone() const { return impl_->done; }

const HttpResponse& HttpRequest::response() const { return impl_->response; }

}  // namespace Engine
