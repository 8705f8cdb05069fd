// The mailbox's claims, answered after the block gave up on them.
#include "practice/social/mail.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "social/mail/mail_manager.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

std::vector<social::MailListManager*> Rows(Client& client) {
  std::vector<social::MailListManager*> shown;
  for (auto* row : client.Find("MailPos").GetObject().FindAllBelow<social::MailListManager>()) {
    if (!row->GetObject().Doomed()) shown.push_back(row);
  }
  return shown;
}

// Answers come in the order of the claims. After a give-up the player may claim again: the late
// answer to the first takes the first letter's row away, and a letter claimed twice, which the
// backend answers twice as one claim sent twice, counts once on the badge.
TEST(Mail, EachLateClaimTakesItsOwnLetterOnce) {
  Journey game;
  struct Case {
    const char* name;
    int second;  // the row claimed after the give-up on the first
    std::size_t left;
  };
  for (const Case& c : {Case{"Adaline", 0, 2}, Case{"Beatrix", 1, 1}}) {
    SCOPED_TRACE(c.name);
    Client& ada = game.NewPlayer(c.name);
    auto& mail = game.Backend().Get<practice::Mail>();
    for (int gems : {10, 20, 30}) {
      mail.Send(ada.Character(), session::MailKind::CaravanGems,
                {.currency = session::MailPrize::Gem, .amount = gems});
    }
    ada.Tap("openMail");
    ada.WaitUntil([&] { return Rows(ada).size() == 3; });
    const std::string first = Rows(ada).at(0)->IdList;
    const std::string second = Rows(ada).at(c.second)->IdList;
    game.StallBackend(true);
    ada.Tap(Rows(ada).at(0)->GetObject().Part<ui::Button>("ClaimBtn"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ada.Tap(Rows(ada).at(c.second)->GetObject().Part<ui::Button>("ClaimBtn"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return mail.LettersOf(ada.Character()).size() == c.left; });
    ada.Wait(1);
    std::set<std::string> listed;
    for (auto* row : Rows(ada)) listed.insert(row->IdList);
    EXPECT_EQ(listed.size(), c.left);
    EXPECT_FALSE(listed.contains(first));
    EXPECT_FALSE(listed.contains(second));
    EXPECT_EQ(ada.TextOf("badge0"), std::to_string(c.left));
    ada.Tap("closeMailBtn");
  }
}

// A claim given up on is answered late, while the claim asked after it is still out: the answer
// takes its own letter, and leaves the second claim's wait until that one's own answer.
TEST(Mail, ALateClaimLeavesTheWaitOfTheClaimAfterIt) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  auto& mail = game.Backend().Get<practice::Mail>();
  for (int gems : {10, 20, 30}) {
    mail.Send(ada.Character(), session::MailKind::CaravanGems,
              {.currency = session::MailPrize::Gem, .amount = gems});
  }
  ada.Tap("openMail");
  ada.WaitUntil([&] { return Rows(ada).size() == 3; });
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Tap(Rows(ada).at(0)->GetObject().Part<ui::Button>("ClaimBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  game.StallBackend(true);
  ada.Tap(Rows(ada).at(1)->GetObject().Part<ui::Button>("ClaimBtn"));
  link.SetPaused(false);
  ada.Wait(0.5f);
  EXPECT_EQ(Rows(ada).size(), 2) << "the first letter went";
  EXPECT_FALSE(ada.CanTap("closeMailBtn")) << "the second claim still waits";
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rows(ada).size() == 1 && ada.CanTap("closeMailBtn"); });
}

}  // namespace
}  // namespace craterwind::test
