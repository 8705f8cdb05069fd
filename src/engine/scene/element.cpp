/*
 * Copies XML into a tree of Element values and hands out their attributes while recording what was
 * asked for. Parse lets pugixml read the text, then FromNode copies the nodes, so the result needs
 * nothing of the pugixml document. Attributes refers to such an element: Take marks each attribute
 * found, Convert turns its text into a typed value, and RejectUnread, called last, fails on what
 * nobody read.
 */
#include "engine/scene/element.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::inline engine {
namespace {

constexpr std::size_t mostAttributes = 64;  // the bits of Attributes::taken

// Turns byte offsets into lines; they come in rising order, so the file is walked once.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text(text) {}

  int LineAt(std::ptrdiff_t offset) {
    for (; std::cmp_less(at, offset) && at < text.size(); ++at) line += text[at] == '\n' ? 1 : 0;
    return line;
  }

 private:
  std::string_view text;
  std::size_t at = 0;
  int line = 1;
};

Element FromNode(pugi::xml_node node, const std::shared_ptr<const std::string>& file,
                 LineCounter& lines) {
  // Name, file and line are set first, since Reject puts them in its message. Counting a parent
  // before its children keeps the offsets rising.
  Element element{.name = node.name(), .file = file, .line = lines.LineAt(node.offset_debug())};
  for (const pugi::xml_attribute attribute : node.attributes()) {
    // Set would silently replace the first value, so a repeated name must be caught before it.
    if (element.Find(attribute.name()) != nullptr) {
      element.Reject(fmt::format("\"{}\" is given twice", attribute.name()));
    }
    element.Set(attribute.name(), attribute.value());
  }
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      element.children.push_back(FromNode(child, file, lines));
    } else {
      // Text split by child elements is joined with nothing between the pieces.
      element.text += Trim(child.value());
    }
  }
  return element;
}

template <class T>
bool Assign(const std::optional<T>& parsed, T& value) {
  if (parsed) value = *parsed;
  return parsed.has_value();
}

}  // namespace

Element Element::Parse(std::string_view xml, std::string file) {
  pugi::xml_document document;
  LineCounter lines(xml);
  if (const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size()); !result) {
    Fail("{}:{}: {}", file, lines.LineAt(result.offset), result.description());
  }
  return FromNode(document.document_element(), std::make_shared<const std::string>(std::move(file)),
                  lines);
}

const std::string* Element::Find(std::string_view attribute) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute) return &value;
  }
  return nullptr;
}

void Element::Set(std::string_view attribute, std::string value) {
  // Erasing first lets a full element still replace a value: with 64 attributes a known name
  // passes and a new one is rejected. The pair moves to the end, which shifts the indices behind
  // Attributes::taken, so don't call this while an Attributes is reading the element.
  std::erase_if(attributes, [&](const auto& pair) { return pair.first == attribute; });
  if (attributes.size() == mostAttributes) Reject("too many attributes");
  attributes.emplace_back(attribute, std::move(value));
}

void Element::Reject(std::string_view problem) const {
  Fail("{}:{}: <{}>: {}", file ? *file : "", line, name, problem);
}

const std::string* Attributes::Take(std::string_view name) {
  for (std::size_t i = 0; i < element.attributes.size(); ++i) {
    if (element.attributes[i].first != name) continue;
    // The third attribute sets bit 2, turning 0 into 4. The limit in Set keeps i below 64, the
    // width of the shifted value.
    taken |= std::uint64_t{1} << i;
    return &element.attributes[i].second;
  }
  return nullptr;
}

const std::string& Attributes::Text() {
  textTaken = true;
  return element.text;
}

const std::vector<Element>& Attributes::Children() {
  childrenTaken = true;
  return element.children;
}

void Attributes::RejectUnread() const {
  for (std::size_t i = 0; i < element.attributes.size(); ++i) {
    if ((taken >> i & 1) != 0) continue;
    element.Reject(fmt::format("unknown attribute \"{}\"", element.attributes[i].first));
  }
  if (!textTaken && !element.text.empty()) element.Reject("takes no text");
  if (!childrenTaken && !element.children.empty()) element.Reject("takes no elements");
}

void Attributes::RejectValue(std::string_view name) const {
  const std::string* value = element.Find(name);
  element.Reject(fmt::format("\"{}\" is no value for {}", value != nullptr ? *value : "", name));
}

void Attributes::RejectMissing(std::string_view name) const {
  element.Reject(fmt::format("needs the attribute \"{}\"", name));
}

bool Attributes::Convert(const std::string& text, bool& value) {
  // Other spellings, such as "True" or "1", fail and leave the value false.
  value = text == "true";
  return value || text == "false";
}

bool Attributes::Convert(const std::string& text, int& value) {
  return Assign(ParseInt(text), value);
}

bool Attributes::Convert(const std::string& text, float& value) {
  return Assign(ParseFloat(text), value);
}

bool Attributes::Convert(const std::string& text, Color& value) {
  return Assign(Color::Parse(text), value);
}

bool Attributes::Convert(const std::string& text, std::string& value) {
  value = text;
  return true;
}

template <class T>
bool Attributes::Convert(const std::string& text, std::vector<T>& values) {
  // A list read from XML replaces the default instead of adding to it.
  values.clear();
  return std::ranges::all_of(Split(text), [&](std::string_view word) {
    return Convert(std::string(word), values.emplace_back());
  });
}

// The template's body is visible only in this source file, so a list of another type needs its own
// line here.
template bool Attributes::Convert(const std::string&, std::vector<int>&);
template bool Attributes::Convert(const std::string&, std::vector<float>&);
template bool Attributes::Convert(const std::string&, std::vector<std::string>&);

bool Attributes::Convert(const std::string& text, Vec2& value) {
  std::vector<float> numbers;
  if (!Convert(text, numbers) || numbers.empty() || numbers.size() > 2) return false;
  // With one number, front and back are the same element: "2" gives {2, 2}, while "3 4" gives {3,
  // 4}.
  value = {numbers.front(), numbers.back()};
  return true;
}

}  // namespace craterwind::inline engine
