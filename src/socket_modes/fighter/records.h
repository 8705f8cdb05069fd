// The payloads that the socket fighters send: shots, skills, items and their stop requests.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "net/record.h"
#include "socket_modes/player_record.h"

namespace craterwind::socket_modes {

// "fireBullet", "fireBulletRO" and "fireBulletRT". One record a fighter, refilled for every shot:
// what a shot leaves unfilled is whatever the last one put there.
struct BulletData {
  std::string id{};  // never filled
  std::string activator{};
  Position position;
  Position direction;  // the barrel's turn about x, which in a flat game is always 0
  float spower = 0;    // may be below 0 or above 1
  float angleRotation = 0;
  bool facingRight = true;
  int triden = 0;
  int numbshot = 0;
  std::string ownertag{};
  float spremain = 0;
  int team = 0;
  int battletype = 0;
  int round = 0;
  int turn = 0;
  int gapang = 0;
  int weaponId = 0;
  int wLevelId = 0;
  int WalkFrame = 0;
  int IceBomb = 0;
  int FlyBomb = 0;
  int Suicide = 0;
  int SkillWeapon = 0;
  int bombs = 0;  // the city fighter's Bomb options bought for this shot; the backend pays them
  CRATERWIND_KEYS(id, activator, position, direction, spower, angleRotation, facingRight, triden,
                  numbshot, ownertag, spremain, team, battletype, round, turn, gapang, weaponId,
                  wLevelId, WalkFrame, IceBomb, FlyBomb, Suicide, SkillWeapon, bombs);
};

// What every socket fighter's shot tells of where and by whom it leaves. The place is rounded to
// three decimals, and the barrel's turn about x, which a flat game never has, is 0.
struct ShotOrigin {
  std::string activator;
  Vec2 from;
  bool facingRight = true;
  int triden = 0;
  std::string ownertag;
  float spremain = 0;
  int battletype = 0;
  int round = 0;
  int turn = 0;
};
void FillOrigin(BulletData& shot, const ShotOrigin& origin);

// "SkillEmit", in the turn battle.
struct SkillInfo {
  std::string activator{};
  std::string ownertag{};
  int round = 0;
  int turn = 0;
  int WalkFrame = 0;
  int SkillId = 0;
  CRATERWIND_KEYS(activator, ownertag, round, turn, WalkFrame, SkillId);
};

// "SkillEmitRo", "SkillEmitRo2" and "SkillEmitRo2Stop".
struct SkillInfoRo {
  int SkillId = 0;
  CRATERWIND_KEYS(SkillId);
};

// "SkillEmitRoStop" and "SkillEmitRSkillStop". The backend answers the latter with
// {Playerid, SkillWeapon}, not with these keys.
struct SkillInfoRoStop {
  int SkillId = 0;
  std::string ShieldIdx{};
  CRATERWIND_KEYS(SkillId, ShieldIdx);
};

// "SoloHealEmit" and "SoloInviEmit".
struct SpellSoloInvi {
  std::string activator{};
  std::string ownertag{};
  int round = 0;
  int turn = 0;
  int WalkFrame = 0;
  CRATERWIND_KEYS(activator, ownertag, round, turn, WalkFrame);
};

// "collisionDestroy": a turn-battle shot's impact, with where the six fighters stood.
struct IDDataTurn {
  std::string id{};
  float x = 0, y = 0, z = 0;
  float P1posx = 0, P1posy = 0, P2posx = 0, P2posy = 0, P3posx = 0, P3posy = 0;
  float P4posx = 0, P4posy = 0, P5posx = 0, P5posy = 0, P6posx = 0, P6posy = 0;
  int reverse = 0;
  CRATERWIND_KEYS(id, x, y, z, P1posx, P1posy, P2posx, P2posy, P3posx, P3posy, P4posx, P4posy,
                  P5posx, P5posy, P6posx, P6posy, reverse);
};

// "collisionDestroyRO".
struct IDData {
  std::string id{};
  float x = 0, y = 0, z = 0;
  int reverse = 0;
  CRATERWIND_KEYS(id, x, y, z, reverse);
};

}  // namespace craterwind::socket_modes
