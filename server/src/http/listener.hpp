#pragma once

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
  // Stops accepting; requests in progress finish before serve() returns.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavrello::http
