#include "PlatformEnvironment.h"

#include "common/LoopbackHttpServer.h"
#include "platform/KelPlatformHttp.h"
#include "platform/KelPlatformTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

#include <optional>

namespace {

std::string HttpResponse(const std::string& status, const std::string& body) {
  return LoopbackHttpServer::Response(status, body);
}

std::optional<TklHttpReply> FetchFromLoopback(TklPlatformHttpClient& client, const std::string& url) {
  std::optional<TklHttpReply> result;
  WaitForLoopbackReply([&](QEventLoop& loop) {
    client.Get(url, [&result, &loop](const TklHttpReply& reply) {
      result = reply;
      loop.quit();
    });
  });
  return result;
}

}  // namespace

TEST(PlatformHttp, AGetReadsTheWholeBody) {
  LoopbackHttpServer server(HttpResponse("200 OK", "<p>Bonjour</p>"));
  TklPlatformHttpClient client(nullptr);
  const auto reply = FetchFromLoopback(client, server.Address() + "/translate_t?text=Hello&langpair=en%7Cfr");
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->Ok()) << reply->ErrorText;
  EXPECT_EQ(reply->Status, 200);
  EXPECT_EQ(reply->Body, "<p>Bonjour</p>");
  EXPECT_EQ(server.RequestLine, "GET /translate_t?text=Hello&langpair=en%7Cfr HTTP/1.1");
  EXPECT_FALSE(client.Busy());
}

TEST(PlatformHttp, ABodyOverTheCapFailsAndKeepsNothing) {
  LoopbackHttpServer server(HttpResponse("200 OK", std::string(5000, 'x')));
  TklPlatformHttpClient client(nullptr);
  client.SetMaxBytes(1000);
  const auto reply = FetchFromLoopback(client, server.Address() + "/big");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->Error, TklHttpError::TooLarge);
  EXPECT_TRUE(reply->Body.empty());
}

TEST(PlatformHttp, AnErrorStatusIsAFailure) {
  LoopbackHttpServer server(HttpResponse("404 Not Found", "gone"));
  TklPlatformHttpClient client(nullptr);
  const auto reply = FetchFromLoopback(client, server.Address() + "/missing");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->Error, TklHttpError::Status);
  EXPECT_EQ(reply->Status, 404);
  EXPECT_TRUE(reply->Body.empty());
}

TEST(PlatformHttp, OnlyHttpAddressesAreAskedFor) {
  struct AddressCase {
    const char* Url;
    bool Http;
  };
  for (const AddressCase& c : {AddressCase{"https://translate.example/translate_t?text=a", true},
                               AddressCase{"http://127.0.0.1:8080", true},
                               AddressCase{"ftp://translate.example/x", false},
                               AddressCase{"translate.example/x", false},
                               AddressCase{"file:///etc/passwd", false},
                               AddressCase{"https://", false},
                               AddressCase{"https://user@translate.example/", false},
                               AddressCase{"https://translate.example/a b", false},
                               AddressCase{"https://translate.example/\r\nHost: other", false}})
    EXPECT_EQ(TklPlatformHttpClient::IsHttpAddress(c.Url), c.Http) << c.Url;

  // A refused address is reported from the event loop, never inside Get.
  TklPlatformHttpClient client(nullptr);
  std::optional<TklHttpReply> result;
  client.Get("file:///etc/passwd", [&](const TklHttpReply& reply) { result = reply; });
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(client.Busy());
  RunEventLoopOnce();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Error, TklHttpError::BadAddress);
  EXPECT_FALSE(client.Busy());
}

TEST(PlatformHttp, ACancelledOrFreedRequestNeverCallsBack) {
  int calls = 0;
  {
    TklPlatformHttpClient client(nullptr);
    client.Get("ftp://refused.example/", [&](const TklHttpReply&) { ++calls; });
    client.Cancel();
    EXPECT_FALSE(client.Busy());
    client.Get("ftp://refused.example/", [&](const TklHttpReply&) { ++calls; });
  }
  RunEventLoopOnce();
  EXPECT_EQ(calls, 0);
}

namespace {

// A transport that the test answers for, with requests that tell when they
// are freed.
class AnsweredTransport : public TklHttpTransport {
 public:
  struct Request : TklHttpRequest {
    explicit Request(int& freed) : freed_(freed) {}
    ~Request() override { ++freed_; }
    int& freed_;
  };
  AnsweredTransport() { TklPlatformHttpClient::SetTransport(this); }
  ~AnsweredTransport() override { TklPlatformHttpClient::SetTransport(nullptr); }
  std::unique_ptr<TklHttpRequest> Get(const std::string&, int, std::size_t, TklHttpDone done) override {
    Done = std::move(done);
    return std::make_unique<Request>(Freed);
  }
  TklHttpDone Done;
  int Freed = 0;
};

}  // namespace

// A finished request is freed from the event loop; when the program ends
// before the loop runs again, the dropped call frees it all the same.
TEST(PlatformHttp, AFinishedRequestIsFreedEvenWhenTheLoopNeverRunsAgain) {
  AnsweredTransport transport;
  TklPlatformHttpClient client(nullptr);
  int calls = 0;
  client.Get("http://127.0.0.1:1/", [&](const TklHttpReply&) { ++calls; });
  ASSERT_TRUE(transport.Done);
  transport.Done(TklHttpReply{});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(transport.Freed, 0);
  QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_EQ(transport.Freed, 1);
}

namespace {

// The network replies alive in the program: they belong to the application.
qsizetype LiveReplies() { return QCoreApplication::instance()->findChildren<QNetworkReply*>().size(); }

}  // namespace

// A server that sends its reply a byte at a time keeps a request alive past
// any silence limit; the deadline set when the request started ends it. The
// deadline is far beyond the hang guard, so only the test's tick ends it.
TEST(PlatformHttp, ATricklingReplyEndsAtTheDeadline) {
  LoopbackHttpServer server(
      [](const std::string&) { return std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nx"); }, true);
  TklPlatformHttpClient client(nullptr);
  client.SetTimeout(3600000);
  RunEventLoopOnce();  // what earlier requests left is freed
  const qsizetype before = LiveReplies();
  std::optional<TklHttpReply> result;
  client.Get(server.Address() + "/slow", [&](const TklHttpReply& reply) { result = reply; });
  EXPECT_TRUE(client.Deadline()->Running());
  EXPECT_EQ(client.Deadline()->Interval(), 3600000);
  EXPECT_EQ(LiveReplies(), before + 1);
  RunEventLoopUntil([&] { return !server.RequestLines.empty(); });
  for (int i = 0; i < 8; ++i) {
    server.Send("x");
    RunEventLoopOnce();
  }
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(client.Busy());
  // The deadline comes, outside any event loop: the request is aborted,
  // reported as timed out, and its reply freed at once, without waiting for
  // a loop that may never run again.
  client.Deadline()->Tick();
  EXPECT_EQ(LiveReplies(), before);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Error, TklHttpError::TimedOut);
  EXPECT_TRUE(result->Body.empty());
  EXPECT_FALSE(client.Busy());
  EXPECT_FALSE(client.Deadline()->Running());
  // The server's next byte finds the connection closed, and nothing more
  // reaches the caller.
  RunEventLoopUntil([&] {
    server.Send("x");
    return server.Disconnects > 0;
  });
  EXPECT_EQ(server.Disconnects, 1);
  EXPECT_EQ(result->Error, TklHttpError::TimedOut);
}

// A reply that finishes in time stops the deadline; a tick afterwards does nothing.
TEST(PlatformHttp, AFinishedRequestStopsItsDeadline) {
  LoopbackHttpServer server(HttpResponse("200 OK", "done"));
  TklPlatformHttpClient client(nullptr);
  int calls = 0;
  std::optional<TklHttpReply> result;
  WaitForLoopbackReply([&](QEventLoop& loop) {
    client.Get(server.Address() + "/quick", [&](const TklHttpReply& reply) {
      ++calls;
      result = reply;
      loop.quit();
    });
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->Ok());
  EXPECT_FALSE(client.Deadline()->Running());
  client.Deadline()->Tick();
  EXPECT_EQ(calls, 1);
}

// Redirects are followed on the same scheme, host and port only, and at
// most five in a row.
TEST(PlatformHttp, RedirectsStayOnTheSameOriginForAtMostFiveHops) {
  LoopbackHttpServer elsewhere(HttpResponse("200 OK", "elsewhere"));
  // "/hops/N" sends the request on to "/hops/N-1"; "/hops/0" answers;
  // "/away" sends it to the other server.
  LoopbackHttpServer server([&elsewhere](const std::string& requestLine) {
    const std::size_t at = requestLine.find("/hops/");
    if (at == std::string::npos) {
      return "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.Address() +
             "/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    const int hops = std::stoi(requestLine.substr(at + 6));
    if (hops == 0) return LoopbackHttpServer::Response("200 OK", "arrived");
    return "HTTP/1.1 302 Found\r\nLocation: /hops/" + std::to_string(hops - 1) +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  });
  struct Case {
    const char* path;
    bool ok;
    std::size_t requests;
  };
  for (const Case& c : {Case{"/hops/5", true, 6}, Case{"/hops/6", false, 6}, Case{"/away", false, 1}}) {
    server.RequestLines.clear();
    TklPlatformHttpClient client(nullptr);
    const auto reply = FetchFromLoopback(client, server.Address() + c.path);
    ASSERT_TRUE(reply.has_value()) << c.path;
    EXPECT_EQ(reply->Ok(), c.ok) << c.path << " " << reply->ErrorText;
    EXPECT_EQ(reply->Body, c.ok ? "arrived" : "") << c.path;
    // The network layer may send a request once more when a connection it
    // reused turns out closed, so the paths asked are counted, not the
    // requests.
    const std::set<std::string> asked(server.RequestLines.begin(), server.RequestLines.end());
    EXPECT_EQ(asked.size(), c.requests) << c.path;
    RunEventLoopOnce();  // the finished request is freed from the event loop
  }
  EXPECT_TRUE(elsewhere.RequestLines.empty());
}
