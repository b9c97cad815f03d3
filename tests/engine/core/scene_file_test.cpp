// Scene files: what a good file builds, and one clear message for each kind of bad file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_loader.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A component with a field of each kind the scene files here set: number, flag, integer, vector,
// colour, references and a table. The defaults differ from what the tests write (2.5 against 4,
// true against false), so a field the loader skipped shows up as a failed comparison.
class Mover : public Component {
public:
    float levelSpeed = 2.5f;
    bool isMoving = true;
    int count = 0;
    Vec3 start{};
    Color tint{};
    // References are written in JSON as object ids. This one takes a bare id such as "feet", and
    // the loader must turn it into a pointer to the object built under that id.
    Ref<SceneObject> playerGO;
    // A component reference is written in two ways, both used below: a bare object id ("other":
    // "hero"), or an object naming the id and the component type.
    Ref<Mover> other;
    std::map<std::string, std::vector<int>, std::less<>> table;
};
// Registers the type under the name that "type" gives in a scene file, with one key per field. A
// key that isn't listed is refused, as the 'levelSped' case expects, so a new field of Mover can't
// be set from a file until it is added here.
NILO_COMPONENT(Mover) {
    type.Field("levelSpeed", &Mover::levelSpeed)
        .Field("isMoving", &Mover::isMoving)
        .Field("count", &Mover::count)
        .Field("start", &Mover::start)
        .Field("tint", &Mover::tint)
        .Field("playerGO", &Mover::playerGO)
        .Field("other", &Mover::other)
        .Field("table", &Mover::table);
}

// Each test gets a new folder with the Hero template in it and a new engine reading from that
// folder, so files and scenes never carry over from one test to the next. Tests write their own
// files into it before they load.
class SceneFileTest : public ::testing::Test {
protected:
    // The template is written after the engine is constructed, which works because files are read
    // when a load asks for them. Hero's root refers to its child by id and to itself by its own
    // id, so both kinds of template-local reference get exercised.
    SceneFileTest() : engine(EngineOptions{dir.Path()}) {
        dir.Write("templates/Hero.json", R"({"objects": [
            {"id": "hero", "name": "Nilo", "tag": "Player", "components": [{"type": "Mover", "count": 1, "playerGO": "feet", "other": "hero"}]},
            {"id": "feet", "name": "GroundCheck", "parent": "hero", "position": [0, -0.5]}]})");
    }
    // Loads the same bad text twice, since there are two ways to learn of a failure: through the
    // error parameter, or through the log when none is passed. The capture starts after the first
    // load, so a match can only come from the second, and both must carry the same message.
    // Returns that message for the caller to check.
    std::string LoadError(const std::string& text) {
        dir.Write("scenes/Bad.json", text);
        std::string error;
        EXPECT_FALSE(engine.Loader().LoadScene("Bad", LoadMode::Single, &error));
        LogCapture log;
        EXPECT_FALSE(engine.Loader().LoadScene("Bad", LoadMode::Single));  // without a taker: logged
        EXPECT_TRUE(log.Contains(error));
        return error;
    }
    // Must stay declared before the engine: members are built in this order, and the engine's
    // options need the folder's path. Destruction runs backwards, so the engine is gone before its
    // folder is.
    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(SceneFileTest, BuildsObjectsComponentsReferencesAndTemplateInstances) {
    dir.Write("scenes/Good.json", R"({"objects": [
        {"id": "world", "name": "World", "position": [1, 0]},
        {"id": "m", "name": "Manager", "parent": "world", "position": [2, 3], "layer": "UI",
         "components": [{"type": "Mover", "levelSpeed": 4, "isMoving": false, "start": [1, 2],
                         "tint": "#ff000080", "playerGO": "nilo", "other": {"object": "nilo", "component": "Mover"},
                         "table": {"two": [1, 2], "none": []}}]},
        {"id": "nilo", "template": "Hero", "position": [-3, 0],
         "components": [{"type": "Mover", "levelSpeed": 9}],
         "overrides": {"feet": {"position": [0, -0.6]}}}]})");
    Scene* scene = engine.Loader().LoadSceneNow("Good");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Good");
    SceneObject* m = engine.Find("Manager");
    ASSERT_NE(m, nullptr);
    // World position: the parent at (1, 0) plus the local (2, 3) gives (3, 3, 0). A loader that
    // set the position before the parent without keeping it local would fail here.
    EXPECT_EQ(m->GetTransform().Position(), (Vec3{3, 3, 0}));
    // The file names the layer "UI"; the object holds its number.
    EXPECT_EQ(m->Layer(), 5);
    Mover* mv = m->GetComponent<Mover>();
    EXPECT_EQ(mv->levelSpeed, 4);
    EXPECT_FALSE(mv->isMoving);
    EXPECT_EQ(mv->start, (Vec3{1, 2, 0}));
    // The last two hex digits are alpha: 80 is 128, so about 0.502 of full opacity.
    EXPECT_NEAR(mv->tint.a, 128 / 255.0f, 1e-6);
    // An empty list still makes an entry, so "none" must be present with no items. The expected
    // value spells out std::less<> because maps compare only when their types are the same.
    EXPECT_EQ(mv->table, (std::map<std::string, std::vector<int>, std::less<>>{{"two", {1, 2}}, {"none", {}}}));
    // The instance gives no name of its own, so it is found under the template root's name, not
    // under its id 'nilo'.
    SceneObject* nilo = engine.Find("Nilo");
    ASSERT_NE(nilo, nullptr);
    EXPECT_EQ(mv->playerGO.Get(), nilo);
    EXPECT_EQ(mv->other.Get(), nilo->GetComponent<Mover>());
    Mover* hero = nilo->GetComponent<Mover>();
    EXPECT_EQ(hero->levelSpeed, 9);  // the instance overrides the template
    EXPECT_EQ(hero->count, 1);       // the template's value stays where not overridden
    Transform* feet = nilo->GetTransform().Find("GroundCheck");
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(hero->playerGO.Get(), &feet->Object());  // template-local reference
    EXPECT_EQ(hero->other.Get(), hero);                // the template's root by its own id
    // The override replaces the template's -0.5 rather than adding to it. The instance stands at y
    // 0, so the world y is -0.6.
    EXPECT_NEAR(feet->Position().y, -0.6f, 1e-6);
    EXPECT_EQ(nilo->Tag(), "Player");
}

// A build a share at a time (the browser's background loads, between frames) against one in a go:
// the same progress, the same objects with the same references, the same refusal.
TEST_F(SceneFileTest, ASliceAtATimeBuildsWhatOneGoBuilds) {
    // Manager comes before the instance it refers to, so references can't be resolved in a single
    // pass down the file. The four entries make five objects, as Hero brings its GroundCheck
    // child.
    dir.Write("scenes/Good.json", R"({"objects": [
        {"id": "world", "name": "World", "position": [1, 0]},
        {"id": "m", "name": "Manager", "parent": "world", "components": [{"type": "Mover", "playerGO": "nilo",
         "other": {"object": "nilo", "component": "Mover"}}]},
        {"id": "a", "name": "A", "parent": "world", "components": [{"type": "Mover", "count": 3}]},
        {"id": "nilo", "template": "Hero", "position": [-3, 0]}]})");
    std::vector<float> inOneGo, inSlices;
    std::string error;
    // The plain call is the yardstick: it builds a scene without adding it to the engine and
    // records each progress value on the way.
    auto whole = LoadSceneFile(engine.Assets(), "Good", error, [&](float p) { inOneGo.push_back(p); });
    ASSERT_NE(whole, nullptr) << error;

    // The same file through the stepwise builder. With a time budget of zero each step does the
    // smallest share it can, which puts a pause at as many points as possible.
    SceneFileBuild build(engine.Assets(), "Good", [&](float p) { inSlices.push_back(p); });
    // Starts at 1 because the loop body counts only the steps that returned false; the last step,
    // which returns true, is never counted there.
    int steps = 1;
    while (!build.Step(std::chrono::steady_clock::duration::zero())) ++steps;
    auto sliced = build.TakeScene();
    ASSERT_NE(sliced, nullptr) << build.Error();
    // The file and its templates, then each of the 5 objects, the parents, each object's
    // components and each component's fields, a share a step.
    EXPECT_GT(steps, 10);
    // Compares the whole sequence, not just its end: slicing must neither add, drop nor alter a
    // progress report.
    EXPECT_EQ(inSlices, inOneGo);
    ASSERT_FALSE(inSlices.empty());
    // The build stops at 0.9, the same mark at which a held asynchronous load waits. The rest
    // belongs to activation.
    EXPECT_FLOAT_EQ(inSlices.back(), 0.9f);
    // Progress may repeat a value but must never go back.
    EXPECT_TRUE(std::is_sorted(inSlices.begin(), inSlices.end()));

    // Checked with an assert, because the loop below indexes both lists by the same number.
    ASSERT_EQ(sliced->Objects().size(), whole->Objects().size());
    for (size_t i = 0; i < whole->Objects().size(); ++i) {
        const SceneObject& a = *whole->Objects()[i];
        const SceneObject& b = *sliced->Objects()[i];
        EXPECT_EQ(b.Name(), a.Name());
        EXPECT_EQ(b.GetTransform().Position(), a.GetTransform().Position()) << a.Name();
    }
    SceneObject* manager = sliced->Objects()[1].get();
    SceneObject* nilo = sliced->Objects()[3].get();
    ASSERT_EQ(nilo->Name(), "Nilo");
    // Both scenes exist at once and hold objects of the same names. The reference must lead to the
    // sliced scene's own Nilo, not to the one in the other build.
    EXPECT_EQ(manager->GetComponent<Mover>()->playerGO.Get(), nilo);
    EXPECT_EQ(manager->GetComponent<Mover>()->other.Get(), nilo->GetComponent<Mover>());

    // A parent that doesn't exist can only be noticed once the ids are known, so this failure
    // comes partway through a build and not at parsing.
    dir.Write("scenes/Bad.json", R"({"objects": [{"id": "a", "parent": "nowhere"}, {"id": "b"}]})");
    std::string wholeError;
    EXPECT_EQ(LoadSceneFile(engine.Assets(), "Bad", wholeError), nullptr);
    SceneFileBuild bad(engine.Assets(), "Bad");
    // A failed build also ends with Step returning true, so the loop needs no check of its own.
    // The failure shows afterwards, as no scene and a message.
    while (!bad.Step(std::chrono::steady_clock::duration::zero())) {
    }
    EXPECT_EQ(bad.TakeScene(), nullptr);
    EXPECT_EQ(bad.Error(), wholeError);
    EXPECT_NE(wholeError.find("dangling reference"), std::string::npos) << wholeError;
}

TEST_F(SceneFileTest, AnOverrideCanPutAnotherTemplateInPlaceOfANestedInstance) {
    // The shared rig holds a look by default; one scene asks for another look in its place.
    dir.Write("templates/Dusk.json", R"({"objects": [{"id": "look", "name": "Dusk", "components": [{"type": "Mover", "count": 1}]}]})");
    // "hero" is not an id in this template. It can resolve only when Dawn sits inside a rig that
    // has such an object, which is what the test relies on. Sun is there to show that the
    // swapped-in template brings its children.
    dir.Write("templates/Dawn.json", R"({"objects": [
        {"id": "look", "name": "Dawn", "components": [{"type": "Mover", "count": 2, "playerGO": "hero"}]},
        {"id": "sun", "name": "Sun", "parent": "look"}]})");
    dir.Write("templates/Rig.json", R"({"objects": [
        {"id": "rig", "name": "Rig"},
        {"id": "hero", "name": "Hero", "parent": "rig"},
        {"id": "look", "template": "Dusk", "parent": "rig"}]})");
    // Instance a keeps the rig's default look and b swaps it, in one scene, so a swap that altered
    // the shared template would show up in a. The override gives a template and a component value
    // together: the template is put in place first, then levelSpeed 7 goes on top.
    dir.Write("scenes/Two.json", R"({"objects": [
        {"id": "a", "template": "Rig"},
        {"id": "b", "template": "Rig", "position": [5, 0],
         "overrides": {"look": {"template": "Dawn", "components": [{"type": "Mover", "levelSpeed": 7}]}}}]})");
    ASSERT_NE(engine.Loader().LoadSceneNow("Two"), nullptr);
    SceneObject* dusk = engine.Find("Dusk");
    SceneObject* dawn = engine.Find("Dawn");
    ASSERT_NE(dusk, nullptr);
    ASSERT_NE(dawn, nullptr);
    EXPECT_EQ(engine.Find("Sun")->GetTransform().Parent(), &dawn->GetTransform());
    // Two objects are named Rig, so b's is reached from Dawn upwards; x = 5 tells it from a's,
    // which has no position given.
    EXPECT_EQ(dawn->GetTransform().Parent()->Object().GetTransform().Position(), (Vec3{5, 0, 0}));
    Mover* m = dawn->GetComponent<Mover>();
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->levelSpeed, 7) << "the swap's own overrides apply to the new instance";
    // The new template's references resolve outward into the rig it now sits in.
    EXPECT_EQ(m->playerGO.Get(), &dawn->GetTransform().Parent()->Find("Hero")->Object());
    EXPECT_EQ(dusk->GetComponent<Mover>()->count, 1) << "the other rig keeps its own look";
}

// One refused file. The name becomes part of the test's name, for which GoogleTest takes only
// letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* text;
    const char* expected;  // part of the one message
};

// Joins the fixture to the case list: each case runs as a test of its own, with its own folder and
// engine.
class BadSceneFile : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFile, FailsWithOneMessageNamingFileObjectAndField) {
    engine.CreateScene("Running");
    engine.CreateObject("survivor");
    std::string error = LoadError(GetParam().text);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // An accepted load replaces the scenes at the end of a frame, so one must run before the
    // checks below; without it a load wrongly left waiting would go unnoticed.
    engine.RunFrame(1.0 / 60);
    // The running game is untouched.
    EXPECT_NE(engine.Find("survivor"), nullptr);
    ASSERT_EQ(engine.LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.LoadedScenes()[0]->Name(), "Running");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadCase{"syntax", "{\"objects\": [\n  {\"id\": \"a\",, }\n]}", "scenes/Bad.json:2:14: syntax error"},
        BadCase{"unknown_component", R"({"objects": [{"id": "a", "components": [{"type": "Mvoer"}]}]})",
                "scenes/Bad.json: object 'a': unknown component type 'Mvoer'"},
        BadCase{"unknown_field", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "levelSped": 1}]}]})",
                "scenes/Bad.json: object 'a', component Mover, field 'levelSped': unknown field"},
        BadCase{"wrong_type", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Mover", "levelSpeed": "fast"}]}]})",
                "object 'a' (A), component Mover, field 'levelSpeed': expected a number, got a string"},
        BadCase{"table_entry_wrong_type", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "table": {"two": [1, "2"]}}]}]})",
                "component Mover, field 'table': entry 'two': item 1: expected an integer, got a string"},
        BadCase{"table_not_an_object", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "table": [1]}]}]})",
                "field 'table': expected an object of names, got a list"},
        BadCase{"dangling_reference", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "playerGO": "ghost"}]}]})",
                "field 'playerGO': dangling reference: no object with id 'ghost'"},
        BadCase{"dangling_parent", R"({"objects": [{"id": "a", "parent": "nobody"}]})",
                "object 'a', field 'parent': dangling reference"},
        BadCase{"duplicate_id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "object id 'a' is used twice"},
        BadCase{"unknown_template", R"({"objects": [{"id": "a", "template": "Nope"}]})", "templates/Nope.json"},
        BadCase{"template_override_target", R"({"objects": [{"id": "a", "template": "Hero", "overrides": {"hand": {}}}]})",
                "template 'Hero' has no object 'hand'"},
        BadCase{"template_swap_of_a_plain_object",
                 R"({"objects": [{"id": "a", "template": "Hero", "overrides": {"feet": {"template": "Hero"}}}]})",
                 "scenes/Bad.json: object 'a', overrides 'feet': 'template' replaces a template instance, and template 'Hero' has none by that id"},
        BadCase{"bad_vector", R"({"objects": [{"id": "a", "position": [1]}]})", "field 'position': expected a list of 2 to 3 numbers"},
        // A template instance's parent was written in the scene, not in the template.
        BadCase{"template_parent_misspelt", R"({"objects": [{"id": "a"}, {"id": "k", "template": "Hero", "parent": "nobdy"}]})",
                "scenes/Bad.json: object 'k' (Nilo), field 'parent': dangling reference: no object with id 'nobdy'"},
        BadCase{"template_parent_as_long_as_the_scope", R"({"objects": [{"id": "k", "template": "Hero", "parent": "xy"}]})",
                "scenes/Bad.json: object 'k' (Nilo), field 'parent': dangling reference: no object with id 'xy'"},
        // Numbers: beyond a double, beyond a float, beyond the world; integers that do not fit.
        BadCase{"number_beyond_double", R"({"objects": [{"id": "a", "position": [1e400, 0]}]})",
                "scenes/Bad.json:1:39: number out of range: 1e400"},
        BadCase{"position_beyond_world", R"({"objects": [{"id": "a", "position": [4e38, 0]}]})",
                "field 'position': item 0: 4e+38 is out of range (-100000 to 100000)"},
        BadCase{"rotation_beyond_float", R"({"objects": [{"id": "a", "rotation": 1e39}]})",
                "field 'rotation': 1e+39 is out of range"},
        BadCase{"scale_beyond_float", R"({"objects": [{"id": "a", "scale": [1e38, 1]}]})",
                "field 'scale': item 0: 1e+38 is out of range"},
        BadCase{"component_number_beyond_float", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "levelSpeed": 1e39}]}]})",
                "field 'levelSpeed': 1e+39 is out of range"},
        BadCase{"component_vector_beyond_float", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "start": [0, -1e39]}]}]})",
                "field 'start': item 1: -1e+39 is out of range"},
        BadCase{"int_field_overflow", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "count": 4294967298}]}]})",
                "field 'count': 4294967298 is out of range (-2147483648 to 2147483647)"},
        BadCase{"layer_overflow", R"({"objects": [{"id": "a", "layer": 4294967296}]})",
                "field 'layer': expected a layer number 0..31 or a layer name, got 4294967296"},
        // Names are echoed on one line, whatever they hold.
        BadCase{"line_break_in_a_key", R"({"objects": [{"id": "a", "posi\ntion": [0, 0]}]})",
                "scenes/Bad.json: object 'a': unknown key 'posi?tion'"},
        BadCase{"physics_step_tiny", R"({"physicsStep": 1e-300, "objects": []})",
                "field 'physicsStep': expected a number of seconds from 0.001 to 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files built to exhaust the loader: each is refused with one short line, the game left running.
TEST_F(SceneFileTest, HostileFilesAreRefusedQuicklyWithOneShortLine) {
    // Eight small templates, each holding ten instances of the next, would expand to 10^7 objects.
    for (int i = 1; i <= 7; ++i) {
        // Every level has one root of its own besides its ten instances. Fan1 to Fan5 make 1 + 10
        // + 100 + 1,000 + 10,000 = 11,111 objects, so the limit of 20,000 is passed among the
        // 100,000 roots of Fan6.
        std::string objects = R"({"id": "r"})";
        for (int k = 0; k < 10; ++k)
            objects += R"(, {"id": "i)" + std::to_string(k) + R"(", "template": "Fan)" + std::to_string(i + 1) + R"(", "parent": "r"})";
        dir.Write("templates/Fan" + std::to_string(i) + ".json", R"({"objects": [)" + objects + "]}");
    }
    // Ends the chain. If it were absent, a failure could come from an unknown template instead of
    // from the object count.
    dir.Write("templates/Fan8.json", R"({"objects": [{"id": "leaf"}]})");
    // Six templates of fan-out 6, each object with a box collider on the same spot: 7,776 objects,
    // within the object budget, whose overlaps Box2D and the trigger pass would have to pair up.
    for (int i = 1; i <= 5; ++i) {
        // Counting the roots at each level, the tree has 1 + 6 + 36 + 216 + 1,296 + 7,776 = 9,331
        // objects. That stays below 20,000, so only the limit of 1,000 colliders can refuse it.
        std::string objects = R"({"id": "r", "components": [{"type": "BoxCollider2D"}]})";
        for (int k = 0; k < 6; ++k)
            objects += R"(, {"id": "i)" + std::to_string(k) + R"(", "template": "Box)" + std::to_string(i + 1) + R"(", "parent": "r"})";
        dir.Write("templates/Box" + std::to_string(i) + ".json", R"({"objects": [)" + objects + "]}");
    }
    dir.Write("templates/Box6.json", R"({"objects": [{"id": "leaf", "components": [{"type": "BoxCollider2D"}]}]})");
    // Starts with one collider and adds 19,999. They all sit on one object, so the limit per
    // object is the one that answers.
    std::string manyColliders = R"({"type": "BoxCollider2D"})";
    for (int k = 1; k < 20000; ++k) manyColliders += R"(, {"type": "BoxCollider2D"})";
    // 16,000 objects of four components make 64,000. Objects (under 20,000) and components per
    // object (under 64) both stay in bounds, leaving the scene's total of 60,000 as the only limit
    // passed.
    std::string manyObjects;
    for (int k = 0; k < 16000; ++k)
        manyObjects += std::string(k ? ", " : "") + R"({"id": "o)" + std::to_string(k) +
                       R"(", "components": [{"type": "Mover"}, {"type": "Mover"}, {"type": "Mover"}, {"type": "Mover"}]})";
    // The case puts this list under "path", which Mover doesn't have. The expected message is
    // about the length, so sizes are checked before field names are looked up. The ten-megabyte
    // name works the same way beside layer 99, an invalid number that goes unreported.
    std::string longList = "[0";
    for (int k = 1; k < 5000; ++k) longList += ", 0";
    longList += "]";
    // The texts are built at run time, so they are held as strings here. In the nested case five
    // levels are open before the first of the 200,000 brackets at column 68; the 60th, at column
    // 127, opens level 65 and is the first one too deep.
    struct Case {
        const char* label;
        std::string text;
        const char* expected;
    } cases[] = {
        {"template fan-out", R"({"objects": [{"id": "a", "template": "Fan1"}]})",
         "scenes/Bad.json: more than 20000 objects once its templates are expanded"},
        {"template fan-out of colliders", R"({"objects": [{"id": "a", "template": "Box1"}]})",
         "scenes/Bad.json: more than 1000 colliders once its templates are expanded"},
        {"20,000 colliders on one object", R"({"objects": [{"id": "a", "components": [)" + manyColliders + "]}]}",
         "scenes/Bad.json: object 'a': 20000 components, more than the 64 an object may have"},
        {"64,000 components", R"({"objects": [)" + manyObjects + "]}",
         "scenes/Bad.json: more than 60000 components once its templates are expanded"},
        {"five-thousand-entry list", R"({"objects": [{"id": "a", "components": [{"type": "Mover", "path": )" + longList + "}]}]}",
         "scenes/Bad.json: object 'a': a list of 5000 entries, more than the 1024 a scene may hold"},
        {"twenty-megabyte id", R"({"objects": [{"id": ")" + std::string(20'000'000, 'i') + "\"}]}",
         "(20000000 characters): a text of 20000000 bytes, more than the 4096 a scene may hold"},
        {"nested 200000 deep",
         R"({"objects": [{"id": "a", "components": [{"type": "Mover", "count": )" + std::string(200000, '[') +
             std::string(200000, ']') + "}]}]}",
         "scenes/Bad.json:1:127: nested deeper than 64 levels"},
        {"ten-megabyte name", R"({"objects": [{"id": "a", "layer": 99, "name": ")" + std::string(10'000'000, 'n') + "\"}]}",
         "scenes/Bad.json: object 'a': a text of 10000000 bytes, more than the 4096 a scene may hold"},
    };
    engine.CreateScene("Running");
    engine.CreateObject("survivor");
    // All cases share one engine, so the survivor must also outlast the refusals that came before.
    for (const auto& c : cases) {
        const std::string error = LoadError(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error.substr(0, 300);
        // Keeps the message from echoing the file: an id of twenty million characters must be cut
        // short and its length given instead.
        EXPECT_LT(error.size(), 200u) << c.label;
        EXPECT_NE(engine.Find("survivor"), nullptr) << c.label;
    }
}

TEST_F(SceneFileTest, UnknownSceneAndUnsafeNamesAreRefused) {
    std::string error;
    LogCapture log;
    EXPECT_EQ(engine.Loader().LoadSceneNow("Nowhere", LoadMode::Single, &error), nullptr);
    EXPECT_NE(error.find("unknown scene 'Nowhere'"), std::string::npos) << error;
    // A name that would climb out of the scenes folder gets a different message from a missing
    // scene: it is refused as a name, not reported as a file that wasn't found.
    EXPECT_EQ(engine.Loader().LoadSceneNow("../../etc/passwd", LoadMode::Single, &error), nullptr);
    EXPECT_NE(error.find("not a scene name"), std::string::npos) << error;
}

TEST_F(SceneFileTest, SynchronousLoadReplacesTheScenesAtTheEndOfTheFrame) {
    dir.Write("scenes/One.json", R"({"objects": [{"id": "a", "name": "A"}]})");
    dir.Write("scenes/Two.json", R"({"objects": [{"id": "b", "name": "B"}]})");
    engine.Loader().LoadSceneNow("One");
    std::vector<std::string> loaded, unloaded;
    // The handlers are added after One has loaded, so the lists hold only what the switch to Two
    // causes.
    engine.sceneLoaded.Add(this, 1, [&](Scene& s, LoadMode) { loaded.push_back(s.Name()); });
    engine.sceneUnloaded.Add(this, 1, [&](Scene& s) { unloaded.push_back(s.Name()); });
    // True means the file was accepted, not that the scene is in place. The swap waits for the end
    // of the frame, so code still running in this one keeps its objects.
    ASSERT_TRUE(engine.Loader().LoadScene("Two"));
    EXPECT_NE(engine.Find("A"), nullptr);  // not yet
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_NE(engine.Find("B"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Two"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"One"}));
}

class AsyncLoadTest : public SceneFileTest {
protected:
    // Waits up to about two seconds for an operation to reach 0.9, without running a frame:
    // preparation goes on in the background, while activation needs RunFrame. Failed and discarded
    // loads reach the mark too, so tests use this for them as well. A failed assert leaves only
    // this helper, and the calling test carries on.
    void WaitPrepared(const std::shared_ptr<AsyncOperation>& op) {
        for (int i = 0; i < 2000 && op->Progress() < 0.9f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(op->Progress(), 0.9f);
    }
};

TEST_F(AsyncLoadTest, HeldActivationWaitsAtNinetyPercentAndCompletesOnTheMainThreadWhenReleased) {
    dir.Write("scenes/Level.json", R"({"objects": [{"id": "a", "name": "LevelThing"}]})");
    engine.CreateScene("Loader");
    auto op = engine.Loader().LoadSceneAsync("Level", LoadMode::Additive);
    // Set before any frame runs. Activation happens inside RunFrame, so a later change could find
    // the scene already live.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed.Add(this, 1, [&](AsyncOperation& o) {
        ++completions;
        EXPECT_EQ(&o, op.get());
    });
    WaitPrepared(op);
    // Several frames, to show that the hold lasts and isn't merely a delay of one.
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Find("LevelThing"), nullptr);
    op->allowSceneActivation = true;
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(engine.Find("LevelThing"), nullptr);
    // The load was additive, so Loader stays beside Level.
    EXPECT_EQ(engine.LoadedScenes().size(), 2u);
    // An unload is an operation as well, and is carried out by the next frame, not by this call.
    auto unload = engine.Loader().UnloadSceneAsync("Level");
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(engine.Find("LevelThing"), nullptr);
}

TEST_F(AsyncLoadTest, HigherPriorityActivatesFirstAndAHeldLoadHoldsBackTheRest) {
    dir.Write("scenes/A.json", R"({"objects": [{"id": "a", "name": "A"}]})");
    dir.Write("scenes/B.json", R"({"objects": [{"id": "b", "name": "B"}]})");
    engine.CreateScene("Loader");
    std::vector<std::string> order;
    auto a = engine.Loader().LoadSceneAsync("A");
    auto b = engine.Loader().LoadSceneAsync("B");
    // Outranks a, although a was asked for first: priority decides before the order of the
    // requests does.
    b->priority = 5;
    a->allowSceneActivation = false;
    b->allowSceneActivation = false;
    for (auto& op : {a, b}) op->completed.Add(this, 1, [&](AsyncOperation& o) { order.push_back(o.SceneName()); });
    WaitPrepared(a);
    WaitPrepared(b);
    a->allowSceneActivation = true;  // a is ready, but b goes first and is still held
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(order.empty());
    b->allowSceneActivation = true;
    engine.RunFrame(1.0 / 60);
    // Releasing b frees both: a had been ready all along, and the two activate within this single
    // frame, b first.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST_F(AsyncLoadTest, DiscardedLoadNeverAppearsCompletesAndHoldsBackNothing) {
    dir.Write("scenes/Old.json", R"({"objects": [{"id": "a", "name": "OldThing"}]})");
    dir.Write("scenes/New.json", R"({"objects": [{"id": "b", "name": "NewThing"}]})");
    engine.CreateScene("Loader");
    engine.CreateObject("LoaderThing");
    std::vector<std::string> completed;
    auto old = engine.Loader().LoadSceneAsync("Old", LoadMode::Single);
    old->priority = 100;  // ahead of the new load, and held: left alone it would block it
    old->allowSceneActivation = false;
    auto fresh = engine.Loader().LoadSceneAsync("New", LoadMode::Additive);
    // Added before the discard, so a completion can't slip by, whichever moment it comes at.
    for (auto& op : {old, fresh}) op->completed.Add(this, 1, [&](AsyncOperation& o) { completed.push_back(o.SceneName()); });
    // Discarding drops the scene but not the operation: it still becomes done and fires completed,
    // so whoever waits on it isn't left hanging. It does so even though its activation is still
    // held.
    engine.Loader().Discard(*old);
    WaitPrepared(old);
    WaitPrepared(fresh);
    engine.RunFrame(1.0 / 60);
    // Old comes first, as its priority of 100 asks, and New follows in the same frame instead of
    // waiting behind it.
    EXPECT_EQ(completed, (std::vector<std::string>{"Old", "New"}));
    EXPECT_TRUE(old->IsDone());
    EXPECT_EQ(engine.Find("OldThing"), nullptr);
    EXPECT_NE(engine.Find("LoaderThing"), nullptr) << "the discarded single load replaced nothing";
    EXPECT_NE(engine.Find("NewThing"), nullptr);
}

TEST_F(AsyncLoadTest, DiscardBeforePreparationBeginsCompletesInTheNextUpdate) {
    dir.Write("scenes/A.json", R"({"objects": [{"id": "a", "name": "A"}]})");
    dir.Write("scenes/B.json", R"({"objects": [{"id": "b", "name": "B"}]})");
    engine.CreateScene("Loader");
    auto a = engine.Loader().LoadSceneAsync("A");
    auto b = engine.Loader().LoadSceneAsync("B");
    engine.Loader().Discard(*b);  // most likely still queued behind A; either way it must end unseen
    WaitPrepared(a);
    WaitPrepared(b);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(a->IsDone());
    EXPECT_TRUE(b->IsDone());
    EXPECT_NE(engine.Find("A"), nullptr);
    EXPECT_EQ(engine.Find("B"), nullptr);
    // The loader lets go of finished and discarded operations alike; the pointers held by this
    // test don't count as pending.
    EXPECT_EQ(engine.Loader().PendingOperations(), 0u);
}

TEST_F(AsyncLoadTest, FailedBackgroundLoadReportsAndLeavesTheGameRunning) {
    dir.Write("scenes/Broken.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})");
    engine.CreateScene("Loader");
    engine.CreateObject("keep");
    // Opened before the load starts, so the message is caught whether it is logged during
    // preparation or in the frame that ends the operation.
    LogCapture log;
    auto op = engine.Loader().LoadSceneAsync("Broken", LoadMode::Single);
    WaitPrepared(op);
    engine.RunFrame(1.0 / 60);
    // A failure counts as done, with the reason in Error(). Code that waits for a load has to look
    // at both.
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(op->Error().find("unknown component type 'Nope'"), std::string::npos);
    EXPECT_TRUE(log.Contains("scenes/Broken.json"));
    EXPECT_NE(engine.Find("keep"), nullptr);
}

}  // namespace

namespace {

// Layer names come with the engine's options, before the first scene is read.
TEST(SceneFileLayers, AScenesLayerNameIsOneTheEngineWasGiven) {
    testsupport::TempDir dir;
    dir.Write("scenes/Sky.json", R"({"objects": [{"id": "c", "name": "Cloud", "layer": "Clouds"}]})");
    std::string error;
    {
        // Each engine lives in a block of its own, so this one is destroyed before the next is
        // made. Layer names are looked up through the static Layers functions, and two engines
        // alive together could blur whose names are found.
        Engine unnamed(EngineOptions{dir.Path()});
        EXPECT_FALSE(unnamed.Loader().LoadSceneNow("Sky", LoadMode::Single, &error));
        EXPECT_NE(error.find("layer"), std::string::npos) << error;
    }
    EngineOptions options{dir.Path()};
    // The same file is refused or accepted by this entry alone, and the object ends up with the
    // number 27 given here.
    options.layerNames = {{27, "Clouds"}};
    {
        Engine named(options);
        ASSERT_TRUE(named.Loader().LoadSceneNow("Sky", LoadMode::Single, &error)) << error;
        EXPECT_EQ(named.Find("Cloud")->Layer(), 27);
    }
    // Checked outside the block, after the engine's destructor has run; -1 is the answer for a
    // name that no layer has.
    EXPECT_EQ(Layers::FromName("Clouds"), -1);  // the name went with its engine
}

}  // namespace
