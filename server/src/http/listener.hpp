#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/services.hpp"
#include "http/route_table.hpp"

namespace tavrello::http {

struct ListenerSettings {
  std::string host = "0.0.0.0";
  int port = 5000;
  std::vector<std::string> extra_origins;
};

// The HTTP side of the server: binds, answers requests through the route
// table, and stops on request. Hides the HTTP library from main.
class HttpServer {
 public:
  enum class BindResult { Bound, PortInUse, Failed };

  HttpServer(ListenerSettings settings, app::Services& services, RouteTable routes);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts listening (connections queue from here on).
  BindResult bind();
  // Accepts and answers until stop(); returns false if listening failed.
  bool serve();
  // Stops accepting connections; requests that arrive from now on over
  // connections already open are answered 503.
  void stop();
  // Waits until no request is being handled or answered; false when `limit`
  // passed first. Idle keep-alive connections do not count: the library
  // would hold serve() open until their keep-alive timeout, so the caller
  // may end the process once this returns true.
  bool waitUntilIdle(std::chrono::milliseconds limit);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrello::http
