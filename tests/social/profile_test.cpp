// The other player's profile, opened by taps, with its friend and proposal buttons.
#include <gmock/gmock.h>

#include "engine/core/text.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/ui/desk.h"
#include "engine/ui/dropdown.h"
#include "items/model/stats.h"
#include "net/web_request.h"
#include "practice/items/items.h"
#include "practice/social/social_world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "social/profile/character_data.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using testing::IsEmpty;

std::vector<int>& FriendsOf(Client& client) {
  return client.Character().data.Get<practice::FriendList>().ids;
}

void OpenProfileOf(Client& viewer, const std::string& cid) {
  viewer.Service<session::MenuHub>().OpenProfile(cid);
  viewer.WaitFor("closeProfileBtn");
  viewer.Wait(0.3f);
}

TEST(Profile, ATapInTheTownShowsTheOtherAndTheFriendButtonsSwapOnEachAnswer) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  const Vec2 spot = ada.GetRuntime().GetWorld().FindRoot(ben.Character().Cid())->position;
  ada.TapAt(Camera::Main(ada.GetRuntime())->WorldToWindow(spot + Vec2{0, 1}));
  ada.WaitForText("Benedict");
  ada.WaitForText("Online");
  ada.Shot("social/profile");
  EXPECT_FALSE(ada.Shows("DellBtn"));
  EXPECT_FALSE(ada.Shows("PartnerBtn"));

  ada.Tap("Add friend");
  ada.WaitFor("Remove friend");
  EXPECT_EQ(FriendsOf(ada), std::vector{ben.Character().id});
  EXPECT_FALSE(ada.Shows("AddBtn"));
  // The second click of a double click finds the other button, and does not undo the first.
  ada.Tap("Remove friend");
  ada.Wait(0.2f);
  EXPECT_EQ(FriendsOf(ada), std::vector{ben.Character().id});
  ada.Wait(0.3f);
  ada.Tap("Remove friend");
  ada.WaitFor("Add friend");
  EXPECT_THAT(FriendsOf(ada), IsEmpty());

  ada.Tap("closeProfileBtn");
  EXPECT_FALSE(ada.Shows("ProfilePnl"));
}

// Of two avatars that stand close together, a tap opens the card of the one nearer to it, whichever
// of the two stands on the left.
TEST(Profile, ATapBetweenTwoAvatarsOpensTheNearerOnesCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  World& world = ada.GetRuntime().GetWorld();
  const Vec2 spot = world.FindRoot(ada.Character().Cid())->position;
  struct Case {
    Client* left;
    float tap;  // world units right of the left one's feet, the other standing at 1
    std::string_view shown;
  };
  for (const Case& one : {Case{&ada, 0.3f, "Adaline"}, Case{&ada, 0.7f, "Benedict"},
                          Case{&ben, 0.3f, "Benedict"}, Case{&ben, 0.7f, "Adaline"}}) {
    Client* right = one.left == &ada ? &ben : &ada;
    SCOPED_TRACE(fmt::format("{} on the left, a tap at {}", one.left->Character().name, one.tap));
    world.FindRoot(one.left->Character().Cid())->position = spot;
    world.FindRoot(right->Character().Cid())->position = spot + Vec2{1, 0};
    ada.TapAt(Camera::Main(ada.GetRuntime())->WorldToWindow(spot + Vec2{one.tap, 1}));
    ada.WaitUntil([&] { return ada.Shows("profilePlate"); }, 3);
    EXPECT_EQ(ada.TextOf("profileName"), one.shown);
    ada.Tap("closeProfileBtn");
  }
}

TEST(Profile, ANameInTheChatOpensItsProfileAboveTheChat) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ben.PressKey("Return");
  ben.Type("MsgTmp", "Hello there");
  ben.Tap("SendBtn");
  ada.Tap("openChat");
  ada.WaitFor("pane0/Hello there");
  ada.Tap("pane0/Hello there");
  ada.Tap("View Profile");
  ada.WaitForText("Online");
  EXPECT_EQ(ada.TextOf("profileName"), "Benedict");
  // Proposals are for the lobby's own screens: away from it the button says so.
  ada.Service<session::UserAccountManager>().isLobby = false;
  ada.Tap("Propose");
  ada.WaitForText("You Must Be in Main Lobby");
  EXPECT_FALSE(ada.Shows("ProposalPanel"));
}

TEST(Profile, OnesOwnProfileOffersNoFriendOrProposal) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenProfileOf(ada, ada.Character().Cid());
  ada.WaitForText("Adaline");
  for (const char* button : {"AddBtn", "DellBtn", "ProposeBtn", "PartnerBtn"}) {
    EXPECT_FALSE(ada.Shows(button)) << button;
  }
}

// The own card open as the player is sent away from the guild, or taken into one, shows the guild
// that he is in now.
TEST(Profile, OnesOwnCardFollowsAKickAndAnAcceptance) {
  Journey game;
  const auto inPuddleGuard = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildName = "Puddle Guard";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", inPuddleGuard(9));
  Client& ben = game.NewPlayer("Benedict", inPuddleGuard(3));
  const auto charge = [&](Client& from, const char* event, net::Json data) {
    from.Service<session::NetworkClient>().Emit(event, std::move(data));
  };
  OpenProfileOf(ben, ben.Character().Cid());
  ben.WaitForText("Puddle Guard");

  charge(ada, "KickMember", net::Json::Object({{"CharId", ben.Character().Cid()}}));
  ben.WaitForText("No guild");
  EXPECT_FALSE(ben.Reads("Puddle Guard"));

  charge(ben, "ApplyGuild", net::Json::Object({{"GuildId", "4"}}));
  ben.Wait(0.5f);
  charge(ada, "ApplyAccept", net::Json::Object({{"cidg", ben.Character().Cid()}}));
  ben.WaitForText("Puddle Guard");
  EXPECT_FALSE(ben.Reads("No guild"));
}

TEST(Profile, ARiderOfTheLastMountShowsItsMountAndTheTotalsOfTheSharedRules) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  practice::Backend& backend = game.Backend();
  practice::Character& aster = *backend.world.FindCharacterNamed("Aster Vane");
  OpenProfileOf(ada, aster.Cid());
  ada.WaitForText("Aster Vane");
  ada.WaitForText("Sky Foxes");
  ada.Shot("social/profile_rider");
  EXPECT_TRUE(ada.Shows("profileMount/filled"));

  const items::Outfit& worn = backend.Get<practice::Items>().BagOf(aster).worn;
  const items::Totals totals =
      items::TotalStats(backend.Get<practice::Items>().Config(), aster.level, worn);
  EXPECT_TRUE(ada.Reads(fmt::format("Hp: {}", Grouped(totals[items::Stat::Hp]))));
  ada.Tap("profileSwitch");
  const items::Totals longRange = items::TotalStats(backend.Get<practice::Items>().Config(),
                                                    aster.level, worn, items::Kind::LongWeapon);
  EXPECT_TRUE(ada.Reads(fmt::format("N.Atk: {}", Grouped(longRange[items::Stat::Atk]))));
  EXPECT_TRUE(ada.Reads("Long range"));

  // A worn piece shows its card, which offers nothing to do with it.
  ada.Tap("profileWeapon");
  ada.WaitFor("closeCardBtn");
  EXPECT_FALSE(ada.Shows("EquipBtn"));
  EXPECT_FALSE(ada.Shows("UnEquipBtn"));
  ada.Shot("social/profile_card");
}

// The totals come from the reply, not the bag, yet must be what the bag shows its owner: armour of
// a fine grade and a pet taken along count as they do there.
TEST(Profile, TheTotalsAreThoseOfTheOwnersBag) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  auto& stock = game.Backend().Get<practice::Items>();
  items::Outfit& worn = stock.BagOf(ben.Character()).worn;
  constexpr int finest = 95;  // of the fifth grade, helmet and armour alike
  for (const auto kind : {items::Kind::Helmet, items::Kind::Armour, items::Kind::Cape}) {
    worn[kind] = stock.Make(kind, kind == items::Kind::Cape ? 40 : finest);
    worn[kind].Equip = 1;
  }
  worn.PetId = 3;
  worn.PetLevel = 4;
  const items::Totals owned = items::TotalStats(stock.Config(), ben.Character().level, worn);
  items::Outfit plain = worn;
  plain.PetId = 0;
  for (const auto kind : {items::Kind::Helmet, items::Kind::Armour, items::Kind::Cape}) {
    plain[kind].Quality = 1;
  }
  ASSERT_NE(items::TotalStats(stock.Config(), ben.Character().level, plain).values, owned.values);

  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitForText("Benedict");
  ada.ShotEverySize("social/profile_totals");
  // Another's totals are written with thousands separators, as the bag's are not.
  ASSERT_GE(owned[items::Stat::Hp], 1000);
  for (int stat = 0; stat < items::statCount; ++stat) {
    const auto named = static_cast<items::Stat>(stat);
    EXPECT_TRUE(ada.Reads(fmt::format("{}: {}", items::Label(named), Grouped(owned[named]))))
        << items::Label(named) << " " << owned[named];
  }
  EXPECT_TRUE(ada.Reads(fmt::format("Sp: {}", Grouped(owned.sp))));
}

// Opening someone who does not exist says so, and shows nothing of the one shown before.
TEST(Profile, AnUnknownCharacterLeavesNoEarlierProfileOnTheCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitForText("Online");
  ASSERT_EQ(ada.TextOf("profileName"), "Benedict");

  OpenProfileOf(ada, "99999");
  ada.WaitForText("There is no such player");
  EXPECT_FALSE(ada.Shows("profilePlate")) << "no name, not even the last one";
  EXPECT_FALSE(ada.Reads("Online"));
  EXPECT_FALSE(ada.Shows("profileWeapon/filled"));
  for (const char* button : {"AddBtn", "DellBtn", "ProposeBtn", "PartnerBtn"}) {
    EXPECT_FALSE(ada.Shows(button)) << button;
  }
  ada.ShotEverySize("social/profile_unknown");
}

// On a stalled backend the blank card says that it waits, and gives up with a word.
TEST(Profile, ACardThatGetsNoAnswerSaysSo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  game.StallBackend(true);
  ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid());
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("closeProfileBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  game.StallBackend(false);
  ada.Tap("closeProfileBtn");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitForText("Online");
  EXPECT_EQ(ada.TextOf("profileName"), "Benedict");
}

// The word of a card that waits stands inside the card, at each size of window: across the
// bottom edge, half of it stood outside the card.
TEST(Profile, TheWaitingWordStandsClearOfTheCardsEdge) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  game.StallBackend(true);
  ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid());
  ada.Wait(1);
  Vec2& window = ada.Service<Input>().window;
  for (const Vec2 size : {Vec2{1280, 720}, Vec2{2560, 1440}}) {
    window = size;
    ada.Service<ui::Desk>().Arrange();
    const Rect word = ada.Find<ui::Widget>("One moment...").WindowBox();
    const Rect card = ada.Find<ui::Widget>("closeProfileBtn").ParentWidget()->WindowBox();
    const bool inside = word.min.y >= card.min.y && word.Max().y <= card.Max().y &&
                        word.min.x >= card.min.x && word.Max().x <= card.Max().x;
    EXPECT_TRUE(inside) << size.x << "x" << size.y << ": the word spans " << word.min.y << " to "
                        << word.Max().y << ", the card " << card.min.y << " to " << card.Max().y;
    ada.Shot(fmt::format("social/profile_waiting_{}x{}", size.x, size.y));
  }
  window = {1280, 720};
  ada.Service<ui::Desk>().Arrange();
  game.StallBackend(false);
}

// A proposal holds the card as a friend request does, and each late refusal is taken for its own
// request: once the card is closed, neither says anything over the town.
TEST(Profile, AProposalHoldsTheCardAndItsLateRefusalIsItsOwn) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Character().wallet.gem = 0;
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Propose");

  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  EXPECT_FALSE(ada.CanTap("closeProfileBtn")) << "the card waits for the proposal's answer";
  ada.WaitForText("Insufficient Gems");
  EXPECT_TRUE(ada.CanTap("closeProfileBtn"));
  ada.Wait(2.5f);

  game.StallBackend(true);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 0.1f);
  FriendsOf(ada).push_back(ben.Character().id);  // so that the friend request is refused
  ada.Tap("Add friend");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  game.StallBackend(false);
  for (int frame = 0; frame < 120; ++frame) {
    ada.Step();
    EXPECT_FALSE(ada.Reads("Insufficient Gems"));
    EXPECT_FALSE(ada.Reads("Already your friend"));
  }
}

// Opened again on the same character, the card keeps its buttons in view while it loads, shown as
// not yet usable, rather than taking them away from under the pointer; they act once it has loaded.
TEST(Profile, ACardOpenedAgainShowsItsButtonsAsWaitingUntilItHasLoaded) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");
  ada.Tap("closeProfileBtn");

  game.StallBackend(true);
  ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid());
  ada.Wait(0.2f);
  ASSERT_TRUE(ada.Shows("AddBtn"));
  EXPECT_FALSE(ada.Find<ui::Button>("AddBtn").Interactable());
  EXPECT_FALSE(ada.Find<ui::Button>("ProposeBtn").Interactable());
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.CanTap("Add friend"); });
  ada.Tap("Add friend");
  ada.WaitFor("Remove friend");
  EXPECT_EQ(FriendsOf(ada), std::vector{ben.Character().id});
}

// A proposal given up on and answered late by its success owes nothing more, though the success is
// a notice and not a refusal: once the card is closed, a refusal that comes next is another
// screen's, and says so over the town.
TEST(Profile, AProposalsLateSuccessAnswersItsOwnDebt) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Propose");

  game.StallBackend(true);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  game.StallBackend(false);
  ada.WaitForText("Your proposal is on its way");
  ada.Wait(2.5f);
  ada.Player().Emit("ErrorData",
                    net::Json::Object({{"Error", "That player is in a battle"}, {"Color", 0}}));
  ada.WaitForText("That player is in a battle");
}

// A proposal given up on and refused late owes nothing more: a success notice that comes after it
// answers neither the proposal nor a friend request given up on after it, whose late refusal stays
// quiet once the card is closed.
TEST(Profile, AProposalRefusedLateLeavesNoDebtForALaterSuccessToTake) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Character().wallet.gem = 0;
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Propose");

  game.StallBackend(true);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds + 0.1f);
  game.StallBackend(false);
  ada.WaitForText("Insufficient Gems");
  ada.Wait(2.5f);

  game.StallBackend(true);
  FriendsOf(ada).push_back(ben.Character().id);  // so that the friend request is refused
  ada.Tap("Add friend");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  ada.Player().Emit("ErrorData", net::Json::Object({{"Error",
                                                     "Loot that was kept for you is in "
                                                     "your bag now"},
                                                    {"Color", 1}}));
  game.StallBackend(false);
  for (int frame = 0; frame < 120; ++frame) {
    ada.Step();
    EXPECT_FALSE(ada.Reads("Already your friend"));
  }
}

// A friend's answer that comes late, once the card shows another character, is not that other's:
// the card of one who was never added still offers Add friend, and its lock is its own.
TEST(Profile, ALateFriendAnswerLeavesAnotherCharactersButtonsAlone) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cleo = game.NewPlayer("Cleopatra");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");

  game.StallBackend(true);
  ada.Tap("Add friend");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  ada.Service<session::MenuHub>().OpenProfile(cleo.Character().Cid());
  game.StallBackend(false);
  ada.WaitForText("Cleopatra");
  ASSERT_EQ(FriendsOf(ada), std::vector{ben.Character().id});
  // Over sockets the friend's answer and the card's reply travel apart: the answer may come last.
  ada.Player().Emit("SuccessAdd");
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Shows("AddBtn"));
  EXPECT_FALSE(ada.Shows("DellBtn"));
  EXPECT_TRUE(ada.CanTap("closeProfileBtn"));
}

// A friend request given up on is answered late, once the card shows another character whose own
// request is out: the answer is the first request's, and leaves the second's buttons and wait as
// they are until its own comes. A removal and a proposal asked after the give-up wait alike.
TEST(Profile, ALateFriendAnswerIsTakenForItsOwnRequest) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cleo = game.NewPlayer("Cleopatra");
  auto& link = ada.Service<session::NetworkClient>();
  struct Case {
    std::string_view name;
    bool cleoIsFriend;
    std::function<void()> ask;
    std::string_view answered;  // the button that Cleopatra's answer shows
  };
  const std::vector<Case> cases{
      {"an addition", false, [&] { ada.Tap("Add friend"); }, "Remove friend"},
      {"a removal", true, [&] { ada.Tap("Remove friend"); }, "Add friend"},
      {"a proposal", false,
       [&] {
         ada.Tap("Propose");
         ada.Type("ProposalInput", "XAKZSRPP");
         ada.Tap("sendProposalBtn");
       },
       "Add friend"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    FriendsOf(ada) = each.cleoIsFriend ? std::vector{cleo.Character().id} : std::vector<int>{};
    OpenProfileOf(ada, ben.Character().Cid());
    ada.WaitFor("Add friend");
    link.SetPaused(true);
    ada.Tap("Add friend");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Tap("closeProfileBtn");
    OpenProfileOf(ada, cleo.Character().Cid());
    ada.WaitFor(each.cleoIsFriend ? "Remove friend" : "Add friend");
    game.StallBackend(true);
    each.ask();
    link.SetPaused(false);
    ada.Wait(0.5f);
    EXPECT_EQ(ada.Shows("DellBtn"), each.cleoIsFriend) << "Benedict's answer swapped them";
    EXPECT_FALSE(ada.CanTap("closeProfileBtn")) << "Cleopatra's request still waits";
    game.StallBackend(false);
    ada.WaitFor(each.answered);
    ada.WaitUntil([&] { return ada.CanTap("closeProfileBtn"); });
    ada.Wait(2.5f);
    ada.Tap("closeProfileBtn");
  }
}

// A notice that the client raises itself lets go of a friend request's lock but is not its answer:
// that answer, come later, is still the request's own, and leaves the request asked since on
// another character's card, its buttons and its wait, as they are.
TEST(Profile, ANoticeThatIsAnothersLeavesTheFriendRequestOut) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cleo = game.NewPlayer("Cleopatra");
  auto& link = ada.Service<session::NetworkClient>();
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");
  link.SetPaused(true);
  ada.Tap("Add friend");
  ada.Service<session::MenuHub>().OpenProfile("nobody");
  ada.WaitForText("There is no such player");
  ada.Tap("closeProfileBtn");
  OpenProfileOf(ada, cleo.Character().Cid());
  ada.WaitFor("Add friend");
  game.StallBackend(true);
  ada.Tap("Add friend");
  link.SetPaused(false);
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Shows("DellBtn")) << "Benedict's answer swapped Cleopatra's buttons";
  EXPECT_FALSE(ada.CanTap("closeProfileBtn")) << "Cleopatra's request still waits";
  game.StallBackend(false);
  ada.WaitFor("Remove friend");
  ada.WaitUntil([&] { return ada.CanTap("closeProfileBtn"); });
  EXPECT_EQ(FriendsOf(ada), (std::vector{ben.Character().id, cleo.Character().id}));
}

// A friend request refused after its give-up, once the card shows another character, says nothing
// there: the refusal is of the character shown before, and read over the other's card it would
// pass for that one's.
TEST(Profile, ALateRefusalSaysNothingOverAnotherCharactersCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cleo = game.NewPlayer("Cleopatra");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");
  FriendsOf(ada) = {ben.Character().id};  // befriended meanwhile from another device
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Tap("Add friend");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  OpenProfileOf(ada, cleo.Character().Cid());
  ada.WaitFor("Add friend");
  link.SetPaused(false);
  for (int frame = 0; frame < 60; ++frame) {
    ada.Step();
    EXPECT_FALSE(ada.Reads("Already your friend"));
  }
  EXPECT_TRUE(ada.CanTap("Add friend"));
}

// A notice of another's doing, as a proposal declined, that is on its way as a friend request is
// tapped comes before that request's answer: it answers nothing, and the card swaps its buttons at
// the answer that follows.
TEST(Profile, ANoticeOfAnothersDoingLeavesTheFriendRequestToItsAnswer) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cyrus = game.NewPlayer("Cyrus");
  OpenProfileOf(ada, cyrus.Character().Cid());
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  cyrus.WaitForText("A proposal!");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");

  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  cyrus.Tap("rejectProposalBtn");
  cyrus.Wait(0.3f);
  ada.Tap("Add friend");
  ada.Wait(0.3f);
  ASSERT_EQ(FriendsOf(ada), std::vector{ben.Character().id}) << "answered after the notice";
  link.SetPaused(false);
  ada.WaitForText("Cyrus declined your proposal");
  ada.WaitUntil([&] { return ada.CanTap("closeProfileBtn"); });
  EXPECT_TRUE(ada.Shows("DellBtn")) << "the friend's answer swapped no buttons";
  EXPECT_FALSE(ada.Shows("AddBtn"));
}

// Nor is it the late refusal owed to a friend request over a closed card, which says nothing: the
// news is read, and the refusal that comes after it is the one kept quiet.
TEST(Profile, ANoticeOfAnothersDoingIsReadWhileARefusalIsOwed) {
  Journey game;
  // The first to sign in is heard first in a frame: Cyrus's no is done before Ada's request.
  Client& cyrus = game.NewPlayer("Cyrus");
  Client& ben = game.NewPlayer("Benedict");
  Client& ada = game.NewPlayer("Adaline");
  OpenProfileOf(ada, cyrus.Character().Cid());
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  cyrus.WaitForText("A proposal!");
  OpenProfileOf(ada, ben.Character().Cid());
  ada.WaitFor("Add friend");
  FriendsOf(ada) = {ben.Character().id};  // befriended meanwhile from another device

  game.StallBackend(true);
  cyrus.Tap("rejectProposalBtn");
  ada.Tap("Add friend");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeProfileBtn");
  game.StallBackend(false);
  ada.WaitForText("Cyrus declined your proposal");
  for (int frame = 0; frame < 60; ++frame) {
    ada.Step();
    EXPECT_FALSE(ada.Reads("Already your friend"));
  }
}

// The option menu of a line acts on the sender that it names, though a whisper that comes while
// it is open makes its own sender the one to write to.
TEST(Profile, TheChatsOptionsOpenTheCardOfTheSenderTheyName) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cleo = game.NewPlayer("Cleopatra");
  ben.PressKey("Return");
  ben.Type("MsgTmp", "Hello there");
  ben.Tap("SendBtn");
  ada.Tap("openChat");
  ada.WaitFor("pane0/Hello there");
  ada.Tap("pane0/Hello there");
  ASSERT_EQ(ada.TextOf("optionName"), "Benedict");

  cleo.Service<session::NetworkClient>().Emit(
      "SendChat", net::Json::Object({{"message", "Psst"},
                                     {"messageType", 4},
                                     {"messageTo", "Adaline"},
                                     {"messageId", ada.Character().Cid()}}));
  ada.WaitForText("Psst");
  ada.Tap("View Profile");
  ada.WaitForText("Online");
  EXPECT_EQ(ada.TextOf("profileName"), "Benedict");

  ada.Tap("closeProfileBtn");
  ada.Tap("pane0/Hello there");
  game.Wait(3.5f);  // a speaker's next line waits out the chat's countdown
  cleo.Service<session::NetworkClient>().Emit(
      "SendChat", net::Json::Object({{"message", "Psst again"},
                                     {"messageType", 4},
                                     {"messageTo", "Adaline"},
                                     {"messageId", ada.Character().Cid()}}));
  ada.WaitForText("Psst again");
  ada.Tap("Private Message");
  EXPECT_EQ(ada.Find<ui::Dropdown>("msgDrop").Label(), "Benedict");
}

}  // namespace
}  // namespace craterwind::test
