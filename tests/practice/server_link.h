// A battle server spoken for by a test: it registers over the control link of the backend that has
// just started it, and then reports what the test says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "net/socket_client.h"
#include "practice/battle/hosting.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {

// Speaks for the battle server that the backend has just started, over its control link.
class ServerLink : public Tracked {
 public:
  ServerLink(WireRig& rig, const Launch& launch) : rig(rig), launch(launch), socket(rig.runtime) {
    socket.On("GetDataServer", this,
              [this](const net::Json& data) { outcomePassword = data.Text("ServerPassword"); });
    socket.On("createRoomServer", this, [this](const net::Json& data) {
      room = data.Text("lobbyid");
      reportsSent = 0;
    });
    socket.Connect(launch.backend + "/socket.io/?EIO=4");
    if (!rig.RunUntil([&] { return socket.Connected(); })) Fail("the server could not connect");
    Register();
  }

  // Again, as after a recycle.
  void Register() {
    outcomePassword.clear();
    room.clear();
    socket.Emit("GetDataServer", net::Json::Object({{"pid", launch.processId},
                                                    {"keycode", launch.registrationPassword},
                                                    {"insidePass", 2345678}}));
    if (!rig.RunUntil([&] { return !outcomePassword.empty(); })) Fail("it was not registered");
  }

  void Report(std::string_view event, const net::Json& data = net::Json::Object()) {
    Send(event, data);
    rig.Run();
  }
  // A room's making, start and closing are given its room, and a death, delivery or item report
  // its room and its number, as our server gives them, unless the test has given them. As our
  // server, it names a room only once the backend has ordered one.
  void Send(std::string_view event, const net::Json& data) {
    net::Json report = data;
    const std::string_view roomKey = event == "DiedRecords" ? "fightId" : "lobbyId";
    const bool numbered =
        event == "DiedRecords" || event == "SubmitCaravan" || event == "RegisterItem";
    const bool named =
        numbered || event == "RoomCreatedFight" || event == "GameReport" || event == "CloseLobby";
    if (named && report.IsObject() && report.Find(roomKey) == nullptr) {
      if (room.empty() && !rig.RunUntil([&] { return !room.empty(); }, 10)) {
        Fail("no room was ordered");
      }
      report.Set(roomKey, room);
    }
    if (numbered && report.IsObject() && report.Find("number") == nullptr) {
      report.Set("number", ++reportsSent);
    }
    SendAsIs(event, report);
  }
  void SendAsIs(std::string_view event, const net::Json& data) { socket.Emit(event, data); }
  // `present`, when given, names those still in the battle at its end, as a newer server does.
  void Outcome(int whowin, const std::optional<net::Json>& present = std::nullopt) {
    net::Json outcome =
        net::Json::Object({{"keycode", outcomePassword}, {"whowin", whowin}, {"whowinPlayer", 0}});
    if (present) outcome.Set("present", *present);
    Report("GameOutcome", outcome);
  }
  void Hang() {
    socket.Close();
    rig.Run(1);
  }

  std::string outcomePassword;
  // The lobby id of the last room ordered.
  std::string room;

 private:
  WireRig& rig;
  Launch launch;
  net::SocketClient socket;
  int reportsSent = 0;
};

}  // namespace craterwind::practice
