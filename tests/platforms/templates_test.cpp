// Every template of the platform kinds and boosts loads, draws only sprites that exist, runs its state
// machine, and carries the behaviour it is named for.
#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "placement/Platform.h"
#include "platforms/BasicPlatform.h"
#include "platforms/BlockerBoost.h"
#include "platforms/Bouncer.h"
#include "platforms/BouncerPlatform.h"
#include "platforms/CrackedPlatfrom.h"
#include "platforms/FireEatingFX.h"
#include "platforms/IcePlatfroms.h"
#include "platforms/PropellerPlatform.h"
#include "platforms/SpeedBoosts.h"
#include "platforms/TeleportFX.h"
#include "platforms/TeleportPlatform.h"
#include "platforms/platform_fixture.h"

using namespace nilo;

namespace {

// One row of the table: the test places the template called name, runs hasBehaviour on the
// resulting object, and compares pickable with the presence of a Platform. The check is a
// std::function so that the generic Has<T>() and the hand-written lambdas fit in the same row
// type.
struct TemplateCase {
    const char* name;
    std::function<bool(engine::SceneObject&)> hasBehaviour;
    bool pickable;  // a platform the strip offers
};

// Gives a check that passes when a T is found anywhere in the placed object's hierarchy. Templates
// whose parts must also be wired to each other use their own lambda instead.
template <class T>
std::function<bool(engine::SceneObject&)> Has() {
    return [](engine::SceneObject& o) { return o.GetComponentInChildren<T>(true) != nullptr; };
}

class KindTemplateTest : public testsupport::PlatformFixture, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(KindTemplateTest, LoadsCompleteAndDrawsOnlyKnownSprites) {
    const TemplateCase& c = GetParam();
    // Capturing starts before Place, so a warning logged while the template loads counts in the
    // final check, not just one from the frames after it.
    engine::LogCapture log;
    engine::SceneObject* o = Place(c.name, {10, 3, 0});
    ASSERT_TRUE(o);
    Frames(2);
    EXPECT_TRUE(c.hasBehaviour(*o));
    // A template without sprite renderers passes this loop without a check, and the animator loop
    // below works the same way.
    for (auto* s : o->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_TRUE(s->GetSprite()) << c.name << ": sprite '" << s->sprite << "' on " << s->Object().Name();
    for (auto* a : o->GetComponentsInChildren<engine::Animator>(true))
        EXPECT_TRUE(a->Machine()) << c.name << ": state machine '" << a->controller << "'";
    // Fails in both directions: a pickable kind without a Platform on its root, and an effect or
    // boost that has one.
    EXPECT_EQ(o->GetComponent<Platform>() != nullptr, c.pickable);
    if (c.pickable) {
        EXPECT_EQ(o->Tag(), "Platform");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

// A new template needs one more row here. Its name also becomes the test's name through the last
// lambda, so googletest requires it to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Templates, KindTemplateTest,
    ::testing::Values(TemplateCase{"BasicPlatform", Has<BasicPlatform>(), true},
                      TemplateCase{"CrackedPlatform", Has<CrackedPlatfrom>(), true},
                      TemplateCase{"IcePlatform", Has<IcePlatfroms>(), true},
                      TemplateCase{"IcePlatformGlue", Has<IcePlatfroms>(), true},
                      TemplateCase{"Tornado",
                                   [](engine::SceneObject& o) {
                                       auto* t = o.GetComponent<BouncerPlatform>();
                                       // The references are tested before the bouncers are
                                       // followed, so a missing one fails the case instead of
                                       // dereferencing null. Both bouncers must still be switched
                                       // off after the two frames.
                                       return t && t->bouncer1 && t->bouncer2 && t->slowDown && t->tornadoAnimation &&
                                              !t->bouncer1->Object().ActiveSelf() && !t->bouncer2->Object().ActiveSelf();
                                   },
                                   false},
                      TemplateCase{"Propeller", Has<PropellerPlatform>(), false},
                      TemplateCase{"Teleport",
                                   [](engine::SceneObject& o) {
                                       auto* fx = o.GetComponent<TeleportFX>();
                                       auto* gate = o.GetComponentInChildren<TeleportPlatform>();
                                       // Comparing with gate proves that the effect refers to the
                                       // gate inside this very copy, not merely to some gate.
                                       return fx && gate && fx->teleportPlatform == gate && fx->source && fx->destination &&
                                              gate->destination;
                                   },
                                   false},
                      TemplateCase{"SpeedBoost", Has<SpeedBoosts>(), false},
                      TemplateCase{"SpeedBoostSlow", Has<SpeedBoosts>(), false},
                      TemplateCase{"BlockerBoost",
                                   [](engine::SceneObject& o) {
                                       auto* b = o.GetComponent<BlockerBoost>();
                                       // The indicator has to be wired yet hidden, since nothing
                                       // has triggered the boost at this point.
                                       return b && b->blockIndicator && !b->blockIndicator->ActiveSelf();
                                   },
                                   false},
                      TemplateCase{"FireEatingFX",
                                   [](engine::SceneObject& o) {
                                       auto* f = o.GetComponent<FireEatingFX>();
                                       return f && f->particle;
                                   },
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
