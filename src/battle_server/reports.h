// What a battle server tells the backend about its players, its room and its battle.
#pragma once

#include <map>
#include <string>

namespace craterwind::battle_server {

struct RoomDetails;

// Shots that struck a foe, by the shooter's character id.
using HitTally = std::map<std::string, int>;

// A service; the control link is the real one. Nothing waits for an answer or is sent again.
class Reports {
 public:
  virtual ~Reports() = default;

  // Asks for the fighter data of a player who has signed in.
  virtual void GetDataNetWork(const std::string& cid, const std::string& fid) = 0;
  virtual void SuccesRoomCreated() = 0;
  virtual void GameReport(const std::string& lobbyId, int numPlayer) = 0;

  // The referee calls these whenever the event happens. Dropped here are deaths in an adventure or
  // by the fighter's own hand, deliveries outside the land caravan, and all reports about a room
  // that the backend did not order.
  virtual void DiedRecords(const RoomDetails& room, const std::string& killed,
                           const std::string& killer) = 0;
  virtual void SubmitCaravan(const RoomDetails& room, const std::string& cid) = 0;
  virtual void RegisterItem(const RoomDetails& room, const std::string& cid, int slot) = 0;
  virtual void GameOutcome(const RoomDetails& room, int whowin, int whowinPlayer,
                           const HitTally& hits) = 0;
};

}  // namespace craterwind::battle_server
