/*
 * Keeps the server's routes as a flat list, refuses contradictory declarations as each is added,
 * and matches a method and path against the routes in the order they were added. Matching walks
 * pattern and path one segment at a time and captures ':name' segments. When the path fits only
 * routes of other methods, the result holds those methods instead of a route.
 */
#include "http/route_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavrello::http {
namespace {

// Returns the text before the first '/' and leaves rest just after it: for "ledgers/5" it returns
// "ledgers" and leaves "5"; for "5" it returns "5" and leaves rest empty.
std::string_view nextSegment(std::string_view& rest) {
  const auto slash = rest.find('/');
  const std::string_view segment = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  return segment;
}

bool tokenDependent(const Route& route) {
  return route.access == Access::Token || route.access == Access::Admin;
}

}  // namespace

bool matchPattern(std::string_view pattern, std::string_view path, std::map<std::string, std::string>& params) {
  if (pattern.empty() || path.empty() || pattern.front() != '/' || path.front() != '/') return false;
  pattern.remove_prefix(1);
  path.remove_prefix(1);
  std::map<std::string, std::string> found;
  while (true) {
    const bool pattern_done = pattern.empty();
    const bool path_done = path.empty();
    // A trailing slash leaves nothing after it, so the path "/api/x/" runs out together with the
    // pattern "/api/x" and matches it.
    if (pattern_done || path_done) {
      if (pattern_done && path_done) break;
      return false;
    }
    const std::string_view want = nextSegment(pattern);
    const std::string_view have = nextSegment(path);
    // A ':name' segment captures one non-empty segment; an empty segment from "//" in the path
    // fits no parameter, and it fits a literal only where the pattern has an empty segment there
    // too.
    if (!want.empty() && want.front() == ':') {
      if (have.empty()) return false;
      found.emplace(std::string(want.substr(1)), std::string(have));
    } else if (want != have) {
      return false;
    }
  }
  // The caller's map is written only on success, so a failed match leaves it unchanged.
  params = std::move(found);
  return true;
}

void RouteTable::add(Route route) {
  if (route.pattern.empty() || route.pattern.front() != '/') throw std::logic_error("route patterns start with /");
  if (!route.handler) throw std::logic_error("route without handler: " + route.pattern);
  // Only Token and Admin count as requiring a token, so a Public or MainPcOnly route taking its
  // company from the token is refused.
  if (route.company == CompanyFrom::Token && !tokenDependent(route)) {
    throw std::logic_error("a route without a required token cannot take its company from the token: " + route.pattern);
  }
  if (route.company == CompanyFrom::BodyOrToken && !tokenDependent(route)) {
    throw std::logic_error("a route falling back to the token's company must require a token: " + route.pattern);
  }
  if (route.body == BodyKind::Upload && route.upload_field.empty()) {
    throw std::logic_error("an upload route must name its file field: " + route.pattern);
  }
  if ((route.company == CompanyFrom::Body || route.company == CompanyFrom::BodyOrToken ||
       route.company == CompanyFrom::OptionalBody) &&
      route.body != BodyKind::Json) {
    throw std::logic_error("a route taking its company from the body must take a JSON body: " + route.pattern);
  }
  // The gate needs access exactly Token, so an Admin route with screens is refused too.
  if (!route.screens.empty() && (route.access != Access::Token || route.company == CompanyFrom::None)) {
    throw std::logic_error("a screen gate needs a Token route that names its company: " + route.pattern);
  }
  // Duplicates are compared by exact pattern text, so "/a/:id" and "/a/:x" under one method are
  // both accepted, and match then always picks the one added first.
  for (const Route& existing : routes_) {
    if (existing.method == route.method && existing.pattern == route.pattern) {
      throw std::logic_error("duplicate route " + route.method + " " + route.pattern);
    }
  }
  routes_.push_back(std::move(route));
}

RouteMatch RouteTable::match(std::string_view method, std::string_view path) const {
  // HEAD is answered like GET, without the body.
  if (method == "HEAD") method = "GET";
  RouteMatch result;
  std::map<std::string, std::string> params;
  for (const Route& route : routes_) {
    if (!matchPattern(route.pattern, path, params)) continue;
    if (route.method == method) {
      result.route = &route;
      result.path_params = std::move(params);
      // With GET and PUT on "/api/x/:id", a DELETE there gets no route and allowed_methods ["GET",
      // "PUT"]; on a hit the list is emptied, so it is non-empty only on a method mismatch.
      result.allowed_methods.clear();
      return result;
    }
    if (std::find(result.allowed_methods.begin(), result.allowed_methods.end(), route.method) ==
        result.allowed_methods.end()) {
      result.allowed_methods.push_back(route.method);
    }
  }
  return result;
}

}  // namespace tavrello::http
