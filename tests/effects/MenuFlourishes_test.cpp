// The flourishes the real menu scenes carry: the main menu's Play button breathes, its moon sheds
// sparks a moment after a tap on it (through the menu camera, as a finger would), and the loading
// scene's snowflake spins.
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

class MenuFlourishTest : public testsupport::GameFixture {
protected:
    MenuFlourishTest() : GameFixture(SystemProfile::LogicWithInterface()) {}
    void Open(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine->Loader().LoadSceneNow(scene, engine::LoadMode::Single, &error)) << error;
        Frames(1);
    }
    // The copy of the sparkle template, if one was made.
    engine::SceneObject* Sparkle() {
        for (auto* p : engine->FindComponents<engine::ParticleSystem>())
            if (p->Object().Name().rfind("Moon Sparkle", 0) == 0) return &p->Object();
        return nullptr;
    }
};

TEST_F(MenuFlourishTest, PlayBreathesAndTheMoonShedsSparksAMomentAfterATap) {
    Open("Main Menu");
    float lo = 10, hi = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const float s = Find("Play")->GetTransform().LocalScale().x;
        lo = std::min(lo, s), hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    EXPECT_NEAR(hi, 1.06f, 0.01f);

    engine::SceneObject* moon = Find("Moon");
    ASSERT_TRUE(moon);
    engine::Camera* camera = Find("Menu Camera")->GetComponent<engine::Camera>();
    const engine::Vec3 at = camera->WorldToScreenPoint(moon->GetTransform().Position());
    engine::InputState& input = engine::InputSystem::Of(*engine)->State();
    input.QueuePointer({engine::PointerPhase::Down, 0, {at.x, at.y}});
    input.QueuePointer({engine::PointerPhase::Up, 0, {at.x, at.y}});
    Seconds(0.3);
    EXPECT_FALSE(Sparkle());
    Seconds(0.2);
    engine::SceneObject* sparkle = Sparkle();
    ASSERT_TRUE(sparkle) << "the tap on the moon set nothing off";
    EXPECT_NEAR(sparkle->GetTransform().Position().x, moon->GetTransform().Position().x, 0.01f);
    EXPECT_NEAR(sparkle->GetTransform().Position().y, moon->GetTransform().Position().y, 0.01f);
}

TEST_F(MenuFlourishTest, TheLoadingSnowflakeSpins) {
    Open("Loader");
    const float before = Find("Loading Snowflake")->GetTransform().LocalRotation();
    Frames(30);
    EXPECT_NEAR(Find("Loading Snowflake")->GetTransform().LocalRotation() - before, -60, 0.5f);
}

}  // namespace
