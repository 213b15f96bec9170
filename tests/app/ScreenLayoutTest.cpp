// Every screen of the game, opened at the shapes players use (tall phones, landscape phones, desktop
// windows), keeps its texts readable and its texts and buttons apart and on screen. The game runs
// in this process so that the texts can be measured where they are drawn: the font lays each text
// out as the renderer does, and the ink of every text is compared with the screen and the others.
// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing JSON values.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "GameRun.h"
#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Font.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShownTexts.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "game/flow/FindInScene.h"
#include "game/services/GameSettings.h"
#include "game/services/LevelStatistics.h"
#include "game/flow/LoadErrorScreen.h"
#include "game/services/SaveKeys.h"
#include "game/ui/PagedList.h"
#include "game/battlefield/WeaknessCard.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Shape {
    int width, height;
    float floorPx;  // the smallest text height allowed
};
// Texts may be 14 px at the smallest landscape window and 12 px on the smallest phone. Beyond the
// usual phones and windows: a tall phone (20:9) and a nearly square window (4:3).
const Shape kShapes[] = {{540, 960, 12},   {1080, 1920, 12}, {1280, 720, 14}, {1920, 1080, 14},
                         {2400, 1080, 14}, {360, 640, 12},   {1080, 2400, 12}, {1024, 768, 14}};

// A box on screen, pixels, y up.
struct Box {
    std::string what;
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float slack) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
    }
    bool Inside(float w, float h, float slack) const { return x0 >= -slack && y0 >= -slack && x1 <= w + slack && y1 <= h + slack; }
};

Box Bounds(const std::string& what, const std::vector<Vec2>& points) {
    Box b{what, 1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : points) b = {what, std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

const Font& TheFont() {
    static Font font = [] {
        Font f;
        std::string error;
        EXPECT_TRUE(f.Load(kFontFile, error)) << error;
        return f;
    }();
    return font;
}

// Where the letters of a shown text are drawn, as the renderer lays them out.
Box Ink(const ShownText& shown) {
    const SceneObject& o = *shown.text->sceneObject();
    std::vector<Font::Quad> quads;
    TheFont().Layout(shown.text->text(), static_cast<float>(shown.text->fontSize()), o.GetComponent<RectTransform>()->rect(),
                     AnchorFraction(shown.text->alignment()), quads);
    const Mat4 m = o.transform()->localToWorldMatrix();
    std::vector<Vec2> points;
    for (const Font::Quad& q : quads)
        for (Vec2 p : {q.min, q.max}) {
            Vec3 w = m.MultiplyPoint3x4({p.x, p.y, 0});
            points.push_back({w.x, w.y});
        }
    return Bounds(shown.path, points);
}

Box ElementBox(const SceneObject& o) {
    Vec3 c[4];
    o.GetComponent<RectTransform>()->GetWorldCorners(c);
    return Bounds(o.path(), {{c[0].x, c[0].y}, {c[2].x, c[2].y}});
}

bool Clickable(const SceneObject& o) { return o.GetComponent<Button>() || o.GetComponent<Tamsel::ClickAction>(); }

void CollectButtons(const SceneObject& o, std::vector<const SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Clickable(o) && o.GetComponent<RectTransform>()) out.push_back(&o);
    for (auto& c : o.children()) CollectButtons(*c, out);
}

// On one line, for messages.
std::string Quoted(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '|');
    return '"' + text + '"';
}

bool IsBelow(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
}

// The game from a fresh install, on level 1, at one screen shape.
class Game {
public:
    Game(const Shape& shape, const std::filesystem::path& data, const char* scene = "level01") {
        store = KeyValueStore::Open(data);
        KeyValueStore::SetCurrent(store.get());
        world = std::make_unique<World>();
        world->screenSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        Content::Install(*world);
        EXPECT_TRUE(world->LoadScene(scene));
        Run(0.5f);
    }
    ~Game() {
        world.reset();
        KeyValueStore::SetCurrent(nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) world->Frame(kDt);
    }
    SceneObject& Object(const std::string& path) {
        SceneObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Click(const std::string& path) {
        Vec2 at;
        ASSERT_TRUE(Object(path).GetComponent<RectTransform>()->ScreenCenter(at)) << path;
        InputFeed::PointerDown(at);
        Run(0.1f);
        InputFeed::PointerUp();
        Run(0.3f);
    }
    void Key(const char* key, float seconds) {
        InputFeed::KeyDown(key);
        Run(seconds);
        InputFeed::KeyUp(key);
    }
    // A text shown for the longest thing the game writes there (what the running game writes
    // depends on a long battle).
    void Write(const std::string& path, const std::string& text) { Object(path).GetComponent<Text>()->text(text); }

    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<World> world;
};

void StartBattle(Game& g) {
    g.Click("lobby-screen/StartButton");
    g.Run(4);
}

// Far more than a level-1 battle gives: every element, three figures of shots.
void BusyStatistics(Game& g) {
    for (const char* element : {"lightning", "earth", "fire", "ice"})
        for (int i = 0; i < 12; ++i) Client::Game::LevelStatistics::ReportEnemyKilled(element);
    for (int i = 0; i < 999; ++i) Client::Game::LevelStatistics::ReportShot();
    for (int i = 0; i < 998; ++i) Client::Game::LevelStatistics::ReportHit();
    Client::Game::LevelStatistics::ReportDoorDamage(100);
    Client::Game::LevelStatistics::ReportCoinsEarned(1000);
    g.Run(0.1f);
}

struct ScreenCase {
    const char* name;
    // Every screen but the one looked at is behind a dim, or hidden: only texts and buttons under
    // these roots are compared.
    std::vector<std::string> roots;
    std::function<void(Game&)> open;
    bool badStore = false;
    // Screens that show through this one's dim: its texts and buttons must leave theirs clear.
    std::vector<std::string> under = {};
    const char* scene = "level01";
};

const std::vector<ScreenCase>& Cases() {
    static const std::vector<ScreenCase> cases = {
        {"splash", {"splash-screen"}, [](Game&) {}, false, {}, "start"},
        {"lobby", {"lobby-screen"}, [](Game&) {}},
        {"lobby with a save problem", {"lobby-screen"}, [](Game&) {}, true},
        {"upgrades", {"upgrade-popup"}, [](Game& g) { g.Click("lobby-screen/UpgradeButton"); }},
        {"settings", {"settings-screen"}, [](Game& g) { g.Click("lobby-screen/SettingsButton"); }},
        {"roulette", {"roulette-screen"}, [](Game& g) {
             g.Object("lobby-screen").SetActive(false);
             g.Object("roulette-screen").SetActive(true);
             g.Run(0.2f);
         }},
        {"first battle", {"game-screen", "tutorial"}, [](Game& g) {
             StartBattle(g);
             g.Object("game-screen/TriggerHint/Panel").SetActive(true);
             g.Write("game-screen/TriggerHint/Panel/Label", "Release to drop meteors");
             g.Write("game-screen/WaveHud/Wave", "WAVE 10/10");
             g.Write("game-screen/WaveHud/EnemiesLeft", "120 ENEMIES LEFT");
             g.Write("game-screen/WaveHud/NextWave", "NEXT WAVE IN 30");
             g.Write("tutorial/Step/Label", "THE DOOR IS HIT: LOOK DOWN");
         }},
        {"battle", {"game-screen", "tutorial"}, [](Game& g) {
             g.store->SetInt(Client::SaveKeys::kTutorial, 4);
             StartBattle(g);
             // All three weapon slots, as once three elements are open.
             for (const char* slot : {"game-screen/ChooseWidget/1", "game-screen/ChooseWidget/2"}) g.Object(slot).SetActive(true);
             g.Run(0.1f);
             EXPECT_TRUE(g.Object("game-screen/ChooseWidget/2").activeInHierarchy());
             g.Write("game-screen/WaveHud/Wave", "WAVE 10/10");
             g.Write("game-screen/WaveHud/EnemiesLeft", "120 ENEMIES LEFT");
             g.Write("game-screen/WaveHud/NextWave", "NEXT WAVE IN 30");
             g.Write("game-screen/CoinCounter/Count", "99999");
             // A boss in its second phase, its bar at the top.
             g.Object("game-screen/BossBar/Panel").SetActive(true);
             g.Write("game-screen/BossBar/Panel/Title", "WARLORD  ENRAGED");
         }},
        {"weakness card", {"weakness-card"}, [](Game& g) {
             StartBattle(g);
             Client::Game::FindInScene<Client::Ui::WeaknessCard>()->Meet("lightning", "icons/lightning", "Knight");
             g.Run(0.2f);
         }},
        {"pause", {"pause-screen"}, [](Game& g) {
             StartBattle(g);
             g.Click("game-screen/PauseButton");
         }, false, {"game-screen"}},
        {"settings in a battle", {"settings-screen"}, [](Game& g) {
             StartBattle(g);
             g.Click("game-screen/PauseButton");
             g.Click("pause-screen/SettingsButton");
         }},
        {"victory", {"win-screen"}, [](Game& g) {
             StartBattle(g);
             BusyStatistics(g);
             g.Key("F2", 2.5f);
             g.Run(3);
         }},
        {"defeat", {"fail-screen"}, [](Game& g) {
             StartBattle(g);
             BusyStatistics(g);
             g.Key("F3", 2.5f);
             g.Run(1);
         }},
        {"level select", {"level-select"}, [](Game& g) { g.Click("lobby-screen/LevelSelectButton"); }},
        {"load error", {"error-screen"}, [](Game& g) {
             g.Object("lobby-screen").SetActive(false);
             for (auto& r : Content::BuildFromText(R"({"objects": [{"instance": "templates/ui/error-screen.json"}]})",
                                                   "scenes/error.scene.json"))
                 g.world->Attach(std::move(r));
             g.Run(0.1f);
             Client::Game::FindInScene<Client::Game::LoadErrorScreen>()->Show(
                 7, "scenes/level07.scene.json",
                 "scenes/level07.scene.json: /objects/12/components/0/_waves/3/count: expected a whole number from 0 "
                 "to 1000, got -3",
                 true);
             g.Run(0.1f);
         }},
    };
    return cases;
}

// Checks what is on screen under `roots` against the shape's rules and returns the smallest text
// height: every text at least the floor, inside the screen and clear of the others; every button
// inside the screen, clear of the other buttons and of texts that are not its own.
float CheckScreen(Game& game, const std::vector<std::string>& roots, const Shape& shape,
                  const std::vector<std::string>& under = {}) {
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    std::vector<ShownText> shown;
    CollectShownTexts(*game.world, shown);
    auto below = [](const std::vector<std::string>& list, const std::string& path) {
        return std::any_of(list.begin(), list.end(), [&](auto& r) { return path == r || IsBelow(path, r); });
    };
    std::vector<Box> inks, beneath;
    float smallest = 1e9f;
    for (const ShownText& t : shown) {
        if (below(under, t.path)) beneath.push_back(Ink(t));
        if (!below(roots, t.path)) continue;
        smallest = std::min(smallest, t.px);
        EXPECT_GE(t.px, shape.floorPx) << t.path << " " << Quoted(t.text->text());
        Box ink = Ink(t);
        EXPECT_TRUE(ink.Inside(w, h, 1)) << t.path << " " << Quoted(t.text->text()) << " is drawn at [" << ink.x0 << ", "
                                         << ink.y0 << "]-[" << ink.x1 << ", " << ink.y1 << "]";
        inks.push_back(ink);
    }
    EXPECT_FALSE(inks.empty());
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t k = i + 1; k < inks.size(); ++k)
            EXPECT_FALSE(inks[i].Overlaps(inks[k], 1)) << inks[i].what << " and " << inks[k].what;

    std::vector<const SceneObject*> buttons;
    for (const std::string& root : roots) CollectButtons(game.Object(root), buttons);
    auto wholeScreen = [&](const Box& b) { return b.x1 - b.x0 >= w - 1 && b.y1 - b.y0 >= h - 1; };  // a tap anywhere
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Box a = ElementBox(*buttons[i]);
        if (wholeScreen(a)) continue;
        EXPECT_TRUE(a.Inside(w, h, 1)) << a.what;
        for (std::size_t k = i + 1; k < buttons.size(); ++k)
            if (Box b = ElementBox(*buttons[k]); !wholeScreen(b)) {
                EXPECT_FALSE(a.Overlaps(b, 1)) << a.what << " and " << b.what;
            }
        // A text may sit on its own button only, and there it stays inside.
        for (const Box& ink : inks) {
            if (!IsBelow(ink.what, a.what)) {
                EXPECT_FALSE(a.Overlaps(ink, 1)) << a.what << " and " << ink.what;
            } else {
                EXPECT_TRUE(ink.x0 >= a.x0 - 1 && ink.x1 <= a.x1 + 1 && ink.y0 >= a.y0 - 1 && ink.y1 <= a.y1 + 1)
                    << ink.what << " sticks out of its button";
            }
        }
        for (const Box& ink : beneath) EXPECT_FALSE(a.Overlaps(ink, 1)) << a.what << " over " << ink.what;
    }
    std::vector<const SceneObject*> buttonsBeneath;
    for (const std::string& root : under) CollectButtons(game.Object(root), buttonsBeneath);
    for (const Box& ink : inks) {
        for (const Box& other : beneath) EXPECT_FALSE(ink.Overlaps(other, 1)) << ink.what << " over " << other.what;
        for (const SceneObject* b : buttonsBeneath) EXPECT_FALSE(ink.Overlaps(ElementBox(*b), 1)) << ink.what << " over " << b->path();
    }
    return smallest;
}

std::string Name(const Shape& shape) { return std::to_string(shape.width) + "x" + std::to_string(shape.height); }

class ScreenLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Spellkeep::RegisterAllTypes();
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("sk-layout-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(ScreenLayoutTest, EveryScreenAtEveryShapeHasReadableTextsApartAndOnScreen) {
    for (const Shape& shape : kShapes)
        for (const ScreenCase& screen : Cases()) {
            SCOPED_TRACE(std::string(screen.name) + " at " + Name(shape));
            std::filesystem::remove_all(dir / "data");
            // A file where the save folder should be: the store cannot save and the lobby says so.
            if (screen.badStore) std::ofstream(dir / "data") << "not a folder";
            Game game(shape, screen.badStore ? dir / "data" / "inside" : dir / "data", screen.scene);
            screen.open(game);
            const float smallest = CheckScreen(game, screen.roots, shape, screen.under);
            std::printf("[ layout ] %s %-26s smallest text %.1f px\n", Name(shape).c_str(), screen.name, smallest);
        }
}

TEST_F(ScreenLayoutTest, SettingsRowsBeyondThePageTurnToFurtherPagesAtEveryShape) {
    constexpr int kExtraRows = 20;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        std::filesystem::remove_all(dir / "data");
        Game game(shape, dir / "data");
        game.Click("lobby-screen/SettingsButton");
        // Rows that later settings would add, each a copy of the aim-assist row.
        SceneObject& screen = game.Object("settings-screen");
        auto* list = screen.GetComponent<Client::Ui::PagedList>();
        ASSERT_NE(list, nullptr);
        std::vector<SceneObject*> rows;
        list->Rows(rows);
        const size_t shippedRows = rows.size();
        for (int i = 0; i < kExtraRows; ++i)
            Instantiate(game.Object("settings-screen/AimAssistButton"), screen.transform())->name("Extra" + std::to_string(i) + "Button");
        game.Run(0.1f);
        rows.clear();
        list->Rows(rows);
        ASSERT_EQ(rows.size(), shippedRows + kExtraRows);
        const int pages = list->pages();
        EXPECT_EQ(pages, (static_cast<int>(rows.size()) + list->rowsPerPage() - 1) / list->rowsPerPage());
        ASSERT_GT(pages, 1);

        std::vector<int> seen(rows.size(), 0);
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_EQ(list->page(), page);
            EXPECT_EQ(game.Object("settings-screen/Page").GetComponent<Text>()->text(), std::to_string(page + 1) + "/" + std::to_string(pages));
            for (std::size_t i = 0; i < rows.size(); ++i) seen[i] += rows[i]->activeSelf();
            CheckScreen(game, {"settings-screen"}, shape);
            game.Click("settings-screen/NextPageButton");
        }
        // Every row on exactly one page, the rows in their order, and the pages go round.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(seen[i], 1) << rows[i]->name();
        std::printf("[ layout ] %s settings: %d rows a page, %d pages for %zu rows\n", Name(shape).c_str(), list->rowsPerPage(), pages, rows.size());
        EXPECT_EQ(list->page(), 0);
        game.Click("settings-screen/PreviousPageButton");
        EXPECT_EQ(list->page(), pages - 1);

        // A row on the last page still does its work.
        const int before = Client::GameSettings::Current()->value(Client::GameSettings::Key::AimAssist);
        game.Click("settings-screen/Extra" + std::to_string(kExtraRows - 1) + "Button");
        EXPECT_NE(Client::GameSettings::Current()->value(Client::GameSettings::Key::AimAssist), before);
    }
}

TEST_F(ScreenLayoutTest, AWindowTurnedAcrossTheSquareTakesTheOtherLayoutAndBack) {
    Game game(kShapes[0], dir / "data");
    RectTransform& title = *game.Object("lobby-screen/Title").GetComponent<RectTransform>();
    const Vec2 portrait = title.anchoredPosition();
    const Shape wide{1280, 720, 14};
    game.world->screenSize({1280, 720});
    game.Run(0.1f);
    EXPECT_NE(title.anchoredPosition(), portrait);
    CheckScreen(game, {"lobby-screen"}, wide);
    game.world->screenSize({540, 960});
    game.Run(0.1f);
    EXPECT_EQ(title.anchoredPosition(), portrait);
    CheckScreen(game, {"lobby-screen"}, kShapes[0]);
}

TEST(ScreenTextsDumpTest, TheDumpListsTheTextsOnScreenWithTheirDrawnHeight) {
    GameRunner game;
    GameRun r = game.Run("--scene level01 --screen 1280x720 --frames 60");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json& texts = r.state["screenTexts"];
    ASSERT_TRUE(texts.is_array());
    bool start = false;
    for (const auto& t : texts) {
        ASSERT_TRUE(t["path"].is_string() && t["text"].is_string() && t["px"].is_number()) << t.dump();
        EXPECT_GE(t["px"].get<double>(), 14) << t.dump();
        EXPECT_NE(t["text"], "");
        // The battle's screen is hidden in the lobby: none of its texts are listed.
        EXPECT_NE(t["path"].get<std::string>().rfind("game-screen/", 0), 0u) << t.dump();
        if (t["path"] == "lobby-screen/StartButton/Label") {
            start = true;
            EXPECT_EQ(t["text"], "CLICK TO START");  // a desktop window speaks of the mouse until a finger presses
            // 64 units on a 1920x1080 landscape canvas drawn 720 pixels tall.
            EXPECT_NEAR(t["px"].get<double>(), 64.0 * 720 / 1080, 0.1);
        }
    }
    EXPECT_TRUE(start) << texts.dump();
}

}  // namespace
