/*
 * Posts a form on construction and lets a routine wait, frame by frame, for the reply. Wait copies
 * the response out of the transfer, parses it and logs a failure; Require then guards the parsed
 * JSON for the typed readers.
 */
#include "net/web_request.h"

#include "engine/core/error.h"
#include "engine/scene/runtime.h"

namespace craterwind::net {

WebRequest::WebRequest(Runtime& runtime, std::string_view url, const Form& form)
    : runtime(runtime),
      path(url.substr(0, url.find('?'))),
      transfer(runtime.Service<WebClient>().Post(url, form)) {}

Routine WebRequest::Wait() {
  // The first Wait to finish drops the transfer, so a later one returns at once and keeps the
  // earlier result.
  if (!transfer) co_return;
  const double giveUpAt = runtime.Now() + giveUpSeconds;
  while (transfer->Response() == nullptr && runtime.Now() <= giveUpAt) co_await NextFrame();

  const HttpResponse* reply = transfer->Response();
  response = reply != nullptr ? *reply : HttpResponse{0, "no reply in time"};
  transfer.reset();
  if (Succeeded()) {
    json = Json::Parse(response.body).value_or(Json());
  } else if (response.status == 0) {
    runtime.Log().Warn("The request to {} failed: {}", path, response.body);
  } else {
    runtime.Log().Warn("The request to {} failed with status {}", path, response.status);
  }
}

const Json& WebRequest::Require(Json::Kind kind) const {
  if (json.GetKind() != kind) {
    Fail("the reply of {} is no JSON {}", path, kind == Json::Kind::Array ? "array" : "object");
  }
  return json;
}

}  // namespace craterwind::net
