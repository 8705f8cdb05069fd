// What an item is called and how it is described. An unknown one has empty texts.
#pragma once

#include <string_view>

#include "items/model/item.h"

namespace craterwind::items {

std::string_view ItemName(const Item& item);
std::string_view ItemDescription(const session::SyncedConfig& config, const Item& item);

}  // namespace craterwind::items
