// Takes "UpdateData" into the synced configuration, through the cache in the stored settings.
#pragma once

namespace craterwind::inline engine {
class Runtime;
}
namespace craterwind::net {
class Json;
}

namespace craterwind::session {

// Takes a payload that is newer than the cache, and otherwise reloads the cache. A payload with a
// missing or malformed value throws and changes nothing.
void SyncConfiguration(Runtime& runtime, const net::Json& payload);

}  // namespace craterwind::session
