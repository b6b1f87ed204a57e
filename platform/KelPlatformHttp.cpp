#include "platform/KelPlatformHttp.h"

#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformTimer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// A GET through Qt's network access: the body is read as it comes and the
// request aborted once it passes the cap.
class TklQtHttpRequest : public TklHttpRequest {
 public:
  TklQtHttpRequest(QNetworkAccessManager& manager, const std::string& url, int timeout, std::size_t maxBytes,
                   TklHttpDone done)
      : maxBytes_(maxBytes), done_(std::move(done)) {
    QNetworkRequest request(QUrl(ToQt(url), QUrl::StrictMode));
    // Silence ends a request early; the client's deadline ends it anyway.
    request.setTransferTimeout(timeout);
    // A reply must not send the request to another host, a loopback or
    // private one included, nor round in circles.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(TklPlatformHttpClient::kMostRedirects);
    reply_ = manager.get(request);
    readConnection_ = QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] { Read(); });
    finishConnection_ = QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { Finish(); });
  }
  // Freed at once, not from the event loop: freeing may happen outside any
  // loop (a deadline ticked directly, a client freed after the loop has
  // ended), where a deferred delete never runs. Never inside one of the
  // reply's own signals: Finish lets go of the reply before its callback.
  ~TklQtHttpRequest() override {
    if (!reply_) return;
    std::unique_ptr<QNetworkReply> reply(Release());
    reply->abort();
  }

 private:
  void Read() {
    if (!reply_ || tooLarge_) return;
    const QByteArray chunk = reply_->readAll();
    if (body_.size() + static_cast<std::size_t>(chunk.size()) > maxBytes_) {
      tooLarge_ = true;
      reply_->abort();
      return;
    }
    body_.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  }

  void Finish() {
    if (!reply_) return;
    Read();
    TklHttpReply outcome;
    outcome.Status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge_) {
      outcome.Error = TklHttpError::TooLarge;
      outcome.ErrorText = "The reply is larger than " + std::to_string(maxBytes_) + " bytes";
    } else if (reply_->error() == QNetworkReply::OperationCanceledError ||
               reply_->error() == QNetworkReply::TimeoutError) {
      outcome.Error = TklHttpError::TimedOut;
      outcome.ErrorText = "The request timed out";
    } else if (reply_->error() != QNetworkReply::NoError) {
      outcome.Error = outcome.Status != 0 ? TklHttpError::Status : TklHttpError::Network;
      outcome.ErrorText = ToStd(reply_->errorString());
    } else {
      outcome.Body = std::move(body_);
    }
    Release()->deleteLater();
    // The callback may free this request.
    TklHttpDone done = std::move(done_);
    done(outcome);
  }

  // Drops only our own connections: the reply's own ones carry its abort
  // to the connection that must close.
  QNetworkReply* Release() {
    QObject::disconnect(readConnection_);
    QObject::disconnect(finishConnection_);
    QNetworkReply* reply = reply_.data();
    reply_.clear();
    return reply;
  }

  // Cleared when the application, and with it the manager, goes first.
  QPointer<QNetworkReply> reply_;
  QMetaObject::Connection readConnection_;
  QMetaObject::Connection finishConnection_;
  std::size_t maxBytes_;
  TklHttpDone done_;
  std::string body_;
  bool tooLarge_ = false;
};

class TklQtHttpTransport : public TklHttpTransport {
 public:
  std::unique_ptr<TklHttpRequest> Get(const std::string& url, int timeout, std::size_t maxBytes,
                                      TklHttpDone done) override {
    // Owned by the application, and a new application gets a new one.
    if (!manager_) {
      manager_ = new QNetworkAccessManager(QCoreApplication::instance());
      qAddPostRoutine(&TklQtHttpTransport::FreeManager);
    }
    return std::make_unique<TklQtHttpRequest>(*manager_, url, timeout, maxBytes, std::move(done));
  }

 private:
  // Runs from the application's destructor while it still delivers events.
  // The manager's network thread finishes its requests' own clean-up through
  // events, the last of them as the thread ends; once the application stops
  // delivering (before it frees its children) those are dropped, and a
  // request still being cleaned up then stays, with its thread's data and
  // pending calls, for good.
  static void FreeManager() { delete manager_.data(); }

  static inline QPointer<QNetworkAccessManager> manager_;
};

// Refuses an address from the event loop, as a transport would.
class TklRefusedHttpRequest : public TklHttpRequest {
 public:
  explicit TklRefusedHttpRequest(TklHttpDone done) : timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [done = std::move(done)] {
      TklHttpReply reply;
      reply.Error = TklHttpError::BadAddress;
      reply.ErrorText = "Not an http or https address";
      done(reply);
    });
    timer_->start(0);
  }

 private:
  std::unique_ptr<QTimer> timer_;
};

struct HttpState {
  TklHttpTransport* Injected = nullptr;
  std::unique_ptr<TklQtHttpTransport> Qt;
};

HttpState& Http() {
  static HttpState state;
  return state;
}

bool IsControlOrBlank(unsigned char c) { return c <= 0x20 || c == 0x7F; }

}  // namespace

TklPlatformHttpClient::TklPlatformHttpClient(TklPlatformComponent* owner)
    : TklPlatformComponent(owner), deadline_(std::make_unique<TklPlatformTimer>(nullptr)) {
  deadline_->SetName("Deadline");
  deadline_->SetEnabled(false);
  deadline_->SetOnTimer(TklPlatformEvent(this, TKL_OPERATION(TklPlatformHttpClient, DeadlineReached)));
}

TklPlatformHttpClient::~TklPlatformHttpClient() { Cancel(); }

TklHttpTransport* TklPlatformHttpClient::Transport() {
  HttpState& state = Http();
  if (state.Injected) return state.Injected;
  if (!state.Qt) state.Qt = std::make_unique<TklQtHttpTransport>();
  return state.Qt.get();
}

void TklPlatformHttpClient::SetTransport(TklHttpTransport* transport) { Http().Injected = transport; }

bool TklPlatformHttpClient::IsHttpAddress(const std::string& url) {
  std::size_t rest = 0;
  if (url.starts_with("http://")) rest = 7;
  else if (url.starts_with("https://")) rest = 8;
  else return false;
  for (unsigned char c : url)
    if (IsControlOrBlank(c)) return false;
  const std::size_t hostEnd = url.find_first_of("/?#", rest);
  const std::string authority = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
  // No user part: the host is what the address shows.
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  return QUrl(ToQt(url), QUrl::StrictMode).isValid();
}

void TklPlatformHttpClient::Cancel() {
  deadline_->Stop();
  request_.reset();
  alive_.reset();
  done_ = nullptr;
}

void TklPlatformHttpClient::DeadlineReached(TklPlatformComponent*, TklPlatformEventArgs&) {
  deadline_->Stop();
  if (!request_) return;
  // Freeing the request aborts it without its callback; the caller hears
  // of the deadline instead.
  const TklHttpDone done = std::move(done_);
  Cancel();
  TklHttpReply reply;
  reply.Error = TklHttpError::TimedOut;
  reply.ErrorText = "The request timed out";
  if (done) RunFromEventLoop([&] { done(reply); });
}

void TklPlatformHttpClient::Get(const std::string& url, TklHttpDone done) {
  Cancel();
  alive_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = alive_;
  done_ = done;
  TklHttpDone finish = [this, alive, done = std::move(done)](const TklHttpReply& reply) {
    if (alive.expired()) return;
    Finished(reply, done);
  };
  if (!IsHttpAddress(url)) {
    request_ = std::make_unique<TklRefusedHttpRequest>(std::move(finish));
    return;
  }
  request_ = Transport()->Get(url, timeout_, maxBytes_, std::move(finish));
  if (timeout_ > 0) {
    deadline_->SetInterval(timeout_);
    deadline_->Start();
  }
}

void TklPlatformHttpClient::Finished(const TklHttpReply& reply, const TklHttpDone& done) {
  // The request is done; it goes once the callback has run, outside it.
  std::unique_ptr<TklHttpRequest> finished = std::move(request_);
  alive_.reset();
  done_ = nullptr;
  deadline_->Stop();
  const TklHttpDone keep = done;
  RunFromEventLoop([&] { keep(reply); });
  if (finished) {
    // Freed from the event loop: the transport's callback is still running.
    // The call holds it, so a call the loop never runs (the program ends
    // first) frees it too.
    std::shared_ptr<TklHttpRequest> request = std::move(finished);
    QTimer::singleShot(0, [request]() mutable { request.reset(); });
  }
}
