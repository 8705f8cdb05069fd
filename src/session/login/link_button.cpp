#include "session/login/link_button.h"

#include "engine/device/device.h"
#include "engine/scene/element.h"
#include "engine/ui/button.h"

namespace craterwind::session {

void LinkButton::Read(Attributes& xml) {
  xml.ReadChoice("to", link,
                 {{"support", &Deployment::supportLink},
                  {"social", &Deployment::socialLink},
                  {"video", &Deployment::videoLink},
                  {"community", &Deployment::communityLink}});
}

void LinkButton::OnCreate() {
  const std::string address = Service<Deployment>().*link;
  Show(!address.empty());
  GetObject().Get<ui::Button>().clicked.Connect(
      this, [this, address] { Service<Device>().OpenLink(address); });
}

}  // namespace craterwind::session
