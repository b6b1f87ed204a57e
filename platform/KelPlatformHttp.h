#pragma once
// An HTTP GET of our own over Qt's network access. A request runs
// asynchronously on the main thread, ends by its deadline (its time-out
// from the start, however slowly the reply trickles in) and reads at most
// its cap of bytes; its one outcome is handed to a callback from the event
// loop, never from inside the call that started it. Only "http" and "https"
// addresses are asked for, and redirects are followed only on the same
// scheme, host and port, at most five in a row.
//
// What carries the request is a transport: Qt's by default, or one that a
// test installs, so that tests never reach the network.

#include "platform/KelPlatformComponent.h"
#include "platform/KelPlatformEvents.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TklHttpError : std::uint8_t { None = 0, BadAddress = 1, Network = 2, TimedOut = 3, TooLarge = 4, Status = 5 };

struct TklHttpReply {
  TklHttpError Error = TklHttpError::None;
  int Status = 0;            // the HTTP status; 0 without a reply
  std::string Body;          // what was read; empty on an error
  std::string ErrorText;     // what went wrong, for a message
  bool Ok() const { return Error == TklHttpError::None; }
};

using TklHttpDone = std::function<void(const TklHttpReply& reply)>;

// One running request; freeing it aborts the request, and its callback is
// then never called.
class TklHttpRequest {
 public:
  virtual ~TklHttpRequest() = default;
};

class TklHttpTransport {
 public:
  virtual ~TklHttpTransport() = default;
  // Starts a GET of the address (already checked).
  virtual std::unique_ptr<TklHttpRequest> Get(const std::string& url, int timeoutMilliseconds,
                                              std::size_t maxBytes, TklHttpDone done) = 0;
};

class TklPlatformTimer;

class TklPlatformHttpClient : public TklPlatformComponent {
 public:
  static constexpr int kDefaultTimeout = 10000;
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{1} << 20;
  static constexpr int kMostRedirects = 5;

  explicit TklPlatformHttpClient(TklPlatformComponent* owner);
  ~TklPlatformHttpClient() override;

  int Timeout() const { return timeout_; }
  void SetTimeout(int milliseconds) { timeout_ = milliseconds; }
  std::size_t MaxBytes() const { return maxBytes_; }
  void SetMaxBytes(std::size_t bytes) { maxBytes_ = bytes; }

  // Starts a GET; one at a time (a running one is aborted). An address that
  // is not http or https ends with BadAddress, also from the event loop.
  void Get(const std::string& url, TklHttpDone done);
  bool Busy() const { return request_ != nullptr; }
  // Aborts the running request; its callback is not called.
  void Cancel();

  // "http" or "https", a host without blanks or control characters, an
  // optional port, path and query.
  static bool IsHttpAddress(const std::string& url);
  // The transport in force; a test installs its own (none: Qt's again).
  static TklHttpTransport* Transport();
  static void SetTransport(TklHttpTransport* transport);

  // Runs while a request does, set to the time-out when it started; at its
  // tick the request is aborted as timed out. Tests tick it themselves.
  TklPlatformTimer* Deadline() const { return deadline_.get(); }
  void DeadlineReached(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  void Finished(const TklHttpReply& reply, const TklHttpDone& done);

  int timeout_ = kDefaultTimeout;
  std::size_t maxBytes_ = kDefaultMaxBytes;
  std::unique_ptr<TklHttpRequest> request_;
  std::shared_ptr<bool> alive_;
  TklHttpDone done_;
  // Kept out of the owned components, whose tree translation walks.
  std::unique_ptr<TklPlatformTimer> deadline_;
};
