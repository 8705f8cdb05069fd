// Addresses, forms, and the two halves of an HTTP exchange.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace craterwind::net {

struct Url {
  std::string scheme;  // ws, http or https
  std::string host;
  int port = 0;
  std::string target;  // "/path?query"

  // Blanks around the text are not part of the address.
  static std::optional<Url> Parse(std::string_view text);
};

// Fields in their order on the wire.
using Form = std::vector<std::pair<std::string, std::string>>;
std::string EncodeForm(const Form& form);
Form DecodeForm(std::string_view text);

struct HttpRequest {
  std::string method = "POST";
  std::string target;
  std::string body;

  // The target without its query.
  std::string_view Path() const;
  // A field of the form in the body, else of the query; empty when absent.
  std::string Field(std::string_view name) const;
  // Whether the names and values of all its fields are UTF-8.
  bool IsText() const;
};

struct HttpResponse {
  int status = 200;  // 0 when no reply came; then the body says why
  std::string body;
};

}  // namespace craterwind::net
