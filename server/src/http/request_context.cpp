// RequestContext's accessors live here, apart from route.hpp, so that route
// files never include the HTTP library.

#include <httplib.h>

#include <stdexcept>

#include "http/route.hpp"

namespace tavrello::http {

std::string_view RequestContext::method() const { return request_.method; }

std::string_view RequestContext::path() const { return request_.path; }

// The name is copied into a std::string because the library takes a C string, and a string_view
// need not end in a null character.
std::string RequestContext::query(std::string_view name) const {
  return request_.get_param_value(std::string(name).c_str());
}

bool RequestContext::hasQuery(std::string_view name) const { return request_.has_param(std::string(name).c_str()); }

std::string RequestContext::header(std::string_view name) const {
  return request_.get_header_value(std::string(name).c_str());
}

std::string RequestContext::remoteAddress() const { return request_.remote_addr; }

// A name the route's pattern does not declare throws std::logic_error instead of yielding an empty
// value; the returned reference lives as long as this context.
const std::string& RequestContext::pathParam(const std::string& name) const {
  const auto found = path_params_.find(name);
  if (found == path_params_.end()) throw std::logic_error("route has no path parameter " + name);
  return found->second;
}

}  // namespace tavrello::http
