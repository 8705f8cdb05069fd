// The backend's reports of who is in the town or camp: arrivals, steps and changes of dress.
#pragma once

#include "avatar/char_manager.h"
#include "net/json.h"

namespace craterwind::socket_modes {

// It lives in the scene, so a report that crosses a change of scene is not heard.
class CampEvents : public Behaviour {
 private:
  void OnCreate() override;
  void Spawn(const net::Json& data);
  void UpdatePosition(const net::Json& data);
  void UpdateFellow(const net::Json& data);
  void UpdateFellowM(const net::Json& data);
  void UpdateFellowHideCape(const net::Json& data);
  void UpdateFellowHideCup(const net::Json& data);
  // By the event's "cid"; null without an avatar.
  avatar::CharManager* FindFellow(const net::Json& data) const;
};

}  // namespace craterwind::socket_modes
