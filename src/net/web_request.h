// One form post of a routine, and its reply as a record.
//
//   net::WebRequest request(GetRuntime(), url, {{"rPassword", password}, {"cid", cid}});
//   co_await request.Wait();
//   if (request.HasList()) Show(request.List<MailData>());
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/routine.h"
#include "net/network.h"
#include "net/record.h"

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::net {

class WebRequest {
 public:
  static constexpr double giveUpSeconds = 10;

  // Sends it at once.
  WebRequest(Runtime& runtime, std::string_view url, const Form& form = {});

  // Until the reply has come, or more than giveUpSeconds of game time have passed.
  Routine Wait();
  // A reply came in time, with a status below 400.
  bool Succeeded() const { return response.status != 0 && response.status < 400; }
  const std::string& Body() const { return response.body; }
  // Whether it succeeded with a body that Reply() or List() accepts.
  bool HasReply() const { return json.IsObject(); }
  bool HasList() const { return json.IsArray(); }

  // The body, a JSON object, as a record; throws when it is none.
  template <Record R>
  R Reply() const {
    return FromJson<R>(Require(Json::Kind::Object));
  }
  // The body, a bare JSON array, as rows; throws when it is none.
  template <Record Row>
  std::vector<Row> List() const {
    return FromJson<std::vector<Row>>(Require(Json::Kind::Array));
  }

 private:
  const Json& Require(Json::Kind kind) const;

  Runtime& runtime;
  std::string path;  // for logs, which must not show a query: it may hold a password
  std::unique_ptr<Transfer> transfer;
  HttpResponse response{.status = 0};
  Json json;
};

}  // namespace craterwind::net
