/*
 * Fills the SyncedConfig service from the payload or from the stored settings, as DataVersion
 * decides, then shapes the crater tables from the result. SyncedValues lists a config's fields as
 * keys with typed pointers into it, and std::visit picks the Read or Store overload that fits each
 * pointer. Loading and saving thus walk the same list.
 */
#include "session/config_sync.h"

#include "engine/device/settings.h"
#include "engine/scene/runtime.h"
#include "net/json.h"
#include "session/synced_config.h"
#include "session/synced_values.h"
#include "terrain/crater_tables.h"

namespace craterwind::session {
namespace {

using Key = const std::string&;

void Read(const net::Json& payload, Key key, int& field) { field = payload.Int(key); }
void Read(const net::Json& payload, Key key, float& field) { field = payload.Float(key); }
void Read(const net::Json& payload, Key key, std::string& field) { field = payload.Text(key); }

void Read(const Settings& cache, Key key, int& field) { field = cache.GetInt(key); }
void Read(const Settings& cache, Key key, float& field) { field = cache.GetFloat(key); }
void Read(const Settings& cache, Key key, std::string& field) { field = cache.GetString(key); }

void Store(Settings& cache, Key key, int value) { cache.SetInt(key, value); }
void Store(Settings& cache, Key key, float value) { cache.SetFloat(key, value); }
void Store(Settings& cache, Key key, const std::string& value) { cache.SetString(key, value); }

SyncedConfig Update(const net::Json& payload, Settings& cache) {
  SyncedConfig config;
  // The pointers lead into the local config, so a read that throws leaves the service's config
  // untouched too.
  const std::vector<SyncedValue> values = SyncedValues(config);
  for (const SyncedValue& value : values) {
    std::visit([&](auto* field) { Read(payload, value.key, *field); }, value.field);
  }
  // Only now, so that a bad payload cannot leave the cache half old and half new.
  for (const SyncedValue& value : values) {
    std::visit([&](auto* field) { Store(cache, value.storedKey, *field); }, value.field);
  }
  // Stored after the values: if storing one of them threw, the cache would keep its old version
  // and the same payload would still count as newer.
  cache.SetInt("DataVersion", payload.Int("DataVersion"));
  return config;
}

SyncedConfig Reload(const Settings& cache) {
  SyncedConfig config;
  for (const SyncedValue& value : SyncedValues(config)) {
    std::visit([&](auto* field) { Read(cache, value.storedKey, *field); }, value.field);
  }
  return config;
}

terrain::CraterRadii RadiiOf(const SyncedConfig& config) {
  return {.PolyScaleX = {config.PolyScaleX1, config.PolyScaleX2, config.PolyScaleX3,
                         config.PolyScaleX4, config.PolyScaleX5, config.PolyScaleX6},
          .DigScale = config.DigScale,
          .ItemScale = config.ItemScale};
}

}  // namespace

void SyncConfiguration(Runtime& runtime, const net::Json& payload) {
  auto& cache = runtime.Service<Settings>();
  auto& config = runtime.Service<SyncedConfig>();
  // Only a strictly higher version is taken: with 7 in the cache, a payload of 8 updates it, while
  // 7 or 6 reloads the cache and leaves the payload's other values unread.
  if (cache.GetInt("DataVersion") < payload.Int("DataVersion")) {
    runtime.Log().Info("DataVersion Need Update");
    config = Update(payload, cache);
  } else {
    runtime.Log().Info("DataVersion No- Need Update");
    config = Reload(cache);
  }
  // Comes after both branches, because the radii are taken from the config just filled.
  runtime.Service<terrain::CraterTables>().ShapeStart(RadiiOf(config));
  runtime.Log().Info("---------------All data is loaded-------------");
  runtime.Log().Info(" DataVersion {}", cache.GetInt("DataVersion"));
}

}  // namespace craterwind::session
