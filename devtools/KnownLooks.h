#pragma once
// The pictures of the game a player comes to know, and what each one means for her run: what she
// can stand on, what kills, what she collects, what throws or lifts her. Anything else drawn is
// backdrop and dressing.
#include <string_view>

namespace nilo {

enum class KnownLook {
    Other,
    Heroine,
    Plate,        // a platform of the strip, or a plain ledge of the level
    Cracked,      // cracked stone: gives way soon after she lands
    Slippery,     // ice or glue: no jumping from it
    FixedGround,  // the level's own ground
    Pad,          // the pads of teleports and propellers: ground, but not the path's
    Thorns,
    Snowflake,
    Tornado,
    Updraft,
    ExitMark,     // where a teleport lets her out
};

KnownLook LookOf(std::string_view look);

}  // namespace nilo
