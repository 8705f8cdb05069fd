// Form posts to the backend, for routines:
//
//   net::WebRequest request =
//       DataRequest(GetRuntime(), "/mail/inbox", {WebPassword(GetRuntime()), {"cid", cid}});
//   co_await request.Wait();
//   if (request.HasList()) Show(request.List<MailData>());
#pragma once

#include <string_view>

#include "net/web_request.h"

namespace craterwind::session {

// To the chosen server's data cluster.
net::WebRequest DataRequest(Runtime& runtime, std::string_view path, const net::Form& form);
// The field "rPassword" with the shared password, which every data request carries.
net::Form::value_type WebPassword(const Runtime& runtime);

// To the account cluster.
net::WebRequest AccountRequest(Runtime& runtime, std::string_view path, const net::Form& form);

}  // namespace craterwind::session
