// The words of the protocol and of the balance tables, which every rule speaks.
#pragma once

#include "battle_protocol/tags.h"
#include "battle_protocol/vocabulary.h"
#include "battle_server/balance/server_data.h"
#include "engine/core/error.h"

namespace craterwind::battle_rules {

namespace item = battle_protocol::item;
namespace layer = battle_protocol::layer;
namespace mount = battle_protocol::mount;
namespace tag = battle_protocol::tag;
namespace weapon = battle_protocol::weapon;

using battle_protocol::blueTeam;
using battle_protocol::BulletType;
using battle_protocol::Curse;
using battle_protocol::EffectType;
using battle_protocol::ErrorCode;
using battle_protocol::GameMode;
using battle_protocol::IsWar;
using battle_protocol::redTeam;
using battle_protocol::Stance;
using battle_server::ServerData;

}  // namespace craterwind::battle_rules
