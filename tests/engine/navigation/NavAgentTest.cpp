/*
 * Drives agents through a World frame by frame and checks how they get paths, walk, stop and turn
 * on a mesh that obstacles carve and that is built or read from a bake. The fixture makes ground,
 * obstacles and agents as scene objects. A typical test lays the ground, calls Rebuild, gives an
 * agent a destination and then steps frames, because path requests are answered during frames, as
 * is the carving of obstacles that change after the build. StepUntil waits for a condition under a
 * frame limit, so something that never happens fails instead of hanging.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/DetailFocus.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationSettings.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

// With a fixed step, frame counts convert directly to time: 60 frames are one second.
constexpr float kDt = 1.0f / 60.0f;

// GoogleTest makes a new fixture for each test, so no mesh, crowd or agent carries over from one
// test to the next.
class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterNavigationTypes(); }

    NavigationWorld& nav() { return world.System<NavigationWorld>(); }

    // The default ground reaches from -10 to 10 in x and z. This only places the component; a test
    // that loads no scene has to call Rebuild afterwards to get a mesh from it.
    NavWalkable* Ground(Vec3 position = {}, Vec3 size = {20, 0, 20}) {
        SceneObject* o = world.CreateObject("Ground");
        o->transform()->position(position);
        auto* w = o->AddComponent<NavWalkable>();
        w->size(size);
        return w;
    }
    // Yaw is in degrees. The object is placed and turned before the component is added, so the box
    // never exists anywhere but in its intended place.
    NavObstacle* Obstacle(Vec3 position, Vec3 size, float yaw = 0) {
        SceneObject* o = world.CreateObject("Obstacle");
        o->transform()->SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        auto* b = o->AddComponent<NavObstacle>();
        b->size(size);
        return b;
    }
    // The position is set before the component is added, because tests expect the agent to be on
    // the mesh at that place as soon as this returns, without stepping a frame.
    NavAgent* Agent(Vec3 position) {
        SceneObject* o = world.CreateObject("Agent");
        o->transform()->position(position);
        return o->AddComponent<NavAgent>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    // Frames stepped until `done` holds, or -1 after `limit` frames.
    template <class F>
    int StepUntil(F done, int limit) {
        // The condition is looked at only after a step, so a success returns at least 1 and
        // callers compare with 0. A condition that already holds still costs one frame.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    World world;
};

// Drops the height, so that settling up or down on the mesh does not count as walked distance.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// How far the agent's centre is outside the obstacle box (negative: inside), in the box's frame.
float Clearance(const NavObstacle& box, Vec3 worldPoint) {
    // Going into the box's own frame undoes its position and yaw, so the sums below can treat a
    // turned box as an upright one.
    Vec3 p = box.transform()->InverseTransformPoint(worldPoint);
    Vec3 h = box.size() * 0.5f;
    float dx = std::fabs(p.x) - h.x, dz = std::fabs(p.z) - h.z;
    // Inside, both values are zero or less and the larger is the way to the nearest side: at the
    // centre of a 6 by 1 box that is max(-3, -0.5) = -0.5.
    if (dx <= 0 && dz <= 0) return std::max(dx, dz);
    // Outside, only the axes on which the point sticks out count. Beside a face this is the plain
    // gap; past a corner it is the diagonal, such as 0.5 for 0.3 and 0.4.
    return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dz, 0.0f) * std::max(dz, 0.0f));
}

struct ObstacleCase {
    const char* name;
    float yaw;
};

class WalksAroundObstacle : public NavAgentTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(WalksAroundObstacle, TakesTheLongerWayAndStopsWithinStoppingDistance) {
    Ground();
    // The box is centred on the straight line from start to target, so it blocks that line at any
    // yaw.
    NavObstacle* box = Obstacle({0, 0, 0}, {6, 2, 1}, GetParam().yaw);
    nav().Rebuild();
    NavAgent* agent = Agent({0, 0, -5});
    agent->stoppingDistance(0.5f);
    ASSERT_TRUE(agent->isOnNavMesh());

    const Vec3 target{0, 0, 5};
    agent->destination(target);
    // No frame has run since the request, so it must be pending, with no path to show and an
    // infinite distance left.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));

    int frames = StepUntil(
        [&] {
            // Every frame spent waiting also checks that no path shows before the request is
            // answered.
            if (!agent->pathPending()) return true;
            EXPECT_FALSE(agent->hasPath());
            return false;
        },
        30);
    ASSERT_GT(frames, 0) << "the path never came";
    ASSERT_TRUE(agent->hasPath());
    const float straight = Distance(agent->transform()->position(), target);
    const float first = agent->remainingDistance();
    // For the unturned box, passing the corners half a unit clear, at x 3.5 and z -1 and 1, takes
    // about 2 * 5.3 + 2 = 12.6 units against 10 straight.
    EXPECT_GT(first, straight + 0.5f) << "the path should bend around the obstacle";

    Vec3 last = agent->transform()->position();
    float walked = 0, closest = INFINITY;
    frames = StepUntil(
        [&] {
            Vec3 p = agent->transform()->position();
            // Summing frame by frame measures the way really taken, so an agent that cut through
            // the box would fall short of the check on the walked length.
            walked += Distance(Flat(p), Flat(last));
            last = p;
            closest = std::min(closest, Clearance(*box, p));
            return agent->remainingDistance() < agent->stoppingDistance();
        },
        900);
    ASSERT_GT(frames, 0) << "never arrived; remaining " << agent->remainingDistance();
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(walked, straight + 0.5f);
    // The mesh keeps nearly the build radius (0.5) from the box: simplification cuts a little off.
    EXPECT_GT(closest, 0.4f);
    // The bound is slightly above the stopping distance of 0.5 because this is the direct distance
    // between two points, height included, and not the length left on the path.
    EXPECT_LT(Distance(agent->transform()->position(), target), 0.6f);

    // Stopped: it stays put, and the distance stays under the stopping distance.
    Step(60);
    Vec3 rest = agent->transform()->position();
    Step(30);
    EXPECT_LT(Distance(agent->transform()->position(), rest), 0.01f);
    EXPECT_LT(agent->remainingDistance(), agent->stoppingDistance());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, WalksAroundObstacle,
                         ::testing::Values(ObstacleCase{"AxisAligned", 0}, ObstacleCase{"Turned", 30},
                                           ObstacleCase{"TurnedTheOtherWay", -60}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box placed by no numbers, or wider than the whole ground, is carved as far as it can be and
// nobody is stuck for it: the rest of the ground still works.
TEST_F(NavAgentTest, ABrokenOrHugeBoxLeavesTheRestOfTheGroundWorking) {
    Ground({}, {20, 0, 20});
    Obstacle({std::nanf(""), 0, 0}, {2, 2, 2});
    // The ground ends at z 10, so at z 40 the wall exists but must not hinder the first walk.
    NavObstacle* wall = Obstacle({0, 0, 40}, {2000, 2, 2});  // off the ground, across it and beyond
    nav().Rebuild();
    // Obstacles that exist at the time of Rebuild are dealt with before it returns, so nothing may
    // be left pending, not even the box whose position is NaN.
    EXPECT_FALSE(nav().carvingPending());
    NavAgent* agent = Agent({-5, 0, -5});
    agent->destination({5, 0, 5});
    EXPECT_GT(StepUntil([&] { return agent->remainingDistance() < 0.1f; }, 600), 0);
    // Setting the transform is all that is done; the frames that follow have to notice the move
    // and carve the wall anew.
    wall->transform()->position({0, 0, 0});  // now right across the middle
    EXPECT_GT(StepUntil([&] { return !nav().carvingPending(); }, 60), 0);
    agent->destination({-5, 0, 5});
    EXPECT_GT(StepUntil([&] { return agent->remainingDistance() < 0.1f; }, 600), 0) << "its own half still walks";
    agent->destination({-5, 0, -5});
    EXPECT_GT(StepUntil([&] { return !agent->pathPending(); }, 30), 0);
    // The request has to be answered although the target lies behind the wall, and the distance
    // left must not look like an arrival.
    EXPECT_GT(agent->remainingDistance(), 0.5f) << "the far half is cut off, wall to wall";
}

class CarvedAtItsTurn : public NavAgentTest, public ::testing::WithParamInterface<float> {};

// Agents put down along a long, thin, turned box end up beside it, never inside its footprint; ones
// put down a little way off its sides stay where they are: the carve turns with the box.
TEST_P(CarvedAtItsTurn, AgentsPutOnTheBoxEndUpBesideItAndOnesBesideItStay) {
    Ground();
    // The box is off the origin, long and only 0.4 thin, so a carve that ignored a slanted yaw
    // would miss the places probed below.
    NavObstacle* box = Obstacle({1, 0, -1}, {10, 2, 0.4f}, GetParam());
    nav().Rebuild();
    // These points lie on the box's long axis, within its half length of 5, so each probe is put
    // down inside the footprint.
    for (float along : {-4.0f, -2.0f, 2.0f, 4.0f}) {
        NavAgent* probe = Agent(box->transform()->TransformPoint({along, 0, 0}));
        Step();
        EXPECT_TRUE(probe->isOnNavMesh()) << along;
        EXPECT_GT(Clearance(*box, probe->transform()->position()), 0.3f) << along;
        // Agents that have been checked are switched off, so they cannot get in the way of the
        // next ones put down close by.
        probe->sceneObject()->SetActive(false);
        // With half the thickness being 0.2, a place 1.4 from the axis is 1.2 from the side. That
        // is well clear of the build radius of 0.5, so the agent has no reason to be moved.
        for (float side : {-1.4f, 1.4f}) {
            const Vec3 place = box->transform()->TransformPoint({along, 0, side});
            NavAgent* beside = Agent(place);
            Step();
            EXPECT_LT(Distance(beside->transform()->position(), place), 0.1f) << along << " " << side;
            beside->sceneObject()->SetActive(false);
        }
    }
}

// A test name cannot hold a minus sign, so 360 is added before the modulo: -60 gives 300 and the
// name Yaw300, while 30 gives 390 and then Yaw30.
INSTANTIATE_TEST_SUITE_P(Yaws, CarvedAtItsTurn, ::testing::Values(0.0f, 30.0f, -60.0f, 90.0f, 135.0f),
                         [](const auto& info) { return "Yaw" + std::to_string(static_cast<int>(info.param + 360) % 360); });

struct StopCase {
    const char* name;
    float stoppingDistance;
    float nearest, farthest;  // where it comes to rest, from the destination
};

class Stopping : public NavAgentTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, ComesToRestAtItsStoppingDistanceStillHoldingItsPath) {
    const StopCase& c = GetParam();
    Ground();
    nav().Rebuild();
    NavAgent* agent = Agent({-6, 0, 0});
    agent->stoppingDistance(c.stoppingDistance);
    agent->destination({6, 0, 0});
    // Ten seconds are far more than 12 units of walking need, so what is measured next is the
    // place of rest and not a point on the way.
    Step(600);
    const float d = Distance(agent->transform()->position(), {6, 0, 0});
    EXPECT_GE(d, c.nearest);
    EXPECT_LE(d, c.farthest);
    // Arriving does not use up the path: the resting agent still holds it, and the distance left
    // still tells the true gap to the destination.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), d, 0.01f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
}

// With a stopping distance of 2 the agent may rest from 1.5 to 2 units away, so it must come
// within the distance without rolling far past it.
INSTANTIATE_TEST_SUITE_P(Distances, Stopping,
                         ::testing::Values(StopCase{"Zero", 0, 0, 0.1f}, StopCase{"Two", 2, 1.5f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoPathCase {
    const char* name;
    Vec3 groundSize;  // zero: no ground
    Vec3 start;
    Vec3 target;
    bool onMesh;
    // True only where there is ground that cannot be built. Having no ground at all also leaves no
    // mesh, but is not an error.
    bool buildFails;
};

class NoPath : public NavAgentTest, public ::testing::WithParamInterface<NoPathCase> {};

TEST_P(NoPath, ReportsNoPathAndStandsStill) {
    const NoPathCase& c = GetParam();
    // Capturing ends right after the rebuild, so an error found in the log comes from building and
    // not from the agent's request later on.
    Log::StartCapture();
    if (c.groundSize != Vec3{}) Ground({}, c.groundSize);
    nav().Rebuild();
    EXPECT_EQ(nav().hasNavMesh(), c.groundSize != Vec3{} && !c.buildFails);
    // The comparison works both ways: the error must be there for the oversized ground and must be
    // absent in the other cases.
    EXPECT_EQ(Log::Contains("Navigation mesh not built", LogLevel::Error), c.buildFails);
    Log::StopCapture();
    NavAgent* agent = Agent(c.start);
    agent->destination(c.target);
    Step(30);
    EXPECT_EQ(agent->isOnNavMesh(), c.onMesh);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    EXPECT_LT(Distance(agent->transform()->position(), c.start), 0.2f);
    // The destination reads back exactly as it was given, neither moved onto the mesh nor cleared,
    // even though no path leads there.
    EXPECT_EQ(agent->destination(), c.target);
}

// The last two cases separate the ends of a path. An agent 20 units up is too far away to be put
// on the mesh, while one standing on it still gets no path to a point 200 units out.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoPath,
    ::testing::Values(NoPathCase{"NoWalkableGeometry", {}, {0, 0, 0}, {5, 0, 0}, false, false},
                      NoPathCase{"GroundTooLargeToBuild", {5000, 0, 5000}, {0, 0, 0}, {5, 0, 0}, false, true},
                      NoPathCase{"AgentFarAboveTheMesh", {20, 0, 20}, {0, 20, 0}, {5, 0, 0}, false, false},
                      NoPathCase{"DestinationFarFromTheMesh", {20, 0, 20}, {0, 0, 0}, {200, 0, 0}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, AWaveOfAgentsAllGetPathsWithinAFewFramesAndWalk) {
    NavMeshBuildSettings s;
    s.crowdCapacity = 16;  // the wave makes the crowd grow
    nav().settings(s);
    Ground({}, {30, 0, 30});
    Obstacle({0, 0, 0}, {10, 2, 1});
    nav().Rebuild();

    std::vector<NavAgent*> agents;
    // Three rows of ten, 1.5 apart: agent 23 stands at x -7.5 + 3 * 1.5 = -3 and z -8 - 2 * 1.5 =
    // -11.
    for (int i = 0; i < 30; ++i) agents.push_back(Agent({-7.5f + (i % 10) * 1.5f, 0, -8.0f - (i / 10) * 1.5f}));
    for (NavAgent* a : agents) {
        Vec3 p = a->transform()->position();
        // Each agent is sent to its mirror image across the wall, so the whole wave has to cross
        // the middle at once.
        a->destination({p.x, 0, -p.z});
        EXPECT_TRUE(a->pathPending());
    }
    auto allHavePaths = [&] {
        for (NavAgent* a : agents)
            if (a->pathPending() || !a->hasPath()) return false;
        return true;
    };
    // Thirty requests within ten frames means that three or more have to be answered per frame on
    // average.
    EXPECT_GT(StepUntil(allHavePaths, 10), 0);

    Step(120);
    for (NavAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        // The longest straight way is 22 units, from z -11 to 11, so staying under 30 also rules
        // out the infinite distance of an agent without a path.
        EXPECT_LT(a->remainingDistance(), 30.0f);
        EXPECT_GT(a->velocity().magnitude(), 0.1f);
    }
}

// The crowd doubles when full: the agents already walking keep their paths and go on at once.
TEST_F(NavAgentTest, AFullCrowdGrowsWithoutDroppingAnyonesPath) {
    NavMeshBuildSettings s;
    s.crowdCapacity = 4;
    nav().settings(s);
    Ground({}, {30, 0, 30});
    Obstacle({0, 0, 0}, {10, 2, 1});
    nav().Rebuild();
    std::vector<NavAgent*> walkers;
    // Four walkers fill the capacity of 4 exactly, so the next agent is the one that makes the
    // crowd grow.
    for (int i = 0; i < 4; ++i) {
        walkers.push_back(Agent({-6.0f + i * 4.0f, 0, -8}));
        walkers.back()->destination({-6.0f + i * 4.0f, 0, 8});
    }
    ASSERT_GT(StepUntil([&] {
        for (NavAgent* a : walkers)
            if (a->pathPending() || !a->hasPath()) return false;
        return true;
    }, 10), 0);
    Step(10);
    std::vector<float> remaining;
    for (NavAgent* a : walkers) remaining.push_back(a->remainingDistance());

    // No frame is stepped between adding this fifth agent and the checks in the loop, so they see
    // the walkers just as the growth left them.
    Agent({0, 0, -12})->destination({0, 0, 12});
    EXPECT_EQ(nav().crowdCapacity(), 8);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_FALSE(walkers[i]->pathPending()) << i;
        EXPECT_TRUE(walkers[i]->hasPath()) << i;
        // Nobody has moved since the value was taken, so the distance may differ only by rounding.
        EXPECT_NEAR(walkers[i]->remainingDistance(), remaining[i], 1e-3f) << i;
        EXPECT_GT(walkers[i]->velocity().magnitude(), 0.5f) << i;
    }
    Step();
    // One further frame must already shorten every way, which shows that the walkers go on instead
    // of starting over.
    for (std::size_t i = 0; i < walkers.size(); ++i) EXPECT_LT(walkers[i]->remainingDistance(), remaining[i]) << i;
}

TEST_F(NavAgentTest, ASceneSizesItsCrowdFromItsNavigationSettings) {
    EXPECT_GE(NavMeshBuildSettings{}.crowdCapacity, 300);  // a level's waves fit without growing
    world.SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        auto o = std::make_unique<SceneObject>("Level");
        NavMeshBuildSettings s;
        s.crowdCapacity = 300;
        o->AddComponent<NavigationSettings>()->settings(s);
        o->AddComponent<NavWalkable>()->size({20, 0, 20});
        roots.push_back(std::move(o));
        return true;
    });
    nav();
    ASSERT_TRUE(world.LoadScene("level"));
    Step();
    EXPECT_EQ(nav().crowdCapacity(), 300);
}

// A scene's mesh comes from its bake when that was made from the same walkable input; otherwise it
// is built at load with a warning naming the scene.
TEST_F(NavAgentTest, ASceneLoadsItsBakeOnlyWhenItWasMadeFromTheSameGeometry) {
    // The process id keeps test runs at the same time out of each other's folders, and whatever an
    // earlier run left under the name is removed first.
    const auto dir = std::filesystem::temp_directory_path() / ("sk-navbake-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // The content root is shared by the whole process, so the old one is kept here to be put back
    // at the end.
    const std::filesystem::path previousRoot = Content::Root();
    Content::SetRoot(dir);
    // The scene factory holds this by reference, so changing it between loads changes the walkable
    // input and with it whether the bake still fits.
    float groundSize = 20;
    world.SetSceneFactory([&](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        auto o = std::make_unique<SceneObject>("Ground");
        o->AddComponent<NavWalkable>()->size({groundSize, 0, groundSize});
        auto wall = std::make_unique<SceneObject>("Wall");
        wall->AddComponent<NavObstacle>()->size({4, 2, 1});
        roots.push_back(std::move(o));
        roots.push_back(std::move(wall));
        return true;
    });
    // Returns whether the load warned about the scene. The first frame is stepped inside the
    // capture, so a warning given during that frame counts as well.
    auto load = [&] {
        Log::StartCapture();
        EXPECT_TRUE(world.LoadScene("field"));
        Step();
        Log::StopCapture();
        return Log::Contains("Scene \"field\"", LogLevel::Warning);
    };
    const auto bakeFile = dir / "scenes/field.navmesh";

    EXPECT_TRUE(load()) << "no bake yet";
    EXPECT_FALSE(nav().meshFromBake());
    std::string error;
    ASSERT_TRUE(nav().WriteBake("field", error)) << error;
    const std::vector<unsigned char> built = nav().meshData();

    // The ground is unchanged, so the bake has to be taken without a warning and give the same
    // tile bytes as the build did.
    EXPECT_FALSE(load());
    EXPECT_TRUE(nav().meshFromBake());
    EXPECT_EQ(nav().meshData(), built);
    // Equal bytes are not enough: a mesh that came from a bake also has to answer a path request.
    NavAgent* agent = Agent({0, 0, -5});
    agent->destination({0, 0, 5});
    EXPECT_GT(StepUntil([&] { return agent->hasPath() && !agent->pathPending(); }, 10), 0);

    groundSize = 24;  // the level's geometry changed after the bake
    EXPECT_TRUE(load());
    EXPECT_FALSE(nav().meshFromBake());
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_NE(nav().meshData(), built);

    // With the ground back at 20 the input matches the bake again, so only the damage to the file
    // can be the reason for a warning.
    groundSize = 20;
    // Thirty bytes keep the 24 of the bake's header and just 6 of the tile set behind it.
    std::filesystem::resize_file(bakeFile, 30);  // cut short
    EXPECT_TRUE(load());
    EXPECT_FALSE(nav().meshFromBake());
    EXPECT_EQ(nav().meshData(), built);
    Content::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
}

// A carving obstacle that appears, moves or goes rebuilds the tiles under it within a few frames:
// a walker's path bends round it or straightens again, without asking for its destination anew;
// one standing where it appears is put beside it and stays on the mesh. The bake's input and the
// tile set never depend on obstacles.
TEST_F(NavAgentTest, ACarvingObstacleThatAppearsMovesOrGoesChangesPathsAndKeepsAgentsOnTheMesh) {
    Ground({}, {24, 0, 24});
    nav().Rebuild();
    // Taken before any obstacle exists and compared at the very end, after the wall has come,
    // moved twice and gone.
    const std::vector<unsigned char> tiles = nav().meshData();
    const std::uint64_t hash = nav().inputHash();
    NavAgent* walker = Agent({0, 0, -8});
    walker->destination({0, 0, 8});
    ASSERT_GT(StepUntil([&] { return walker->hasPath() && !walker->pathPending(); }, 30), 0);
    EXPECT_LT(walker->remainingDistance(), 16.5f) << "straight across";
    // The wall will cover z -0.5 to 0.5 here, so at z 0.2 this agent stands inside its footprint
    // and has to be moved out.
    NavAgent* bystander = Agent({3, 0, 0.2f});
    Step();

    // Pending work is done within a few frames; the path bends round the wall once it is.
    auto settle = [&] { return StepUntil([&] { return !nav().carvingPending(); }, 10); };
    // Passing a wall end at about x 8.5 takes some 2 * 11 + 2 = 24 units from the start, against
    // 16 straight across. A limit of 18 tells the two apart with room for what has already been
    // walked.
    auto bent = [&] {
        return StepUntil([&] { return !walker->pathPending() && walker->remainingDistance() > 18.0f; }, 30) > 0;
    };
    NavObstacle* wall = Obstacle({0, 0, 0}, {16, 2, 1});
    // The work is pending as soon as the obstacle exists, before any frame has run; settle relies
    // on this to have something to wait for.
    EXPECT_TRUE(nav().carvingPending());
    EXPECT_GT(settle(), 0);
    EXPECT_TRUE(bent()) << "remaining " << walker->remainingDistance();
    Step(10);
    EXPECT_TRUE(bystander->isOnNavMesh());
    EXPECT_GT(Clearance(*wall, bystander->transform()->position()), 0.3f) << "put beside the wall";

    // The ground ends at z 12, so the wall still exists but no longer touches any of it.
    wall->transform()->position({0, 0, 30});  // off the ground
    EXPECT_GT(settle(), 0);
    EXPECT_GT(StepUntil([&] { return walker->remainingDistance() < 16.0f; }, 30), 0) << "straight again";

    wall->transform()->position({0, 0, 0});
    EXPECT_GT(settle(), 0);
    EXPECT_TRUE(bent());
    // Switching the object off must free the ground just as moving it away did.
    wall->sceneObject()->SetActive(false);
    EXPECT_GT(settle(), 0);
    EXPECT_GT(StepUntil([&] { return walker->remainingDistance() < 16.0f; }, 30), 0) << "straight once it went";
    EXPECT_GT(StepUntil([&] { return walker->remainingDistance() < 0.1f; }, 600), 0);
    EXPECT_TRUE(walker->isOnNavMesh());

    EXPECT_EQ(nav().inputHash(), hash);
    EXPECT_EQ(nav().meshData(), tiles);
}

// A level's worth of obstacles appearing at once is more than the tile cache takes in one frame:
// the rest follow over the next frames and every one is carved.
TEST_F(NavAgentTest, ManyObstaclesAtOnceAreAllCarvedOverAFewFrames) {
    Ground({}, {40, 0, 40});
    nav().Rebuild();
    std::vector<NavObstacle*> boxes;
    // Ten by ten boxes, 4 apart: box 37 stands at x -18 + 7 * 4 = 10 and z -18 + 3 * 4 = -6. Being
    // 1 wide, they leave 3 units of ground between neighbours.
    for (int i = 0; i < 100; ++i) boxes.push_back(Obstacle({-18.0f + (i % 10) * 4.0f, 0, -18.0f + (i / 10) * 4.0f}, {1, 2, 1}));
    // Asking for more than 1 also shows that the work was spread out, since a result of 1 would
    // mean that a single frame had carved them all.
    ASSERT_GT(StepUntil([&] { return !nav().carvingPending(); }, 200), 1);
    for (NavObstacle* box : boxes) {
        NavAgent* probe = Agent(box->transform()->position());
        Step();
        EXPECT_GT(Clearance(*box, probe->transform()->position()), 0.3f) << "placed beside, not inside";
        probe->sceneObject()->SetActive(false);
    }
}

// Far from the player's view an agent steers with the cheaper settings, and with the full ones again
// once it has come near; either way it walks its path to the end. Without a view all are near.
TEST_F(NavAgentTest, AnAgentFarFromTheViewSteersCheaplyUntilItComesNear) {
    Ground({}, {20, 0, 60});
    nav().Rebuild();
    NavAgent* walker = Agent({0, 0, 25});
    // It never gets a destination, so it stays far to the end and shows that the state belongs to
    // each agent and not to the whole crowd.
    NavAgent* bystander = Agent({3, 0, 25});
    walker->destination({0, 0, -20});
    Step();
    EXPECT_FALSE(walker->far()) << "no view yet";
    // The view is 53 units from the walker's start at z 25 but only 8 from its destination at z
    // -20, so the walk has to cross from far to near.
    world.System<DetailFocus>().View({0, 0, -28}, Mat4::Perspective(60, 1, 0.3f, 1000));
    Step();
    EXPECT_TRUE(walker->far());
    EXPECT_TRUE(bystander->far());
    ASSERT_GT(StepUntil([&] { return !walker->far(); }, 900), 0);
    // Checking against 18.5 and not 20 holds the two limits apart, so that an agent near the
    // border does not switch back and forth.
    EXPECT_LT(Distance(walker->transform()->position(), {0, 0, -28}), 18.5f) << "near again a little inside 20 m";
    EXPECT_GT(StepUntil([&] { return walker->remainingDistance() < 0.1f; }, 900), 0);
    EXPECT_TRUE(bystander->far());
}

TEST_F(NavAgentTest, ResetPathStopsTheAgentWhereItIs) {
    Ground();
    nav().Rebuild();
    NavAgent* agent = Agent({-8, 0, 0});
    agent->destination({8, 0, 0});
    Step(60);
    ASSERT_GT(agent->velocity().magnitude(), 1.0f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    // Slowing down may carry the agent a little further, so its resting place is read only after a
    // second.
    Step(60);
    Vec3 rest = agent->transform()->position();
    Step(60);
    EXPECT_LT(Distance(agent->transform()->position(), rest), 0.01f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    // The destination is at x 8, so this tells a real halt from an agent that simply finished its
    // walk.
    EXPECT_LT(rest.x, 4.0f);
}

struct TurnCase {
    const char* name;
    float angularSpeed;
    // The way the agent should face in the end; with an angular speed of 0 that is still the +z it
    // started with.
    Vec3 forward;
};

class Turning : public NavAgentTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, FacesTheWayItMovesAtItsAngularSpeed) {
    Ground();
    nav().Rebuild();
    NavAgent* agent = Agent({-8, 0, 0});  // facing +z
    agent->angularSpeed(GetParam().angularSpeed);
    agent->destination({8, 0, 0});
    // In 90 frames, or 1.5 seconds, 120 degrees per second allow 180 degrees, twice the quarter
    // turn from +z to +x.
    Step(90);
    Vec3 f = agent->transform()->forward();
    // A dot product of 0.98 allows about 11 degrees between the two directions.
    EXPECT_GT(Dot(f, GetParam().forward), 0.98f) << f.x << " " << f.y << " " << f.z;
    // Walking does not wait for turning: the agent that never turns has to cover its way sideways.
    EXPECT_GT(agent->transform()->position().x, -5.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Turning,
                         ::testing::Values(TurnCase{"Turns", 120, {1, 0, 0}}, TurnCase{"NeverTurns", 0, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

class Teleport : public NavAgentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Teleport, MovingTheTransformByCodePutsTheAgentThere) {
    const bool whileDisabled = GetParam();
    Ground();
    nav().Rebuild();
    NavAgent* agent = Agent({-8, 0, -5});
    agent->destination({8, 0, -5});
    Step(30);

    const Vec3 jump{-8, 0, 5};
    Vec3 target{8, 0, -5};
    if (whileDisabled) {
        agent->enabled(false);
        EXPECT_FALSE(agent->isOnNavMesh());
        agent->transform()->position(jump);
        Step(5);
        EXPECT_EQ(agent->transform()->position(), jump) << "a disabled agent is not moved";
        agent->enabled(true);
        EXPECT_FALSE(agent->hasPath()) << "disabling drops the path";
        // The old destination went with the path, so a new one is given, this time on the side the
        // agent was moved to.
        target = {8, 0, 5};
        agent->destination(target);
    } else {
        // The destination is not given again: the agent has to keep the one it had and walk to it
        // from its new place.
        agent->transform()->position(jump);
    }
    Step();
    // One frame of walking is part of this, about 0.06 units at a speed of 3.5, so the place
    // cannot match exactly.
    EXPECT_LT(Distance(agent->transform()->position(), jump), 0.2f);
    ASSERT_GT(StepUntil([&] { return agent->remainingDistance() < 0.5f; }, 600), 0);
    EXPECT_LT(Distance(agent->transform()->position(), target), 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Teleport, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WhileDisabled" : "WhileEnabled"); });

struct ShapeCase {
    const char* name;
    NavWalkableShape shape;
    Vec3 position;
    // World height of the surface to walk on. The box is 1 high and centred at y -0.5, so its top
    // is at -0.5 + 0.5 = 0.
    float top;
};

class WalkableShapes : public NavAgentTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(WalkableShapes, GiveGroundAnAgentCrosses) {
    const ShapeCase& c = GetParam();
    NavWalkable* w = Ground(c.position, {12, 1, 12});
    w->shape(c.shape);
    // Two triangles wound opposite ways: either side up is walkable.
    w->SetMesh({{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}}, {0, 1, 2, 0, 3, 2});
    nav().Rebuild();
    NavAgent* agent = Agent({-4, c.top, 0});
    agent->stoppingDistance(0.3f);
    agent->destination({4, c.top, 0});
    ASSERT_GT(StepUntil([&] { return agent->remainingDistance() < 0.3f; }, 600), 0);
    EXPECT_NEAR(agent->transform()->position().y, c.top, 0.15f);
    EXPECT_NEAR(agent->transform()->position().x, 4.0f, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WalkableShapes,
                         ::testing::Values(ShapeCase{"Quad", NavWalkableShape::Quad, {0, 1, 0}, 1},
                                           ShapeCase{"BoxTop", NavWalkableShape::Box, {0, -0.5f, 0}, 0},
                                           ShapeCase{"Mesh", NavWalkableShape::Mesh, {0, 2, 0}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, ASceneLoadBuildsTheMeshAndAgentsGetTheirEarlierDestination) {
    // Set while the factory runs and only borrowed: the object that holds the agent is handed over
    // through roots.
    NavAgent* agent = nullptr;
    world.SetSceneFactory([&](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        auto ground = std::make_unique<SceneObject>("Ground");
        ground->AddComponent<NavWalkable>();
        auto walker = std::make_unique<SceneObject>("Walker");
        walker->transform()->position({-3, 0, 0});
        agent = walker->AddComponent<NavAgent>();
        agent->destination({3, 0, 0});  // before it is on any mesh
        roots.push_back(std::move(ground));
        roots.push_back(std::move(walker));
        return true;
    });
    ASSERT_TRUE(world.LoadScene("field"));
    Step();
    EXPECT_TRUE(nav().hasNavMesh());
    ASSERT_TRUE(agent->isOnNavMesh());
    // Either state shows that the destination given before there was a mesh has been passed on;
    // the request may or may not be answered after one frame.
    EXPECT_TRUE(agent->pathPending() || agent->hasPath());
    EXPECT_GT(StepUntil([&] { return agent->remainingDistance() < 0.1f; }, 600), 0);
}

}  // namespace
