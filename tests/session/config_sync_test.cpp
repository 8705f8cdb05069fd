/*
 * Checks that a configuration payload lands in the config, the crater tables and the settings
 * cache, and which of payload and cache wins. Each test builds numbered payloads, runs the sync
 * against a fresh runtime and compares what the stores then hold.
 */
#include "session/config_sync.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/device/settings.h"
#include "net/json.h"
#include "session/synced_config.h"
#include "session/synced_values.h"
#include "terrain/crater_tables.h"
#include "tests/support/test_runtime.h"

namespace craterwind::session {
namespace {

// Every key has a value of its own, so two that share a field or a cache entry show.
net::Json Payload(int version) {
  net::Json payload = net::Json::Object({{"DataVersion", version}});
  SyncedConfig unused;
  for (int n = version; const SyncedValue& value : SyncedValues(unused)) {
    // Radii wrap below 100, so they can repeat; other keys count on from the version. Payload(6)
    // starts at 7, and Payload(7) gives the same plain key one more.
    const bool isRadius = value.key.find("Scale") != std::string::npos;
    payload.Set(value.key, isRadius ? ++n % 100 : ++n);
  }
  return payload;
}

class ConfigSync : public testing::Test {
 protected:
  // Declared first, since the references below are initialised from it.
  test::TestRuntime runtime;
  SyncedConfig& config = runtime.Provide<SyncedConfig>();
  terrain::CraterTables& craters = runtime.Provide<terrain::CraterTables>();
  Settings& cache = runtime.Service<Settings>();
};

TEST_F(ConfigSync, TakesEveryValueToItsOwnPlace) {
  net::Json payload = Payload(6);
  // The 1546 synced values plus DataVersion.
  EXPECT_EQ(payload.Keys().size(), 1547U);
  std::set<std::string> storedKeys;
  for (const SyncedValue& value : SyncedValues(config)) storedKeys.insert(value.storedKey);
  // A set drops duplicates, so a smaller size means two values share a cache key.
  EXPECT_EQ(storedKeys.size(), 1546U);

  SyncConfiguration(runtime, payload.Set("PolyScaleX1_3", "30").Set("landName_10", "Mistfen"));
  EXPECT_EQ(config.DonateExchange, payload.Int("GuildExchange"));
  EXPECT_EQ(config.FusionLv[5], payload.Int("FusionyLv5"));
  EXPECT_EQ(config.LevelReward.At("7x3q"), payload.Int("level_7x3q"));
  EXPECT_EQ(config.JewelStat.At("16_matk"), payload.Int("j_matk_16"));
  EXPECT_EQ(config.Quality.At("quality_2_114"), payload.Text("quality_2_114"));
  EXPECT_EQ(config.LandName[10], "Mistfen");
  EXPECT_EQ(config.MapLimit.At("Incgap"), payload.Float("Incgap"));
  EXPECT_EQ(config.MapLimit.At("d_2_up"), 5);
  EXPECT_EQ(cache.GetInt("MountnStat_agi6"), payload.Int("m_agi_6"));
  EXPECT_EQ(craters.Choose({.weaponId = 3, .weaponLevel = 1})->radius, 30);
}

TEST_F(ConfigSync, ReloadsTheCacheUnlessThePayloadIsNewer) {
  SyncConfiguration(runtime, Payload(6));
  const SyncedConfig synced = config;
  for (const int version : {6, 5}) {
    // Emptied so that the values can only come back from the cache; the payload carries nothing
    // but its version.
    config = {};
    SyncConfiguration(runtime, net::Json::Object({{"DataVersion", version}}));
    EXPECT_TRUE(config == synced) << version;
    EXPECT_EQ(cache.GetInt("DataVersion"), 6);
  }
  SyncConfiguration(runtime, Payload(7));
  EXPECT_EQ(config.GuildCost, synced.GuildCost + 1);
}

TEST_F(ConfigSync, ABadPayloadChangesNothing) {
  SyncConfiguration(runtime, Payload(6));
  const SyncedConfig synced = config;
  // A radius with a fraction is refused.
  EXPECT_THROW(SyncConfiguration(runtime, Payload(7).Set("DigScale_6", "12.5")), Error);
  EXPECT_TRUE(config == synced);
  // An equal version reloads the cache, which would reveal anything the failed sync had stored
  // there.
  SyncConfiguration(runtime, net::Json::Object({{"DataVersion", 6}}));
  EXPECT_TRUE(config == synced);
}

}  // namespace
}  // namespace craterwind::session
