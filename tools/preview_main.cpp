// craterwind-preview: paints pictures, a template or a scene into a PNG, for whoever draws them.
#include <cstdio>

#include "common/command_line.h"
#include "desktop/offscreen.h"
#include "engine/core/error.h"
#include "engine/core/files.h"
#include "tools/contact_sheet.h"
#include "tools/still.h"

namespace craterwind::tools {
namespace {

constexpr const char* program = "craterwind-preview";

struct Request {
  std::vector<std::string> pictures;
  std::string out = "preview.png";
  std::string assetFolder;
  std::string background = "#8FB8D8";
  float cell = 160;
  Still still;
};

// Binds each option straight to a field of the request, so a default written in Request or Still
// holds unless the command line replaces it. The two numbers after a help text are the limits for
// that option.
void Describe(common::CommandLine& line, Request& request) {
  Still& still = request.still;
  line.Option("pictures", request.pictures, "Names of pictures, or folders of them");
  line.Option("--cell", request.cell, "Pixels for each picture", 16, 4096);
  line.Option("--scene", still.scene, "A scene to show instead");
  line.Option("--template", still.templateName, "A template to show instead");
  line.Option("--set", still.parameters, "Its parameters, as name=value");
  line.Option("--show", still.shownIds, "Ids of hidden objects to show");
  line.Option("--seconds", still.seconds, "How long it runs first", 0, 600);
  // Zero, the default, keeps the main camera that the scene or template brings, if there is one. A
  // value of 5 adds a camera that shows 10 world units from top to bottom.
  line.Option("--camera", still.cameraSize, "Half the height to show, in world units", 0, 1000);
  // Both coordinates matter only when Still::Draw adds its own camera; a camera that is already
  // there stays where it is.
  line.Option("-x", still.eye.x, "Where that camera stands", -1000, 1000);
  line.Option("-y", still.eye.y, "Where that camera stands", -1000, 1000);
  line.Option("--width", still.window.x, "In pixels", 16, 8192);
  line.Option("--height", still.window.y, "In pixels", 16, 8192);
  line.Option("--background", request.background, "A colour");
  line.Option("--assets", request.assetFolder, "Another folder than the game's own");
  line.Option("-o,--out", request.out, "The file to write");
}

// Takes the request by value because it writes the parsed colour into its Still before drawing.
void Paint(Request request) {
  Still& still = request.still;
  const auto background = Color::Parse(request.background);
  // Checked before the assets are opened, and even when the scene's own camera will leave this
  // colour unused.
  if (!background) Fail("\"{}\" is not a colour", request.background);
  const auto assets = std::make_shared<Assets>(request.assetFolder.empty() ? DataFolder("assets")
                                                                           : request.assetFolder);
  DrawList list;
  // Pictures win over a scene or template named along with them. The sheet takes its width from
  // --width, but its height comes from Draw, so --height has no effect here.
  if (!request.pictures.empty()) {
    const ContactSheet sheet{still.window.x, request.cell, *background};
    const Vec2 size = sheet.Draw(*assets, request.pictures, list);
    desktop::SavePng(list, size, request.out);
    return;
  }
  // Either one is enough. With both, the template is built into the loaded scene.
  if (still.scene.empty() && still.templateName.empty()) Fail("name what to paint (see --help)");
  Runtime runtime({.assets = assets, .log = ConsoleSink(program)});
  still.background = *background;
  still.Draw(runtime, list);
  desktop::SavePng(list, still.window, request.out);
}

}  // namespace
}  // namespace craterwind::tools

int main(int argc, char** argv) {
  using namespace craterwind;
  tools::Request request;
  common::CommandLine line(tools::program, "Paints pictures, a template or a scene into a PNG.");
  tools::Describe(line, request);
  // A value from Parse ends the program with that exit code before anything is painted.
  if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;
  try {
    tools::Paint(request);
  } catch (const std::exception& failure) {
    fmt::print(stderr, "{}: {}\n", tools::program, failure.what());
    return 1;
  }
}
