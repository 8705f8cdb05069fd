// craterwind-preview: paints pictures into a PNG, for whoever draws them.
#include <cstdio>

#include "common/command_line.h"
#include "desktop/offscreen.h"
#include "engine/core/error.h"
#include "engine/core/files.h"
#include "tools/contact_sheet.h"

using namespace craterwind;

int main(int argc, char** argv) {
  std::vector<std::string> pictures;
  std::string out = "preview.png";
  std::string assetFolder;
  std::string background = "#8FB8D8";
  tools::ContactSheet sheet;

  common::CommandLine line("craterwind-preview", "Paints pictures into a PNG.");
  line.Option("pictures", pictures, "Names of pictures, or folders of them");
  line.Option("-o,--out", out, "The file to write");
  line.Option("--assets", assetFolder, "Another folder than the game's own");
  line.Option("--background", background, "A colour");
  line.Option("--width", sheet.width, "In pixels", 16, 8192);
  line.Option("--cell", sheet.cell, "Pixels for each picture", 16, 4096);
  if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;

  try {
    if (pictures.empty()) Fail("name a picture (see --help)");
    Assets assets(assetFolder.empty() ? DataFolder("assets") : assetFolder);
    sheet.background = Color::Parse(background).value_or(palette::night);
    DrawList list;
    const Vec2 size = sheet.Draw(assets, pictures, list);
    desktop::SavePng(list, size, out);
  } catch (const std::exception& failure) {
    fmt::print(stderr, "craterwind-preview: {}\n", failure.what());
    return 1;
  }
}
