#pragma once

#include <stdexcept>
#include <string>

namespace tavrello::app {

// A refusal whose message is written for the person at the screen; the HTTP
// layer shows it unchanged with a status that fits its kind. Anything else a
// service throws is an internal failure and never reaches the client.
class UserError : public std::runtime_error {
 public:
  enum class Kind { Invalid, NotFound, Forbidden, Conflict, TooManyAttempts, Unavailable };

  UserError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The usual refusal: bad input, told to the user as is.
[[noreturn]] inline void refuseInput(const std::string& message) {
  throw UserError(UserError::Kind::Invalid, message);
}

}  // namespace tavrello::app
