/*
 * Runs a whole game in one process: the backend, the battle servers and the clients are runtimes
 * in one list, moved on together by Step at 60 ticks a second. A client's driver steps the
 * journey, not just its own runtime, so waiting on one client lets the others and the backend run
 * too. AddRuntime builds and connects each runtime, and Remove empties its slot. StartClient
 * begins at the first scene, while NewPlayer and ReturnPlayer open a session directly at the
 * backend, which must be running.
 */
#include "tests/support/journey.h"

#include "app/client.h"
#include "engine/core/text.h"
#include "engine/ui/desk.h"
#include "net/module.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/features/tutorial.h"
#include "practice/social/rewards.h"
#include "session/calendar.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/identity_provider.h"
#include "session/network_client.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::test {
namespace {

constexpr int ticksPerSecond = 60;
constexpr int backendPort = 52300;
constexpr const char* loopback = "127.0.0.1";

}  // namespace

Client::Client(Journey& journey, TestRuntime& runtime, Machine machine)
    : Driver(runtime, [&journey] { journey.Step(); }),
      machine(std::move(machine)),
      journey(journey),
      client(runtime) {}

void Client::WaitForScene(std::string_view scene, float seconds) {
  WaitUntil([&] { return SceneName() == scene; }, seconds);
  Step();
}

// Looked up in the backend's world by the id that the client holds, so a test sees the server's
// state and not the client's copy.
practice::Character& Client::Character() const {
  auto* character =
      journey.Backend().world.FindCharacter(Service<session::UserAccountManager>().Cid);
  if (character == nullptr) Fail("this client has no character");
  return *character;
}

practice::Player& Client::Player() const {
  practice::Player* player = journey.Backend().FindPlayer(Character());
  if (player == nullptr) Fail("{} is not signed in", Character().name);
  return *player;
}

void Client::WaitForTown(float seconds) {
  WaitUntil([this] { return static_cast<bool>(Service<session::MenuHub>().ownAvatar); }, seconds);
  Wait(0.3f);  // the currency bar blinks as the wallet comes
}

void Client::TapUnanswered(std::string_view ask, std::string_view control) {
  SCOPED_TRACE(ask);
  auto& link = Service<session::NetworkClient>();
  // With the link paused the request gets no answer. The control must be blocked after 1 second
  // and free again after giveUpSeconds more, which leaves the lock 1 second to spare. The checks
  // are EXPECT, not ASSERT, so that a failed one still reaches the line that resumes the link.
  link.SetPaused(true);
  Tap(ask);
  Wait(1);
  EXPECT_FALSE(CanTap(control)) << "blocked while it waits";
  Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(CanTap(control));
  link.SetPaused(false);
  Wait(0.5f);
}

// "Ann Lee" gives "annlee" before the @, so names that differ only in spaces or ASCII case share
// one address.
std::string Journey::EmailOf(std::string_view name) {
  std::string email = LowerAscii(name) + "@example.com";
  std::erase(email, ' ');
  return email;
}

Journey::Journey(practice::BackendOptions backendOptions,
                 std::function<void(Runtime&)> otherNetwork)
    : options(std::move(backendOptions)), connect(std::move(otherNetwork)) {
  Open();
}

Journey::Journey(net::Transport transport, practice::BackendOptions backendOptions)
    : options(std::move(backendOptions)) {
  if (transport == net::Transport::Tcp) {
    sockets = net::MakeTcpNetwork();
    connect = [sockets = sockets, web = net::WebClientFor(sockets)](Runtime& runtime) {
      net::Install(runtime, sockets, web);
    };
    options.hosting = hosting;
  }
  Open();
}

void Journey::Open() {
  // A network given by the caller, or the TCP one, has set `connect` already; then the port in the
  // options stands as it is.
  if (!connect) {
    connect = [this](Runtime& runtime) { net::Install(runtime, network, network); };
    options.port = backendPort;
    options.hosting = hosting;
  }
  options.hashCost = common::HashCost::Cheap;
  StartBackend();
}

// Newest first: what the backend started must go before it does.
Journey::~Journey() {
  clients.clear();
  for (std::size_t i = runtimes.size(); i-- > 0;) runtimes[i].reset();
}

Client& Journey::StartClient(Machine machine) {
  Client& client = AddClient(std::move(machine));
  client.GetRuntime().GetWorld().Load("StartUp");
  client.WaitForScene("StartUp");
  return client;
}

Client& Journey::NewPlayer(std::string name,
                           const std::function<void(practice::Character&)>& prepare) {
  practice::Backend& backend = Backend();
  practice::Account& account = backend.world.AddAccount(EmailOf(name));
  account.passwordHash = common::HashPassword(password, options.hashCost);
  practice::Character& character =
      backend.Get<practice::Characters>().CreateNewcomer(account, std::move(name), practice::male);
  character.tutorial = practice::Tutorial::Done;
  // Today's sign-in prize is taken, so that the calendar does not open over the town.
  practice::RewardBook& rewards = character.data.Get<practice::RewardBook>();
  rewards.signedDays = 1;
  rewards.signedOn = backend.Get<practice::Rewards>().Today();
  // Runs after the defaults above and before the client connects, so it can override them and the
  // client sees the result from the start.
  if (prepare) prepare(character);

  Client& client = AddClient({});
  auto& identity = client.Service<session::UserAccountHash>();
  identity.Email = account.email;
  identity.TempId = backend.Get<practice::Accounts>().OpenSession(account);
  identity.Server = {{"Test", loopback, loopback, std::to_string(options.port)}};
  client.Service<session::NetworkClient>().StartUp(0);
  client.WaitForTown();
  return client;
}

// Returns as soon as the connection is begun; unlike NewPlayer it does not wait for the town.
Client& Journey::ReturnPlayer(const practice::Account& account) {
  Client& client = AddClient({});
  auto& identity = client.Service<session::UserAccountHash>();
  identity.Email = account.email;
  identity.TempId = Backend().Get<practice::Accounts>().OpenSession(account);
  identity.Server = {{"Test", loopback, loopback, std::to_string(options.port)}};
  client.Service<session::NetworkClient>().StartUp(0);
  return client;
}

Machine Journey::Quit(Client& client) {
  // Copied first, as the client that holds it is destroyed below. Given to StartClient, it starts
  // a new client with the same settings, credentials and device.
  Machine machine = client.machine;
  const Runtime& runtime = client.GetRuntime();
  std::erase_if(clients, [&](const auto& one) { return one.get() == &client; });
  Remove(runtime);
  return machine;
}

TestRuntime& Journey::BackendRuntime() const {
  if (backendRuntime == nullptr) Fail("the backend is stopped");
  return *backendRuntime;
}

void Journey::StopBackend() {
  Remove(BackendRuntime());
  backendRuntime = nullptr;
}

void Journey::StartBackend() {
  backendRuntime = &AddRuntime(Role::Server);
  options.auditWorld = auditWorld;
  // The port that the server really listens on is written back, as clients are given it and a
  // restarted backend asks for it again.
  options.port = practice::Install(*backendRuntime, options).server.Port();
}

TestRuntime& Journey::AddRuntime(Role role, const std::function<void(Runtime&)>& prepare) {
  // The first runtime, the backend, gets 1 and the next 2. Slots are never erased, so no seed
  // comes twice, and the same order of starts gives the same seeds.
  const std::uint64_t seed = runtimes.size() + 1;
  TestRuntime& runtime =
      *runtimes.emplace_back(std::make_unique<TestRuntime>(role, seed, GameAssets(), prepare));
  connect(runtime);
  return runtime;
}

void Journey::Remove(const Runtime& runtime) {
  for (auto& one : runtimes) {
    // The slot stays, empty: erasing it would shift the later runtimes under the loop in Step,
    // which may be running when a battle server ends.
    if (one.get() == &runtime) one.reset();
  }
}

void Journey::Step() {
  ++ticks;
  // By index: a frame may add a runtime.
  for (std::size_t i = 0; i < runtimes.size(); ++i) {
    TestRuntime* runtime = runtimes[i].get();
    // A stalled backend misses its frames for good: the ticks go on without it and are not made up
    // for later.
    if (runtime == nullptr || (backendStalled && runtime == backendRuntime)) continue;
    // At 30 frames a second the divisor is 60 / 30 = 2, so the runtime moves on every second tick.
    // The rate must lie from 1 to 60, and only one that divides 60 is kept exactly.
    if (ticks % (ticksPerSecond / runtime->FramesPerSecond()) == 0) {
      stepRuntime(*runtime);
    }
  }
  if (sockets) net::Settle(*sockets);
}

void Journey::Wait(float seconds) {
  for (int left = RoundToInt(seconds * ticksPerSecond); left > 0; --left) Step();
}

Client& Journey::AddClient(Machine machine) {
  // Reads `machine` by reference, so it may be moved into the Client only at the end. Without a
  // guest name no identity provider is set here.
  TestRuntime& runtime = AddRuntime(Role::Client, [&](Runtime& fresh) {
    fresh.Share<Settings>(machine.settings);
    fresh.Share<CredentialStore>(machine.credentials);
    fresh.Share<Device>(machine.device);
    if (machine.guestName.empty()) return;
    fresh.Provide<session::IdentityProvider, session::PracticeProvider>(
        options.secrets.guestToken, machine.guestName, machine.guestSecret);
  });
  app::InstallClient(runtime,
                     {.configUrl = fmt::format("http://{}:{}/data.php", loopback, options.port),
                      .configPassword = options.secrets.configPassword,
                      .webPassword = options.secrets.webPassword,
                      .socketPort = options.port});
  runtime.Service<ui::Desk>().checkSettled = checkLayouts;
  // Both sides read the dates of listings and letters alike.
  runtime.Service<session::Calendar>().Set(backendRuntime != nullptr ? Backend().Now()
                                                                     : options.startTime);
  return *clients.emplace_back(std::make_unique<Client>(*this, runtime, std::move(machine)));
}

}  // namespace craterwind::test
