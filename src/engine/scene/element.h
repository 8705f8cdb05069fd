// One element of an XML file under assets/, and the strict reader of its attributes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace craterwind::inline engine {

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<Element> children;
  std::shared_ptr<const std::string> file;
  int line = 0;

  // The root element of `xml`; `file` is only for error texts.
  static Element Parse(std::string_view xml, std::string file);

  const std::string* Find(std::string_view attribute) const;
  void Set(std::string_view attribute, std::string value);
  // Throws "file:line: problem".
  [[noreturn]] void Reject(std::string_view problem) const;
};

// Remembers which attributes were asked for, so that a misspelt one is an error:
//
//   Attributes xml(element);
//   xml.Read("speed", speed);  // keeps its value when the attribute is absent
//   auto id = xml.Get<int>("id");  // required
//   xml.RejectUnread();
//
// Reads bool, int, float, std::string, Vec2 ("x y", or one number for both), Color, and blank-
// separated std::vector of int, float and std::string.
class Attributes {
 public:
  explicit Attributes(const Element& element) : element(element) {}

  template <class T>
  bool Read(std::string_view name, T& value) {
    const std::string* text = Take(name);
    if (text != nullptr && !Convert(*text, value)) RejectValue(name);
    return text != nullptr;
  }

  template <class Enum>
  bool ReadChoice(std::string_view name, Enum& value,
                  std::initializer_list<std::pair<std::string_view, Enum>> choices) {
    const std::string* text = Take(name);
    if (text == nullptr) return false;
    for (const auto& [word, choice] : choices) {
      if (word != *text) continue;
      value = choice;
      return true;
    }
    RejectValue(name);
  }

  template <class T = std::string>
  T Get(std::string_view name) {
    T value{};
    if (!Read(name, value)) RejectMissing(name);
    return value;
  }

  template <class T>
  T Get(std::string_view name, T fallback) {
    Read(name, fallback);
    return fallback;
  }

  // The element's own text and children; asking for them counts as reading them.
  const std::string& Text();
  const std::vector<Element>& Children();

  const Element& Source() const { return element; }
  void RejectUnread() const;
  [[noreturn]] void RejectValue(std::string_view name) const;

 private:
  friend class Builder;
  const std::string* Take(std::string_view name);
  [[noreturn]] void RejectMissing(std::string_view name) const;

  static bool Convert(const std::string& text, bool& value);
  static bool Convert(const std::string& text, int& value);
  static bool Convert(const std::string& text, float& value);
  static bool Convert(const std::string& text, std::string& value);
  static bool Convert(const std::string& text, Vec2& value);
  static bool Convert(const std::string& text, Color& value);
  template <class T>
  static bool Convert(const std::string& text, std::vector<T>& values);

  const Element& element;
  std::uint64_t taken = 0;
  bool textTaken = false;
  bool childrenTaken = false;
};

}  // namespace craterwind::inline engine
