/*
 * Aims form posts at one of two hosts, both read from services at the moment of the call: the
 * session's chosen server for game data, or the account cluster.
 */
#include "session/web_requests.h"

#include "engine/scene/runtime.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::session {

net::WebRequest DataRequest(Runtime& runtime, std::string_view path, const net::Form& form) {
  const auto& session = runtime.Service<UserAccountManager>();
  // Host, port and path are joined as they stand, so the path must bring its leading slash, as
  // "/mail/inbox" does.
  return {runtime, fmt::format("http://{}:{}{}", session.ClusterIP, session.ClusterPort, path),
          form};
}

net::Form::value_type WebPassword(const Runtime& runtime) {
  return {"rPassword", runtime.Service<UserAccountHash>().hillOut};
}

net::WebRequest AccountRequest(Runtime& runtime, std::string_view path, const net::Form& form) {
  const auto& account = runtime.Service<UserAccountHash>();
  return {runtime,
          fmt::format("http://{}:{}{}", account.LogClusterIP, account.LogClusterPort, path), form};
}

}  // namespace craterwind::session
