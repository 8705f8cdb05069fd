/*
 * Sets up the engine in a fresh runtime, fills its world from a scene, a template or both, and
 * draws one frame of it. Element names the engine doesn't define get a behaviour that does
 * nothing, which lets content made for the game load here. Those names are defined before the tree
 * that uses them is instantiated. Ids are looked up once everything is built, and time then runs
 * until the requested second.
 */
#include "tools/still.h"

#include "desktop/offscreen.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/module.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"

namespace craterwind::tools {
namespace {

// Takes whatever its element holds.
class Inert : public Behaviour {
  void Read(Attributes& xml) override {
    for (const auto& attribute : xml.Source().attributes) xml.Get(attribute.first);
    xml.Text();
    xml.Children();
  }
};

// Walks the whole tree, parents before children. The Defines check leaves the engine's own
// behaviours in place and defines a repeated name just once.
void DefineUnknown(World& world, const Element& element) {
  if (element.name != "Object" && !world.Defines(element.name)) world.Define<Inert>(element.name);
  for (const Element& child : element.children) DefineUnknown(world, child);
}

Parameters ParametersOf(const std::vector<std::string>& settings) {
  Parameters parameters;
  for (const std::string& setting : settings) {
    // Splits at the first equals sign, so "title=a=b" gives the name "title" and the value "a=b".
    const auto equals = setting.find('=');
    if (equals == std::string::npos) Fail("\"{}\" is not name=value", setting);
    parameters.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
  }
  return parameters;
}

// A widget shows only on a screen, so one that comes without gets one.
void Build(World& world, const Element& tree) {
  DefineUnknown(world, tree);
  const bool needsScreen = tree.name != "Object" && tree.name != "Screen";
  Object* screen = needsScreen ? &world.Instantiate(Element{.name = "Screen"}) : nullptr;
  world.Instantiate(tree, screen).Show();
}

void ShowById(World& world, const std::string& id) {
  for (Object* root : world.ActiveScene().Roots()) {
    // Roots are searched in order and the first match is shown; later objects with the same id
    // stay as they are.
    if (const Ref<Object> found = root->FindId(id)) return found->Show();
  }
  Fail("there is no object with the id \"{}\"", id);
}

}  // namespace

void Still::Draw(Runtime& runtime, DrawList& list) const {
  InstallEngine(runtime);
  runtime.Service<ui::Desk>().SetMetrics(desktop::MakeTextMetrics());
  runtime.Service<Input>().window = window;
  World& world = runtime.GetWorld();
  if (!scene.empty()) {
    DefineUnknown(world, runtime.GetAssets().SceneTree(scene));
    world.Load(scene);
    runtime.Step();
  }
  if (!templateName.empty()) {
    Build(world, runtime.GetAssets().TemplateTree(templateName, ParametersOf(parameters)));
  }
  for (const std::string& id : shownIds) ShowById(world, id);
  // Asked after the template is built and the ids are shown, so a camera that came with them
  // counts. With a size of zero, the added camera keeps its default size.
  if (cameraSize > 0 || !Camera::Main(runtime)) {
    auto& camera = world.Create("Preview camera", {eye}).Add<Camera>();
    if (cameraSize > 0) camera.size = cameraSize;
    camera.background = background;
  }
  while (runtime.Now() < seconds) runtime.Step();
  DrawFrame(runtime, window, list);
}

}  // namespace craterwind::tools
