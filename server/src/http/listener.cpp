#include "http/listener.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "app/user_error.hpp"
#include "http/auth_guard.hpp"
#include "http/json_body.hpp"
#include "http/origin_policy.hpp"
#include "http/request_body.hpp"
#include "http/ui_pages.hpp"
#include "platform/clock.hpp"
#include "platform/file_ops.hpp"
#include "platform/log.hpp"
#include "platform/memory.hpp"
#include "platform/network.hpp"

namespace tavrello::http {
namespace {

// Settings measured for this library (see the server notes): without
// TCP_NODELAY every answer waits ~40 ms for a delayed ACK; the library runs
// one thread per connection, so the pool must exceed the connections a few
// LAN PCs keep open; it has no payload limit unless given one.
constexpr std::size_t kThreadPoolSize = 128;
constexpr std::size_t kKeepAliveMaxCount = 100;
constexpr time_t kKeepAliveTimeoutSeconds = 5;
constexpr time_t kReadWriteTimeoutSeconds = 5;
// Answers from this size on (big reports) return their freed memory to the
// system. The next big answer then faults in fresh pages (measured: a few
// percent of a 1M day book), a fair price for not holding its peak forever.
constexpr std::size_t kLargeReplyBytes = 1024 * 1024;

constexpr const char* kAllowedMethods = "GET, POST, PUT, DELETE, OPTIONS";
constexpr const char* kAllowedHeaders = "Authorization, Content-Type";

int statusForUserError(app::UserError::Kind kind) {
  switch (kind) {
    case app::UserError::Kind::Invalid:
      return 400;
    case app::UserError::Kind::NotFound:
      return 404;
    case app::UserError::Kind::Forbidden:
      return 403;
    case app::UserError::Kind::Conflict:
      return 409;
    case app::UserError::Kind::TooManyAttempts:
      return 429;
    case app::UserError::Kind::Unavailable:
      return 503;
  }
  return 400;
}

std::string mediaType(const std::string& value) {
  std::string media = value.substr(0, value.find(';'));
  while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.pop_back();
  for (auto& c : media) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return media;
}

}  // namespace

struct HttpServer::Impl {
  Impl(ListenerSettings settings_in, app::Services& services, RouteTable routes_in)
      : settings(std::move(settings_in)),
        data_dir(services.data_dir),
        routes(std::move(routes_in)),
        origins(settings.port, settings.extra_origins),
        guard(services.tokens, *services.company_access) {
    configure();
  }

  void configure() {
    server.new_task_queue = [] { return new httplib::ThreadPool(kThreadPoolSize); };
    server.set_tcp_nodelay(true);
    // Only SO_REUSEADDR (quick restarts while old connections sit in
    // TIME_WAIT). The library's default adds SO_REUSEPORT, which would let a
    // second server bind the same port instead of reporting it taken.
    server.set_socket_options([](socket_t sock) {
      const int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_keep_alive_max_count(kKeepAliveMaxCount);
    server.set_keep_alive_timeout(kKeepAliveTimeoutSeconds);
    server.set_read_timeout(kReadWriteTimeoutSeconds, 0);
    server.set_write_timeout(kReadWriteTimeoutSeconds, 0);
    server.set_payload_max_length(kRequestSizeLimit);

    // One dispatcher for every method and path: the route table decides,
    // so unknown paths and wrong methods get the envelope like everything else.
    const auto plain = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res, nullptr); };
    const auto with_body = [this](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) { dispatch(req, res, &reader); };
    // "[\s\S]*" rather than ".*": a decoded path may hold a line break,
    // which "." does not match, and that request would miss the dispatcher.
    const std::string any_path = R"([\s\S]*)";
    server.Get(any_path, plain);
    server.Options(any_path, plain);
    server.Post(any_path, with_body);
    server.Put(any_path, with_body);
    server.Patch(any_path, with_body);
    server.Delete(any_path, with_body);

    // Requests are counted from routing until their answer is written (the
    // logger runs after the write), so a stop never cuts an answer short.
    // The library serves a connection on one thread, hence thread_local.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (stopping) {
        writeReply(req, res, fail("The server is stopping. Please try again in a moment.", 503));
        return httplib::Server::HandlerResponse::Handled;
      }
      // The last big answer's text was freed after its write: hand it back.
      if (big_answer_written.exchange(false)) platform::releaseFreedMemory();
      std::lock_guard lock(idle_mutex);
      ++in_flight;
      counted_on_this_thread = true;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request&, const httplib::Response& res) {
      if (res.body.size() >= kLargeReplyBytes) big_answer_written = true;
      if (!counted_on_this_thread) return;
      counted_on_this_thread = false;
      std::lock_guard lock(idle_mutex);
      if (--in_flight == 0) became_idle.notify_all();
    });

    server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
      std::string detail = "an unknown exception";
      try {
        std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        detail = e.what();
      } catch (...) {
      }
      platform::logError(describeRequest(req.method, req.path) + " failed: " + detail);
      writeReply(req, res, fail(kInternalErrorMessage, 500));
    });
    // Failures the library decides before any handler (malformed request
    // line, body over the global limit, address too long) still get the
    // envelope. Our own failures already carry a body and pass through.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request& req, httplib::Response& res) {
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          writeReply(req, res, fail(messageForStatus(res.status), res.status));
          return httplib::Server::HandlerResponse::Handled;
        }));
  }

  void dispatch(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
    RequestBody body(req, res, reader);
    Reply reply;
    try {
      reply = answer(req, body);
    } catch (const ApiError& e) {
      reply = fail(e.what(), e.status());
    } catch (const app::UserError& e) {
      reply = fail(e.what(), statusForUserError(e.kind()));
    } catch (...) {
      body.drain();
      throw;  // to the exception handler: logged, generic 500
    }
    body.drain();
    // The answer's JSON tree is gone by now; a big one leaves its peak in
    // this thread's allocator arena unless handed back.
    if (reply.body.size() >= kLargeReplyBytes) platform::releaseFreedMemory();
    writeReply(req, res, std::move(reply));
  }

  Reply answer(const httplib::Request& req, RequestBody& body) {
    if (!origins.hostAllowed(req.get_header_value("Host"))) {
      throw ApiError(403, "This server only answers requests addressed to this computer.");
    }
    if (req.has_header("Origin") && !origins.originAllowed(req.get_header_value("Origin"))) {
      throw ApiError(403, "This page is not allowed to use the Tavrello server.");
    }
    if (req.method == "OPTIONS") return preflight(req);
    if (isUiPagePath(req.path)) {
      return answerUiPage(embedded_ui::embedded_assets(),
                          {req.method, req.path, req.get_header_value("Accept-Encoding"),
                           req.get_header_value("If-None-Match")});
    }

    RouteMatch match = routes.match(req.method, req.path);
    if (match.route == nullptr) return notFound(req, match);
    const Route& route = *match.route;

    RequestContext context(req, std::move(match.path_params), platform::isLoopbackAddress(req.remote_addr));
    guard.checkAccess(route, context, platform::unixSecondsNow());
    // Lives until the handler is done with the uploaded file.
    std::optional<platform::ScratchFolder> upload_work;
    if (route.body == BodyKind::Json) {
      if (mediaType(req.get_header_value("Content-Type")) != "application/json") {
        throw ApiError(415, "This call takes a JSON body sent with Content-Type: application/json.");
      }
      context.setBody(parseJsonBody(body.read(route.body_limit)));
    } else if (route.body == BodyKind::Upload) {
      if (mediaType(req.get_header_value("Content-Type")) != "multipart/form-data") {
        throw ApiError(415, "This call takes a file sent as multipart form data.");
      }
      upload_work.emplace(data_dir, ".upload-");
      const auto file = upload_work->path() / "upload";
      if (!body.saveMultipartFile(route.upload_field, route.body_limit, file)) {
        throw ApiError(400, "Please choose a file to upload (form field '" + route.upload_field + "').");
      }
      context.setUploadedFile(file);
    }
    guard.checkCompany(route, context);
    return route.handler(context);
  }

  static Reply preflight(const httplib::Request& req) {
    Reply reply;
    reply.status = 204;
    reply.body.clear();
    reply.headers = {
        {"Access-Control-Allow-Methods", kAllowedMethods},
        {"Access-Control-Allow-Headers", kAllowedHeaders},
        {"Access-Control-Max-Age", "600"},
    };
    // Chromium asks before a public page may reach a private address; the
    // origin has already been found allowed.
    if (req.get_header_value("Access-Control-Request-Private-Network") == "true") {
      reply.headers.emplace_back("Access-Control-Allow-Private-Network", "true");
    }
    return reply;
  }

  static Reply notFound(const httplib::Request& req, const RouteMatch& match) {
    const std::string what = describeRequest(req.method, req.path);
    if (!match.allowed_methods.empty()) {
      Reply reply = fail("Method not allowed: " + what, 405);
      std::string allow;
      for (const auto& method : match.allowed_methods) allow += (allow.empty() ? "" : ", ") + method;
      reply.headers.emplace_back("Allow", allow);
      return reply;
    }
    const bool api = req.path.rfind("/api/", 0) == 0;
    return fail(api ? "Unknown API call: " + what : "Nothing is served at " + what, 404);
  }

  static bool hasHeader(const Reply& reply, std::string_view name) {
    return std::any_of(reply.headers.begin(), reply.headers.end(), [name](const auto& header) {
      return header.first == name;
    });
  }

  void writeReply(const httplib::Request& req, httplib::Response& res, Reply reply) {
    res.status = reply.status;
    // Answers vary with the Origin (CORS); the UI's files also with the coding.
    std::string vary = "Origin";
    for (const auto& [name, value] : reply.headers) {
      if (name == "Vary") {
        vary += ", " + value;
      } else {
        res.set_header(name, value);
      }
    }
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origins.originAllowed(origin)) res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", vary);
    if (!hasHeader(reply, "Cache-Control")) res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (reply.status == 204 || reply.status == 304) return;
    res.headers.erase("Content-Type");
    if (reply.as_is && (!reply.static_body.empty() || !reply.body.empty())) {
      // A provider with a known length is sent as it is and left out of
      // HEAD answers. A body of its own travels with the provider.
      auto owned = std::make_shared<std::string>(std::move(reply.body));
      const std::string_view bytes = reply.static_body.empty() ? std::string_view(*owned) : reply.static_body;
      res.set_content_provider(bytes.size(), reply.content_type,
                               [owned, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 if (offset < bytes.size()) {
                                   sink.write(bytes.data() + offset, std::min(length, bytes.size() - offset));
                                 }
                                 return true;
                               });
      return;
    }
    // What set_content does, without copying the body (this library
    // version has no overload that takes it over).
    res.set_header("Content-Type", reply.content_type);
    res.body = std::move(reply.body);
  }

  static thread_local bool counted_on_this_thread;
  std::atomic<bool> big_answer_written{false};

  ListenerSettings settings;
  std::filesystem::path data_dir;
  RouteTable routes;
  OriginPolicy origins;
  AuthGuard guard;
  httplib::Server server;

  std::atomic<bool> stopping{false};
  std::mutex idle_mutex;
  std::condition_variable became_idle;
  int in_flight = 0;
};

thread_local bool HttpServer::Impl::counted_on_this_thread = false;

HttpServer::HttpServer(ListenerSettings settings, app::Services& services, RouteTable routes)
    : impl_(std::make_unique<Impl>(std::move(settings), services, std::move(routes))) {}

HttpServer::~HttpServer() = default;

HttpServer::BindResult HttpServer::bind() {
  if (impl_->server.bind_to_port(impl_->settings.host, impl_->settings.port)) return BindResult::Bound;
  return platform::isPortInUse(impl_->settings.host, impl_->settings.port) ? BindResult::PortInUse
                                                                           : BindResult::Failed;
}

bool HttpServer::serve() { return impl_->server.listen_after_bind(); }

void HttpServer::stop() {
  impl_->stopping = true;
  impl_->server.stop();
}

bool HttpServer::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(impl_->idle_mutex);
  return impl_->became_idle.wait_for(lock, limit, [this] { return impl_->in_flight == 0; });
}

}  // namespace tavrello::http
