// The element carousel through the real pointer routing: drags, taps and the glide that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/content/TypeRegistry.h"
#include "game/ui/ElementChooseSlot.h"
#include "game/ui/PlayerElementsChoosePopup.h"
#include "game/ui/ScrollView2.h"
#include "game/ui/UiTypes.h"

using namespace Engine;
using Client::Ui::ElementChooseSlot;
using Client::Ui::ScrollView2;

namespace {
constexpr float kDt = 1.0f / 60;
constexpr float kSpacing = 50;

// Hears what the view tells a cell.
class CellLog : public Component, public ScrollView2::ICell {
public:
    // Counted rather than flagged, so that a message sent twice shows up.
    int selected = 0, unselected = 0;
    bool marked = false;  // what the cell shows: the last of the two messages
    // Starts at -1 so that a cell that was told nothing differs from one in the middle, which is
    // told 0.
    float distance = -1;
    void OnSelected() override {
        ++selected;
        marked = true;
    }
    void OnUnselected() override {
        ++unselected;
        marked = false;
    }
    void OnMoved(float d) override { distance = d; }
};

// A 1080x1920 screen-space canvas (canvas units are pixels) with a 400x200 view in its middle and
// a row of four 100-wide cells, 50 apart after a 25-unit margin, held by the element popup.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterUiTypes();
        Client::RegisterUiTypes();
        // Registered under the name the JSON below uses, so the log is created with the cells and
        // must be known before the text is built.
        TypeRegistry::Instance().AddComponent<CellLog>("CellLog");
        world.screenSize({1080, 1920});
        PointerEventRouter::Get();
        std::string cellsJson;
        // Cell centres fall at 75, 225, 375 and 525: the 25 margin plus half a cell, then 150 a
        // step. The row is 625 wide, which is four cells, three gaps and two margins. As its pivot
        // is on its left edge, a cell is in the middle of the view when the row's x is minus that
        // cell's centre.
        for (int i = 0; i < 4; ++i)
            cellsJson += std::string(i ? "," : "") + R"({"name": ")" + std::to_string(i) + R"(", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [100, 100],
                 "anchoredPosition": [)" + std::to_string(75 + 150 * i) + R"(, 0]},
                {"type": "Image"}, {"type": "CellLog"}]})";
        auto roots = Content::BuildFromText(R"({"objects": [{"name": "Screen", "components": [{"type": "Canvas"}],
            "children": [{"id": "popup", "name": "Popup", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
              {"type": "ScrollView2", "_content": {"ref": "content", "component": "RectTransform"}, "_spacing": 50},
              {"type": "PlayerElementsChoosePopup", "_scrollView": {"ref": "popup", "component": "ScrollView2"}}],
             "children": [{"id": "content", "name": "Content", "components": [
               {"type": "RectTransform", "pivot": [0, 0.5], "sizeDelta": [625, 200]}],
              "children": [)" + cellsJson + "]}]}]}]}", "carousel.json");
        SceneObject* screen = Instantiate(std::move(roots[0]));
        auto* popup = screen->Find("Popup")->GetComponent<Client::Ui::PlayerElementsChoosePopup>();
        view = popup->scrollView();
        content = screen->Find("Popup/Content")->GetComponent<RectTransform>();
        // Taken in child order, so an index here is also the view's cell index. Cells added later
        // by cellsCount are not in this list.
        for (int i = 0; i < 4; ++i) cells.push_back(content->sceneObject()->GetChild(i)->GetComponent<CellLog>());
        view->AddOnScrolled([this](int index) { scrolled.push_back(index); });
    }
    float X() const { return content->anchoredPosition().x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    // A press in the view's middle, moved by `dx` over ten frames, then released.
    void Drag(float dx) {
        // The middle of the 1080 by 1920 screen, where the view lies. A dx of -125 moves the
        // pointer 12.5 pixels a frame.
        const Vec2 start{540, 960};
        InputFeed::PointerDown(start);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            InputFeed::PointerMove({start.x + dx * static_cast<float>(i) / 10, start.y});
            Frames(1);
        }
        // The frame after the release is already part of the glide, so tests that time the glide
        // count it.
        InputFeed::PointerUp();
        Frames(1);
    }
    // Here x is in screen pixels, so 540 is the view's middle and the offset from it decides the
    // direction of the step.
    void Tap(float x) {
        InputFeed::PointerDown({x, 960});
        Frames(1);
        InputFeed::PointerUp();
        Frames(1);
    }

    // Lists every cell that looks selected, so a comparison with one index also proves that no
    // other cell kept its mark.
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i]->marked) out.push_back(static_cast<int>(i));
        return out;
    }

    World world;
    RectTransform* content = nullptr;
    ScrollView2* view = nullptr;
    std::vector<CellLog*> cells;
    std::vector<int> scrolled;
};

}  // namespace

TEST_F(ScrollViewTest, ShownItCentresTheFirstCellAndTellsEveryCellItsDistance) {
    EXPECT_FLOAT_EQ(X(), -75);
    EXPECT_EQ(view->currentCellIndex(), 0);
    EXPECT_EQ(cells[0]->selected, 1);
    EXPECT_FLOAT_EQ(cells[0]->distance, 0);
    // Neighbours are 100 + 50 = 150 apart, so the fourth cell is 3 * 150 = 450 away.
    EXPECT_FLOAT_EQ(cells[1]->distance, 150);
    EXPECT_FLOAT_EQ(cells[3]->distance, 450);
}

TEST_F(ScrollViewTest, ADragSelectsTheNearestCellAndTheRowGlidesOntoItInAThirdOfASecond) {
    struct Case {
        float dx;        // from the first cell, centred at x = -75
        // Starting from -75, the four drags leave the row at -200, -300, -145 and -35. The centred
        // positions are -225 for cell 1 and -375 for cell 2, so -300 is exactly halfway between
        // them and the later cell is expected. At -145 cell 0 is 70 away and cell 1 is 80, so it
        // stays on cell 0.
        int cell;        // the cell nearest the middle when the finger lifts
        bool scrolled;   // it is another cell than the drag began on
    } cases[] = {{-125, 1, true}, {-225, 2, true}, {-70, 0, false}, {40, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Hiding and showing puts the row back on the first cell, so every case begins at x = -75.
        view->sceneObject()->SetActive(false);
        view->sceneObject()->SetActive(true);
        // The listener stays attached between cases, so its record is emptied before the drag.
        scrolled.clear();
        Drag(c.dx);
        EXPECT_EQ(view->currentCellIndex(), c.cell);
        EXPECT_EQ(view->undragCellIndex(), c.cell);
        EXPECT_EQ(scrolled, c.scrolled ? std::vector<int>{c.cell} : std::vector<int>{});
        Frames(19);  // 0.3 s at 60 frames a second, counting the release frame
        // The glide must end exactly on the cell, for example at -225 for cell 1, and not merely
        // close to it.
        EXPECT_FLOAT_EQ(X(), view->GetContentCellPosition(c.cell).x);
        EXPECT_FLOAT_EQ(cells[static_cast<std::size_t>(c.cell)]->distance, 0);
    }
}

TEST_F(ScrollViewTest, ADragPastEitherEndStopsAtTheRowsEdgeAndSnapsToTheEndCell) {
    Drag(500);
    EXPECT_EQ(view->currentCellIndex(), 0);
    Frames(30);
    EXPECT_FLOAT_EQ(X(), -75);
    // Unchecked, this would take the row to -2075. It is held at -625 instead, 100 past cell 3's
    // place at -525, and then glides back.
    Drag(-2000);
    EXPECT_EQ(view->currentCellIndex(), 3) << "held at the row's far edge, x = -width";
    // The earlier drag ended on the cell it began on and added nothing, and the cells passed on
    // the way to the end are not reported.
    EXPECT_EQ(scrolled, std::vector<int>{3});
    Frames(30);
    EXPECT_FLOAT_EQ(X(), -525);
    EXPECT_EQ(cells[3]->selected, 1);
}

TEST_F(ScrollViewTest, ATapBesideTheMiddleStepsOneCellAndTheEndsRefuseToStep) {
    Tap(540 + 10);  // on the dead zone's edge
    EXPECT_EQ(view->undragCellIndex(), 0);
    // Half a pixel beyond the edge tested above is enough to step.
    Tap(540 + 10.5f);
    EXPECT_EQ(view->undragCellIndex(), 1);
    EXPECT_EQ(cells[0]->unselected, 1);
    EXPECT_EQ(cells[1]->selected, 1);
    // currentCellIndex changes with drags, while undragCellIndex follows both drags and steps, so
    // the two may differ after a tap.
    EXPECT_EQ(view->currentCellIndex(), 0) << "steps leave the drag index alone";
    EXPECT_TRUE(scrolled.empty()) << "and raise no scroll";
    Frames(20);
    EXPECT_FLOAT_EQ(X(), -225);
    // With the row at -225, cell 0's centre is at 540 - 225 + 75 = 390, the point tapped here.
    Tap(540 - 150);  // left of the middle, on cell 0
    EXPECT_EQ(view->undragCellIndex(), 0);
    view->MoveLeft();
    EXPECT_EQ(view->undragCellIndex(), 0);
    // Three calls reach cell 3 and the other two are refused. No frame runs in between, so a step
    // counts from the selected cell and not from where the glide has got to.
    for (int i = 0; i < 5; ++i) view->MoveRight();
    EXPECT_EQ(view->undragCellIndex(), 3);
}

TEST_F(ScrollViewTest, ShownAgainATapStepsFromTheCellInTheMiddleNotTheOneSelectedBeforeHiding) {
    Tap(540 + 100);
    // Tapped before the first glide is over, and still a full step further, to cell 2.
    Tap(540 + 100);
    Frames(20);
    ASSERT_EQ(view->undragCellIndex(), 2);
    // Showing the view again must reset the selection along with the row. If cell 2 were still
    // selected, the tap below would lead to cell 3 instead of 1.
    view->sceneObject()->SetActive(false);
    view->sceneObject()->SetActive(true);
    EXPECT_FLOAT_EQ(X(), -75);
    EXPECT_EQ(Marked(), std::vector<int>{0}) << "only the cell in the middle looks selected";
    Tap(540 + 100);
    EXPECT_EQ(view->undragCellIndex(), 1);
    EXPECT_EQ(Marked(), std::vector<int>{1});
    Frames(20);
    EXPECT_FLOAT_EQ(X(), view->GetContentCellPosition(1).x);
}

TEST_F(ScrollViewTest, ADragAfterAStepLeavesOnlyTheCellItEndsOnSelected) {
    struct Case {
        float dx;       // from cell 1, where the step left the row
        int cell;       // where the drag ends
        // The row starts at -225, so the drags end at -325, -255 and -125, nearest to cells 2, 1
        // and 0. The last one is reported although the drag index was already 0 after the step,
        // because the comparison is with the selected cell 1.
        bool scrolled;  // another cell than the selected one when the drag began
    } cases[] = {{-100, 2, true}, {-30, 1, false}, {100, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        view->sceneObject()->SetActive(false);
        view->sceneObject()->SetActive(true);
        scrolled.clear();
        Tap(540 + 100);
        // Lets the step's glide finish, so the drag starts from -225 and the distances in the
        // table hold.
        Frames(20);
        ASSERT_EQ(Marked(), std::vector<int>{1});
        Drag(c.dx);
        EXPECT_EQ(view->undragCellIndex(), c.cell);
        EXPECT_EQ(Marked(), std::vector<int>{c.cell});
        EXPECT_EQ(scrolled, c.scrolled ? std::vector<int>{c.cell} : std::vector<int>{});
        Frames(20);
        EXPECT_FLOAT_EQ(X(), view->GetContentCellPosition(c.cell).x);
    }
}

TEST_F(ScrollViewTest, SelectPutsACellInTheMiddleAtOnce) {
    view->Select(2);
    // Checked without running a frame, since Select places the row directly: -(75 + 2 * 150) =
    // -375.
    EXPECT_FLOAT_EQ(X(), -375);
    EXPECT_EQ(view->undragCellIndex(), 2);
    EXPECT_EQ(Marked(), std::vector<int>{2});
    Tap(540 - 100);
    EXPECT_EQ(view->undragCellIndex(), 1);
    // An index past the end is brought back to the last cell.
    view->Select(9);
    EXPECT_EQ(view->undragCellIndex(), 3);
    EXPECT_EQ(Marked(), std::vector<int>{3});
}

TEST_F(ScrollViewTest, CellsCountHidesCellsAndAddsCopiesOfTheFirst) {
    view->cellsCount(2);
    // The two surplus cells are hidden and not destroyed, so the count still includes them. Asking
    // for 6 then shows these again and adds two new ones.
    EXPECT_EQ(view->cellsCount(), 4);
    EXPECT_TRUE(view->GetCellTransform(1)->sceneObject()->activeSelf());
    EXPECT_FALSE(view->GetCellTransform(2)->sceneObject()->activeSelf());
    EXPECT_FALSE(view->GetCellTransform(3)->sceneObject()->activeSelf());
    view->cellsCount(6);
    EXPECT_EQ(view->cellsCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(view->GetCellTransform(i)->sceneObject()->activeSelf()) << i;
    // A copy brings the first cell's components along, so an added cell can hear the view's
    // messages too.
    EXPECT_NE(view->GetCellTransform(5)->sceneObject()->GetComponent<CellLog>(), nullptr);
}

TEST(ElementChooseSlotTest, ACellShrinksAndFadesWithItsDistanceFromTheMiddleAndMarksItsSelection) {
    Engine::RegisterUiTypes();
    Client::RegisterUiTypes();
    World world;
    auto roots = Content::BuildFromText(R"({"objects": [{"id": "cell", "name": "Cell", "components": [
        {"type": "Image"},
        {"type": "ElementChooseSlot", "_backgroundimage": {"ref": "cell", "component": "Image"},
         "_selectedSprite": "ui/circle", "_unselectedSprite": "ui/button"}]}]})", "cell.json");
    SceneObject* o = Instantiate(std::move(roots[0]));
    auto* cell = o->GetComponent<ElementChooseSlot>();
    auto* background = o->GetComponent<Image>();
    struct Case {
        // Both values fall evenly up to a distance of 130 and then hold. At 65, halfway, the scale
        // is 1 - 0.2 / 2 = 0.9 and the alpha 1 - 0.5 / 2 = 0.75; 200 gives the same as 130.
        float distance, scale, alpha;
    } cases[] = {{0, 1, 1}, {65, 0.9f, 0.75f}, {130, 0.8f, 0.5f}, {200, 0.8f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // Called directly, as a view would do, so no scroll view or frame is needed.
        cell->OnMoved(c.distance);
        EXPECT_FLOAT_EQ(o->transform()->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(background->color().a, c.alpha);
    }
    cell->OnSelected();
    EXPECT_EQ(background->sprite(), "ui/circle");
    cell->OnUnselected();
    EXPECT_EQ(background->sprite(), "ui/button");
}
