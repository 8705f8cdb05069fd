/*
 * Tells a client where to connect and which values to play with. A request to /data.php that
 * carries the right password is answered with the loopback address, the server's port and the
 * maintenance state. Sign-in then asks for the tables through UpdateData, which sends them only to
 * a client whose cached version is older than this run's.
 */
#include "practice/features/configuration.h"

namespace craterwind::practice {
namespace {

constexpr std::string_view loopback = "127.0.0.1";

// A list of battle.xml that clients need too.
struct SharedList {
  std::string_view battleKey;
  std::string_view clientKey;
  int count;
};

// Indices run from 0 to count - 1 under both keys: entry 3 of WeaponShotPow_ goes out as
// w_shotpow_3. A count must grow along with its list, or clients miss the new entries.
constexpr SharedList sharedLists[] = {
    {"PolyScaleX1_", "PolyScaleX1_", 13},
    {"PolyScaleX2_", "PolyScaleX2_", 13},
    {"PolyScaleX3_", "PolyScaleX3_", 13},
    {"PolyScaleX4_", "PolyScaleX4_", 13},
    {"PolyScaleX5_", "PolyScaleX5_", 13},
    {"PolyScaleX6_", "PolyScaleX6_", 13},
    {"DigScale_", "DigScale_", 7},
    {"ItemScale_", "ItemScale_", 6},
    {"WeaponShotPow_", "w_shotpow_", 13},
    {"WeaponMaxAngle_", "w_shotangle_", 13},
    {"Speed_", "m_speed_", 7},
    {"Jump_", "m_jump_", 7},
};

// The tables may have been edited since the last run, so each run has a higher version.
int DataVersion(std::chrono::sys_seconds startTime) {
  constexpr std::chrono::sys_days origin = std::chrono::year(2020) / 1 / 1;
  // Counts seconds since the origin, so a run started a day later is 86400 higher. A clock set
  // before 2020 still gives 1, which is above a cached version of 0.
  return static_cast<int>(std::max<std::int64_t>((startTime - origin).count(), 1));
}

}  // namespace

Configuration::Configuration(Backend& backend) : Feature(backend) {
  backend.server.Route("/data.php", this, std::bind_front(&Configuration::ServerConfigs, this));
}

std::string Configuration::Url() const {
  return fmt::format("http://{}:{}/data.php", loopback, backend.server.Port());
}

net::Json Configuration::UpdateData(int cachedVersion) const {
  const int version = DataVersion(backend.options.startTime);
  net::Json payload = net::Json::Object({{"DataVersion", version}});
  // A client that is up to date gets the version alone and has to keep the values it cached.
  if (cachedVersion >= version) return payload;

  for (const char* table : {"economy", "stats", "controls"}) {
    for (const auto& [key, value] : backend.Table(table).All()) payload.Set(key, value);
  }
  AddBattleValues(payload);
  return payload;
}

net::HttpResponse Configuration::ServerConfigs(const net::HttpRequest& request) const {
  const BackendOptions& options = backend.options;
  if (!common::SecretsEqual(request.Field("Password"), options.secrets.configPassword)) {
    return {.status = 403};
  }
  const std::string port = std::to_string(backend.server.Port());
  const net::Json server = net::Json::Object({{"serverName", "Practice Valley"},
                                              {"ip", loopback},
                                              {"scluster", loopback},
                                              {"port", port}});
  // Maintenance follows from the end time: any text in maintenanceUntil turns it to "1".
  const net::Json reply = net::Json::Object({
      {"Cluster", loopback},
      {"Version", options.version},
      {"Port", port},
      {"Download", ""},
      {"Login", ""},
      {"Time", options.maintenanceUntil},
      {"Maintenance", options.maintenanceUntil.empty() ? "0" : "1"},
      {"Demo", "1"},
      {"DemoText", "Practice world"},
      {"WebClient", "practice"},
      {"Server", net::Json::Array({server})},
  });
  return {.body = reply.Dump()};
}

void Configuration::AddBattleValues(net::Json& payload) const {
  const ValueTable& battle = backend.Table("battle");
  for (const SharedList& list : sharedLists) {
    for (int i = 0; i < list.count; ++i) {
      payload.Set(fmt::format("{}{}", list.clientKey, i), battle.Float(list.battleKey, i));
    }
  }
}

}  // namespace craterwind::practice
