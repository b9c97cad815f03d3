/*
 * Holds the fixed strings as inline statics, so the source files that include them share one
 * object of each, while the two store pages are functions that ask the build settings when called.
 */
#pragma once
// Tags, scene and object names and saved-game keys shared by the whole game.
#include <string>

namespace nilo {

struct GlobalParams {
    static inline const std::string TAG_PLAYER = "Player";
    static inline const std::string TAG_PLATFORMS = "Platform";
    static inline const std::string TAG_DEADLY = "Deadly";
    static inline const std::string TAG_FINISH = "Finish";
    static inline const std::string TAG_IGNORED_SPRITE = "Ignored";
    static inline const std::string LEVELS_PLAY = "Play";
    static inline const std::string SCENE_MAIN_MENU = "Main Menu";
    static inline const std::string SCENE_FINAL = "Intro7.1";
    static inline const std::string SCENE_FIRST = "FirstScene";
    static inline const std::string SCENE_LEVELS_MENU = "Level Load Menu";
    static inline const std::string SCENE_LOADER = "Loader";
    static inline const std::string SCENE_TUTORIAL = "Tutorial";
    static inline const std::string CAMERA_PLATFORM_NAME = "Platform Camera";
    static inline const std::string CAMERA_MAIN_NAME = "Level Camera";
    static inline const std::string NAME_PLAYER = "Nilo";
    // A stored value stays under the text it was written with, so changing a key's text cuts it
    // off from existing saves.
    static inline const std::string SAVE_PARAMS_LEVELSDATA = "levelsData";
    static inline const std::string SAVE_PARAMS_CONSENT = "isConsent";
    static inline const std::string SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT = "losePanelUITutorial";
    // Store pages of the app for the two mobile platforms.
    static const std::string& URL_MARKET_ANDROID();
    // The reference leads to the string the build settings hold, not to a copy made for the
    // caller.
    static const std::string& URL_MARKET_IOS();
};

}  // namespace nilo
