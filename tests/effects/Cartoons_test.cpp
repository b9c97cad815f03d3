// The game's own cartoons, as the catalogue lists them: each loads quietly, tells its story in four
// to six whole-screen pictures (drawn undistorted: a picture's shapes stay inside its 12.8 x 7.2
// frame), gives every picture its particle look, and has every caption in every language.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "effects/CartoonImagesSwitcher.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/localization/localization.h"
#include "engine/localization/localized_text.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_library.h"
#include "scenes/SceneManagerData.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

using namespace nilo;

namespace {

// Feeds the parameterised suite, so it reads the catalogue straight from the asset folder with no
// engine running. If the catalogue cannot be loaded, the list is empty.
std::vector<std::string> CatalogueIntros() {
    SceneManagerData catalogue;
    std::string error;
    std::vector<std::string> out;
    if (!SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) return out;
    for (const SceneData& d : catalogue.sceneList)
        if (d.sceneType == SceneType::Intro) out.push_back(d.scene.SceneName());
    return out;
}

// An empty list would give the suite below no cartoon to run on, so this plain test is what fails
// when the catalogue is missing or lists too few.
TEST(Cartoons, TheCatalogueHasACartoonForEachOfTheFirstTwoWorlds) {
    const std::vector<std::string> intros = CatalogueIntros();
    EXPECT_GE(intros.size(), 2u);
}

// Its own data folder: switching languages writes the choice to the preferences store.
class CartoonTest : public testsupport::GameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    CartoonTest() {
        engine::EngineOptions options;
        options.dataDir = data.Path();
        // The base fixture has already made an engine. It is destroyed before its replacement is
        // built, so the two never exist side by side; data is a member and is ready by the time
        // this body runs.
        engine.reset();
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions(options));
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(nilo::InstallSystems(*engine, nilo::SystemProfile::Logic(), error)) << error;
    }
    testsupport::TempDir data;
};

TEST_P(CartoonTest, LoadsQuietlyWithWholeScreenPicturesAParticleLookEachAndEveryCaptionInEveryLanguage) {
    // Set up before the load and read at the very end, so it covers loading, the first frames and
    // the language switches.
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(engine->Loader().LoadSceneNow(GetParam(), engine::LoadMode::Single, &error)) << error;
    Frames(2);
    auto story = engine->FindComponents<CartoonImagesSwitcher>(true);
    ASSERT_EQ(story.size(), 1u);
    const std::vector<Frame>& frames = story[0]->frames;
    EXPECT_GE(frames.size(), 4u);
    EXPECT_LE(frames.size(), 6u);
    // Pictures and particle looks are two separate lists, so adding a picture to a cartoon means
    // adding a look as well.
    EXPECT_EQ(story[0]->props.size(), frames.size()) << "a particle look for every picture";

    std::set<std::string> pictures;
    std::vector<std::string> keys;
    for (const Frame& f : frames) {
        ASSERT_TRUE(f.image);
        const engine::Sprite* sprite = engine::SpritesOf(*engine).Find(f.image->sprite);
        ASSERT_TRUE(sprite) << "no sprite '" << f.image->sprite << "'";
        // insert reports false in second when the name is already in the set, which is how a
        // repeated picture is caught.
        EXPECT_TRUE(pictures.insert(f.image->sprite).second) << f.image->sprite << " shown twice";
        // The bounds grow with the shapes: one reaching 0.1 past the side would make them 12.9
        // wide, and fitting that to the screen would distort the picture.
        EXPECT_NEAR(sprite->bounds.w, 12.8f, 1e-3f) << f.image->sprite << ": a shape sticks out, the picture is squeezed";
        EXPECT_NEAR(sprite->bounds.h, 7.2f, 1e-3f) << f.image->sprite << ": a shape sticks out, the picture is squeezed";
        for (const auto& caption : f.texts) {
            ASSERT_TRUE(caption);
            auto* text = caption->GetComponent<engine::LocalizedText>();
            ASSERT_TRUE(text) << caption->Name() << " is not translated";
            // Keys are gathered over all pictures first, so that the language loop below switches
            // once per language and not once per caption.
            keys.push_back(text->key);
        }
    }
    // With no keys the loops below would pass without checking a caption.
    EXPECT_FALSE(keys.empty());

    engine::Localization& languages = engine::Localization::Of(*engine);
    for (const std::string& language : languages.EnabledLanguages()) {
        ASSERT_TRUE(languages.SetCurrentLanguage(language));
        // A fresh set for each language: two languages may share a wording, but two captions
        // within one may not. A key used twice in a cartoon fails here as well.
        std::set<std::string> seen;
        for (const std::string& key : keys) {
            const std::string shown = languages.Text(key);
            // Getting the key itself back is taken as the sign that the language has no text for
            // it.
            EXPECT_NE(shown, key) << language << ": no text for " << key;
            EXPECT_TRUE(seen.insert(shown).second) << language << ": two captions read \"" << shown << "\"";
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CartoonTest, ::testing::ValuesIn(CatalogueIntros()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold letters, digits and underscores, so spaces and
                             // punctuation are dropped: "World 1" would become "World1". Names
                             // must also be unique, so two scenes that differ only in dropped
                             // characters would clash.
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
