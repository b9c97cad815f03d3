#pragma once
// A snowflake that a laid platform covers comes to rest on that platform's top. Snowflakes float in
// the band she runs through at one height; a platform laid one height higher there would hold the
// flake inside or under itself, in plain sight and out of her reach (she walks on the platform's
// top). So when a laid platform's solid box reaches over the flake's middle, the flake is lifted to
// `restHeight` above the platform's top, where she walks through it as through any flake of that
// height. Fixed ground and platforms still in the pool are left alone: the level places flakes by
// its own islands, and the pool's platforms wait away from the path.
#include "engine/core/component.h"

namespace nilo {

class SnowflakeRest : public engine::Component {
public:
    // Designer-set.
    float restHeight = 0.5f;  // units above the covering platform's top: her waist

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
