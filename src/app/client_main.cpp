// craterwind: the game's client.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/client.h"
#include "common/command_line.h"
#include "common/secrets.h"
#include "desktop/module.h"
#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/device/settings.h"
#include "engine/module.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "net/curl/curl_client.h"
#include "net/module.h"
#include "session/identity_provider.h"

namespace craterwind::app {
namespace {

// What the command line sets, with defaults for whatever is not given. `drawing` stays a word
// until Check has accepted it and Play has turned it into the window's own value.
struct ClientOptions {
  session::Deployment deployment;
  desktop::WindowOptions window;
  std::string profile = "default";
  std::string drawing = "auto";
};

// The secret of this profile's guest, made the first time, or taken from the launcher that offers
// one. It lives beside the settings, which the player may reset without losing the guest; the file
// is the user's alone. One that cannot be kept, as in a folder that cannot be written, still
// serves this run, and the launcher's the next.
std::string GuestSecret(const std::string& profile, const Logger& log, const std::string& offered) {
  // Counted in characters after trimming. SecureToken is asked for half as many, 32, and its
  // result must come out at 64: any other length would fail the test at the next start and replace
  // the guest.
  constexpr std::size_t secretLength = 64;
  const std::string path = fmt::format("{}/{}.guest", ConfigFolder(), profile);
  // A missing file reads as empty text, which fails the length test below just as one cut short
  // does. Trimming drops the newline that is written after the secret.
  std::string secret = std::string(Trim(ReadFile(path).value_or("")));
  if (secret.size() != secretLength) {
    // An offered secret of the wrong length is passed over for a new random one, and a stored one
    // of the right length wins over either.
    secret = offered.size() == secretLength ? offered : common::SecureToken(secretLength / 2);
    try {
      ReplaceFile(path, secret + '\n');
    } catch (const std::exception& failure) {
      log.Warn("The guest cannot be kept for a later start: {}", failure.what());
    }
  }
  return secret;
}

// Takes it out of the environment, which a browser that the game opens would inherit.
std::string TakeSecret(const char* name) {
  const char* value = std::getenv(name);
  // Copied before unsetenv, since getenv's pointer leads into the environment itself. An unset
  // variable gives an empty string.
  std::string secret = value != nullptr ? value : "";
  unsetenv(name);
  return secret;
}

// Ties each option to the field it fills, so `options` must stay in place until Parse has run. The
// two numbers that end some entries are the smallest and largest value accepted.
void Declare(common::CommandLine& line, ClientOptions& options) {
  session::Deployment& deployment = options.deployment;
  line.Option("--config-url", deployment.configUrl, "Address of the server-configuration page");
  line.Option("--socket-port", deployment.socketPort, "Port of the game servers", 1, 65535);
  line.Option("--profile", options.profile, "Keeps settings and log-in apart under this name");
  line.Flag("--enter", deployment.autoEnter, "Sign in as a guest and enter without a tap");
  line.Option("--width", options.window.width, "Width of the window", 640, 16384);
  line.Option("--height", options.window.height, "Height of the window", 360, 16384);
  line.Flag("--fullscreen", options.window.fullscreen, "Fill the screen (F11 switches)");
  line.Flag("--mute", options.window.mute, "Play no sound");
  line.Option("--draw", options.drawing,
              "auto, card (SDL's renderer) or painter (our own, on the processor)");
  line.Option("--frame-log", options.window.frameLog, "Write the time of each frame to this file");
  line.Option("--support-link", deployment.supportLink, "Address of the support page");
  line.Option("--social-link", deployment.socialLink, "Address of the social page");
  line.Option("--video-link", deployment.videoLink, "Address of the video channel");
  line.Option("--community-link", deployment.communityLink, "Invitation to the community chat");
}

// What the parser cannot judge alone.
void Check(const ClientOptions& options) {
  const auto url = net::Url::Parse(options.deployment.configUrl);
  if (!url || !url->scheme.starts_with("http")) {
    common::RefuseOption(
        "give --config-url an http(s) address, or play alone with: craterwind-practice --play");
  }
  // It becomes a file's name.
  const auto plain = [](unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '_'; };
  // all_of holds for an empty name, so that is refused apart. With dots and slashes refused too,
  // "../x" fails at its first character and the profile's files stay in the config folder.
  if (options.profile.empty() || !std::ranges::all_of(options.profile, plain)) {
    common::RefuseOption("--profile takes letters, digits, '-' and '_'");
  }
  if (options.drawing != "auto" && options.drawing != "card" && options.drawing != "painter") {
    common::RefuseOption("--draw takes auto, card or painter");
  }
}

void Play(ClientOptions options, LogSink log) {
  // Check has let only three words through, so the last branch stands for "auto".
  options.window.drawing = options.drawing == "card"      ? desktop::Drawing::Card
                           : options.drawing == "painter" ? desktop::Drawing::Painter
                                                          : desktop::Drawing::Automatic;
  options.deployment.configPassword = TakeSecret("CRATERWIND_CONFIG_PASSWORD");
  options.deployment.webPassword = TakeSecret("CRATERWIND_WEB_PASSWORD");
  // Taken even if no guest token follows, so that it leaves the environment either way.
  const std::string offeredGuestSecret = TakeSecret("CRATERWIND_GUEST_SECRET");

  Runtime runtime({.seed = common::SecureRandomBits(),
                   .assets = std::make_shared<Assets>(DataFolder("assets")),
                   .log = std::move(log)});
  runtime.Provide<Settings>(fmt::format("{}/{}.settings", ConfigFolder(), options.profile),
                            runtime.Log());
  // A guest token selects the practice sign-in. Without one, no provider is set here and the
  // guest's file is neither read nor made.
  if (const std::string token = TakeSecret("CRATERWIND_GUEST_TOKEN"); !token.empty()) {
    runtime.Provide<session::IdentityProvider, session::PracticeProvider>(
        token, options.profile, GuestSecret(options.profile, runtime.Log(), offeredGuestSecret));
  }
  desktop::Install(runtime, options.profile);
  InstallEngine(runtime);
  net::Install(runtime, net::MakeTcpNetwork(), net::MakeCurlClient());
  // Comes after the engine and the network, which InstallClient expects to find on the runtime.
  InstallClient(runtime, std::move(options.deployment));

  runtime.GetWorld().Load("StartUp");
  desktop::Run(runtime, options.window);
}

}  // namespace
}  // namespace craterwind::app

int main(int argc, char** argv) {
  using namespace craterwind;
  app::ClientOptions options;
  common::CommandLine line("craterwind",
                           "The game's client. It takes the backend's shared passwords from "
                           "CRATERWIND_CONFIG_PASSWORD and CRATERWIND_WEB_PASSWORD.");
  app::Declare(line, options);
  // A value here means that the program is to end with that code; an empty one means carry on.
  if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;
  try {
    app::Check(options);
  } catch (const common::WrongOption& wrong) {
    return line.Refuse(wrong);
  }

  const LogSink log = ConsoleSink("client");
  try {
    // The sink is copied into Play, because the handler below still logs through it.
    app::Play(std::move(options), log);
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    Logger(log).Error("{}", failure.what());
    return EXIT_FAILURE;
  }
}
