#pragma once
// For the window suites: an HTTP server on the loopback address that answers
// every request with one fixed response and keeps the request line, and a
// wait for a request's callback. Tests never reach the network.

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <string>

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::string response) : response_(std::move(response)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          received_ += socket->readAll().toStdString();
          if (received_.find("\r\n\r\n") == std::string::npos) return;
          RequestLine = received_.substr(0, received_.find("\r\n"));
          socket->write(response_.data(), static_cast<qint64>(response_.size()));
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  // "http://127.0.0.1:" and the port.
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  std::string RequestLine;

  static std::string Response(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  QTcpServer server_;
  std::string response_;
  std::string received_;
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
