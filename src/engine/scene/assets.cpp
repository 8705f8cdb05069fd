/*
 * Turns names into files under one folder and keeps what it reads. Scenes and templates are
 * expanded on a copy of the parsed file: a template's parameters are filled in first, then its
 * includes give way to the templates they name. A picture takes the settings written after its
 * name and has the drawings it uses copied in; the references left in it are replaced when Svg()
 * is called. Cached elements stay in place when others are added, and only filled-in templates are
 * ever dropped.
 */
#include "engine/scene/assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/files.h"
#include "engine/core/text.h"

namespace craterwind::inline engine {
namespace {

namespace fs = std::filesystem;

// Bounds templates within templates and pictures within pictures alike, so that a file which leads
// back to itself ends in an error, not in endless recursion.
constexpr int deepestInclude = 32;
constexpr std::string_view useTag = "<use ";

// Without dots a name cannot climb out of the folder, whoever composed it.
bool IsAssetName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '/';
  });
}

template <class List>
auto* ValueOf(List& parameters, std::string_view name) {
  const auto found = std::ranges::find(parameters, name, &Parameters::value_type::first);
  return found != parameters.end() ? &found->second : nullptr;
}

// Replaces each `open`name} by what `lookUp` gives for the name.
template <class LookUp>
std::string FillIn(std::string_view text, std::string_view open, LookUp lookUp) {
  std::string filled;
  for (;;) {
    const std::size_t start = text.find(open);
    // With no opening mark left, start is npos and this search fails too, so the one test below
    // ends the loop for both cases and leaves an unclosed reference as plain text.
    const std::size_t end = text.find('}', start);
    if (end == std::string_view::npos) return filled.append(text);
    filled.append(text.substr(0, start));
    filled.append(lookUp(text.substr(start + open.size(), end - start - open.size())));
    // Only the rest of the input is searched again, never what was filled in: with x standing for
    // {y}, "a{x}b" becomes "a{y}b".
    text.remove_prefix(end + 1);
  }
}

void FillIn(Element& element, const Parameters& values) {
  const auto lookUp = [&](std::string_view name) {
    const std::string* value = ValueOf(values, name);
    if (value == nullptr) element.Reject(fmt::format("unknown parameter \"{}\"", name));
    return *value;
  };
  for (auto& [name, value] : element.attributes) value = FillIn(value, "${", lookUp);
  element.text = FillIn(element.text, "${", lookUp);
  for (Element& child : element.children) FillIn(child, values);
}

// Only the opening tag is parsed here; the drawing is the painter's business.
void ReadPictureHeader(Picture& picture, const std::string& file) {
  const std::string& svg = *picture.source;
  const std::size_t end = svg.find('>', svg.find("<svg"));
  if (end == std::string::npos) Fail("{} is no SVG", file);
  const Element root = Element::Parse(svg.substr(0, end + 1) + "</svg>", file);
  Attributes xml(root);
  picture.size = {xml.Get<float>("width"), xml.Get<float>("height")};
  if (picture.size.x <= 0 || picture.size.y <= 0) root.Reject("has no area");
  picture.pivot = xml.Get("data-pivot", picture.size / 2);
  xml.Read("data-slice", picture.slice);
  constexpr std::string_view prefix = "data-";
  for (const auto& [name, value] : root.attributes) {
    if (name.starts_with(prefix))
      picture.parameters.emplace_back(name.substr(prefix.size()), value);
  }
}

// All between the <svg> tags.
std::string_view Drawing(std::string_view svg) {
  // ReadPictureHeader has already failed on a text without the opening tag. The closing tag is
  // sought from the end, which keeps a nested svg element whole.
  svg.remove_prefix(svg.find('>', svg.find("<svg")) + 1);
  return svg.substr(0, svg.rfind("</svg>"));
}

// Changes values but adds no names; a setting without a parameter is passed over here and caught
// at the end of GetPicture.
void Apply(const Parameters& settings, Parameters& parameters) {
  for (const auto& [name, setting] : settings) {
    if (std::string* value = ValueOf(parameters, name)) *value = setting;
  }
}

}  // namespace

std::string Picture::Svg() const {
  return FillIn(*source, "{", [this](std::string_view reference) {
    // "main.shadow" splits into main and .shadow; without a dot the whole reference is the
    // parameter and the tone is empty.
    const std::string_view parameter = reference.substr(0, reference.find('.'));
    const std::string_view tone = reference.substr(parameter.size());
    const std::string* value = ValueOf(parameters, parameter);
    // A reference that names no parameter is tried as a colour itself, so a drawing can shade a
    // fixed colour too.
    const std::optional<Color> color = Color::Parse(value != nullptr ? *value : parameter);
    if (color && color->a == 0) return std::string("none");
    if (color && tone.empty()) return color->Hex();
    if (color && tone == ".shadow") return color->Shadow().Hex();
    if (color && tone == ".light") return color->Highlight().Hex();
    if (value != nullptr && (tone.empty() || *value == "none")) return *value;
    Fail("the picture {} has no value for {{{}}}", name, reference);
  });
}

Assets::Assets(std::string folder) : folder(std::move(folder)) {}

std::string Assets::PathOf(std::string_view name, std::string_view extension) const {
  return IsAssetName(name) ? fmt::format("{}/{}{}", folder, name, extension) : "";
}

const Element& Assets::Xml(std::string_view name) {
  if (const auto known = files.find(name); known != files.end()) return known->second;
  const std::optional<std::string> xml = ReadFile(PathOf(name, ".xml"));
  if (!xml) Fail("there is no asset {}.xml", name);
  return files.emplace(name, Element::Parse(*xml, fmt::format("{}.xml", name))).first->second;
}

bool Assets::HasXml(std::string_view name) {
  std::error_code error;
  return files.contains(name) || fs::is_regular_file(PathOf(name, ".xml"), error);
}

std::vector<std::string> Assets::List(std::string_view subfolder,
                                      std::string_view extension) const {
  const fs::path base = PathOf(subfolder, "");
  std::vector<std::string> names;
  if (!fs::is_directory(base)) return names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base)) {
    if (entry.path().extension() != extension) continue;
    // In the folder tables, tables/cave/bats.xml is listed as cave/bats.
    names.push_back(entry.path().lexically_relative(base).replace_extension());
  }
  std::ranges::sort(names);
  return names;
}

const Element& Assets::SceneTree(std::string_view name) {
  if (const auto known = scenes.find(name); known != scenes.end()) return known->second;
  Element scene = Xml(fmt::format("scenes/{}", name));
  if (scene.name != "Scene") scene.Reject("a scene file holds a <Scene>");
  ExpandIncludes(scene, 0);
  return scenes.emplace(name, std::move(scene)).first->second;
}

const Element& Assets::TemplateTree(std::string_view name, const Parameters& parameters) {
  if (parameters.empty()) {
    if (const auto known = templates.find(name); known != templates.end()) return known->second;
    return templates.emplace(name, ExpandRoot(name, parameters)).first->second;
  }
  std::string key(name);
  // Parameters a=1 and b=2 add the lines a=1 and b=2 below the name. Their order counts: the same
  // values listed the other way round fill a second entry.
  for (const auto& [parameter, value] : parameters) key += fmt::format("\n{}={}", parameter, value);
  if (const auto known = filledTemplates.find(key); known != filledTemplates.end()) {
    known->second.lastUse = ++templateUses;
    return known->second.tree;
  }
  // Expanded before the bookkeeping, so that a failure leaves filledKeyBytes in step with the map.
  Element tree = ExpandRoot(name, parameters);
  // The values of a spawn are the server's to choose, and each new one would be kept for good.
  // Those used longest ago go; the newest always stays, as its caller is about to build it.
  filledKeyBytes += key.size();
  // The new key's bytes are counted already but its entry is not there yet, hence > for the bytes
  // and >= for the number: at 1024 entries one goes and the new one makes 1024 again. A key too
  // long by itself empties the map and is still kept.
  while (!filledTemplates.empty() && (filledTemplates.size() >= filledTemplatesKept ||
                                      filledKeyBytes > filledTemplateKeyBytes)) {
    const auto oldest = std::ranges::min_element(
        filledTemplates, {}, [](const auto& entry) { return entry.second.lastUse; });
    filledKeyBytes -= oldest->first.size();
    filledTemplates.erase(oldest);
  }
  return filledTemplates.emplace(std::move(key), FilledTemplate{std::move(tree), ++templateUses})
      .first->second.tree;
}

Element Assets::ExpandRoot(std::string_view name, const Parameters& parameters) {
  std::vector<Element> roots = ExpandTemplate(name, parameters, 0);
  if (roots.size() != 1) Fail("the template {} can only be included: it has no single root", name);
  return std::move(roots.front());
}

std::vector<Element> Assets::ExpandTemplate(std::string_view name, const Parameters& parameters,
                                            int depth) {
  Element file = Xml(fmt::format("templates/{}", name));
  if (file.name != "Template") file.Reject("a template file holds a <Template>");
  // Nested templates come with a depth one greater each time: 32 still passes, 33 is refused.
  if (depth > deepestInclude) file.Reject("includes itself");
  for (const auto& [parameter, value] : parameters) {
    // The attributes of the Template element declare its parameters and hold their defaults, so a
    // name not found there cannot be set.
    if (file.Find(parameter) == nullptr) file.Reject(fmt::format("has no \"{}\"", parameter));
    file.Set(parameter, value);
  }
  // Filled in before the includes are expanded: an include may hand on a parameter of this
  // template, and the included one is then filled in with its own names alone.
  for (Element& root : file.children) FillIn(root, file.attributes);
  ExpandIncludes(file, depth + 1);
  return std::move(file.children);
}

std::vector<Element> Assets::ExpandInclude(Element include, int depth) {
  const std::string name = Attributes(include).Get("template");
  const std::string file = "templates/" + name;
  if (!HasXml(file)) include.Reject(fmt::format("there is no template {}", name));

  Parameters parameters, overrides;
  // If the template declares only size, an include with size="2" and id="c1" passes size as a
  // parameter and sets id on each of the roots.
  for (const auto& attribute : include.attributes) {
    if (attribute.first == "template") continue;
    (Xml(file).Find(attribute.first) != nullptr ? parameters : overrides).push_back(attribute);
  }
  std::vector<Element> roots = ExpandTemplate(name, parameters, depth);
  for (Element& root : roots) {
    for (const auto& [attribute, value] : overrides) root.Set(attribute, value);
    root.children.insert(root.children.end(), include.children.begin(), include.children.end());
  }
  return roots;
}

void Assets::ExpandIncludes(Element& element, int depth) {
  std::vector<Element> expanded;
  for (Element& child : element.children) {
    // What stands inside an include is expanded first, at this depth, before it is copied into the
    // template's roots. The result needs no second pass, as ExpandTemplate resolves the template's
    // own includes.
    ExpandIncludes(child, depth);
    if (child.name == "Include") {
      std::ranges::move(ExpandInclude(std::move(child), depth), std::back_inserter(expanded));
    } else {
      expanded.push_back(std::move(child));
    }
  }
  element.children = std::move(expanded);
}

bool Assets::HasPicture(std::string_view name) {
  const std::string file = fmt::format("pictures/{}", name.substr(0, name.find('?')));
  std::error_code error;
  return svgFiles.contains(file) || fs::is_regular_file(PathOf(file, ".svg"), error);
}

Picture Assets::ReadPicture(std::string_view base) {
  const std::string file = fmt::format("pictures/{}", base);
  if (!svgFiles.contains(file)) {
    std::optional<std::string> svg = ReadFile(PathOf(file, ".svg"));
    if (!svg) Fail("there is no picture {}", base);
    svgFiles.emplace(file, std::move(*svg));
  }
  Picture picture{.name = std::string(base), .source = &svgFiles.at(file)};
  ReadPictureHeader(picture, file + ".svg");
  return picture;
}

// `parameters` gains those of the inlined pictures that it did not have.
std::string Assets::InlineUses(std::string_view svg, const Parameters& settings,
                               Parameters& parameters, int depth) {
  if (depth > deepestInclude) Fail("a picture uses itself");
  const auto valueOf = [&](std::string_view parameter) {
    const std::string* value = ValueOf(parameters, parameter);
    if (value == nullptr) Fail("a picture has no value for {{{}}}", parameter);
    return *value;
  };
  std::string whole;
  for (std::size_t start = 0; (start = svg.find(useTag)) != std::string_view::npos;) {
    const std::string_view tag = svg.substr(start, svg.find('>', start) - start + 1);
    const Element use = Element::Parse(tag, std::string(tag));
    Attributes xml(use);
    // The file to use may depend on a parameter: with style at long, hair/{style} reads the
    // picture hair/long.
    const Picture used = ReadPicture(FillIn(xml.Get("href"), "{", valueOf));
    // A value already present stays, so the using picture decides for those it uses.
    for (const auto& parameter : used.parameters) {
      if (ValueOf(parameters, parameter.first) == nullptr) parameters.push_back(parameter);
    }
    // Applied again for the names just gained, and before the inner pictures are read, since their
    // href may need the values.
    Apply(settings, parameters);
    // References inside the drawing stay as they are; Svg() fills them in from the merged
    // parameters.
    whole += fmt::format(R"({}<g transform="{}">{}</g>)", svg.substr(0, start),
                         xml.Get<std::string>("transform", "scale(1)"),
                         InlineUses(Drawing(*used.source), settings, parameters, depth + 1));
    svg.remove_prefix(start + tag.size());
  }
  return whole.append(svg);
}

const Picture& Assets::GetPicture(std::string_view name) {
  if (const auto known = pictures.find(name); known != pictures.end()) return known->second;
  const std::string_view base = name.substr(0, name.find('?'));
  Parameters settings;
  for (const std::string_view setting : Split(name.substr(base.size()), "?&")) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
      Fail("the picture {} has no parameter for \"{}\"", base, setting);
    }
    settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
  }

  Picture picture = ReadPicture(base);
  picture.name = name;
  Apply(settings, picture.parameters);
  if (picture.source->find(useTag) != std::string::npos) {
    std::string whole = InlineUses(*picture.source, settings, picture.parameters, 0);
    picture.source = &wholeSvgs.emplace_back(std::move(whole));
  }
  // Checked last, as a setting may be meant for a parameter that only an inlined picture declares.
  for (const auto& [parameter, value] : settings) {
    if (ValueOf(picture.parameters, parameter) != nullptr) continue;
    Fail("the picture {} has no parameter for \"{}={}\"", base, parameter, value);
  }
  return pictures.emplace(name, std::move(picture)).first->second;
}

}  // namespace craterwind::inline engine
