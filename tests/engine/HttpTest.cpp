/*
 * Runs the Http client against real servers on the loopback address and checks the status,
 * headers, body or error of each finished request. Requests advance when Http::Update is polled,
 * so a test starts one, loops through RunUntilDone and then reads the response. The HttpTest
 * fixture owns a plain HTTP server with a few fixed pages and cancels what is left after each
 * test, while another server offers HTTPS with a self-signed certificate. An HTTP error such as
 * 404 keeps its status; a failed request has status 0 and an error text.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <thread>

#include "ServiceFixtures.h"
#include "engine/platform/Http.h"
#include "engine/platform/Invariant.h"
#include "support/LoopbackServer.h"

namespace {

using engine::Http;
using gromble::test::CapturedLog;
using gromble::test::LoopbackServer;

// The server's own pages for these tests; any other path gets the loopback server's scripted reply.
void AddPages(httplib::Server& server) {
    // The status 201 differs from the usual 200, so a test that sees it knows it was taken from
    // this page's answer.
    server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.status = 201;
        response.set_header("X-Game", "gromble");
        response.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
        response.set_content("hello body", "text/plain");
    });
    server.Get("/picture", [](const httplib::Request&, httplib::Response& response) {
        // The length is given because the literal holds zero bytes: 8 + 4 + 4 = 16 bytes. Built
        // from the pointer alone, the string would end after the first 8.
        response.set_content(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png");
    });
    server.Get("/sized", [](const httplib::Request& request, httplib::Response& response) {
        // std::stoul throws if "bytes" is absent or not a number, so a request for this page must
        // carry it.
        response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'), "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/hello");
    });
    // Echoes three lines: the content type, the raw body and the pairs as the server decoded them.
    // The params are a multimap, so the pairs come out sorted by name and not in the order sent.
    server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
        std::string parsed;
        for (const auto& [name, value] : request.params) parsed += "[" + name + "|" + value + "]";
        response.set_content(request.get_header_value("Content-Type") + "\n" + request.body + "\n" + parsed,
                             "text/plain");
    });
}

// An HTTPS server whose certificate nobody vouches for, as a machine in the middle would present.
class SelfSignedServer {
public:
    // The key and the certificate are made first, since the rest of the constructor fills in and
    // signs them.
    SelfSignedServer() : key(EVP_EC_gen("P-256")), certificate(X509_new()) {
        // X.509 stores the version less one, so 2 means version 3, the one that allows extensions
        // such as the alternative name below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until an hour from now, so the dates give a client no ground for
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the certificate is signed with its own key,
        // which makes it self-signed.
        X509_set_issuer_name(certificate, name);
        // The address matches the host in Url(), so a name mismatch cannot be what makes the
        // client refuse.
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(certificate, altName, -1);
        // X509_add_ext stores a copy, so this one still has to be freed here.
        X509_EXTENSION_free(altName);
        X509_set_pubkey(certificate, key);
        // Signing comes last because the signature covers the fields set above; a later change
        // would make it invalid.
        X509_sign(certificate, key, EVP_sha256());

        server = std::make_unique<httplib::SSLServer>(certificate, key);
        server->Get("/secret", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secret", "text/plain");
        });
        // Binding happens on this thread so that the port is known before Url() is used; listening
        // blocks until stop(), so it gets its own thread. The constructor then waits for the
        // server to run, and a test can connect at once.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }
    ~SelfSignedServer() {
        // The order matters: stop() lets listen_after_bind return, join() waits for the thread
        // that uses the server, and only then may the server, the certificate and the key be
        // released.
        server->stop();
        thread.join();
        server.reset();
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    std::string Url(std::string_view path) const { return "https://127.0.0.1:" + std::to_string(port) + std::string(path); }

private:
    EVP_PKEY* key;
    X509* certificate;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
};

// Polls as the frame loop does until the request completes (the bound only guards against a hang).
bool RunUntilDone(const std::shared_ptr<Http::Request>& request) {
    // A round that leaves the request unfinished sleeps at least 1 ms, so the bound is 20 seconds
    // or more, well beyond the longest time-out used here, 5 seconds.
    for (int frame = 0; frame < 20000 && !request->IsDone(); ++frame) {
        Http::Update();
        if (!request->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request->IsDone();
}

class HttpTest : public ::testing::Test {
protected:
    // The client's pending requests are static state that would outlive the test. This runs before
    // the fixture's members are destroyed, so the server is still there.
    void TearDown() override { Http::CancelAll(); }
    LoopbackServer server{AddPages};
};

TEST_F(HttpTest, AGetReturnsStatusHeadersAndBody) {
    auto request = Http::Get(server.Url("/hello"), 5.0f);
    EXPECT_FALSE(request->IsDone());  // nothing happens until the frame polls
    ASSERT_TRUE(RunUntilDone(request));
    const Http::Response& response = request->GetResponse();
    EXPECT_EQ(response.status, 201);
    EXPECT_FALSE(response.IsNetworkError());
    EXPECT_EQ(response.body, "hello body");
    // The server sent "X-Game"; both spellings must find it, since header names do not depend on
    // case.
    EXPECT_EQ(response.GetHeader("x-game"), "gromble");
    EXPECT_EQ(response.GetHeader("X-GAME"), "gromble");
    // An assertion, because the value is dereferenced on the next line.
    ASSERT_TRUE(response.GetHeader("date"));
    EXPECT_TRUE(engine::Invariant::ParseHttpDate(*response.GetHeader("date")));
    EXPECT_FALSE(response.GetHeader("x-missing"));
    EXPECT_EQ(Http::PendingCount(), 0);
}

TEST_F(HttpTest, HttpErrorsAndRedirectsAreResponsesNotFailures) {
    // "/nothing-here" is not among the fixed pages, so it gets this scripted 404.
    server.SetReply(LoopbackServer::Reply::Answer(404, std::nullopt));
    auto missing = Http::Get(server.Url("/nothing-here"), 5.0f);
    auto moved = Http::Get(server.Url("/moved"), 5.0f);
    ASSERT_TRUE(RunUntilDone(missing));
    // This request may have finished while the first was being polled; RunUntilDone then skips its
    // loop and returns true.
    ASSERT_TRUE(RunUntilDone(moved));
    EXPECT_EQ(missing->GetResponse().status, 404);
    EXPECT_FALSE(missing->GetResponse().IsNetworkError());
    EXPECT_EQ(moved->GetResponse().status, 201);
    EXPECT_EQ(moved->GetResponse().body, "hello body");
    EXPECT_FALSE(moved->GetResponse().GetHeader("location"));  // the headers are the final response's
}

// An answer of any size would otherwise be held whole: past the cap the request fails, whatever its status.
TEST_F(HttpTest, ABodyPastTheCapFailsTheRequest) {
    // The cap is static too, so a guard restores the default even when an ASSERT leaves the test
    // early.
    struct Cap {
        Cap() { Http::SetMaxBodyBytes(1000); }
        ~Cap() { Http::SetMaxBodyBytes(Http::DEFAULT_MAX_BODY_BYTES); }
    } cap;
    // The cap itself is still allowed: 1000 bytes are kept and 1001 are not. An empty body is a
    // normal answer with status 200.
    const struct {
        int bytes;
        bool kept;
    } cases[] = {{0, true}, {1000, true}, {1001, false}, {300000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto request = Http::Get(server.Url("/sized?bytes=" + std::to_string(c.bytes)), 5.0f);
        ASSERT_TRUE(RunUntilDone(request));
        const Http::Response& response = request->GetResponse();
        EXPECT_EQ(response.IsNetworkError(), !c.kept);
        // The server answered 200 in every case, but a request that fails on the cap reports
        // status 0 and keeps no part of the body.
        EXPECT_EQ(response.status, c.kept ? 200 : 0);
        EXPECT_EQ(response.body.size(), c.kept ? static_cast<size_t>(c.bytes) : 0u);
        if (!c.kept) {
            EXPECT_NE(response.error.find("larger than 1000 bytes"), std::string::npos) << response.error;
        }
    }
}

TEST_F(HttpTest, PicturesArriveAsExactBytes) {
    auto request = Http::GetImage(server.Url("/picture"), 5.0f);
    ASSERT_TRUE(RunUntilDone(request));
    // The expected string needs its explicit length as well, or the comparison would stop at the
    // first zero byte.
    EXPECT_EQ(request->GetResponse().body, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(request->GetResponse().GetHeader("content-type"), "image/png");
}

TEST_F(HttpTest, AFormPostIsUrlEncoded) {
    // These pairs cover a two-byte UTF-8 letter, a space, an empty value and separators inside
    // both a name and a value.
    const Http::Form form = {{"name", "Zoë & co"}, {"score", "100"}, {"empty", ""}, {"a=b", "c+d/e?"}};
    auto request = Http::PostForm(server.Url("/form"), form, 5.0f);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->GetResponse().status, 200);
    // The raw body keeps the form's order, with a space as %20 and a plus sign as %2B. The last
    // line shows that the server decodes the same pairs, sorted by name.
    EXPECT_EQ(request->GetResponse().body,
              "application/x-www-form-urlencoded\n"
              "name=Zo%C3%AB%20%26%20co&score=100&empty=&a%3Db=c%2Bd%2Fe%3F\n"
              "[a=b|c+d/e?][empty|][name|Zoë & co][score|100]");
}

TEST(HttpEscapeTest, EscapesAllButUnreservedCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"plain-._~09AZaz", "plain-._~09AZaz"}, {"a b", "a%20b"}, {"é", "%C3%A9"},
        {"/?#&=+%", "%2F%3F%23%26%3D%2B%25"}, {"\n", "%0A"},
    };
    // Escaping goes byte by byte with upper-case hex digits: "é" is two bytes in UTF-8 and becomes
    // "%C3%A9".
    for (const auto& [text, escaped] : cases) EXPECT_EQ(Http::Escape(text), escaped) << text;
}

TEST_F(HttpTest, ATimeOutCompletesWithAnErrorAndStatusZero) {
    server.Hold(true);  // the server sits on the request
    auto request = Http::Get(server.Url("/slow"), 0.2f);
    Http::Update();
    EXPECT_FALSE(request->IsDone());  // the frame went on while the server sat on the request
    ASSERT_TRUE(RunUntilDone(request));
    const Http::Response& response = request->GetResponse();
    EXPECT_EQ(response.status, 0);
    // This flag tells a time-out from other network errors; a refused connection also has status 0
    // but leaves it false.
    EXPECT_TRUE(response.timedOut);
    EXPECT_TRUE(response.IsNetworkError());
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpRefusedTest, ARefusedConnectionCompletesWithAnErrorAndStatusZero) {
    auto request = Http::Get(LoopbackServer::RefusedUrl(), 5.0f);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->GetResponse().status, 0);
    EXPECT_FALSE(request->GetResponse().timedOut);
    EXPECT_TRUE(request->GetResponse().IsNetworkError());
}

TEST(HttpRefusedTest, OnlyHttpAndHttpsAreSpoken) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        // An unsupported scheme is reported like a network failure: Get still returns a request,
        // and that request completes with an error.
        auto request = Http::Get(url, 1.0f);
        ASSERT_TRUE(RunUntilDone(request));
        EXPECT_EQ(request->GetResponse().status, 0) << url;
        EXPECT_TRUE(request->GetResponse().IsNetworkError()) << url;
        EXPECT_TRUE(request->GetResponse().body.empty()) << url;
    }
}

TEST(HttpCertificateTest, AnUntrustedCertificateIsRefused) {
    SelfSignedServer server;
    auto request = Http::Get(server.Url("/secret"), 5.0f);
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_EQ(request->GetResponse().status, 0);
    // The text must mention the certificate, so a connection that failed for some other reason
    // would not pass.
    EXPECT_NE(request->GetResponse().error.find("certificate"), std::string::npos) << request->GetResponse().error;
    EXPECT_TRUE(request->GetResponse().body.empty());
}

TEST_F(HttpTest, CompletionHandlersRunInsideUpdateAndAThrowingOneIsContained) {
    CapturedLog log;
    // Nothing has been polled yet, so both handlers are in place before the request can complete.
    auto request = Http::Get(server.Url("/hello"), 5.0f);
    std::vector<std::string> calls;
    request->OnCompleted([&](const Http::Request&) {
        calls.push_back("first");
        throw std::runtime_error("handler failed");
    });
    request->OnCompleted([&](const Http::Request& done) { calls.push_back(done.GetResponse().body); });
    ASSERT_TRUE(RunUntilDone(request));
    // Handlers run in the order they were added, and the exception from the first does not keep
    // the second from its call.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "hello body"}));
    EXPECT_TRUE(log.HasLineWith({"[Http]", "handler failed"}));
}

TEST_F(HttpTest, ACancelledRequestCompletesAtOnce) {
    server.Hold(true);
    auto request = Http::Get(server.Url("/slow"), 5.0f);
    // One poll gets the request going before it is cancelled.
    Http::Update();
    bool called = false;
    request->OnCompleted([&](const Http::Request&) { called = true; });
    // Cancel completes the request within the call, handlers included: there is no Update between
    // it and the checks.
    Http::Cancel(request);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(request->GetResponse().error, "cancelled");
    EXPECT_EQ(Http::PendingCount(), 0);
}

}  // namespace
