#pragma once

// Calls that name a document by its number in the path.

#include <string>
#include <vector>

#include "http/routes.hpp"

namespace tavrello::http {

// Document numbers often hold slashes ("INV/007/25-26"). The screens encode
// them, but the path arrives decoded, so a reference may span several
// segments: each call is registered for references of 1 to
// kMaxReferenceSegments segments and the handler joins them back.
inline constexpr int kMaxReferenceSegments = 6;

inline std::string patternWithSegments(const std::string& prefix, int segments) {
  std::string pattern = prefix;
  for (int i = 1; i <= segments; ++i) pattern += "/:s" + std::to_string(i);
  return pattern;
}

inline std::string joinedReference(const RequestContext& request, int segments) {
  std::string reference;
  for (int i = 1; i <= segments; ++i) {
    if (i > 1) reference += '/';
    reference += request.pathParam("s" + std::to_string(i));
  }
  return reference;
}

// A route per reference length, all sharing one handler.
template <class Handler>
void addReferenceRoutes(std::vector<Route>& routes, const std::string& method, const std::string& prefix,
                        CompanyFrom company, Handler handler, BodyKind body = BodyKind::None) {
  for (int segments = 1; segments <= kMaxReferenceSegments; ++segments) {
    routes.push_back({method, patternWithSegments(prefix, segments), company, Access::Token, body,
                      [handler, segments](const RequestContext& request) {
                        return handler(request, joinedReference(request, segments));
                      }});
  }
}

}  // namespace tavrello::http
