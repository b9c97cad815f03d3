// The note that progress is not being saved, on the real game host and level: shown once, in the
// player's language, when a save fails, and never when saving works.
#include <gtest/gtest.h>

#include "engine/localization/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_text.h"
#include "support/hosted_game.h"
#include "support/temp_dir.h"
#include "ui/SaveFailureNotice.h"

using namespace nilo;

namespace {

struct NoticeSeen {
    float alpha = -1;
    bool shown = false;
    std::string text;
};

// Starts Level 1 in French on `dataDir` and plays `frames` frames.
NoticeSeen PlayLevelOne(const std::string& dataDir, int frames) {
    GameHostOptions options;
    options.dataDir = dataDir;
    testsupport::HostedGame game(options);
    engine::Engine& e = game.Engine();
    EXPECT_TRUE(engine::Localization::Of(e).SetCurrentLanguage("French"));
    game.Open("Level 1");
    game.Frames(frames);
    NoticeSeen run;
    auto* notice = e.FindComponent<SaveFailureNotice>();
    EXPECT_TRUE(notice) << "the host brings the notice";
    if (!notice) return run;
    run.shown = notice->Shown();
    run.alpha = notice->GetComponent<engine::CanvasGroup>()->alpha;
    if (auto* text = e.Find("Save Failure Text")) run.text = text->GetComponent<engine::UIText>()->text;
    return run;
}

TEST(SaveFailureNotice, TellsThePlayerOnceInTheirLanguageWhenProgressIsNotSaved) {
    testsupport::TempDir dir;
    dir.Write("not-a-folder", "x");
    const NoticeSeen failing = PlayLevelOne(dir.File("not-a-folder"), 10);
    EXPECT_TRUE(failing.shown);
    EXPECT_EQ(failing.alpha, 1.0f);
    EXPECT_EQ(failing.text, "Ta progression n'est pas enregistrée : le jeu ne peut pas écrire dans son dossier de données.");

    const NoticeSeen saving = PlayLevelOne(dir.File("data"), 10);
    EXPECT_FALSE(saving.shown);
    EXPECT_EQ(saving.alpha, 0.0f);
}

}  // namespace
