// Builds all that is under assets/, on each side that it is meant for, whether or not a journey
// happens to pass by it.
#include <set>

#include <gtest/gtest.h>

#include "app/server.h"
#include "engine/scene/assets.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

void Walk(const Element& element, const std::function<void(const Element&)>& visit) {
  visit(element);
  for (const Element& child : element.children) Walk(child, visit);
}

// The others are built as a part of what includes them, and may need what is around them there.
std::vector<std::string> TemplatesThatStandAlone() {
  Assets& assets = *GameAssets();
  std::vector<std::string> names = assets.List("templates", ".xml");
  std::set<std::string> included;
  for (const std::string folder : {"scenes", "templates"}) {
    for (const std::string& file : assets.List(folder, ".xml")) {
      Walk(assets.Xml(folder + "/" + file), [&](const Element& element) {
        if (element.name == "Include") included.insert(*element.Find("template"));
      });
    }
  }
  std::erase_if(names, [&](const std::string& name) { return included.contains(name); });
  return names;
}

// A sound is looked up only when it plays, so building does not find a missing one.
void ExpectSoundsOf(const Element& tree) {
  Walk(tree, [](const Element& element) {
    for (const auto& [attribute, name] : element.attributes) {
      if ((attribute != "sound" && attribute != "music") || name.empty()) continue;
      EXPECT_TRUE(GameAssets()->HasXml("sounds/" + name))
          << *element.file << ":" << element.line << " names the missing sound " << name;
    }
  });
}

// Shows each hidden widget in turn, and within it those that it hides.
void CheckEachPanel(Client& client, Object& object, const std::string& what) {
  const bool reveal = !object.Shown() && object.Find<ui::Widget>() != nullptr;
  if (reveal) {
    object.Show();
    if (!object.Children().empty()) client.CheckLayout(what);
  }
  for (Object* child : std::vector(object.Children())) CheckEachPanel(client, *child, what);
  if (reveal) object.Hide();
}

Runtime& AddServer(Journey& game) {
  Runtime& server = game.AddRuntime(Role::Server);
  app::InstallServer(server, {.backend = "ws://nowhere:1", .listenPort = 0});
  return server;
}

TEST(EveryAsset, SceneLoadsAndFitsEveryWindow) {
  for (const std::string& scene : GameAssets()->List("scenes", ".xml")) {
    SCOPED_TRACE(scene);
    Journey game;
    Client& client = game.StartClient();
    int sides = 0;
    for (Runtime* side : {static_cast<Runtime*>(&client.GetRuntime()), &AddServer(game)}) {
      if (!side->GetWorld().HasScene(scene)) continue;
      const std::shared_ptr<SceneLoad> load = side->GetWorld().Load(scene);
      side->Step();
      sides += load->Done() ? 1 : 0;
    }
    EXPECT_GT(sides, 0);
    ExpectSoundsOf(GameAssets()->SceneTree(scene));
    client.CheckLayout(scene);
    for (const auto& loaded : client.GetRuntime().GetWorld().Scenes()) {
      for (Object* root : std::vector(loaded->Roots())) CheckEachPanel(client, *root, scene);
    }
  }
}

bool IsFor(const Element& root, const Runtime& side) {
  const std::string* only = root.Find("only");
  return only == nullptr || (*only == "server") == side.IsServer();
}

bool IsNetworked(const Element& root) {
  return std::ranges::count(root.children, "NetworkObject", &Element::name) > 0;
}

TEST(EveryAsset, TemplateBuilds) {
  Journey game;
  Client& player = game.NewPlayer("Adaline");
  TestRuntime& client = player.GetRuntime();
  Runtime& server = AddServer(game);
  for (const std::string& name : TemplatesThatStandAlone()) {
    SCOPED_TRACE(name);
    const Element& root = GameAssets()->TemplateTree(name);
    ExpectSoundsOf(root);
    for (Runtime* side : {static_cast<Runtime*>(&client), &server}) {
      const bool needed = side == &client || IsNetworked(root) || root.Find("only") != nullptr;
      if (!needed || !IsFor(root, *side)) continue;
      Object& shelf =
          side == &client ? client.Build("<Screen/>") : side->GetWorld().Create("shelf");
      shelf.Hide();
      Object* built = nullptr;
      EXPECT_NO_THROW(built = &shelf.Instantiate(name));
      if (side != &client || built == nullptr || built->Find<ui::Widget>() == nullptr) continue;
      // A screen that code fills and shows is laid out here too, with each of its panels.
      shelf.Show();
      player.CheckLayout(name);
      CheckEachPanel(player, shelf, name);
      shelf.Destroy();
    }
  }
}

TEST(EveryAsset, PictureHasAValueForEachParameter) {
  for (const std::string& name : GameAssets()->List("pictures", ".svg")) {
    EXPECT_NO_THROW(GameAssets()->GetPicture(name).Svg()) << name;
  }
}

}  // namespace
}  // namespace craterwind::test
