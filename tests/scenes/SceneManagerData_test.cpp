// Lookups on the scene catalogue.
#include "scenes/SceneManagerData.h"

#include <gtest/gtest.h>

namespace {

nilo::SceneManagerData Catalogue(const std::string& json) {
    nilo::SceneManagerData data;
    std::string error;
    EXPECT_TRUE(nilo::SceneManagerData::Parse("Scenes.json", json, data, error)) << error;
    return data;
}

TEST(SceneCatalogue, ALoadedLevelIsKnownByItsWholeNameNotByAPrefixOfIt) {
    auto c = Catalogue(R"({"sceneList": [
        {"scene": {"sceneName": "FirstScene"}, "sceneType": 0},
        {"scene": {"sceneName": "Level 1"}, "sceneType": 2},
        {"scene": {"sceneName": "Level 10"}, "sceneType": 2},
        {"scene": {"sceneName": "Main Menu"}, "sceneType": 0},
        {"scene": {"sceneName": "Loader"}, "sceneType": 1}]})");
    // "Level 1" stands first and is contained in "Level 10": a finish of Level 10 must not be
    // stored as one of Level 1.
    EXPECT_EQ(c.LevelIndexOfPath("scenes/Level 10.json"), 2);
    EXPECT_EQ(c.LevelIndexOfPath("scenes/Level 1.json"), 1);
    EXPECT_EQ(c.LevelIndexOfPath("scenes/Main Menu.json"), -1) << "only levels have an id";
    EXPECT_EQ(c.LevelIndexOfPath("scenes/Level 100.json"), -1);
    // Searches by a text take the first scene that contains it.
    EXPECT_EQ(c.IndexContaining("Level 1"), 1);
    EXPECT_EQ(c.MainMenuIndex(), 3);
    EXPECT_EQ(c.LoaderIndex(), 4);
}

TEST(SceneCatalogue, LevelsNameTheirWorldAndAnIntroByItsScene) {
    // Intros stand at the end, so adding levels never moves an index that a level relies on;
    // naming the intro by its scene keeps that reference right when items are inserted before it.
    auto c = Catalogue(R"({"sceneList": [
        {"scene": {"sceneName": "FirstScene"}, "sceneType": 0},
        {"scene": {"sceneName": "Level 1"}, "sceneType": 2, "world": 1, "intro": "Intro Dusk"},
        {"scene": {"sceneName": "Level 2"}, "sceneType": 2, "world": 2, "intro": 4},
        {"scene": {"sceneName": "Final"}, "sceneType": 0},
        {"scene": {"sceneName": "Intro Dusk"}, "sceneType": 3}]})");
    EXPECT_EQ(c.sceneList[1].world, 1);
    EXPECT_EQ(c.sceneList[2].world, 2);
    EXPECT_EQ(c.sceneList[3].world, 0) << "outside the worlds";
    EXPECT_EQ(c.sceneList[1].intro, 4);
    EXPECT_EQ(c.sceneList[2].intro, 4);
}

TEST(SceneCatalogue, BadItemsAreNamedWithTheirIndex) {
    struct Case {
        std::string json, message;
    };
    for (const Case& c : {Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "sceneType": 7}]})", "item 0, field 'sceneType'"},
                          // Whole numbers beyond an int are out of range, not cut down to one that fits.
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "sceneType": 4294967298}]})", "item 0, field 'sceneType'"},
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "intro": 4294967296}]})", "item 0, field 'intro'"},
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "intro": 5}]})", "item 0, field 'intro'"},
                          Case{R"({"sceneList": [{"scene": {}}]})", "item 0, field 'scene'"},
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}}, {"scene": {"sceneName": "B"}, "intro": "Intro 2"}]})",
                               "item 1, field 'intro': no item has the scene 'Intro 2'"},
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "world": -1}]})", "item 0, field 'world'"},
                          Case{R"({"sceneList": [{"scene": {"sceneName": "A"}, "world": "2"}]})", "item 0, field 'world'"},
                          Case{R"({"scenes": []})", "\"sceneList\""}}) {
        nilo::SceneManagerData data;
        std::string error;
        EXPECT_FALSE(nilo::SceneManagerData::Parse("Scenes.json", c.json, data, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
