#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "game/ui/i_object_injector.h"
#include "game/ui/item_cell_drag_catcher.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/camera/camera.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/injection/di_container.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/rect.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace Game::Ui::Testing {

using Platform::Rect;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

inline constexpr std::int64_t FINGER = 7;
// Frames of 1/64 s keep every sum of frame times exact, so "exactly the hold time" is exact.
inline constexpr float FRAME = 1.0f / 64.0f;
inline constexpr float TIME_TO_CATCH_ITEM_IN_SCROLL = 0.25f;

// The catalog of the play-field tests: twelve ingredients and six tools, one recipe.
struct PlayFieldCatalog {
    Settings::Ingredients ingredients;
    Settings::Recipes recipes;
    Settings::GameSettings settings;

    const Settings::IIngredient* Item(const std::string& id) const;
};

std::unique_ptr<PlayFieldCatalog> MakePlayFieldCatalog();

// Injects from a container, as the scene scope's object injector does.
class ContainerObjectInjector final : public IObjectInjector {
public:
    explicit ContainerObjectInjector(const Platform::DiContainer& container) : _container(container) {}
    void InjectGO(Platform::SceneObject& object) override {
        ++injected;
        _container.InjectGameObject(object);
    }
    int injected = 0;

private:
    const Platform::DiContainer& _container;
};

// A 1080x1920 screen with one loaded scene holding the canvas (one unit per pixel, origin at the
// centre), the UI and scene cameras, the event system, and a game clock, coroutines and tweens stepped
// in the frame loop's order.
class UiStage {
public:
    UiStage();
    UiStage(const UiStage&) = delete;
    UiStage& operator=(const UiStage&) = delete;
    virtual ~UiStage();

    // A child covering `rect` in canvas coordinates.
    static SceneObject& AddNode(SceneObject& parent, std::string name, const Rect& rect);
    SceneObject& AddNode(std::string name, const Rect& rect) {
        return AddNode(*canvasObject, std::move(name), rect);
    }
    // The screen pixel of a canvas point.
    Vector2 Pixel(const Vector2& canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    Vector2 Pixel(const Vector3& worldPoint) const { return Pixel(Vector2{worldPoint.x, worldPoint.y}); }

    // One frame: scene updates, coroutines, tweens and timers, late updates, end of frame.
    void Frame(float delta = FRAME);
    void RunFor(double seconds);

    // Pointer gestures with one finger, in canvas coordinates.
    void Press(const Vector2& at) { events.OnPointerDown(FINGER, Pixel(at)); }
    void MoveTo(const Vector2& at) { events.OnPointerMove(FINGER, Pixel(at)); }
    void Release(const Vector2& at) { events.OnPointerUp(FINGER, Pixel(at)); }
    // Press at `from`, hold for `held` seconds of frames, then move to `to` in a few steps and release.
    void DragAndDrop(const Vector2& from, const Vector2& to, double held);
    void Tap(const Vector2& at) {
        Press(at);
        Release(at);
    }

    // Binds the engine services and the collaborators every cell takes.
    void BindCellServices(Platform::DiContainer& container, const Settings::GameSettings& settings);

    Platform::Screen::Scope screen{Platform::ScreenInfo{{1080, 1920}, {}, Platform::Screen::REFERENCE_DPI}};
    Platform::Clock clock;
    Platform::Scheduler scheduler{clock};
    Platform::TaskScope tasks{scheduler};
    Platform::TweenManager tweens;
    Platform::SceneManager scenes;
    Platform::Scene* scene = nullptr;
    SceneObject* canvasObject = nullptr;
    Platform::Canvas* canvas = nullptr;
    std::unique_ptr<SceneObject> uiCameraObject;
    std::unique_ptr<SceneObject> sceneCameraObject;
    std::unique_ptr<CameraPositionService> cameraPositionService;
    Platform::EventSystem events{scenes};
};

// Builds an item cell the way templates/item_cell.json does, centred at `centre` (canvas units) under
// `parent`: a frame image that takes the pointer, then the slot, the empty icon, the icon, the ghostly
// overlay (inactive) and the centre point, with an animator that has the "Appear" clip.
ItemCellView& MakeCell(SceneObject& parent, const std::string& name, const Vector2& centre,
                       bool passRaycast = false);
// The same structure as a template root outside any scene.
std::unique_ptr<SceneObject> MakeCellTemplate(const std::string& name, bool passRaycast);

// Writes the events of cells as lines: "begin A", "drag A", "end A over B" / "end A over nothing",
// "click A", "drop B on A".
class CellEventLog {
public:
    void Watch(ItemCellView& cell);
    std::vector<std::string> lines;

private:
    std::vector<Platform::Subscription> _subscriptions;
};

// A drop target that writes what it caught into a CellEventLog-like list.
class RecordingCatcher final : public Platform::CopyableComponent<RecordingCatcher>,
                               public IItemCellDragCatcher {
public:
    Ui::ScreenAreaType ScreenAreaType() const override { return area; }
    bool CanCatch() const override { return true; }
    void Catch(ItemCellView& cell, const Vector3& position) override {
        caught.push_back(cell.GetSceneObject().Name());
        positions.push_back(position);
        if (log != nullptr) {
            log->push_back("catch " + cell.GetSceneObject().Name());
        }
    }
    Ui::ScreenAreaType area = Ui::ScreenAreaType::Unknown;
    std::vector<std::string> caught;
    std::vector<Vector3> positions;
    std::vector<std::string>* log = nullptr;
};

// The look of a cell as a word: "normal", "semi" (grey icon), "ghostly" (grey icon and overlay).
std::string LookOf(const ItemCellView& cell);

}  // namespace Game::Ui::Testing
