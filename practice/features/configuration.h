// What a client is told before it plays: where the servers are, and every price and stat.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class Configuration : public Feature {
 public:
  explicit Configuration(Backend& backend);

  // The address to start a client with.
  std::string Url() const;
  // The payload of "UpdateData" for a client that has cached that version.
  net::Json UpdateData(int cachedVersion) const;

 private:
  net::HttpResponse ServerConfigs(const net::HttpRequest& request) const;
  void AddBattleValues(net::Json& payload) const;
};

}  // namespace craterwind::practice
