#pragma once
// For the window suites: an HTTP server on the loopback address that answers
// every request with a response (fixed, or made from the request line) and
// keeps the request lines, and a wait for a request's callback. A server
// that keeps its connections open sends the rest of a reply only when the
// test says, a piece at a time. Tests never reach the network.

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class LoopbackHttpServer {
 public:
  using Responder = std::function<std::string(const std::string& requestLine)>;

  explicit LoopbackHttpServer(std::string response)
      : LoopbackHttpServer([response = std::move(response)](const std::string&) { return response; }) {}
  explicit LoopbackHttpServer(Responder responder, bool keepOpen = false)
      : responder_(std::move(responder)), keepOpen_(keepOpen) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Received(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
          ++Disconnects;
          received_.erase(socket);
          socket->deleteLater();
        });
      }
    });
  }
  // "http://127.0.0.1:" and the port.
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  std::string RequestLine;                // the last one
  std::vector<std::string> RequestLines;  // every one, in order
  int Disconnects = 0;

  // Writes more on every connection kept open.
  void Send(const std::string& bytes) {
    for (const QPointer<QTcpSocket>& socket : open_) {
      if (socket) socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
  }

  static std::string Response(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  void Received(QTcpSocket* socket) {
    std::string& received = received_[socket];
    received += socket->readAll().toStdString();
    if (received.find("\r\n\r\n") == std::string::npos) return;
    RequestLine = received.substr(0, received.find("\r\n"));
    RequestLines.push_back(RequestLine);
    received.clear();
    const std::string response = responder_(RequestLine);
    socket->write(response.data(), static_cast<qint64>(response.size()));
    if (keepOpen_) open_.emplace_back(socket);
    else socket->disconnectFromHost();
  }

  Responder responder_;
  bool keepOpen_ = false;
  std::map<QTcpSocket*, std::string> received_;
  std::vector<QPointer<QTcpSocket>> open_;
  // Last: its connections go first, while what they use is still there.
  QTcpServer server_;
};

// Runs the event loop after `start` (given the loop) has begun a request
// whose callback quits the loop; the timer only guards against a hang and is
// never what a result depends on.
template <class Start>
void WaitForLoopbackReply(Start start) {
  QEventLoop loop;
  start(loop);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(20000);
  loop.exec();
}

// Runs the event loop until the condition holds; the timer only guards
// against a hang.
template <class Condition>
void RunEventLoopUntil(Condition condition) {
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(20000);
  while (!condition() && guard.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
