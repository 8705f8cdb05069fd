/*
 * Runs the link to the chosen server and decides when to give it up. After "register" it asks for
 * "GetDataS", and the answer to that makes it sign in. Errors and closings meet in CountError,
 * which closes the link at the sixth break in a row and, if sign-in had been reached, returns to
 * the title.
 */
#include "session/network_client.h"

#include <utility>

#include "engine/device/settings.h"
#include "session/deployment.h"
#include "session/scene_flow.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"

namespace craterwind::session {
namespace {

constexpr int errorsBeforeGivingUp = 6;

struct SignDatax {
  std::string tempIdentity;
  std::string email;
  int dataVersion = 0;
  CRATERWIND_KEYS(tempIdentity, email, dataVersion);
};

}  // namespace

NetworkClient::NetworkClient(Runtime& runtime) : SocketClient(runtime), runtime(runtime) {
  On("open", this, [this, &runtime] {
    ++connections;
    // Each new connection can be lost anew; without this its closing would go uncounted.
    lossCounted = false;
    runtime.Log().Info("Connection made to the server");
  });
  On("error", this, [this] {
    // Set before counting, so that a "close" or "disconnect" for the same failure is not counted
    // again.
    lossCounted = true;
    CountError();
  });
  // A backend that closes the connection in good order raises no error, but it is a break all the
  // same, whether or not it had let the client join first.
  for (const char* loss : {"close", "disconnect"}) {
    On(loss, this, [this] {
      if (!std::exchange(lossCounted, true)) CountError();
    });
  }
  On("register", this, [this](const net::Json& data) {
    registeredAt = this->runtime.Now();
    ClientID = data.Text("id");
    Emit("GetDataS");
  });
  On("GetDataS", this, &NetworkClient::SignIn);
}

void NetworkClient::StartUp(int serverIndex) {
  auto& account = runtime.Service<UserAccountHash>();
  const ServerInfo& server = At(account.Server, serverIndex);
  account.ServerID = serverIndex;
  account.ServerUrl = fmt::format("ws://{}:{}/socket.io/?EIO=4&transport=websocket ", server.ip,
                                  runtime.Service<Deployment>().socketPort);
  auto& session = runtime.Service<UserAccountManager>();
  session.ClusterIP = server.scluster;
  session.ClusterPort = server.port;
  runtime.Log().Info("{}Server id {}", server.scluster, server.serverName);

  auto& settings = runtime.Service<Settings>();
  settings.SetInt("ServerId", serverIndex);
  settings.SetInt("isServerId", 1);
  settings.Save();

  timerEnd = 0;
  // Noted before Connect, so that a connection of this run makes Connections() exceed it.
  connectionsBefore = connections;
  registeredAt.reset();
  ClearAll();
  SetPaused(false);
  Connect(account.ServerUrl);
  gstart = true;
}

void NetworkClient::DisconnectLine() {
  gstart = false;
  SetPaused(true);
  Emit("disconnect");
}

void NetworkClient::Reset() {
  Close();
  ClearAll();
  ClientID.clear();
  gstart = alreadyConnect = false;
}

void NetworkClient::SignIn() {
  alreadyConnect = true;
  const auto& account = runtime.Service<UserAccountHash>();
  Emit("signIn", SignDatax{.tempIdentity = account.TempId,
                           .email = account.Email,
                           .dataVersion = runtime.Service<Settings>().GetInt("DataVersion")});
}

void NetworkClient::CountError() {
  // Registered at 100 and lost at 130, the link has held long enough: the count drops to 0 and
  // this break makes it 1. Lost at 110 instead, a count of 3 goes on to 4.
  if (registeredAt && runtime.Now() - *registeredAt >= steadySeconds) timerEnd = 0;
  // Forgotten here, so that a failed attempt after this one is not measured against an old
  // registration.
  registeredAt.reset();
  // The count goes up inside this call, so the log line cannot be dropped on its own.
  runtime.Log().Warn("Connect failed {}", ++timerEnd);
  if (timerEnd < errorsBeforeGivingUp) return;
  runtime.Log().Warn("Connect failed super");
  Close();
  gstart = false;
  // Before that point the server choice is still up, and offers Enter again.
  if (alreadyConnect) {
    runtime.Service<UserAccountHash>().LinkLost = true;
    runtime.Service<SceneFlow>().ReturnToTitle();
  }
}

}  // namespace craterwind::session
