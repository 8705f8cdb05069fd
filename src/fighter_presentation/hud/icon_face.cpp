/*
 * Fills a portrait from a Face and then keeps its bars, turn number and cross up to date as the
 * battle screen calls in. LoadFace sets the look, name and frame together, while ReLoadFrame can
 * change the frame alone.
 */
#include "fighter_presentation/hud/icon_face.h"

#include <array>

#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "avatar/item_kind.h"
#include "engine/core/error.h"
#include "session/hub/menu_hub.h"

namespace craterwind::fighter_presentation {
namespace {

constexpr int facingLeft = 2;
// Indexed by Colorxx; the first entry also serves a number outside the table.
constexpr std::array<Color, 5> tagColors{
    {palette::night, {255, 0, 0, 200}, {0, 100, 255, 200}, {28, 135, 0, 155}, {217, 211, 0, 155}}};

}  // namespace

void IconFace::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, &IconFace::viewProfile);
}

void IconFace::LoadFace(const Face& face) {
  avatar::ShowPortrait(*SpawnR, face.look);
  SpawnR->scale.x = face.Facing == facingLeft ? -1 : 1;
  // Red's alpha of 200 puts the plate 200 / 255, about 0.78, of the way from ink to red. The turn
  // number takes the colour unblended.
  const Color color = AtOr(tagColors, face.Colorxx, tagColors.front());
  // The colours are see-through, and meant for a dark ground.
  const Color plate = Lerp(palette::ink, color, static_cast<float>(color.a) / 255);
  NameTag->SetBackground("ui/plate?main=" + plate.Hex());
  NameTag->SetText(face.NameChar);
  TurnNumber->SetColor(color);
  ReLoadFrame(face.FrameId);
}

void IconFace::ReLoadFrame(int frameId) {
  const auto frame = [this](int id) {
    return avatar::ItemIcon(GetRuntime().GetAssets(),
                            {.kind = Number(avatar::ItemKind::Frame), .id = id});
  };
  // An id without an icon gives an empty name, and frame 0 stands in.
  const std::string picture = frame(frameId);
  IconFrame->SetPicture(picture.empty() ? frame(0) : picture);
}

void IconFace::HpDamagez(float hpPercent, bool isDied) {
  HpDisplay(hpPercent);
  if (isDied) Ekis->Show();
}

void IconFace::EkisShow() {
  Ekis->Show();
  TurnNumber->SetText({});
}

void IconFace::NameAhead(float least, float most) {
  if (auto* cross = Ekis->Find<ui::Widget>()) cross->NameAhead(least, most);
}

void IconFace::viewProfile() {
  if (!cid.empty()) Service<session::MenuHub>().OpenProfile(cid);
}

}  // namespace craterwind::fighter_presentation
