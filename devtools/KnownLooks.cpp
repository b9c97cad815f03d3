/*
 * Turns a picture's name into its meaning for the run by searching one fixed table.
 */
#include "devtools/KnownLooks.h"

#include <array>
#include <utility>

namespace nilo {

KnownLook LookOf(std::string_view look) {
    // The count is part of the type: adding a row without raising 14 does not compile.
    static constexpr std::array<std::pair<std::string_view, KnownLook>, 14> kLooks{{
        {"nilo", KnownLook::Heroine},
        {"pf_plate", KnownLook::Plate},
        {"pk_basic_plate", KnownLook::Plate},
        {"pk_cracked_plate", KnownLook::Cracked},
        {"pk_ice_plate", KnownLook::Slippery},
        {"pk_glue_plate", KnownLook::Slippery},
        {"pf_ground", KnownLook::FixedGround},
        {"pk_teleport_pad", KnownLook::Pad},
        {"pk_propeller_base", KnownLook::Pad},
        {"pf_spire", KnownLook::Thorns},
        {"collectable_snowflake", KnownLook::Snowflake},
        {"pk_tornado_body", KnownLook::Tornado},
        {"pk_updraft", KnownLook::Updraft},
        {"pk_teleport_exit", KnownLook::ExitMark},
    }};
    // Names must match whole and in case: "pf_plate" is a Plate, but "pf_plate2" falls through to
    // Other.
    for (const auto& [name, meaning] : kLooks)
        if (name == look) return meaning;
    return KnownLook::Other;
}

}  // namespace nilo
