// Objects that are built together on both sides, and the message that tells a client of them.
#pragma once

#include <string>
#include <vector>

#include "net/multiplayer/network_object.h"
#include "net/multiplayer/network_transform.h"
#include "net/multiplayer/protocol.h"

namespace craterwind::net {

// The network objects of one template instance, root first, or those placed in one scene.
struct detail::SpawnGroup {
  std::string templateName;  // empty for a scene's
  Parameters parameters;
  std::vector<Ref<NetworkObject>> members;
  int scene = everywhere;
};

struct SpawnMessage {
  struct Parameter {
    std::string name;
    std::string value;
  };
  struct PortValues {
    int signature = 0;
    std::vector<ValueUpdate> values;
  };
  struct Member {
    int id = 0;  // 0 for one that is gone already
    int ownerId = 0;
    bool isFirstObject = false;
    Pose pose;
    std::vector<Pose> transforms;
    std::vector<PortValues> ports;  // a port's index is its position here
  };

  int scene = everywhere;
  std::string templateName;
  std::vector<Parameter> parameters;
  std::vector<Member> members;
};

}  // namespace craterwind::net
