/*
 * Reads addresses and turns forms into text and back. Url::Parse takes an address apart from left
 * to right and gives nothing once a part is wrong. EncodeForm and DecodeForm rest on Escape and
 * Unescape, and HttpRequest looks its fields up by decoding body and query as one form, anew on
 * each call.
 */
#include "net/http.h"

#include <algorithm>
#include <charconv>

#include <fmt/core.h>

#include "engine/core/text.h"

namespace craterwind::net {
namespace {

constexpr int httpPort = 80;
constexpr int httpsPort = 443;
constexpr int highestPort = 65535;
constexpr auto npos = std::string_view::npos;

bool IsUnreserved(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("-._~").find(c) != npos;
}

std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // A blank becomes %20 and a plus %2B, so Unescape, which reads a bare plus as a blank,
    // restores both. The cast keeps bytes above 127 from being formatted as negative numbers.
    escaped += IsUnreserved(c) ? std::string(1, c) : fmt::format("%{:02X}", std::uint8_t(c));
  }
  return escaped;
}

std::string Unescape(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* digits = text.data() + i + 1;
    std::uint8_t code = 0;
    // Without two hexadecimal digits the percent sign stays as it is: "%41" gives "A", while "%4"
    // and "%4G" pass unchanged.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(digits, digits + 2, code, 16).ptr == digits + 2) {
      plain += static_cast<char>(code);
      i += 2;
    } else {
      plain += text[i] == '+' ? ' ' : text[i];
    }
  }
  return plain;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
  text = Trim(text);
  // A blank or a line break inside would let an address write its own request headers.
  if (std::ranges::any_of(text, [](unsigned char c) { return c <= ' '; })) return std::nullopt;
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == npos) return std::nullopt;
  Url url{.scheme = LowerAscii(text.substr(0, schemeEnd))};
  if (url.scheme != "ws" && url.scheme != "http" && url.scheme != "https") return std::nullopt;
  text.remove_prefix(schemeEnd + 3);

  std::string_view host = text.substr(0, text.find_first_of("/?"));
  url.target = text.substr(host.size());
  if (!url.target.starts_with('/')) url.target.insert(0, "/");
  url.port = url.scheme == "https" ? httpsPort : httpPort;
  // "[::1]:7000" splits at its last colon, but "[::1]" ends in a bracket and has no port to cut
  // off. A port that does not parse becomes 0, which the range check below refuses.
  if (const std::size_t colon = host.rfind(':'); colon != npos && !host.ends_with(']')) {
    url.port = ParseInt(host.substr(colon + 1)).value_or(0);
    host = host.substr(0, colon);
  }
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  if (host.empty() || url.port <= 0 || url.port > highestPort) return std::nullopt;
  url.host = host;
  return url;
}

std::string EncodeForm(const Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    body += fmt::format("{}{}={}", body.empty() ? "" : "&", Escape(name), Escape(value));
  }
  return body;
}

Form DecodeForm(std::string_view text) {
  Form form;
  for (const std::string_view field : Split(text, "&")) {
    // Fields are split before they are unescaped, so an escaped & or = stays inside its field. The
    // first = divides: "a=b=c" is the name a with the value "b=c".
    const std::size_t equals = field.find('=');
    form.emplace_back(Unescape(field.substr(0, equals)),
                      equals == npos ? "" : Unescape(field.substr(equals + 1)));
  }
  return form;
}

std::string_view HttpRequest::Path() const {
  return std::string_view(target).substr(0, target.find('?'));
}

std::string HttpRequest::Field(std::string_view name) const {
  // Skips the path and the question mark; min keeps substr from throwing when there is no query.
  // The body is decoded first, so its field wins over a namesake in the query.
  const std::string query = target.substr(std::min(Path().size() + 1, target.size()));
  for (auto& [key, value] : DecodeForm(body + '&' + query)) {
    if (key == name) return std::move(value);
  }
  return {};
}

bool HttpRequest::IsText() const {
  const std::string query = target.substr(std::min(Path().size() + 1, target.size()));
  // Tested after decoding, since an escape such as %FF can yield a byte that is not UTF-8.
  return std::ranges::all_of(DecodeForm(body + '&' + query), [](const auto& field) {
    return IsUtf8(field.first) && IsUtf8(field.second);
  });
}

}  // namespace craterwind::net
