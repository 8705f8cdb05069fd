// A countdown that floats over a networked object. The same class runs on both sides.
#pragma once

#include "engine/core/signal.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::fighter_presentation {

struct KingTimerPort : net::Port<> {
  struct Values {
    float timeLeft = 0;
  };
};

// <KingTimer timeLeft="50" offset="0.65"/>, on a child of the object that it follows. On a client
// the text with the id "timeText" below it shows the seconds.
class KingTimer final : public net::NetworkBehaviour {
 public:
  void StopTimer() { running = false; }
  void TimerComplete();

  // On the battle server, once, with the object that it follows.
  Signal<net::NetworkObject&> OnTimerComplete;

 private:
  void Read(Attributes& xml) override;
  void OnStartServer() override;
  void OnStartClient() override;
  void OnValuesChanged() override;
  void OnFrame() override;
  void Detach();

  net::Endpoint<KingTimerPort> port{this};
  Ref<net::NetworkObject> followed;
  float seconds = 50;
  float offset = 0.65f;
  bool initialized = false;
  bool running = false;
};

}  // namespace craterwind::fighter_presentation
