/*
 * Reads the sorting attributes that drawables and sorting groups share, so that both are ranked by
 * the same layer names and order numbers.
 */
#include "engine/draw/drawable.h"

#include "engine/scene/element.h"

namespace craterwind::inline engine {
namespace {

void ReadSorting(Attributes& xml, SortingLayer& sorting, int& order) {
  using enum SortingLayer;
  xml.ReadChoice("sorting", sorting,
                 {{"sky", Sky},
                  {"scenery", Scenery},
                  {"ground", Ground},
                  {"units", Units},
                  {"fighters", Fighters},
                  {"shots", Shots},
                  {"effects", Effects},
                  {"labels", Labels}});
  xml.Read("order", order);
}

}  // namespace

// A subclass with defaults of its own, as Trail with Shots and -1, sets them before it calls this.
void Drawable::Read(Attributes& xml) {
  ReadSorting(xml, sorting, order);
  xml.Read("tint", tint);
}

void SortingGroup::Read(Attributes& xml) { ReadSorting(xml, sorting, order); }

}  // namespace craterwind::inline engine
