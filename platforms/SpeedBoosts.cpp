/*
 * Scales the level speed by a factor when a boost starts and divides the same factor out when it
 * ends. Both steps pass the same check, so a factor refused at the start is refused at the end
 * too.
 */
#include "platforms/SpeedBoosts.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(SpeedBoosts) { type.Base("BaseBoost").Field("speedfactor", &SpeedBoosts::speedfactor); }

std::string SpeedBoosts::FactorText() const {
    std::ostringstream text;
    text << speedfactor;
    return text.str();
}

bool SpeedBoosts::FactorUsable() {
    // A factor of 0 would stop the world for good (and the undo would divide by zero).
    if (std::isfinite(speedfactor) && speedfactor > 0) return true;
    // Both steps ask on every boost, so the flag limits the error to one per component.
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("SpeedBoosts on '" + Object().Name() + "': speedfactor " + FactorText() +
                           " is not a positive number; the boost leaves the level speed alone");
    }
    return false;
}

void SpeedBoosts::EnableBoostLogic() {
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (!lm || !FactorUsable()) return;
    // At speed 8, factors 1.5 and 0.5 give 12, then 6; ending the first gives 4, ending the second
    // 8.
    lm->SetLevelSpeed(lm->LevelSpeed() * speedfactor);
}

void SpeedBoosts::DisableBoostLogic() {
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (!lm || !FactorUsable()) return;
    lm->SetLevelSpeed(lm->LevelSpeed() / speedfactor);
}

}  // namespace nilo
