/*
 * Turns the arguments and the environment into ServerOptions. parseCommandLine seeds the port and
 * data folder from TAVRELLO_PORT and TAVRELLO_DATA_DIR, then lets --port, --data-dir and --host
 * overwrite them in one pass, so a repeated flag keeps its last value. Only after the pass is the
 * collected text validated and converted. Errors come back in CommandLine.error with options
 * empty.
 */
#include "platform/command_line.hpp"

#include <charconv>

#include "platform/data_dir.hpp"

namespace tavrello::platform {
namespace {

// The whole text must be a decimal from 1 to 65535: "80x" stops from_chars early (ptr != end),
// "0", "-1" and "70000" fail the range, and from_chars takes no leading '+' or blanks.
std::optional<int> parsePort(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 1 || value > 65535) return std::nullopt;
  return value;
}

// Only spaces and tabs are trimmed; all-blank text gives an empty string, which splitOrigins then
// skips.
std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> splitOrigins(std::string_view list) {
  std::vector<std::string> origins;
  while (!list.empty()) {
    const auto comma = list.find(',');
    std::string origin = trim(list.substr(0, comma));
    // "http://host:4173/" and "http://host:4173" name the same origin; the
    // browser sends the latter.
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    if (!origin.empty()) origins.push_back(std::move(origin));
    // The last piece has no comma after it; npos + 1 wraps to 0, and remove_prefix(0) would loop
    // forever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return origins;
}

// Accepts "--name value" and "--name=value".
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& out, std::string& error) {
  const std::string& arg = args[i];
  if (arg == name) {
    // A bare flag as the last argument sets error but still returns true, so the caller stops on
    // this message instead of calling the flag unknown.
    if (i + 1 >= args.size()) {
      error = std::string(name) + " needs a value";
      return true;
    }
    out = args[++i];
    return true;
  }
  // The '=' check keeps "--portal" from matching "--port". "--port=" gives an empty value, which
  // parsePort, the host check or the data-folder check then refuses.
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    out = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, const EnvironmentLookup& env) {
  ServerOptions options;
  // Environment values are read before the loop so that a flag met in it overwrites them.
  std::optional<std::string> port_text = env("TAVRELLO_PORT");
  std::optional<std::string> data_dir_text = env("TAVRELLO_DATA_DIR");
  std::optional<std::string> host_text;
  std::string error;

  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& arg = args[i];
    // Returns default options with only show_help set; values read so far are ignored and
    // arguments after it are not checked.
    if (arg == "--help" || arg == "-h") {
      options.show_help = true;
      return {options, {}};
    }
    if (takeValue(args, i, "--port", port_text, error)) continue;
    if (takeValue(args, i, "--data-dir", data_dir_text, error)) continue;
    if (takeValue(args, i, "--host", host_text, error)) continue;
    // The loop condition tests error.empty(), so nothing after the first bad argument is read.
    error = "unknown option " + arg;
  }
  if (!error.empty()) return {std::nullopt, error};

  if (port_text) {
    auto port = parsePort(*port_text);
    if (!port) return {std::nullopt, "the port must be a number from 1 to 65535, not \"" + *port_text + "\""};
    options.port = *port;
  }
  if (host_text) {
    if (host_text->empty()) return {std::nullopt, "--host needs an address"};
    options.host = *host_text;
  }
  if (data_dir_text) {
    std::error_code ec;
    // absolute() resolves a relative path against the current folder; lexically_normal then
    // removes "." and ".." without touching the disk, e.g. "data/../books" run from /srv becomes
    // /srv/books.
    const auto absolute = std::filesystem::absolute(*data_dir_text, ec);
    if (ec || data_dir_text->empty()) return {std::nullopt, "cannot use \"" + *data_dir_text + "\" as the data folder"};
    options.data_dir = absolute.lexically_normal();
    options.data_dir_given = true;
  } else if (auto fallback = defaultDataDir(env)) {
    options.data_dir = *fallback;
  } else {
    return {std::nullopt, "cannot find a data folder: set --data-dir, TAVRELLO_DATA_DIR, XDG_DATA_HOME or HOME"};
  }
  // Looked up whatever way data_dir was chosen; it is empty only when a folder was given and
  // neither XDG_DATA_HOME nor HOME is absolute.
  options.default_data_dir = defaultDataDir(env);
  if (auto origins = env("TAVRELLO_ALLOWED_ORIGINS")) options.extra_origins = splitOrigins(*origins);
  // Only the exact text "1" turns test routes on; "true" or "yes" leave them off.
  options.test_routes = env("TAVRELLO_TEST_ROUTES") == std::optional<std::string>("1");
  return {options, {}};
}

std::string usageText() {
  return
      "Usage: tavrello-server [--port N] [--data-dir PATH] [--host ADDR]\n"
      "\n"
      "The Tavrello accounting server. It keeps every company's books in\n"
      "Company_{id}.db files in the data folder and answers the desktop\n"
      "application over HTTP.\n"
      "\n"
      "  --port N         port to listen on (env TAVRELLO_PORT, default 5000)\n"
      "  --data-dir PATH  data folder (env TAVRELLO_DATA_DIR, default\n"
      "                   $XDG_DATA_HOME/Tavrello, else ~/.local/share/Tavrello)\n"
      "  --host ADDR      address to listen on (default 0.0.0.0: all IPv4\n"
      "                   interfaces, so other PCs of the network can connect)\n"
      "  --help           show this text\n"
      "\n"
      "Environment:\n"
      "  TAVRELLO_ALLOWED_ORIGINS  comma-separated extra browser origins allowed\n"
      "                            to call the server (CORS)\n"
      "\n"
      "Exit status: 0 after a normal stop (SIGTERM, SIGINT, or the parent\n"
      "process ending), 2 when the port is already in use, 1 on other errors.\n";
}

}  // namespace tavrello::platform
