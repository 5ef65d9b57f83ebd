// HTTPS form posts against a loopback server with a throw-away authority: replies, refusals and certificate checks.
#include "engine/net/HttpRequest.h"

#include "tests/support/TestHttpsServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using Engine::HttpOptions;
using Engine::HttpRequest;
using TestSupport::TestHttpsServer;

namespace {

// Sets the loopback switch before each test and holds the helpers for polling and for trusting the
// test server's authority.
struct HttpRequestTest : ::testing::Test {
    void SetUp() override { ::setenv("HALVORN_TEST", "1", 1); }  // as ctest sets it: loopback only

    // Polls as the frame loop would, for at most ten seconds.
    static bool Wait(HttpRequest& r) {
        // The steady clock ignores changes to the system time. On a timeout the helper returns
        // false, so a stuck transfer fails its test instead of hanging the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!r.Poll()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static HttpOptions Trusting(const TestHttpsServer& s) {
        HttpOptions o;
        // The server's certificate comes from a test authority, so without this file the handshake
        // would fail before any request arrived.
        o.caFile = s.caFile();
        return o;
    }
};

}  // namespace

TEST_F(HttpRequestTest, PostsTheFieldsAsAFormAndHandsBackTheReply) {
    TestHttpsServer server([](const TestHttpsServer::Request&) {
        return TestHttpsServer::Reply{200, R"({"content":"hi","state":true})"};
    });
    // Characters that form encoding treats specially, plus one outside ASCII. Sent unescaped, the
    // '&' would split the password into two fields and the size check below would see 3 instead of
    // 2.
    const std::string tricky = "p&ss=w rd+%ü";
    auto req = HttpRequest::PostForm(server.baseUrl() + "/backend/User/Login/", {{"email", "a@b.c"}, {"password", tricky}},
                                     Trusting(server));
    ASSERT_TRUE(Wait(*req));
    const auto& r = req->response();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"content":"hi","state":true})");

    auto seen = server.requests();
    // Exactly one: the form must not be posted twice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/backend/User/Login/");
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
    auto form = seen[0].Form();
    EXPECT_EQ(form.size(), 2u);
    EXPECT_EQ(form["email"], "a@b.c");
    EXPECT_EQ(form["password"], tricky);
}

// ok tells whether an exchange completed, not whether the server liked it: a 500 keeps ok true and
// its body readable.
TEST_F(HttpRequestTest, AnErrorStatusIsStillAReply) {
    TestHttpsServer server([](const TestHttpsServer::Request&) { return TestHttpsServer::Reply{500, "oops", "text/plain"}; });
    auto req = HttpRequest::PostForm(server.baseUrl() + "/x", {}, Trusting(server));
    ASSERT_TRUE(Wait(*req));
    EXPECT_TRUE(req->response().ok);
    EXPECT_EQ(req->response().status, 500);
    EXPECT_EQ(req->response().body, "oops");
}

TEST_F(HttpRequestTest, RefusedAddressesAreNeverContacted) {
    TestHttpsServer server([](const TestHttpsServer::Request&) { return TestHttpsServer::Reply{200, "{}"}; });
    const std::string port = std::to_string(server.port());
    // Each row names the check that must refuse it. The http and ftp rows point at the loopback
    // server itself, so the scheme is what stops them; the next two have no scheme to parse; the
    // last two are https but name hosts outside loopback.
    const std::pair<std::string, std::string> table[] = {
        {"http://127.0.0.1:" + port + "/backend", "only https"},
        {"ftp://127.0.0.1:" + port + "/", "only https"},
        {"", "not a web address"},
        {"127.0.0.1:" + port, "not a web address"},
        {"https://example.org/backend", "network guard"},
        {"https://10.0.0.1:" + port + "/", "network guard"},
    };
    for (const auto& [url, why] : table) {
        auto req = HttpRequest::PostForm(url, {{"password", "secret"}}, Trusting(server));
        // isDone is asked without a Poll first, which shows that the refusal happened inside
        // PostForm.
        EXPECT_TRUE(req->isDone()) << url << ": refused at once";
        EXPECT_FALSE(req->response().ok) << url;
        EXPECT_NE(req->response().error.find(why), std::string::npos) << url << ": " << req->response().error;
        // The error may name the host or scheme, but must not repeat a form value.
        EXPECT_EQ(req->response().error.find("secret"), std::string::npos);
    }
    // Checked after all rows, so a single connection that delivered a request would show up here.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpRequestTest, CertificateAndHostChecksStayOn) {
    TestHttpsServer server([](const TestHttpsServer::Request&) { return TestHttpsServer::Reply{200, "{}"}; });
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        std::string caFile;
        const char* what;
    };
    // Each row breaks one thing. The first leaves caFile empty and so falls back to the system's
    // store, the second trusts a different authority, and the third trusts the right one but uses
    // another name, which leaves only the host name check to refuse it.
    const Case table[] = {
        {server.baseUrl() + "/", "", "the system's authorities do not know the test one"},
        {server.baseUrl() + "/", server.otherCaFile(), "another authority"},
        {"https://localhost:" + port + "/", server.caFile(), "a name the certificate does not carry"},
    };
    for (const Case& c : table) {
        HttpOptions o;
        o.caFile = c.caFile;
        auto req = HttpRequest::PostForm(c.url, {{"password", "secret"}}, o);
        ASSERT_TRUE(Wait(*req)) << c.what;
        EXPECT_FALSE(req->response().ok) << c.what;
        EXPECT_FALSE(req->response().error.empty()) << c.what;
    }
    // The checks run during the TLS handshake, before the HTTP request goes out, so the server
    // must have seen no form.
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent to an unchecked peer";
}

TEST_F(HttpRequestTest, AnUnreachableServerIsAnError) {
    // Default options are enough, as no connection is made and no certificate is looked at. The
    // failure comes back through curl's result, not from the checks in PostForm.
    auto req = HttpRequest::PostForm("https://127.0.0.1:" + std::to_string(TestHttpsServer::UnusedPort()) + "/b", {});
    ASSERT_TRUE(Wait(*req));
    EXPECT_FALSE(req->response().ok);
    EXPECT_FALSE(req->response().error.empty());
}

TEST_F(HttpRequestTest, AnOversizedReplyIsCutOffAsAnError) {
    TestHttpsServer server([](const TestHttpsServer::Request&) {
        return TestHttpsServer::Reply{200, std::string(5000, 'x'), "text/plain"};
    });
    HttpOptions o = Trusting(server);
    // The reply of 5000 bytes is five times the limit, so Write refuses a chunk partway and curl
    // stops with a write error.
    o.maxReplyBytes = 1000;
    auto req = HttpRequest::PostForm(server.baseUrl() + "/", {}, o);
    ASSERT_TRUE(Wait(*req));
    EXPECT_FALSE(req->response().ok);
    // Empty even if earlier chunks fitted within the 1000 bytes, because Finish clears the body on
    // failure.
    EXPECT_TRUE(req->response().body.empty());
    EXPECT_NE(req->response().error.find("larger than 1000"), std::string::npos) << req->response().error;
}

TEST_F(HttpRequestTest, DroppingARequestInFlightCancelsIt) {
    TestHttpsServer server([](const TestHttpsServer::Request&) { return TestHttpsServer::Reply{200, "{}"}; });
    auto req = HttpRequest::PostForm(server.baseUrl() + "/", {}, Trusting(server));
    // PostForm has already polled once, so the handles are live and joined here. The destructor
    // has to detach and free them in the middle of a transfer.
    req.reset();  // nothing to wait for, nothing left behind (the sanitizer build checks)
    SUCCEED();
}

// Needs no fixture, since Redact only parses text. User, password, query and fragment disappear;
// the scheme is lowered while the host keeps its capitals, and an empty path comes back as "/".
TEST(HttpRequestRedact, KeepsOnlyWhereTheRequestGoes) {
    const std::pair<const char*, const char*> table[] = {
        {"https://127.0.0.1:4050/backend/User/Login/", "https://127.0.0.1:4050/backend/User/Login/"},
        {"https://user:pw@example.org/a?password=x#f", "https://example.org/a"},
        {"HTTPS://Example.org", "https://Example.org/"},
        {"not an address", "(an unreadable address)"},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(HttpRequest::Redact(in), out) << in;
}
