// A small networked thing with a class for each side, which write down what happens to them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/assets.h"
#include "net/multiplayer/network_behaviour.h"
#include "tests/net/transports.h"
#include "tests/support/multiplayer_rig.h"

namespace craterwind::net {

struct Push {
  float force = 0;
};
struct Creaked {
  std::vector<Ref<NetworkObject>> witnesses;
};
struct Refused {
  int code = 0;
};
struct Knock {
  std::string name;
  std::vector<int> rhythm;
};
struct GatePort : Port<Request<Push>, Observers<Creaked>, Target<Refused>, OpenRequest<Knock>> {
  struct Values {
    int team = 0;
    std::string keeper;
  };
};

// A service: what the gates of one runtime have seen, oldest first.
struct Diary : std::vector<std::string> {};

inline std::vector<std::string> TakeDiary(const Runtime& runtime) {
  return std::exchange(runtime.Service<Diary>(), {});
}

class Diarist : public NetworkBehaviour {
 public:
  Endpoint<GatePort> port{this};
  int ticks = 0;

 protected:
  void Note(const std::string& entry) {
    Service<Diary>().push_back(GetObject().name + " " + entry);
  }

 private:
  void OnTick() override { ++ticks; }
};

class GateMotor : public Diarist {
  void OnCreate() override {
    port.On(this, &GateMotor::OnPush);
    port.On<Knock>([this](const Knock& knock, Connection& sender) {
      Note(fmt::format("knock '{}' from {}", knock.name, sender.Id()));
    });
  }
  void OnPush(const Push& push) {
    if (push.force < 0) Fail("pulled");
    Note(fmt::format("push {}", push.force));
  }
  void OnStopServer() override { Note("stopped"); }
};

class GateView : public Diarist {
  void OnCreate() override {
    port.On<Refused>([this](const Refused& no) { Note(fmt::format("refused {}", no.code)); });
    port.On<Creaked>([this](const Creaked& creak) {
      std::string entry = fmt::format("creaked for team {}", port.Values().team);
      for (const auto& one : creak.witnesses) entry += " " + (one ? one->GetObject().name : "none");
      Note(entry);
    });
  }
  void OnOwnershipGained() override { Note("owned"); }
  void OnStartClient() override { Note(fmt::format("started for team {}", port.Values().team)); }
  void OnValuesChanged() override { Note("changed"); }
  void OnStopClient() override { Note("stopped"); }
};

class Ledger : public NetworkBehaviour {
  struct LedgerPort : Port<> {};
  Endpoint<LedgerPort> port{this};
  void OnCreate() override { port.Edit(); }
};

inline test::MultiplayerOptions GateRig(Transport transport) {
  const auto install = [](Runtime& runtime) {
    runtime.Provide<Diary>();
    runtime.GetWorld().Define<GateMotor>("GateMotor");
    runtime.GetWorld().Define<GateView>("GateView");
    runtime.GetWorld().Define<Ledger>("Ledger");
  };
  return {install, std::make_shared<Assets>(NET_TEST_FOLDER "/assets"), MakeNetwork(transport)};
}

inline const Endpoint<GatePort>& PortOf(const Object& gate) { return gate.Get<Diarist>().port; }

// The client's copy of a server's object, or null.
inline Object* CopyOf(const Object& original, const Runtime& client) {
  const auto copy = client.Service<ClientManager>().Find(original.Get<NetworkObject>().Id());
  return copy ? &copy->GetObject() : nullptr;
}

}  // namespace craterwind::net
