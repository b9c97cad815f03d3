#pragma once
// Multiplies the world's scroll speed while it runs. The change is relative, so overlapping boosts
// compound and undo themselves in any order.
#include <string>

#include "platforms/BaseBoost.h"

namespace nilo {

class SpeedBoosts : public BaseBoost {
public:
    float speedfactor = 1.5f;  // designer-set: above 1 speeds the level up, below 1 slows it down

protected:
    void EnableBoostLogic() override;
    void DisableBoostLogic() override;

private:
    bool FactorUsable();
    std::string FactorText() const;
    bool reported_ = false;
};

}  // namespace nilo
