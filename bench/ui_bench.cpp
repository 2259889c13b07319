/*
 * Measures what the UI layer costs on a made-up screen of 500 objects, once for a whole idle frame
 * and once for a single pointer raycast. A play field builds the object tree in its constructor
 * and owns the screen description, the scenes, the backend and the renderer, so each benchmark
 * works on a field of its own. A frame runs the updates, then the drawing, then the end of frame,
 * while the backend merely counts calls. Both benchmarks run at least one frame before timing,
 * which keeps first-frame work out of the figures.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/render/render_backend.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/safe_area_fitter.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_line_connector.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui/ui_renderer.h"

namespace {

using namespace Platform;

// Takes every call and draws nothing, so the figures are the UI's own cost.
class DiscardingBackend final : public IRenderBackend {
public:
    Vector2Int OutputSize() const override { return Screen::Size(); }
    TextureHandle LoadTexture(std::string_view path) override {
        // The id is the path's length plus one, so an empty path still gets 1 and
        // "icons/apple.png" gets 16. Paths of equal length share an id, which does no harm here
        // because no drawing call looks at the handle.
        return TextureHandle{static_cast<std::uint32_t>(path.size() + 1), 128, 128};
    }
    void BeginFrame(const Color&) override { calls = 0; }
    void DrawImage(const TextureHandle&, const Rect&, const ImageStyle&) override { ++calls; }
    void FillRect(const Rect&, const Color&) override { ++calls; }
    void DrawText(std::string_view, const Rect&, const TextStyle&) override { ++calls; }
    // The answer depends on the style's size alone; the text and the width limit are ignored, so
    // no font work enters the figures.
    Vector2 MeasureText(std::string_view, float, const TextStyle& style) override {
        return Vector2{style.size};
    }
    void DrawLine(std::span<const Vector2>, float, const Color&) override { ++calls; }
    void PushClip(const Rect&) override { ++calls; }
    void PopClip() override { ++calls; }
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }

    // Calls since the last BeginFrame. Clip pushes and pops count as well as drawing, and the
    // total stays readable after Present until the next frame begins.
    int calls = 0;
};

// The child is created with a Rect transform, which is what lets GetRectTransform be used here
// without a check.
SceneObject& AddNode(SceneObject& parent, const std::string& name, Vector2 size) {
    SceneObject& node = parent.AddChild(name, TransformKind::Rect);
    node.GetRectTransform()->SetSizeDelta(size);
    return node;
}

// A play field of exactly NODE_COUNT rectangle objects, shaped like the game's main screen: a safe
// area, quest lines, an inventory grid of cells (frame, icon, hidden ghost overlay, animator) in a
// scroll view, the table's cells, a cook button, a progress bar, a line connector and a hidden window.
struct PlayField {
    static constexpr int NODE_COUNT = 500;

    PlayField() {
        Scene& scene = scenes.CreateScene("Bench");
        SceneObject& root = scene.CreateObject("Canvas", TransformKind::Rect);
        root.AddComponent<Canvas>();
        SceneObject& safe = AddNode(root, "SafeArea", Vector2{0.0f});
        safe.GetRectTransform()->SetFillParent();
        safe.AddComponent<SafeAreaFitter>();
        AddNode(safe, "Background", Vector2{1080, 1920}).AddComponent<Image>().SetSprite("ui/background.png");

        for (int i = 0; i < 5; ++i) {
            SceneObject& line = AddNode(safe, "Quest" + std::to_string(i), Vector2{400, 60});
            line.AddComponent<Image>().SetSprite("icons/apple.png");
            AddNode(line, "Label", Vector2{300, 60}).AddComponent<Text>().SetText("Apple pie");
        }

        SceneObject& table = AddNode(safe, "Table", Vector2{1000, 600});
        table.AddComponent<Image>();
        // The connector further down takes the cells' transforms as one list, so they are gathered
        // while the cells are made.
        std::vector<RectTransform*> connected;
        for (int i = 0; i < 6; ++i) {
            SceneObject& cell = AddCell(table, "TableCell" + std::to_string(i));
            connected.push_back(cell.GetRectTransform());
        }
        SceneObject& cook = AddNode(table, "Cook", Vector2{300, 120});
        cook.AddComponent<Image>();
        cook.AddComponent<Button>();
        AddNode(cook, "Label", Vector2{300, 120}).AddComponent<Text>().SetText("Cook");
        Image& bar = AddNode(table, "Progress", Vector2{600, 30}).AddComponent<Image>();
        bar.SetFill(FillMethod::Horizontal);
        bar.SetFillAmount(0.4f);
        AddNode(table, "Description", Vector2{900, 80}).AddComponent<Text>().SetText("A sharp kitchen knife");
        AddNode(table, "Line", Vector2{0.0f}).AddComponent<UiLineConnector>().SetTransforms(connected);

        SceneObject& view = AddNode(safe, "Inventory", Vector2{1000, 800});
        view.AddComponent<Image>();
        ScrollRect& scroll = view.AddComponent<ScrollRect>();
        SceneObject& content = AddNode(view, "Content", Vector2{1000, 0});
        RectTransform& contentRect = *content.GetRectTransform();
        // Both anchors and the pivot lie on the y = 1 edge, so that edge stays in place when the
        // grid changes the content's height. The height starts at 0 and is left to the grid.
        contentRect.SetAnchorMin(Vector2{0.0f, 1.0f});
        contentRect.SetAnchorMax(Vector2{1.0f, 1.0f});
        contentRect.SetPivot(Vector2{0.5f, 1.0f});
        scroll.SetContent(&contentRect);
        GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
        grid.SetCellSize(Vector2{180, 180});
        grid.SetSpacing(Vector2{10, 10});
        // Five cells of 180 and four gaps of 10 take 940 units, which fits the view's width of
        // 1000.
        grid.SetColumnCount(5);
        grid.SetFitHeightToContent(true);

        SceneObject& window = AddNode(root, "Window", Vector2{900, 900});
        window.SetActive(false);
        window.AddComponent<Image>();

        // Inventory cells fill the count up to the hidden window's filler.
        while (CountNodes(root) + 3 <= NODE_COUNT - 20) {
            // A cell adds three nodes, hence the + 3 in the condition: a cell is added only if the
            // total stays within 480. The tree has 40 nodes before this loop, so 146 cells bring
            // it to 478.
            AddCell(content, "Cell");
        }
        // Fillers are single nodes, so they can close any gap left by the cells: from 478, 22 of
        // them reach exactly 500. They sit in the inactive window and add to the tree without
        // adding to the visible screen.
        while (CountNodes(root) < NODE_COUNT) {
            AddNode(window, "Filler", Vector2{50, 50}).AddComponent<Image>();
        }
    }

    // Makes three nodes: the cell, its icon and its inactive ghost. The loop that fills the
    // inventory relies on this number, so a node added here must be added to its condition too.
    SceneObject& AddCell(SceneObject& parent, const std::string& name) {
        SceneObject& cell = AddNode(parent, name, Vector2{180, 180});
        cell.AddComponent<Image>().SetSprite("ui/cell.png");
        cell.AddComponent<Animator>();
        AddNode(cell, "Icon", Vector2{150, 150}).AddComponent<Image>().SetSprite("icons/tomato.png");
        SceneObject& ghost = AddNode(cell, "Ghost", Vector2{150, 150});
        ghost.AddComponent<Image>().SetSprite("ui/ghost.png");
        ghost.SetActive(false);
        return cell;
    }

    // Counts the object itself and then everything below it, recursively. The active flag is not
    // looked at, so the hidden window and the ghosts are part of the total.
    static int CountNodes(const SceneObject& object) {
        int count = 1;
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            count += CountNodes(object.ChildAt(i));
        }
        return count;
    }

    // Drawing comes after both updates, so it shows this frame's state, and before EndOfFrame
    // closes the frame. BeginFrame resets the call count, which therefore covers one frame.
    void Frame() {
        scenes.Update(1.0f / 60.0f);
        scenes.LateUpdate(1.0f / 60.0f);
        backend.BeginFrame(Color{});
        renderer.Draw();
        backend.Present();
        scenes.EndOfFrame();
    }

    // The order of these members matters. They are initialised from top to bottom before the
    // constructor body runs, so the screen size is in place before any scene exists, and the
    // renderer comes last because it takes the scenes and the backend. Destruction goes the other
    // way round.
    Screen::Scope screen{ScreenInfo{{1080, 2340}, Rect{0, 60, 1080, 2220}, Screen::REFERENCE_DPI}};
    SceneManager scenes;
    DiscardingBackend backend;
    UiRenderer renderer{scenes, backend};
};

// One steady idle frame: component updates (canvas, layout, scroll view, buttons, animators) and the draw
// of every visible graphic.
void BM_UiIdleFrame(benchmark::State& state) {
    PlayField field;
    // Warm-up frames, so that the loop below measures a settled screen.
    for (int i = 0; i < 3; ++i) {
        field.Frame();
    }
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        field.Frame();
        benchmark::DoNotOptimize(field.backend.calls);
    }
    allocations.Report();
    // The canvas is the only root of the only scene, so this counts the whole field and should
    // show 500.
    state.counters["nodes"] = static_cast<double>(PlayField::CountNodes(field.scenes.SceneAt(0).RootAt(0)));
    // Still the count of the last timed frame, since nothing has begun another one.
    state.counters["draw_calls"] = field.backend.calls;
}
BENCHMARK(BM_UiIdleFrame);

// Finding what lies under a pointer over the inventory grid (done on every pointer event).
void BM_UiRaycast(benchmark::State& state) {
    PlayField field;
    // Runs the updates once, so the raycast meets a screen that has been through a frame.
    field.Frame();
    UiRaycaster raycaster(field.scenes);
    // The middle of the 1080 by 2340 screen, and of its safe area too.
    Vector2 pointer{540.0f, 1170.0f};
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        RaycastResult result = raycaster.Raycast(pointer);
        benchmark::DoNotOptimize(result.object.Get());
    }
    allocations.Report();
}
BENCHMARK(BM_UiRaycast);

}  // namespace
