/*
 * Gives a runtime its desk, then teaches its world which class to build for each element name.
 * Several names can share one class, since a name picks a factory and not a type of its own.
 * Nothing is built here: widgets come later, when the world calls a factory.
 */
#include "engine/ui/module.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/desk.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"

namespace craterwind::inline engine {
namespace {

// Elements of one class differ by the style that the theme has under their name.
template <class T>
void DefineWidget(World& world, std::initializer_list<const char*> names) {
  // The factory captures nothing, so T needs a default constructor and cannot learn its name
  // through it.
  for (const char* name : names) world.Define(name, [] { return std::make_unique<T>(); }, true);
}

}  // namespace

void InstallWidgets(Runtime& runtime) {
  runtime.Provide<ui::Desk>(runtime);
  World& world = runtime.GetWorld();
  world.Define<ui::Canvas, ui::PagedRows>();
  DefineWidget<ui::Screen>(world, {"Screen"});
  DefineWidget<ui::Widget>(world, {"Panel", "Column", "Row", "Stack", "Grid", "Space"});
  DefineWidget<ui::Text>(world, {"Text"});
  DefineWidget<ui::Image>(world, {"Image"});
  DefineWidget<ui::Button>(world, {"Button"});
  DefineWidget<ui::Toggle>(world, {"Toggle"});
  DefineWidget<ui::Dropdown>(world, {"Dropdown"});
  DefineWidget<ui::InputField>(world, {"Input"});
  // A Bar is a Slider without a knob picture, and so takes no pointer.
  DefineWidget<ui::Slider>(world, {"Slider", "Bar"});
  DefineWidget<ui::Scroll>(world, {"Scroll"});
  DefineWidget<ui::Notice>(world, {"Notice"});
  DefineWidget<ui::Stage>(world, {"Stage"});
  DefineWidget<ui::Viewport>(world, {"Viewport"});
}

}  // namespace craterwind::inline engine
