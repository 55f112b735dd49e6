// tavrello-server: parse options, open the data folder and the installation
// file, listen, and run until asked to stop.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/services.hpp"
#include "http/listener.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"
#include "platform/command_line.hpp"
#include "platform/crypto.hpp"
#include "platform/data_dir.hpp"
#include "platform/environment.hpp"
#include "platform/installation.hpp"
#include "platform/log.hpp"
#include "platform/memory.hpp"
#include "platform/process_lifetime.hpp"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitPortInUse = 2;

// Longest wait for requests in progress at a stop; reads and writes time
// out after 5 s, so a request still going after this is stuck.
constexpr std::chrono::seconds kStopGrace{15};

// Checks once a minute whether the backup schedule is due. Runs beside the
// listener; stop() wakes it at once.
class BackupTimer {
 public:
  explicit BackupTimer(tavrello::app::ScheduledBackups& backups)
      : backups_(backups), thread_([this] { loop(); }) {}
  ~BackupTimer() { stop(); }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void loop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::minutes(1), [this] { return stopping_; })) {
      lock.unlock();
      try {
        backups_.runIfDue(tavrello::platform::unixSecondsNow());
      } catch (const std::exception& e) {
        tavrello::platform::logError(std::string("scheduled backups: ") + e.what());
      }
      lock.lock();
    }
  }

  tavrello::app::ScheduledBackups& backups_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

int fatal(const std::string& message) {
  std::cerr << "tavrello-server: " << message << std::endl;
  return kExitFailure;
}

// The data folder chosen on the login page applies when the start names
// none; a remembered folder that cannot be used is reported and skipped.
std::filesystem::path chosenDataDir(const tavrello::platform::ServerOptions& options) {
  using namespace tavrello;
  if (options.data_dir_given || !options.default_data_dir) return options.data_dir;
  try {
    if (const auto chosen = platform::readDataPathPointer(*options.default_data_dir)) return *chosen;
  } catch (const std::exception& e) {
    platform::logWarning(std::string("using the default data folder: ") + e.what());
  }
  return options.data_dir;
}

int run(const tavrello::platform::ServerOptions& options, const tavrello::platform::ParentWatch& parent) {
  using namespace tavrello;

  platform::initialiseCrypto();
  const auto data_dir = chosenDataDir(options);
  platform::ensureDataDir(data_dir);
  std::optional<std::filesystem::path> home;
  if (const auto value = platform::processEnvironment()("HOME"); value && std::filesystem::path(*value).is_absolute()) {
    home = *value;
  }
  app::Services services({data_dir, options.default_data_dir, home},
                         platform::loadOrCreateInstallation(data_dir, platform::unixSecondsNow()));
  http::HttpServer server({options.host, options.port, options.extra_origins}, services,
                          http::buildRouteTable(services, options.test_routes));

  switch (server.bind()) {
    case http::HttpServer::BindResult::Bound:
      break;
    case http::HttpServer::BindResult::PortInUse:
      std::cerr << "tavrello-server: port " << options.port << " is already in use" << std::endl;
      return kExitPortInUse;
    case http::HttpServer::BindResult::Failed:
      return fatal("cannot listen on " + options.host + ":" + std::to_string(options.port));
  }

  BackupTimer backup_timer(services.scheduled_backups);
  std::atomic<bool> serving{true};
  std::atomic<bool> serve_failed{false};
  std::thread listener([&] {
    if (!server.serve()) serve_failed = true;
    serving = false;
  });
  // The shell and the tests wait for this exact line; the socket already
  // listens, so connections made from now on are answered.
  std::cout << "tavrello-server listening on " << options.host << ":" << options.port << std::endl;
  platform::logInfo("data folder " + data_dir.string() +
                    (options.test_routes ? " (test routes enabled)" : ""));

  const auto event = platform::waitForStop(parent, [&] { return serving.load(); }, std::chrono::milliseconds(500));
  switch (event.reason) {
    case platform::StopReason::Signal:
      platform::logInfo("stopping on signal " + std::to_string(event.signal_number));
      break;
    case platform::StopReason::ParentGone:
      platform::logInfo("stopping: the program that started the server has ended");
      break;
    case platform::StopReason::ServerEnded:
      break;
  }
  server.stop();
  backup_timer.stop();
  if (!server.waitUntilIdle(kStopGrace)) platform::logWarning("stopping with requests still unanswered");
  services.databases.closeAll();
  if (serve_failed) {
    listener.join();
    return fatal("the listener stopped unexpectedly");
  }
  platform::logInfo("stopped");
  if (!serving) {
    listener.join();
    return kExitOk;
  }
  // Only idle keep-alive connections are left; the library would wait out
  // their keep-alive timeout before serve() returns. Nothing is in
  // progress and the databases are closed, so end here.
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(kExitOk);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavrello;
  // Before any thread exists, so every thread inherits the blocked mask and
  // stop signals are collected in one place.
  platform::blockStopSignals();
  platform::limitAllocatorArenas();
  const platform::ParentWatch parent;

  const auto command_line =
      platform::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), platform::processEnvironment());
  if (!command_line.options) {
    std::cerr << "tavrello-server: " << command_line.error << "\n\n" << platform::usageText();
    return kExitFailure;
  }
  if (command_line.options->show_help) {
    std::cout << platform::usageText();
    return kExitOk;
  }
  if (parent.parentGone()) return kExitOk;  // started by a program that is already gone

  try {
    return run(*command_line.options, parent);
  } catch (const std::exception& e) {
    return fatal(e.what());
  }
}
