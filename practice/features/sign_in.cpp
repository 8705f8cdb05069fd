#include "practice/features/sign_in.h"

#include <algorithm>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/features/configuration.h"

namespace craterwind::practice {

SignIn::SignIn(Backend& backend) : Feature(backend) {
  backend.server.On("GetDataS", this, [](Peer& peer, const auto&) { peer.Emit("GetDataS"); });
  backend.server.On("signIn", this, std::bind_front(&SignIn::Identify, this));
  backend.server.On("disconnect", this, std::bind_front(&SignIn::LogOut, this));
  OnWayIn("UpdateDataLog", &SignIn::Direct);
  OnWayIn("CreateCharacter", &SignIn::CreateCharacter, &SignIn::CreatedAgain);
  backend.RefuseUnsaved("CreateCharacter", [](Peer& peer) { peer.Emit("NameNotAvailble"); });
  OnWayIn("SelectCharacter", &SignIn::ListCharacters);
  OnWayIn("signInSelect", &SignIn::SelectCharacter, &SignIn::ChosenAgain);
  // An entry that could not be saved was never answered: the player would wait for ever, and be
  // counted as playing meanwhile.
  for (const char* entry : {"UpdateDataLog", "signInSelect"}) {
    backend.RefuseUnsaved(entry, [this](Peer& peer) { Refuse(peer, "InvalidSession"); });
  }
  backend.Get<Accounts>().sessionsEnded.Connect(this, &SignIn::EndSession);
}

void SignIn::EndSession(const Account& account, const std::string& kept) {
  const auto link = links.find(account.id);
  if (link == links.end() || (!kept.empty() && link->second.tempId == kept)) return;
  const Ref<Peer> peer = link->second.peer;
  links.erase(link);
  if (peer) Refuse(*peer, "InvalidSession");
}

// The client says so only as its player logs out; a connection that merely broke says nothing, and
// its client signs in again with the same identity. One that a copied identity could open after
// its owner has left would stay a way in for good.
void SignIn::LogOut(Peer& peer, const net::Json&) {
  const auto link =
      std::ranges::find(links, &peer, [](const auto& entry) { return entry.second.peer.Get(); });
  if (link != links.end()) {
    backend.Get<Accounts>().CloseSession(*link->second.account, link->second.tempId);
    links.erase(link);
  }
  peer.Close();
}

void SignIn::OnWayIn(std::string event, Step step, Again again) {
  backend.server.On(std::move(event), this, [this, step, again](Peer& peer, const net::Json& data) {
    const auto link =
        std::ranges::find(links, &peer, [](const auto& entry) { return entry.second.peer.Get(); });
    if (link == links.end()) return;
    if (Player* player = backend.FindPlayer(peer)) {
      if (again != nullptr) (this->*again)(*player, data);
      return;
    }
    (this->*step)(peer, *link->second.account, data);
  });
}

void SignIn::Identify(Peer& peer, const net::Json& data) {
  // Each menu scene signs in again as it starts. A second session reply would reload it for ever.
  if (backend.FindPlayer(peer) != nullptr || !data.Has("dataVersion")) return;

  const std::string tempId(Trim(TextIn(data, "tempIdentity")));
  const Account* account = backend.Get<Accounts>().Verify(TextIn(data, "email"), tempId);
  if (account == nullptr) return Refuse(peer, "InvalidSession");

  peer.MarkSignedIn();
  std::erase_if(links, [&](const auto& entry) { return entry.second.peer.Get() == &peer; });
  Link& link = links[account->id];
  const Link older = std::exchange(link, {peer, account, tempId});
  if (older.peer) Refuse(*older.peer, "DoubleLog");
  link.back = !older.peer && older.account != nullptr && older.tempId == tempId;
  peer.Emit("UpdateData", backend.Get<Configuration>().UpdateData(NumberIn(data, "dataVersion")));
}

void SignIn::Direct(Peer& peer, const Account& account, const net::Json&) {
  std::vector<Character*> owned = backend.world.CharactersOf(account);
  // One whose link was lost in a battle is back where it was, on its way in or on the field: a
  // session reply would take it to the town. A new log-in gives the seat up and begins there.
  auto& battles = backend.Get<Battles>();
  for (Character* character : owned) {
    if (!battles.Awaits(*character)) continue;
    const bool back = links.at(account.id).back;
    battles.TakeBack(*character, back);
    if (back) return void(backend.Admit(peer, *character));
  }
  if (owned.empty()) return peer.Emit("CreateCharacter");
  if (owned.size() == 1 && backend.options.veterans) {
    owned.push_back(&backend.Get<Characters>().CreateVeteran(account));
  }
  if (owned.size() > 1) return peer.Emit("ChooseCharacter");
  Enter(peer, *owned.front());
}

// The creation screen knows one refusal, which gives it back to the player.
void SignIn::CreateCharacter(Peer& peer, const Account& account, const net::Json& data) {
  auto& characters = backend.Get<Characters>();
  std::string name = VerbatimIn(data, "cname");
  const int gender = NumberIn(data, "cgender");
  const std::vector<Character*> owned = backend.world.CharactersOf(account);
  // Sent again by a screen that gave up waiting, it is answered as it was the first time.
  if (std::ranges::any_of(owned, [&](const Character* made) { return IsMade(*made, data); })) {
    return Direct(peer, account, data);
  }
  if ((gender != male && gender != female) || !characters.IsNameFree(name) || !owned.empty()) {
    return peer.Emit("NameNotAvailble");
  }
  characters.CreateNewcomer(account, std::move(name), gender);
  Direct(peer, account, data);
}

void SignIn::ListCharacters(Peer& peer, const Account& account, const net::Json&) {
  const std::vector<Character*> owned = backend.world.CharactersOf(account);
  net::Json list = net::Json::Object({{"ListMax", owned.size()}});
  for (int row = 0; const Character* character : owned) {
    const Look& look = character->look;
    const net::Json fields = net::Json::Object({
        {"Name_", character->name},
        {"gunId_", look.gunId},
        {"dressId_", look.dressId},
        {"cupId_", look.HideCup != 0 ? 0 : look.cupId},
        {"capaId_", look.capaId},
        {"hairId_", look.headId},
        {"eyeId_", look.eyeId},
        {"Country_", 0},
        {"Mount_", look.mount},
        {"Gender_", look.gender},
        {"Level_", character->level},
        {"Id_", character->id},
        {"Wtype_", look.weaponType},
        {"hairColor_", look.hairColor},
        {"capaColor_", look.capaColor},
        {"PetId_", look.petId},
    });
    for (const std::string& key : fields.Keys())
      list.Set(key + std::to_string(row), fields.At(key));
    ++row;
  }
  peer.Emit("SelectionChar", list);
}

void SignIn::SelectCharacter(Peer& peer, const Account& account, const net::Json& data) {
  Character* character = backend.world.FindCharacter(TextIn(data, "CharID"));
  if (character == nullptr || character->accountId != account.id) {
    return Refuse(peer, "InvalidSession");
  }
  Enter(peer, *character);
}

void SignIn::Enter(Peer& peer, Character& character) {
  SendSession(backend.Admit(peer, character));
}

// The first answer may still be on its way, or lost: the same request is answered as it was, and
// nothing is made or admitted twice.
void SignIn::CreatedAgain(Player& player, const net::Json& data) {
  if (!IsMade(player.character, data)) return player.Emit("NameNotAvailble");
  SendSession(player);
}

bool SignIn::IsMade(const Character& character, const net::Json& creation) {
  return VerbatimIn(creation, "cname") == character.name &&
         NumberIn(creation, "cgender") == character.look.gender;
}

void SignIn::ChosenAgain(Player& player, const net::Json&) { SendSession(player); }

void SignIn::SendSession(Player& player) {
  const Character& character = player.character;
  player.Emit("signIn", net::Json(character.wallet)
                            .Set("id", std::to_string(character.accountId))
                            .Set("playerId", character.Cid())
                            .Set("charname", character.name)
                            .Set("GuildId", character.guildId)
                            .Set("GuildPos", character.guildPos)
                            .Set("partnerCid", character.partnerCid)
                            .Set("map", 1)
                            .Set("Loader", player.firstScene.loader)
                            .Set("SceneName", player.firstScene.name));
}

void SignIn::Refuse(Peer& peer, std::string_view event) {
  backend.Dismiss(peer);
  peer.Emit(event);
  peer.Close();
}

}  // namespace craterwind::practice
