// SPDX-License-Identifier: MIT
// The fixture's set-up and scene writers, compiled once rather than in every test file that
// plays a level.
#include "game/PuzzleFixture.h"

#include <sstream>

// Builds the small world in which the tests play a level, from assets written on the spot. The
// sounds and JSON templates are written first, because the managers, tiers and panels created
// afterwards load them by path. The game manager is then filled in while inactive and switched on
// last. For each level, a test calls layout to turn rows of letters into a level prefab and row to
// add the table entry that names it. Both lean on colourOf and on the level table that set-up
// creates.
void PuzzleFixture::SetUp() {
    WorldFixture::SetUp();
    AudioSystem::InitHeadless(world());
    writeSounds();
    writeTemplates();
    // This is the prefab PanelGame names as its mDefaultLevel, so it has to exist even for tests
    // that bring their own board. It holds all five colours.
    layout("testdefault", {"BBGR", "PYGR"});

    canvas = world().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    world().CreateObject("PanelsRoot", canvas);
    // The tests count running effects under this parent and the next by name, so the names must
    // stay as they are.
    world().CreateObject("ballEraseEffectParent", canvas);
    world().CreateObject("explosionParent", canvas);
    GameObject* cam = world().CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    audio = cam->AddComponent<AudioManager>();
    world().CreateObject("GameUtil")->AddComponent<GameUtil>();

    // Configured while inactive, so its creation step sees the configuration.
    GameObject* g = world().CreateObject("GameManager");
    g->SetActive(false);
    gm = g->AddComponent<QuietGameManager>();
    gm->BallEraseEffect = Resources::LoadPrefab("Prefabs/Effects/TestErase");
    // The entries go in colour order, so an entry's index is the ball type it belongs to, and
    // TestBoom3 goes with the red balls.
    for (int c = 0; c < kBallTypeCount; ++c)
        gm->mBallsLook.push_back(
            {nullptr, Resources::LoadPrefab("Prefabs/Effects/TestBoom" + std::to_string(c))});
    // The tiers are listed by rising hit count: 1, 2, 5, 10. Their clips come from the files
    // writeSounds made, so this has to run after it.
    gm->mBallsEffects = {tier("single", 1, "", "nomatch", ""), tier("pair", 2, "pop1", "", ""),
                         tier("good", 5, "pop2", "good", "good"),
                         tier("great", 10, "pop3", "great", "great")};
    gm->freshMaterial = Resources::LoadMaterial("Materials/testrefresh");
    gm->mLevels = std::make_shared<Levels>();
    // Creates an empty table inside the optional; row dereferences it without checking, so it must
    // exist before the first level is added.
    gm->mLevels->dataArray.emplace();
    // Switching the object on runs its creation step, so each field above has to be set by now.
    g->SetActive(true);

    // Drops the sounds and vibrations recorded during set-up, so a test starts with empty records.
    AudioSystem::TakeStartedNames();
    Haptics::TakeRecorded();
}
void PuzzleFixture::TearDown() {
    // Audio was started on top of the world, so it is shut down before the world goes, in the
    // reverse order of SetUp.
    AudioSystem::Shutdown();
    WorldFixture::TearDown();
}

// Builds one tier record. A clip is loaded only when a name is given; otherwise its pointer stays
// unset. The badge is kept as a plain name, and the two in use match the good and great children
// under assess in the PanelGame template.
std::shared_ptr<BallsEffect> PuzzleFixture::tier(const std::string& name, int countHit,
                                                 const std::string& clip,
                                                 const std::string& effectClip,
                                                 const std::string& badge) {
    auto t = std::make_shared<BallsEffect>();
    t->name = name;
    t->countHit = countHit;
    if (!clip.empty()) t->clip = AudioClip::Load("Sounds/" + clip);
    if (!effectClip.empty()) t->effectClip = AudioClip::Load("Sounds/" + effectClip);
    t->effectUI = badge;
    return t;
}

void PuzzleFixture::writeSounds() {
    // The files share the same content, since tests tell clips apart by name. A clip that a tier
    // or a power-up plays needs its name in this list.
    for (const char* n :
         {"tap", "win", "fail2", "revival", "end", "bomb", "bubble4", "bubble5", "change",
          "lighting", "allClear", "pop1", "pop2", "pop3", "nomatch", "good", "great", "goal"})
        writeAsset(std::string("Sounds/") + n + ".wav", testwav::Constant(735 * 6));
}

void PuzzleFixture::writeTemplates() {
    // The score bar's level label comes from the language table.
    writeAsset("langs.csv",
               "key,desc,english,malay,filipino\r\nlevel_short,,LV:%p1,Thp.%p1,Ant.%p1\r\n");
    // The collider radius is half the 120-unit size, so the touch area is the circle that fits the
    // image. Type 0 is a placeholder that each level replaces through "set".
    writeAsset("Prefabs/TestBall.json",
               R"({"name": "Ball", "rect": {"size": [120, 120]}, "components": [
        {"type": "Image"}, {"type": "CircleCollider2D", "radius": 60}, {"type": "Button"},
        {"type": "Ball", "ballType": 0}]})");
    writeAsset("Prefabs/Effects/TestErase.json", R"({"name": "Erase"})");
    // The UI utility sets up its toast channel on creation.
    writeAsset("Prefabs/Toast.json",
               R"({"name": "Toast", "rect": {"size": [900, 110]}, "children": [
        {"name": "bg", "components": [{"type": "Image"}],
         "children": [{"name": "msg", "components": [{"type": "Text"}]}]}]})");
    // The number in the file name is the colour index and must match the paths SetUp loads.
    for (int c = 0; c < kBallTypeCount; ++c)
        writeAsset("Prefabs/Effects/TestBoom" + std::to_string(c) + ".json",
                   "{\"name\": \"Boom" + std::to_string(c) + "\"}");
    // The value starts at 0, so the 1.0 that the refresh test reads right after the click can only
    // have been put there by the refresh.
    writeAsset("Materials/testrefresh.json",
               R"({"shader": "refresh", "floats": {"_Interval": 0}})");
    writeAsset("UI/ScoreEffect.json",
               R"({"name": "ScoreEffect", "components": [{"type": "Text"}]})");
    writeAsset("Prefabs/Particle/ParticleEnd.json", R"({"name": "ParticleEnd"})");
    // The refresh test looks for this object by name, both while the particles last and after they
    // are gone.
    writeAsset("Prefabs/Particle/ParticleRefresh.json", R"({"name": "ParticleRefresh"})");
    // An "@" path links a field to an object by its place in the prefab, and a bare "@" means the
    // root itself, which carries the Image. Renaming point1 or point2 means changing the link as
    // well.
    writeAsset("Prefabs/Particle/sameLighting.json", R"({"name": "sameLighting", "components": [
        {"type": "Image"},
        {"type": "LightingHandle", "point1": "@point1", "point2": "@point2", "image": "@"}],
        "children": [{"name": "point1"}, {"name": "point2"}]})");
    // The "@" paths start at the panel's root, so moving or renaming a child breaks the field that
    // points to it. The buttons are 160 wide and 200 apart, which leaves 40 units between them,
    // and they sit at y = -800, clear of the small boards in the middle and of the background taps
    // at y = 500. A click therefore hits one button and no ball.
    writeAsset("Prefabs/UI/PanelGame.json",
               R"({"name": "PanelGame", "rect": {"size": [1080, 1920]},
        "components": [{"type": "PanelGame", "mGoalAmount": "@Top/Goal/mGoalAmount",
          "mNowAmount": "@Top/Score/mNowAmount", "mLevelText": "@Top/mLevelText",
          "mBtnBomb": "@Bottom/mBtnBomb", "mBtnFresh": "@Bottom/mBtnFresh", "mBtnSame": "@Bottom/mBtnSame",
          "mBtnAll": "@Bottom/mBtnAll", "mBtnPause": "@Bottom/mBtnPause", "mLevelRoot": "@mLevelRoot",
          "mDefaultLevel": "Prefabs/UI/level/testdefault"}],
        "children": [
          {"name": "mLevelRoot"},
          {"name": "preview", "components": [
            {"type": "ClusterPreview", "ring": "@preview/ring", "points": "@preview/points"}],
           "children": [{"name": "ring", "active": false, "components": [{"type": "Image"}]},
                        {"name": "points", "components": [{"type": "Text"}]}]},
          {"name": "flyPoint", "rect": {"pos": [0, -300]}},
          {"name": "assess", "children": [
            {"name": "good", "active": false, "components": [{"type": "Image"}]},
            {"name": "great", "active": false, "components": [{"type": "Image"}]}]},
          {"name": "Top", "rect": {"pos": [0, 800]}, "children": [
            {"name": "mLevelText", "components": [{"type": "Text"}]},
            {"name": "Goal", "components": [{"type": "GoalMarker", "label": "@Top/Goal/mGoalAmount"}],
             "children": [{"name": "mGoalAmount", "components": [{"type": "Text"}]}]},
            {"name": "Score", "rect": {"pos": [300, 0]},
             "children": [{"name": "mNowAmount", "components": [{"type": "Text"}]}]}]},
          {"name": "Bottom", "rect": {"pos": [0, -800]}, "children": [
            {"name": "mBtnBomb", "rect": {"pos": [-400, 0], "size": [160, 160]},
             "components": [{"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "icon", "components": [{"type": "Image"}]}]},
            {"name": "mBtnFresh", "rect": {"pos": [-200, 0], "size": [160, 160]},
             "components": [{"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "icon", "components": [{"type": "Image"}]}]},
            {"name": "mBtnSame", "rect": {"pos": [0, 0], "size": [160, 160]},
             "components": [{"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "icon", "components": [{"type": "Image"}]}]},
            {"name": "mBtnAll", "rect": {"pos": [200, 0], "size": [160, 160]},
             "components": [{"type": "Image"}, {"type": "Button"}],
             "children": [{"name": "icon", "components": [{"type": "Image"}]}]},
            {"name": "mBtnPause", "rect": {"pos": [400, 0], "size": [160, 160]},
             "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    writeAsset("Prefabs/UI/PanelNewLevel.json",
               R"({"name": "PanelNewLevel", "rect": {"size": [1080, 1920]},
        "components": [{"type": "PanelNewLevel", "curLevel": "@curLevel", "goalScore": "@goalScore"}],
        "children": [{"name": "curLevel", "components": [{"type": "Text"}]},
                     {"name": "goalScore", "components": [{"type": "Text"}]}]})");
    // The field names in the component must match those PanelEnd reads, and each path must match a
    // child below. The stars sit one level down, hence "@stars/star1".
    writeAsset("Prefabs/UI/PanelEnd.json",
               R"({"name": "PanelEnd", "rect": {"size": [1080, 1920]},
        "components": [{"type": "Image"}, {"type": "PanelEnd", "remainBallsCount": "@remainBallsCount",
          "remainBallsScore": "@remainBallsScore", "btnNextLevel": "@btnNextLevel",
          "startScore": "@startScore", "levelScore": "@levelScore", "totalScore": "@totalScore",
          "star1": "@stars/star1", "star2": "@stars/star2", "star3": "@stars/star3"}],
        "children": [{"name": "startScore", "components": [{"type": "Text"}]},
                     {"name": "levelScore", "components": [{"type": "Text"}]},
                     {"name": "totalScore", "components": [{"type": "Text"}]},
                     {"name": "stars", "children": [
                       {"name": "star1", "components": [{"type": "Image"}]},
                       {"name": "star2", "components": [{"type": "Image"}]},
                       {"name": "star3", "components": [{"type": "Image"}]}]},
                     {"name": "remainBallsCount", "components": [{"type": "Text"}]},
                     {"name": "remainBallsScore", "components": [{"type": "Text"}]},
                     {"name": "btnNextLevel", "rect": {"pos": [0, -400], "size": [400, 150]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    // The two buttons are 150 high with centres 200 apart, so a click on one cannot land on the
    // other.
    writeAsset("Prefabs/UI/PanelRevival.json",
               R"({"name": "PanelRevival", "rect": {"size": [1080, 1920]},
        "components": [{"type": "Image"}, {"type": "PanelRevival", "cdImage": "@cdImage", "cdText": "@cdText",
          "btnAds": "@btnAds", "btnSkip": "@btnSkip"}],
        "children": [{"name": "cdImage", "components": [{"type": "Image", "fillMethod": "radial360"}]},
                     {"name": "cdText", "components": [{"type": "Text"}]},
                     {"name": "btnAds", "rect": {"pos": [0, -300], "size": [400, 150]},
                      "components": [{"type": "Image"}, {"type": "Button"}]},
                     {"name": "btnSkip", "rect": {"pos": [0, -500], "size": [400, 150]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    writeAsset("Prefabs/UI/PanelAgain.json",
               R"({"name": "PanelAgain", "rect": {"size": [1080, 1920]},
        "components": [{"type": "Image"}, {"type": "PanelAgain", "targetScore": "@targetScore",
          "curScore": "@curScore", "restart": "@restart", "close": "@close"}],
        "children": [{"name": "targetScore", "components": [{"type": "Text"}]},
                     {"name": "curScore", "components": [{"type": "Text"}]},
                     {"name": "restart", "rect": {"pos": [0, -300], "size": [400, 150]},
                      "components": [{"type": "Image"}, {"type": "Button"}]},
                     {"name": "close", "rect": {"pos": [400, 600], "size": [120, 120]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    writeAsset("Prefabs/UI/PanelGuide.json", R"({"name": "PanelGuide", "components": [
        {"type": "PanelGuide", "close": "@close"}],
        "children": [{"name": "close", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
}

void PuzzleFixture::layout(const std::string& name, const std::vector<std::string>& rows) {
    std::ostringstream j;
    j << R"({"name": ")" << name << R"(", "children": [)";
    bool first = true;
    // The size is cast before 1 is subtracted, as an unsigned 0 would wrap round to a huge number.
    // Two rows give 0.5, so row 0 lies half a spacing above the centre and row 1 half below.
    float cy = (static_cast<float>(rows.size()) - 1) / 2;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Each row is centred by its own length, so a row of four under a row of five is shifted
        // by half a spacing, as in a honeycomb.
        float cx = (static_cast<float>(rows[r].size()) - 1) / 2;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            int t = colourOf(rows[r][c]);
            // A character that is no colour leaves a hole but still takes up its column. In "B.G"
            // the green ball is b0_2 and stays one spacing right of the centre.
            if (t < 0) continue;
            // The comma depends on whether a ball has been written, not on the column, because a
            // row may begin with a hole and a stray comma would spoil the JSON.
            j << (first ? "" : ",") << R"({"prefab": "Prefabs/TestBall", "name": "b)" << r << "_"
              << c << R"(", "rect": {"pos": [)" << (static_cast<float>(c) - cx) * kSpacing << ", "
              << (cy - static_cast<float>(r)) * kSpacing << R"(]}, "set": {"Ball": {"ballType": )"
              << t << "}}}";
            first = false;
        }
    }
    j << "]}";
    // Writing the same name again replaces the level, so a test can change the board without
    // adding a row.
    writeAsset("Prefabs/UI/level/" + name + ".json", j.str());
}
// Maps a capital letter to the number stored as ballType, which is also the index of its look in
// the game manager. Other characters, lower case included, give -1, which layout treats as a hole.
int PuzzleFixture::colourOf(char ch) {
    switch (ch) {
        case 'B':
            return 0;
        case 'G':
            return 1;
        case 'P':
            return 2;
        case 'R':
            return 3;
        case 'Y':
            return 4;
        default:
            return -1;
    }
}

// Appends one level to the table, naming its prefab without the folder or extension, as layout
// takes it. The rates are read by index without a check, so a caller who passes them must give at
// least five.
void PuzzleFixture::row(int level, int target, int random, const std::string& prefab,
                        std::vector<int> rates) {
    auto d = std::make_shared<LevelsData>();
    d->SetLevel(level);
    d->SetTarget_Score(target);
    d->SetRandom_Ball(random);
    d->SetPrefab_Name(prefab);
    d->SetRate0(rates[0]);
    d->SetRate1(rates[1]);
    d->SetRate2(rates[2]);
    d->SetRate3(rates[3]);
    d->SetRate4(rates[4]);
    // Rows are added in call order and earlier ones stay, so a second call with the same level
    // number leaves two entries for it.
    gm->mLevels->dataArray->push_back(d);
}
