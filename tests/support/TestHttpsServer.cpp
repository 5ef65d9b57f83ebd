// The loopback HTTPS test server: certificates made with OpenSSL at start, requests served on a thread.
#include "tests/support/TestHttpsServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Takes the oldest entry off OpenSSL's error queue and puts its text in the exception. Because it
// never returns, callers can use it as the last word on a failed step and carry on without a
// return of their own.
[[noreturn]] void Fail(const std::string& what) {
    char buf[256] = {};
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    throw std::runtime_error("test HTTPS server: " + what + " (" + buf + ")");
}

// Deleters that let unique_ptr own the OpenSSL objects, so keys and certificates are released even
// when Fail throws halfway through the constructor.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key NewKey() {
    Key k(EVP_EC_gen("P-256"));
    if (!k) Fail("cannot make a key");
    return k;
}

// Builds the extension from OpenSSL's configuration-style text. The context names issuer and
// subject because some values are computed from them: "hash", for one, is derived from the
// subject's public key, which must therefore be set on the certificate first.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail("cannot add a certificate extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by issuerKey (itself when issuer is null), valid for a day.
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa, long serial) {
    Cert c(X509_new());
    if (!c) Fail("cannot make a certificate");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serial);
    // Starting an hour in the past keeps the certificate valid for a client whose clock reads
    // slightly earlier.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), 24 * 3600);
    X509_set_pubkey(c.get(), key);
    X509_NAME* name = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    // A self-signed certificate names itself as issuer, so its subject must be filled in before
    // this line.
    X509_set_issuer_name(c.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c.get();
    if (isCa) {
        AddExtension(c.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(c.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(c.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c.get(), signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(c.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients connect by address, and they match an address against an IP entry here rather
        // than against a DNS name.
        AddExtension(c.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers all the fields and extensions set above; a
    // later change would invalidate it.
    if (!X509_sign(c.get(), issuerKey, EVP_sha256())) Fail("cannot sign a certificate");
    return c;
}

// Writes the certificate alone, replacing any earlier file; the private key stays in memory.
void WritePem(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("test HTTPS server: cannot write " + path);
    PEM_write_X509(f, cert);
    std::fclose(f);
}

// Changes ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97).
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

// Owns the server's TLS context. SSL_CTX_free accepts null, so a constructor that throws before
// the context exists still cleans up properly.
struct TestHttpsServer::Tls {
    SSL_CTX* ctx = nullptr;
    ~Tls() { SSL_CTX_free(ctx); }
};

// Splits at '&' and the first '=' before decoding, so an escaped separator stays inside its value.
// "a=1&b=x%20y&c" gives a="1", b="x y" and c="". Empty pairs are skipped, and a repeated name
// keeps its last value.
std::map<std::string, std::string> DecodeForm(const std::string& body) {
    auto decode = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                // Each input character is decoded once, so "%2B" yields a literal '+' that is not
                // turned into a space afterwards.
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                // Ordinary characters land here, and so does a '%' without two hex digits after
                // it, which is kept as it stands.
                out += s[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            if (eq == std::string::npos) fields[decode(pair)] = "";
            else fields[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
        }
        // When the last pair ends at body.size(), this moves start one past it and ends the loop;
        // an empty body takes one pass and adds nothing.
        start = end + 1;
    }
    return fields;
}

std::map<std::string, std::string> TestHttpsServer::Request::Form() const { return DecodeForm(body); }

TestHttpsServer::TestHttpsServer(Handler handler) : tls_(std::make_unique<Tls>()), handler_(std::move(handler)) {
    Key caKey = NewKey();
    Cert ca = MakeCert(caKey.get(), "Halvorn test authority", nullptr, caKey.get(), true, 1);
    Key serverKey = NewKey();
    Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, 2);
    // A second, unrelated authority that signed nothing the server presents. A client that trusts
    // only this file must refuse the handshake.
    Key otherKey = NewKey();
    Cert other = MakeCert(otherKey.get(), "Halvorn other authority", nullptr, otherKey.get(), true, 3);
    caFile_ = (dir_ / "ca.pem").string();
    otherCaFile_ = (dir_ / "other-ca.pem").string();
    WritePem(caFile_, ca.get());
    WritePem(otherCaFile_, other.get());

    tls_->ctx = SSL_CTX_new(TLS_server_method());
    if (!tls_->ctx) Fail("cannot make a TLS context");
    SSL_CTX_set_min_proto_version(tls_->ctx, TLS1_2_VERSION);
    // The context takes its own references, so the local key and certificate may be freed when the
    // constructor returns.
    if (SSL_CTX_use_certificate(tls_->ctx, server.get()) != 1 ||
        SSL_CTX_use_PrivateKey(tls_->ctx, serverKey.get()) != 1)
        Fail("cannot load the server certificate");

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("test HTTPS server: no socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so several servers can run side by side;
    // getsockname below reads back which one it chose.
    addr.sin_port = 0;
    // The socket has to be closed by hand on failure, since the destructor does not run for an
    // object whose constructor throws.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test HTTPS server: cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Serve uses the context and the listening socket. Clients may connect
    // as soon as the constructor returns: the socket already listens, and early connections wait
    // in its queue.
    thread_ = std::thread([this] { Serve(); });
}

// The thread is joined before the socket is closed and the members go away, as it uses both.
// Joining waits for a connection in progress to finish.
TestHttpsServer::~TestHttpsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpsServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

// Takes effect from the next request; one already being answered keeps the handler it copied.
void TestHttpsServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<TestHttpsServer::Request> TestHttpsServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Binds a socket to a kernel-chosen port, notes the number and closes it without ever listening.
// Nothing holds the port once the call returns.
int TestHttpsServer::UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void TestHttpsServer::Serve() {
    // A client that gives up mid-reply must not end the test program: writes then fail with EPIPE instead.
    sigset_t pipe;
    // The mask applies to this thread alone; the rest of the test program keeps its own SIGPIPE
    // handling.
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waiting at most 20 ms at a time lets the loop notice stop_ even when no client connects,
        // where a bare accept would block.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // A client that stalls must not hold the test up for long.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Connections are served one after another on this thread. ServeOne frees only the TLS
        // session; the descriptor is closed here, whichever way it returns.
        ServeOne(fd);
        ::close(fd);
    }
}

void TestHttpsServer::ServeOne(int fd) {
    SSL* ssl = SSL_new(tls_->ctx);
    if (!ssl) return;
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        // A client that refused our certificate ends here; that is what some tests want.
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string data;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos && data.size() < 64 * 1024) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
        // Searches all the data so far, because the blank line may be split across two reads.
        headerEnd = data.find("\r\n\r\n");
    }
    if (headerEnd == std::string::npos) {
        SSL_free(ssl);
        return;
    }
    Request req;
    {
        std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "POST /token HTTP/1.1" the spaces are at 4 and 11, so the target is the 6 characters
        // from 5: "/token". A line with fewer than two spaces leaves method and target empty.
        std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        if (sp1 != std::string::npos && sp2 > sp1) {
            req.method = first.substr(0, sp1);
            req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            std::size_t e = head.find("\r\n", pos);
            if (e == std::string::npos) e = head.size();
            std::string line = head.substr(pos, e - pos);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                // Names are stored in lower case, so lookups such as "content-length" work however
                // the client spelled them. A repeated header keeps its last value.
                req.headers[Lower(line.substr(0, colon))] = value;
            }
            pos = e + 2;
        }
    }
    std::size_t length = 0;
    if (auto it = req.headers.find("content-length"); it != req.headers.end()) length = std::stoul(it->second);
    // The header reads may already have taken in part of the body. With a length of 10 and 4 bytes
    // here, the loop below reads on for the other 6; without a length it reads nothing more.
    req.body = data.substr(headerEnd + 4);
    while (req.body.size() < length && req.body.size() < 1024 * 1024) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        req.body.append(buf, static_cast<std::size_t>(n));
    }

    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the reply is sent, so a test that has received its answer finds the
        // request in requests().
        requests_.push_back(req);
        handler = handler_;
    }
    // Runs on the server thread with the mutex released, so a handler may itself call SetHandler
    // or requests() without deadlock.
    Reply reply = handler ? handler(req) : Reply{404, "", "text/plain"};
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n" +
                      "Content-Type: " + reply.contentType + "\r\n" +
                      "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                      "Connection: close\r\n\r\n" + reply.body;
    SSL_write(ssl, out.data(), static_cast<int>(out.size()));
    // Sends the TLS close notice, which tells the client that the reply ended on purpose and was
    // not cut off.
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

}  // namespace TestSupport
