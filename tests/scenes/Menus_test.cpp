// The level grid built from a catalogue and the saved progress, and the main menu's back key, with
// the game's own level-button and row templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/web_pages.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "scenes/LevelGridElementUI.h"
#include "scenes/MenuUI.h"
#include "scenes/ProgressManager.h"
#include "scenes/ZorimSceneManager.h"
#include "scenes/scenes_fixture.h"

namespace {

// Returns the whole text of a file under the source tree's assets folder. A file that can't be
// opened gives an empty string and no error here, so a renamed template shows up later, as a grid
// that fails to build or a text that doesn't match.
std::string GameAsset(const std::string& rel) {
    std::ifstream f(std::string(NILO_SOURCE_DIR) + "/assets/" + rel);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Everything is written to disk before the engine starts: the constructor lays down the shared
// files, the test adds its catalogue and perhaps another version of a scene, and only then do
// OpenGrid or StartEngine run. Expected level IDs are positions in that catalogue, counted from 0,
// so inserting an entry shifts all those after it.
class MenusTest : public testsupport::ScenesFixture {
protected:
    MenusTest() {
        for (const char* t : {"templates/LevelGridElement.json", "templates/LevelGridRow.json", "templates/LevelGridHeading.json",
                              "localization/en.json", "build_settings.json"})
            assets.Write(t, GameAsset(t));
        // With English as the sole enabled language, the headings and hints can be compared with
        // fixed English strings from the copied en.json.
        assets.Write("localization/languages.json", R"({"enabled": ["en"]})");
        // The two managers live in this scene and not in the menu scene, so OpenGrid has to pass
        // through here first.
        WriteScene("FirstScene", R"([{"id": "sm", "name": "SceneManager", "components": [{"type": "ZorimSceneManager"}]},
            {"id": "pm", "name": "ProgressManager", "components": [{"type": "ProgressManager", "scenes": "Scenes"}]}])");
        // The default grid has its locks on; a test that needs another one calls WriteGrid again
        // before OpenGrid.
        WriteGrid(false);
    }
    // Both extras are pasted into the JSON as they are, so each must begin with a comma:
    // extraFields continues the LevelGridUI component, extraObjects continues the scene's list of
    // objects after it.
    void WriteGrid(bool allUnlocked, const std::string& extraFields = "", const std::string& extraObjects = "") {
        WriteScene("Level Load Menu", std::string(R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
            {"id": "grid", "name": "Grid", "parent": "canvas", "components": [{"type": "UIRect", "sizeDelta": [1000, 400]}, {"type": "VerticalLayout", "childAlignment": 1}]},
            {"id": "ui", "name": "Level Menu", "components": [{"type": "LevelMenuUI"}, {"type": "LevelGridUI", "gridElement": "LevelGridElement",
              "gridRow": "LevelGridRow", "grid": "grid")") + extraFields + R"(, "isAllUnlocked": )" + (allUnlocked ? "true" : "false") + "}]}" +
                                          extraObjects + "]");
    }
    // Starts the game, lets the test change the progress, then opens the grid.
    void OpenGrid(const std::function<void(nilo::ProgressManager&)>& progress = {}) {
        StartEngine();
        Open("FirstScene");
        // Progress is changed while FirstScene is up, before the menu is requested, so that the
        // buttons are built from it. Without a callback the grid shows the progress of a new game.
        if (progress) progress(*nilo::ProgressManager::_singleton);
        nilo::ZorimSceneManager::LoadLevelMenu();
        Frames(2);
    }
    // A plain copy of what one button shows, so tests can compare values without holding on to
    // scene objects. levelID is the catalogue index, not the number on the button.
    struct Shown {
        std::string name, text;
        int levelID;
        bool interactable, locked;
        int stars, filled;
    };
    // Takes each child of the grid as a row and each child of a row as a level button. A button
    // without a LevelGridElementUI would be a null dereference, and a heading, which has no
    // children, would come out as an empty row.
    std::vector<std::vector<Shown>> Rows() {
        std::vector<std::vector<Shown>> rows;
        for (auto* row : engine->Find("Grid")->GetTransform().Children()) {
            rows.emplace_back();
            for (auto* b : row->Children()) {
                auto* e = b->Object().GetComponent<nilo::LevelGridElementUI>();
                Shown s{b->Object().Name(), e->levelText->text, e->levelID, e->levelButton->interactable,
                        e->lockImage->Object().ActiveSelf(), 0, 0};
                for (auto& star : e->stars) {
                    // Stars that are switched off don't count, which is how a locked level ends up
                    // with 0 stars while an open but unplayed one has 3 stars and 0 filled.
                    if (!star->Object().ActiveSelf()) continue;
                    ++s.stars;
                    // A star is filled when its first child is switched on, so the template must
                    // give every visible star at least one child.
                    if (star->GetTransform().Children().front()->Object().ActiveSelf()) ++s.filled;
                }
                rows.back().push_back(s);
            }
        }
        return rows;
    }
};

TEST_F(MenusTest, GridNumbersLevelsInCatalogueOrderAndLocksThoseAfterTheLastOpened) {
    // Indices: Level A is 3, Level B 4, Intro X 5 and Level C 6.
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}, {"Level B", 2}, {"Intro X", 3}, {"Level C", 2}});
    OpenGrid([](nilo::ProgressManager& pm) {
        pm.UpdateLevelBest(3, true, true, 5, 5, 1, 2);
        pm.UnlockLevel(4);
    });
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    struct Want {
        std::string name, text;
        int levelID;
        bool open;
        int stars, filled;
    };
    // The third button is named "3" but has levelID 6, because the intro takes index 5 and no
    // number. Being locked, it shows no text, though its object still carries the number as its
    // name.
    const Want want[] = {{"1", "1", 3, true, 3, 2}, {"2", "2", 4, true, 3, 0}, {"3", "", 6, false, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const Shown& s = rows[0][i];
        EXPECT_EQ(s.name, want[i].name);
        EXPECT_EQ(s.text, want[i].text) << i;
        EXPECT_EQ(s.levelID, want[i].levelID) << i;
        EXPECT_EQ(s.interactable, want[i].open) << i;
        EXPECT_EQ(s.locked, !want[i].open) << i;
        EXPECT_EQ(s.stars, want[i].stars) << i;
        EXPECT_EQ(s.filled, want[i].filled) << i;
    }
    // Pressing an open level requests it through the loading scene.
    rows.clear();
    engine->Find("2")->GetComponent<nilo::LevelGridElementUI>()->OnElementPressed();
    // Level B is listed without an intro, so the level itself is the single scene queued.
    ASSERT_EQ(nilo::ZorimSceneManager::nextScenesData.size(), 1u);
    EXPECT_EQ(nilo::ZorimSceneManager::nextScenesData[0].sceneData->scene.SceneName(), "Level B");
}

// The tutorial comes first but has its mark instead of a number, so the button numbered 1 starts
// "Level 1", as the level's own name says.
TEST_F(MenusTest, TheTutorialShowsItsMarkAndTheNumbersStartWithTheLevelAfterIt) {
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Tutorial", 2}, {"Level 1", 2}, {"Level 2", 2}});
    // Index 4 is Level 1, so the tutorial at 3 and Level 1 are open and Level 2 at 5 stays locked.
    OpenGrid([](nilo::ProgressManager& pm) { pm.UnlockLevel(4); });
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> names, texts;
    for (const Shown& s : rows[0]) names.push_back(s.name), texts.push_back(s.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Tutorial", "1", "2"}));
    // The two empty texts have different causes: the tutorial is open but shows its mark, while
    // Level 2 is locked.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "1", ""}));
    auto* tutorial = engine->Find("Tutorial")->GetComponent<nilo::LevelGridElementUI>();
    EXPECT_EQ(tutorial->levelID, 3);
    ASSERT_TRUE(tutorial->tutorialMark);
    EXPECT_TRUE(tutorial->tutorialMark->Object().ActiveSelf());
    for (const char* numbered : {"1", "2"})
        EXPECT_FALSE(engine->Find(numbered)->GetComponent<nilo::LevelGridElementUI>()->tutorialMark->Object().ActiveSelf())
            << numbered;
    engine->Find("1")->GetComponent<nilo::LevelGridElementUI>()->OnElementPressed();
    ASSERT_EQ(nilo::ZorimSceneManager::nextScenesData.size(), 1u);
    EXPECT_EQ(nilo::ZorimSceneManager::nextScenesData[0].sceneData->scene.SceneName(), "Level 1");
}

TEST_F(MenusTest, TwelveLevelsMakeRowsOfFiveFiveAndTwoAndAllUnlockedOpensEveryOne) {
    std::vector<testsupport::CatalogueItem> items{{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}};
    for (int i = 1; i <= 12; ++i) items.push_back({"Level " + std::to_string(i), 2});
    WriteCatalogue(items);
    // No gridWidth is given, so the rows of five come from the grid's own default.
    WriteGrid(true);
    // No level is unlocked through the progress here, so the open buttons are due to isAllUnlocked
    // alone.
    OpenGrid();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 5u);
    EXPECT_EQ(rows[1].size(), 5u);
    EXPECT_EQ(rows[2].size(), 2u);
    EXPECT_EQ(rows[2][1].text, "12");
    for (auto& row : rows)
        for (auto& s : row) EXPECT_TRUE(s.interactable && !s.locked) << s.name;
}

TEST_F(MenusTest, EachWorldComesUnderItsHeadingOnRowsOfItsOwnAndTheLockFollowsTheCatalogueAcrossWorlds) {
    // World 1 fills one row and spills onto a second; world 2 starts a row of its own; an intro
    // between the worlds takes an index and no button; the final scene is in no world.
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1},
                    {"Tutorial", 2, -1, 1}, {"Level 1", 2, -1, 1}, {"Level 2", 2, -1, 1}, {"Level 3", 2, -1, 1},
                    {"Level 4", 2, -1, 2}, {"Level 5", 2, -1, 2}, {"Final", 0}, {"Intro Y", 3}});
    // With three buttons to a row, the four levels of world 1 split into 3 + 1.
    WriteGrid(false, R"(, "gridWidth": 3, "gridHeading": "LevelGridHeading")");
    // Finishing the last level of world 1 opened the first of world 2.
    OpenGrid([](nilo::ProgressManager& pm) { pm.UnlockLevel(7); });
    // Each child of the grid becomes one string: its object name, then a heading's text or the
    // levelIDs of its buttons, with "L" after those that can't be pressed. Thus "7 8L" means Level
    // 4 is open and Level 5 is locked.
    std::vector<std::string> shown;
    for (auto* child : engine->Find("Grid")->GetTransform().Children()) {
        std::string line = child->Object().Name() + ":";
        if (auto* text = child->Object().GetComponent<engine::UIText>()) line += " " + text->text;
        for (auto* b : child->Children()) {
            auto* e = b->Object().GetComponent<nilo::LevelGridElementUI>();
            line += " " + std::to_string(e->levelID) + (e->levelButton->interactable ? "" : "L");
        }
        shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"World 1: World 1 · The windy dusk", "Row(Clone): 3 4 5", "Row(Clone): 6",
                                               "World 2: World 2 · The frozen dawn", "Row(Clone): 7 8L"}));
    // Three entries precede the tutorial and the tutorial takes no number, so the number is the
    // index minus 3: 7 gives 4.
    EXPECT_EQ(engine->Find("4")->GetComponent<nilo::LevelGridElementUI>()->levelID, 7)
        << "numbers run on across worlds, and the button numbered 4 starts \"Level 4\"";
    // Full rows and short ones alike stand centred on their row.
    for (auto* child : engine->Find("Grid")->GetTransform().Children()) {
        const auto& buttons = child->Children();
        if (buttons.empty()) continue;
        const engine::Rect row = child->Object().GetComponent<engine::UIRect>()->CanvasRect();
        const engine::Rect first = buttons.front()->Object().GetComponent<engine::UIRect>()->CanvasRect();
        const engine::Rect last = buttons.back()->Object().GetComponent<engine::UIRect>()->CanvasRect();
        // The gap left of the first button must equal the gap right of the last, within half a
        // unit; this covers rows of 3, 1 and 2 buttons.
        EXPECT_NEAR(first.x - row.x, row.x + row.w - (last.x + last.w), 0.5f) << buttons.size() << " buttons";
    }
}

TEST_F(MenusTest, ATapOnALockedLevelSaysHowToOpenItForAMomentAndStartsNothing) {
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}, {"Level B", 2}});
    WriteGrid(false, "", R"(, {"id": "hint", "name": "Hint", "parent": "canvas", "components": [{"type": "UIRect", "sizeDelta": [600, 50]},
        {"type": "UIText"}, {"type": "LocalizedText", "key": "levels.locked"}, {"type": "LockedLevelHint", "showTime": 1, "fadeTime": 0.5}]})");
    OpenGrid();
    // The scene text lists no CanvasGroup for the hint, so finding one shows that it was added
    // once the scene was loaded. Find sees active objects only, so the hint stays active and is
    // hidden by its alpha alone.
    auto* hint = engine->Find("Hint")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(hint) << "the hint fades through a group of its own";
    EXPECT_EQ(hint->alpha, 0);
    auto click = [&](const std::string& level) {
        // The click goes to the element's own pointer handler and not to OnElementPressed, since
        // the hint has to answer where the button can't be pressed.
        engine->Find(level)->GetComponent<nilo::LevelGridElementUI>()->OnPointerClick({});
        Frames(2);
    };
    click("2");
    EXPECT_EQ(hint->alpha, 1);
    EXPECT_EQ(engine->Find("Hint")->GetComponent<engine::UIText>()->text, "Finish the level before this one to open it.");
    EXPECT_TRUE(nilo::ZorimSceneManager::nextScenesData.empty()) << "a locked level is not requested";
    // With the 2 frames inside click this is 77 frames, about 1.28 s, between the end of showTime
    // at 1 s and the end of the fade at 1.5 s.
    Frames(75);  // 1.25 s: fading
    EXPECT_GT(hint->alpha, 0);
    EXPECT_LT(hint->alpha, 1);
    // Now 107 frames, about 1.78 s, past the end of the fade. The hint has to be at 0 here, or the
    // check on the open level below would prove nothing.
    Frames(30);
    EXPECT_EQ(hint->alpha, 0);
    click("1");
    EXPECT_EQ(hint->alpha, 0) << "an open level says nothing";
}

TEST_F(MenusTest, BackKeyInTheMainMenuWalksRatePopupQuitPopupAndBack) {
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}});
    for (bool withRate : {true, false}) {
        // Both variants share this beginning and differ in the ending, which either names a rating
        // popup and adds its object or closes the component without one.
        WriteScene("Main Menu", std::string(R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
            {"id": "main", "name": "Main", "parent": "canvas", "components": [{"type": "UIRect"}]},
            {"id": "quit", "name": "Quit", "parent": "canvas", "components": [{"type": "UIRect"}]},
            {"id": "ui", "name": "Menu", "components": [{"type": "MenuUI", "mainMenuPanel": "main", "quitPopup": "quit")") +
                               (withRate ? R"(, "testRatePopup": "rate"}]}, {"id": "rate", "name": "Rate", "parent": "canvas", "components": [{"type": "UIRect"}]}])"
                                         : "}]}]"));
        StartEngine();
        Open("Main Menu");
        Frames(1);
        // Joins the names of all active panels, so two left on together would read "Main+Quit" and
        // fail; the single names expected below also prove that each panel replaces the one
        // before.
        auto showing = [&] {
            std::string s;
            for (const char* n : {"Main", "Quit", "Rate"})
                if (engine->Find(n)) s += std::string(s.empty() ? "" : "+") + n;
            return s;
        };
        std::vector<std::string> seen{showing()};
        for (int i = 0; i < 3; ++i) {
            // Key down and key up get a frame each, so every round of the loop counts as a
            // separate press.
            engine::InputSystem::Of(*engine)->State().QueueKey(engine::Key::Escape, true);
            Frames(1);
            engine::InputSystem::Of(*engine)->State().QueueKey(engine::Key::Escape, false);
            Frames(1);
            seen.push_back(showing());
        }
        // With the rating popup the walk has three stops and three presses end at the main panel;
        // without it there are two, so the third press opens the quit popup again.
        if (withRate)
            EXPECT_EQ(seen, (std::vector<std::string>{"Main", "Rate", "Quit", "Main"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"Main", "Quit", "Main", "Quit"}));
    }
}

TEST_F(MenusTest, RateOpensTheStorePageOfTheBuildSettings) {
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}});
    // The menu has no panels or popups here, so the button must work without them.
    WriteScene("Main Menu", R"([{"id": "ui", "name": "Menu", "components": [{"type": "MenuUI"}]}])");
    StartEngine();
    Open("Main Menu");
    engine->FindComponent<nilo::MenuUI>()->OnRateButtonPressed();
    // The requested pages are read back from the engine, and exactly one is expected for one
    // press. Its address depends on the build_settings.json that the constructor copied.
    const auto& opened = engine::WebPages::Of(*engine).Requested();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.nilo.game");
}

}  // namespace
