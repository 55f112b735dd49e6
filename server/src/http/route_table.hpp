#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "http/route.hpp"

namespace tavrello::http {

struct RouteMatch {
  const Route* route = nullptr;                   // null when nothing matched
  std::map<std::string, std::string> path_params;
  std::vector<std::string> allowed_methods;       // when the path exists under other methods
};

// The server's routes as data. Matching is by path segments, not regular
// expressions: cheaper, and a captured segment can never contain '/'.
class RouteTable {
 public:
  // Throws std::logic_error for contradictory declarations (a duplicate, a
  // public route taking its company from a token, a pattern without "/").
  void add(Route route);
  RouteMatch match(std::string_view method, std::string_view path) const;
  const std::vector<Route>& routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

// Whether the path of a route pattern matches; fills params on success.
bool matchPattern(std::string_view pattern, std::string_view path, std::map<std::string, std::string>& params);

}  // namespace tavrello::http
