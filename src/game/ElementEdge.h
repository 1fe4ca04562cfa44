#pragma once
// The element edge: earth beats water, water beats fire, fire beats wind, wind
// beats earth, and light and dark beat each other (so light against dark is an
// edge for both sides). "none" and unknown names beat nothing.
#include <string_view>

bool elementBeats(std::string_view attacker, std::string_view defender);
