// A choice among texts that opens as a list.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace craterwind::inline engine::ui {

class Dropdown : public Button {
 public:
  Signal<int> changed;

  // Silent; keeps the position where the new list is long enough.
  void SetOptions(std::vector<std::string> newOptions);
  const std::vector<std::string>& Options() const { return options; }
  int Value() const { return value; }
  // Clamps, and notifies on a change.
  void Set(int index);

 private:
  void Read(Attributes& xml) override;
  void DrawSelf(const Paint& paint) override;
  // An open list follows its button wherever a layout moves it, as when the window is resized.
  void ArrangeInside(Rect inside) override;
  void OnClick() override;
  void PlaceList();
  void OnSleep() override { Close(); }
  void Close();

  std::vector<std::string> options;
  int value = 0;
  const Picture* arrow = nullptr;
  Ref<Object> list;
};

}  // namespace craterwind::inline engine::ui
