#pragma once
// A transport the test answers for: it keeps every request's address and
// callback, and counts the requests freed (a finished one is freed from the
// event loop, maybe after the transport). The transport in force before
// comes back afterwards.

#include "platform/KelPlatformHttp.h"

#include <memory>
#include <string>
#include <vector>

class TestHttpTransport : public TklHttpTransport {
 public:
  struct Request : TklHttpRequest {
    explicit Request(std::shared_ptr<int> freed) : freed_(std::move(freed)) {}
    ~Request() override { ++*freed_; }
    std::shared_ptr<int> freed_;
  };
  TestHttpTransport() : previous_(TklPlatformHttpClient::Transport()) { TklPlatformHttpClient::SetTransport(this); }
  ~TestHttpTransport() override { TklPlatformHttpClient::SetTransport(previous_); }
  TestHttpTransport(const TestHttpTransport&) = delete;
  TestHttpTransport& operator=(const TestHttpTransport&) = delete;

  std::unique_ptr<TklHttpRequest> Get(const std::string& url, int, std::size_t, TklHttpDone done) override {
    Addresses.push_back(url);
    Done = std::move(done);
    return std::make_unique<Request>(freed_);
  }
  // Answers the last request.
  void Answer(TklHttpError error, int status, const std::string& body, const std::string& errorText = "") {
    TklHttpReply reply;
    reply.Error = error;
    reply.Status = status;
    reply.Body = body;
    reply.ErrorText = errorText;
    TklHttpDone done = std::move(Done);
    done(reply);
  }

  std::vector<std::string> Addresses;
  TklHttpDone Done;
  int Freed() const { return *freed_; }

 private:
  TklHttpTransport* previous_;
  std::shared_ptr<int> freed_ = std::make_shared<int>(0);
};
