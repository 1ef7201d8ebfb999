// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

// Builds object trees from JSON templates and checks what comes out. The usual path is to write an
// asset, load it with Resources::LoadPrefab, build it with world().Instantiate and look at the
// result by path or component. Registering Recorder and Linker lets templates name them as
// component types. Failures show up in three ways: a file that cannot be loaded gives null and a
// logged error, bad contents throw TemplateError on instantiation, and a refused path throws
// ResourcePathError from Resolve and LoadText. The later cases cover path confinement, button
// listeners and cloning a live object.
REGISTER_COMPONENT(Recorder);

// A component with reference fields, to see references resolved inside a template.
class Linker : public Component {
    CP_COMPONENT(Linker)
  public:
    // Written in JSON as "@" and a path that starts at the template's root, so "@Top/Goal" means
    // the same object as root->Find("Top/Goal").
    Ref<GameObject> target;
    // Takes the same "@" path as target, but resolves to the Text component on that object instead
    // of the object itself.
    Ref<Text> label;
    // A default other than zero, so a field left alone can be told from one that was reset.
    int count = 7;
    // Given as an asset path such as "Prefabs/Small"; reading it loads that template but builds no
    // object from it.
    std::shared_ptr<Prefab> other;
    // Hands each key to the overload of ctx.read that fits the field's type. A key missing from
    // the JSON leaves its field as it was, which is how count stays 7.
    void Deserialize(const Json& j, LoadContext& ctx) override {
        ctx.read(j, "target", target);
        ctx.read(j, "label", label);
        ctx.read(j, "count", count);
        ctx.read(j, "other", other);
    }
};
REGISTER_COMPONENT(Linker);

class TemplateTest : public WorldFixture {};

TEST_F(TemplateTest, BuildsObjectsComponentsFieldsAndReferences) {
    writeAsset("Prefabs/Panel.json", R"({
      "name": "Panel", "rect": {"pos": [10, 20], "size": [300, 200], "pivot": [0, 1], "scale": 2, "rot": 45},
      "components": [
        {"type": "Image", "sprite": "builtin:white", "color": "#ff000080", "fillMethod": "radial360", "fillAmount": 0.25},
        {"type": "Linker", "target": "@Top/Goal", "label": "@Top/Goal", "other": "Prefabs/Small"}
      ],
      "children": [
        {"name": "Top", "children": [
          {"name": "Goal", "active": false, "components": [{"type": "Text", "text": "42", "fontSize": 60, "bold": true}]}
        ]}
      ]})");
    writeAsset("Prefabs/Small.json", R"({"name": "Small"})");
    auto prefab = Resources::LoadPrefab("Prefabs/Panel");
    ASSERT_TRUE(prefab);
    auto* parent = world().CreateObject("Parent");
    // An offset parent tells local placement from world placement: had the world position been
    // kept instead, the local one would come out as (5, 15), not (10, 20).
    parent->setLocalPosition({5, 5, 0});
    GameObject* g = world().Instantiate(*prefab, parent);
    EXPECT_EQ(g->parent(), parent);
    EXPECT_EQ(g->localPosition(), (Vec3{10, 20, 0}))
        << "a template keeps its local placement under the parent";
    EXPECT_EQ(g->sizeDelta(), (Vec2{300, 200}));
    EXPECT_EQ(g->pivot(), (Vec2{0, 1}));
    EXPECT_FLOAT_EQ(g->localScale().x, 2);
    EXPECT_FLOAT_EQ(g->localRotation(), 45);
    auto* img = g->GetComponent<Image>();
    ASSERT_TRUE(img);
    // The last two hex digits are alpha: 0x80 is 128, so 128/255, about 0.502. The tolerance is
    // tight enough to reject a plain 0.5.
    EXPECT_NEAR(img->color.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(img->fillMethod, Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    auto* link = g->GetComponent<Linker>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->count, 7) << "fields the template does not name keep their defaults";
    // Goal is inactive in the template, so this also shows that Find and the "@" references reach
    // inactive objects.
    GameObject* goal = g->Find("Top/Goal");
    ASSERT_TRUE(goal);
    EXPECT_FALSE(goal->activeSelf());
    EXPECT_EQ(link->target.get(), goal);
    EXPECT_EQ(link->label.get(), goal->GetComponent<Text>());
    EXPECT_EQ(goal->GetComponent<Text>()->text, "42");
    ASSERT_TRUE(link->other);
    EXPECT_EQ(link->other->name(), "Small");

    // Each instance is its own copy.
    GameObject* g2 = world().Instantiate(*prefab, parent);
    EXPECT_NE(g2->Find("Top/Goal"), goal);
    // The reference must be resolved again for each instance. If it were kept in the shared
    // template, the second Linker would point into the first tree.
    EXPECT_EQ(g2->GetComponent<Linker>()->target.get(), g2->Find("Top/Goal"));
}

TEST_F(TemplateTest, ComponentsGetTheirCallsOnlyAfterTheWholeTreeExists) {
    writeAsset("Prefabs/Rec.json", R"({"name": "Root", "components": [{"type": "Recorder"}],
      "children": [{"name": "Child"}]})");
    std::vector<std::string> calls;
    // Recorder writes nowhere until given a list, so look at the tree from its creation call.
    bool sawChild = false;
    auto prefab = Resources::LoadPrefab("Prefabs/Rec");
    auto* holder = world().CreateObject("Holder");
    // Under an inactive parent the new tree is not active either, so Awake waits. That leaves time
    // to fetch the Recorder and attach the list and the hook.
    holder->SetActive(false);
    GameObject* g = world().Instantiate(*prefab, holder);
    auto* rec = g->GetComponent<Recorder>();
    // Both the list and onAwake have to be set before the holder is switched on, or the calls go
    // by unrecorded.
    rec->calls = &calls;
    rec->onAwake = [&] { sawChild = rec->gameObject()->Find("Child") != nullptr; };
    // Activating the holder activates the tree below it and sets off the creation calls, Awake
    // before OnEnable.
    holder->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    EXPECT_TRUE(sawChild);
}

TEST_F(TemplateTest, NestedTemplatesWithChangedFields) {
    writeAsset("Prefabs/Ball.json", R"({"name": "Ball", "rect": {"size": [120, 120]},
      "components": [{"type": "Text", "text": "ball"}]})");
    // An entry with "prefab" starts from the named template and lays its own keys over it. "set"
    // is keyed by component type and then by field, so b1 changes only the text of its Text.
    writeAsset("Prefabs/Layout.json", R"({"name": "Layout", "children": [
      {"prefab": "Prefabs/Ball", "name": "b0", "rect": {"pos": [-64, 0]}},
      {"prefab": "Prefabs/Ball", "name": "b1", "rect": {"pos": [64, 0]}, "set": {"Text": {"text": "changed"}}}
    ]})");
    GameObject* g = world().Instantiate(*Resources::LoadPrefab("Prefabs/Layout"));
    ASSERT_EQ(g->childCount(), 2);
    EXPECT_EQ(g->GetChild(0)->name(), "b0");
    // The entry's rect names only pos, so the size still comes from Ball. Overrides merge key by
    // key and do not replace the whole rect.
    EXPECT_EQ(g->GetChild(0)->sizeDelta(), (Vec2{120, 120}));
    EXPECT_EQ(g->GetChild(0)->localPosition().x, -64);
    EXPECT_EQ(g->GetChild(0)->GetComponent<Text>()->text, "ball");
    EXPECT_EQ(g->GetChild(1)->GetComponent<Text>()->text, "changed");
}

TEST_F(TemplateTest, BrokenTemplatesAreReportedByName) {
    writeAsset("Prefabs/Bad.json", "{ not json");
    // Text that does not parse fails on loading: the caller gets null and the log names the
    // template, with no exception.
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Bad"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Prefabs/Bad"));
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Missing"), nullptr);

    writeAsset("Prefabs/Unknown.json", R"({"name": "U", "components": [{"type": "NoSuchThing"}]})");
    auto p = Resources::LoadPrefab("Prefabs/Unknown");
    // An unknown component type is not noticed on loading, because the components are looked up
    // only when an instance is built.
    ASSERT_TRUE(p);
    try {
        world().Instantiate(*p);
        FAIL() << "expected an error";
    } catch (const TemplateError& e) {
        // The message has to carry both the unknown type and the template's path, so that the
        // faulty file can be found.
        EXPECT_NE(std::string(e.what()).find("NoSuchThing"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Prefabs/Unknown"), std::string::npos);
    }
    writeAsset("Prefabs/BadRef.json",
               R"({"name": "U", "components": [{"type": "Linker", "target": "@Nope"}]})");
    EXPECT_THROW(world().Instantiate(*Resources::LoadPrefab("Prefabs/BadRef")), TemplateError);
    // Both failing templates call their root "U", so this one lookup covers the unknown type and
    // the unresolved reference alike.
    EXPECT_EQ(world().Find("U"), nullptr) << "a failed instance leaves nothing behind";
}

// Fields of the wrong type and refused nested paths, as a fuzzer found them: each is the
// template's own error, naming the file, and leaves nothing behind.
TEST_F(TemplateTest, WrongFieldTypesAndRefusedNestedPathsAreTemplateErrors) {
    tempAssets();
    const char* cases[] = {
        R"({"name": 7})",
        R"({"name": "W", "active": "yes"})",
        R"({"name": "W", "rect": {"pos": ["a", 0]}})",
        R"({"name": "W", "rect": {"rot": [1]}})",
        R"({"name": "W", "rect": {"pos": [0, 0], "z": "deep"}})",
        R"({"name": "W", "prefab": {"x": 1}})",
        R"({"name": "W", "prefab": "/etc/passwd"})",
        R"({"name": "W", "children": [{"prefab": "Prefabs/../../x"}]})",
    };
    for (const char* json : cases) {
        // Built straight from parsed JSON without a file; the first argument is the name the
        // errors must repeat.
        Prefab p("Prefabs/Wrong", Json::parse(json));
        try {
            world().Instantiate(p);
            // ADD_FAILURE records the failure and carries on, so one bad case does not hide those
            // after it.
            ADD_FAILURE() << "expected an error for " << json;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find("Prefabs/Wrong"), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            // An exception of another type, such as one from the JSON reader, counts as a failure
            // of its case and does not end the loop.
            ADD_FAILURE() << json << " threw something else: " << e.what();
        }
        // These instances have no parent, so a half-built one would be left among the roots. An
        // empty list also means the next case starts clean.
        EXPECT_TRUE(world().roots().empty()) << json;
    }
}

TEST_F(TemplateTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    tempAssets();
    for (const char* bad : {"../secret", "/etc/passwd", "Prefabs/../../x", "C:/x", "a\\b", ""})
        EXPECT_THROW(Resources::Resolve(bad, {".json"}), ResourcePathError) << bad;
    // Two dots inside a name are not a step to the parent folder. The file does not exist, so
    // Resolve checks the path without requiring a file.
    EXPECT_NO_THROW(Resources::Resolve("Prefabs/ok..name", {".json"}));
}

// Confinement holds after links are followed: a link inside the folder to a file or a folder
// outside it is refused, one that stays inside is read.
TEST_F(TemplateTest, LinksOutOfTheAssetsFolderAreRefused) {
    namespace fs = std::filesystem;
    fs::path root = tempAssets();
    // The outside folder's path begins with the whole text of the root's path, so comparing the
    // two as plain strings would wrongly take it for a folder inside.
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside / "dir");
    std::ofstream(outside / "secret.csv") << "root:x:0:0\n";
    std::ofstream(outside / "dir" / "Panel.json") << R"({"name": "Stolen"})";
    writeAsset("Prefabs/Real.json", R"({"name": "Real"})");
    writeAsset("Prefabs/Outer/Real.json", R"({"name": "Real"})");
    fs::create_symlink(outside / "secret.csv", root / "Levels.csv");
    fs::create_symlink(outside / "dir", root / "Prefabs" / "Linked");
    // A relative link starts from the folder that holds it, so this one leads to
    // Prefabs/Real.json. It contains ".." and still stays inside.
    fs::create_symlink("../Real.json", root / "Prefabs" / "Outer" / "Alias.json");
    // The target begins with the root's own path, then climbs from Outer through Prefabs and the
    // root to the folder above, and goes down into the outside folder. Only following the steps
    // shows that it leaves.
    fs::create_symlink(
        root / "Prefabs" / "Outer" / ".." / ".." / ".." / outside.filename() / "secret.csv",
        root / "Prefabs" / "Sneaky.csv");
    for (const char* bad : {"Levels", "Prefabs/Linked/Panel", "Prefabs/Sneaky"}) {
        EXPECT_THROW(Resources::Resolve(bad, {".csv", ".json"}), ResourcePathError) << bad;
        EXPECT_THROW(Resources::LoadText(bad), ResourcePathError) << bad;
    }
    auto alias = Resources::LoadPrefab("Prefabs/Outer/Alias");
    ASSERT_TRUE(alias) << "a link that stays inside is fine";
    EXPECT_EQ(alias->name(), "Real");
    // The folder lies beside the assets folder, not in it, so the test removes it itself.
    fs::remove_all(outside);
}

// An asset linked out of the folder is refused like a missing one: an error naming it, once,
// and nothing drawn or played; the caller (a button's handler, a panel opening) goes on.
TEST_F(TemplateTest, AssetsLinkedOutOfTheFolderReadAsMissing) {
    namespace fs = std::filesystem;
    fs::path root = tempAssets();
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    // Well-formed JSON for a template or a material, so the link is the only reason left for
    // refusing it.
    std::ofstream(outside / "x.json") << R"({"name": "Stolen", "shader": "x"})";
    std::ofstream(outside / "x.png") << "not looked at";
    std::ofstream(outside / "x.wav") << "not looked at";
    for (const char* dir : {"Prefabs", "Sprites", "Materials", "Sounds"}) {
        fs::create_directories(root / dir);
        // Each kind of asset is looked up with its own extension, so the link must carry the right
        // one or the asset would merely be missing.
        const char* ext = std::string(dir) == "Sprites"  ? ".png"
                          : std::string(dir) == "Sounds" ? ".wav"
                                                         : ".json";
        fs::create_symlink(outside / (std::string("x") + ext),
                           root / dir / (std::string("x") + ext));
    }
    struct Case {
        // Also the start of the expected log line: the kind of asset and its quoted path.
        const char* what;
        std::function<bool()> loads;
    } cases[] = {
        {"template 'Prefabs/x'", [] { return Resources::LoadPrefab("Prefabs/x") != nullptr; }},
        {"sprite 'Sprites/x'", [] { return Resources::LoadSprite("Sprites/x") != nullptr; }},
        {"material 'Materials/x'",
         [] { return Resources::LoadMaterial("Materials/x") != nullptr; }},
        {"sound 'Sounds/x'", [] { return AudioClip::Load("Sounds/x") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Starts as true so that a loader that throws fails the next check too, and does not pass
        // by leaving the variable untouched.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = c.loads());
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, std::string(c.what) + " cannot be used"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "through a link"));
        // The log is not cleared before this second attempt, so a count that stays at 1 proves the
        // error is not repeated.
        EXPECT_NO_THROW(c.loads());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "told once";
    }
    fs::remove_all(outside);
}

TEST_F(TemplateTest, ButtonTemplateListenersStayWhenCodeListenersAreRemoved) {
    writeAsset("Prefabs/Btn.json", R"({"name": "B", "children": [
      {"name": "Btn", "components": [{"type": "Button", "onClick": [{"target": "@Panel", "action": "hide"}]}]},
      {"name": "Panel"}]})");
    GameObject* g = world().Instantiate(*Resources::LoadPrefab("Prefabs/Btn"));
    auto* btn = g->Find("Btn")->GetComponent<Button>();
    int code = 0;
    btn->AddListener([&] { ++code; });
    // Drops the listener that adds 1 but must keep the "hide" action, which came from the
    // template's onClick.
    btn->RemoveAllListeners();
    btn->AddListener([&] { code += 10; });
    btn->Invoke();
    // 10 and not 11: the removed listener did not run, and the one added afterwards ran once.
    EXPECT_EQ(code, 10);
    EXPECT_FALSE(g->Find("Panel")->activeSelf());
    // Counts the template's listener alone; the one added from code is not included.
    EXPECT_EQ(btn->persistentCount(), 1);
}

TEST_F(TemplateTest, ClonesCopyLiveObjects) {
    auto* g = world().CreateObject("Icon");
    g->setSizeDelta({50, 60});
    auto* img = g->AddComponent<Image>();
    // Set on the live object after creation, so the copy has to read current values and not a
    // template or the defaults.
    img->color = {0, 1, 0, 1};
    world().CreateObject("Child", g);
    auto* copy = world().Instantiate(*g, nullptr);
    EXPECT_NE(copy, g);
    EXPECT_EQ(copy->name(), "Icon");
    EXPECT_EQ(copy->sizeDelta(), (Vec2{50, 60}));
    EXPECT_EQ(copy->GetComponent<Image>()->color, (Color{0, 1, 0, 1}));
    // The clone owns its own component; sharing one would let a change to the copy alter the
    // original.
    EXPECT_NE(copy->GetComponent<Image>(), img);
    EXPECT_EQ(copy->childCount(), 1);
}
