// The base of one part of the practice backend. Add a new one to the list in features.cpp.
//
//   class Mounts : public Feature {
//    public:
//     explicit Mounts(Backend& backend) : Feature(backend) {
//       On("MountUnlock", &Mounts::Unlock);
//       Route("/mount/rank", &Mounts::Rank);
//     }
//
//    private:
//     void Unlock(Player& player, const net::Json& data);
//     net::Json Rank(const net::HttpRequest& request);
//   };
//
// A feature reads and writes the wire by key, never with the client's records, so that a wrong key
// on either side shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "practice/backend.h"

namespace craterwind::practice {

// A value of a request's payload. A missing or garbled one reads as `absent` (0 unless said) or
// "", which the checks that follow refuse.
inline int NumberIn(const net::Json& data, std::string_view key, int absent = 0) {
  int number = absent;
  net::Fill(number, data.Find(key));
  return number;
}

inline std::string TextIn(const net::Json& data, std::string_view key) {
  std::string text;
  net::Fill(text, data.Find(key));
  return text;
}

// Nothing when it is missing or garbled: for a number that has no safe default.
inline std::optional<int> IntIn(const net::Json& data, std::string_view key) {
  const net::Json* value = data.Find(key);
  return value == nullptr ? std::nullopt : value->AsInt();
}

// Nothing when it is missing, garbled or not finite: for a value that has no safe default.
inline std::optional<float> FloatIn(const net::Json& data, std::string_view key) {
  const net::Json* value = data.Find(key);
  return value == nullptr ? std::nullopt : value->AsFloat();
}

inline std::optional<bool> FlagIn(const net::Json& data, std::string_view key) {
  const net::Json* value = data.Find(key);
  return value == nullptr ? std::nullopt : value->AsBool();
}

// As it came, double quotes and all, so that a check can refuse them; "" when it is missing.
inline std::string VerbatimIn(const net::Json& data, std::string_view key) {
  const net::Json* value = data.Find(key);
  return value == nullptr ? std::string() : value->Verbatim();
}

class Feature : public Tracked {
 protected:
  explicit Feature(Backend& backend) : backend(backend) {}

  template <class Self>
  void On(std::string event, void (Self::*handler)(Player&, const net::Json&)) {
    backend.On(std::move(event), this, std::bind_front(handler, static_cast<Self*>(this)));
  }
  template <class Self>
  void On(std::string event, void (Self::*handler)(Player&)) {
    backend.On(std::move(event), this, [this, handler](Player& player, const net::Json&) {
      (static_cast<Self*>(this)->*handler)(player);
    });
  }
  template <class Self>
  void Route(std::string path, net::Json (Self::*page)(const net::HttpRequest&)) {
    backend.Route(std::move(path), this, std::bind_front(page, static_cast<Self*>(this)));
  }

  Backend& backend;
};

}  // namespace craterwind::practice
