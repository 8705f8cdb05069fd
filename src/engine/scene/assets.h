// The files under assets/, read on first use and kept. Runtimes may share one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/element.h"
#include "engine/scene/object.h"

namespace craterwind::inline engine {

// An SVG file under assets/pictures/ with values for its parameters; see docs/assets.md.
struct Picture {
  std::string name;  // "avatar/cape/long?main=#C33A2F&trim=gold"
  Vec2 size;         // in picture units: one unit on a screen, a hundredth of a world unit
  Vec2 pivot;        // from the top left, y down
  float slice = 0;   // the border that does not stretch; 0 for an ordinary picture
  const std::string* source = nullptr;
  Parameters parameters;

  // The file's text with the parameters filled in.
  std::string Svg() const;
};

class Assets {
 public:
  explicit Assets(std::string folder);

  // Names are relative and without extension: ("tables/monsters") reads tables/monsters.xml. A
  // name that is missing, or that tries to leave the folder, throws.
  const Element& Xml(std::string_view name);
  bool HasXml(std::string_view name);
  // The names of all files with that extension below a folder, sorted and relative to it.
  std::vector<std::string> List(std::string_view subfolder, std::string_view extension) const;

  // A scene, or a template's one element, with its includes and parameters resolved. Templates
  // filled in with parameters are kept only as long as the latest of them fit the bounds below,
  // as their values may come from a peer: such a tree lasts until the next one is filled in.
  const Element& SceneTree(std::string_view name);
  const Element& TemplateTree(std::string_view name, const Parameters& parameters = {});
  // The whole game fills in about 360, whose names and values come to 16 KiB.
  static constexpr std::size_t filledTemplatesKept = 1024;
  static constexpr std::size_t filledTemplateKeyBytes = 256 << 10;
  // Those kept, filled in or not.
  std::size_t KeptTemplates() const { return templates.size() + filledTemplates.size(); }

  const Picture& GetPicture(std::string_view name);
  bool HasPicture(std::string_view name);

  // The file `name` as a T, made once by T(const Element&).
  template <class T>
  const T& Table(std::string_view name) {
    std::shared_ptr<const void>& table = tables[{typeid(T), std::string(name)}];
    if (!table) table = std::make_shared<const T>(Xml(name));
    return *static_cast<const T*>(table.get());
  }

 private:
  template <class T>
  using ByName = std::map<std::string, T, std::less<>>;

  std::string PathOf(std::string_view name, std::string_view extension) const;
  Element ExpandRoot(std::string_view name, const Parameters& parameters);
  std::vector<Element> ExpandTemplate(std::string_view name, const Parameters& parameters,
                                      int depth);
  std::vector<Element> ExpandInclude(Element include, int depth);
  void ExpandIncludes(Element& element, int depth);
  Picture ReadPicture(std::string_view base);
  std::string InlineUses(std::string_view svg, const Parameters& settings, Parameters& parameters,
                         int depth);

  struct FilledTemplate {
    Element tree;
    std::uint64_t lastUse = 0;
  };

  std::string folder;
  ByName<Element> files, scenes, templates;
  ByName<FilledTemplate> filledTemplates;
  std::uint64_t templateUses = 0;
  std::size_t filledKeyBytes = 0;
  ByName<std::string> svgFiles;
  std::deque<std::string> wholeSvgs;  // of the pictures that use others
  ByName<Picture> pictures;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> tables;
};

}  // namespace craterwind::inline engine
