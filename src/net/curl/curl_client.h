// The real HTTP(S) client. It is the library `net_curl`, which only the game client links.
#pragma once

#include <memory>

#include "net/network.h"

namespace craterwind::net {

std::shared_ptr<WebClient> MakeCurlClient();

}  // namespace craterwind::net
