// Makes a button open one of the deployment's web pages, or hides it where there is none.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "session/deployment.h"

namespace craterwind::session {

// <LinkButton to="support"/>, or "social", "video", "community".
class LinkButton : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  std::string Deployment::* link = &Deployment::supportLink;
};

}  // namespace craterwind::session
