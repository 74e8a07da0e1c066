#pragma once
// Animation state of the plant schematic, kept across hours.

namespace screen {

struct SchematicState {};

}  // namespace screen
