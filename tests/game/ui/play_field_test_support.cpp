/*
 * Sets up what the play-field tests run on: a small catalog, a stage with a canvas and two
 * cameras, item cells assembled in code, and a log that turns cell events into text. A test puts
 * cells on the stage's canvas, sends pointer gestures and steps frames; here the clock advances
 * only in Frame, so time passes only when a test asks for it. Placed cells and cell templates
 * share one builder, which keeps their structure the same.
 */
#include "play_field_test_support.h"

#include <stdexcept>
#include <utility>

#include "platform/scene/rect_transform.h"
#include "platform/ui/animation_clip.h"

namespace Game::Ui::Testing {

// An unknown id throws with the id in the message, so callers can use the result without a null
// check.
const Settings::IIngredient* PlayFieldCatalog::Item(const std::string& id) const {
    const Settings::IIngredient* found = ingredients.GetIngredient(id);
    if (found == nullptr) {
        throw std::logic_error("the play-field catalog has no ingredient " + id);
    }
    return found;
}

std::unique_ptr<PlayFieldCatalog> MakePlayFieldCatalog() {
    using Settings::Ingredient;
    std::vector<Ingredient> table;
    for (const char* id : {"tomato", "onion", "water", "salt", "pepper", "rice", "egg", "milk", "flour",
                           "sugar", "apple", "cheese", "salad"}) {
        table.emplace_back(id, id, false, std::string("About ") + id, std::string("icons/") + id + ".png");
    }
    for (const char* id : {"knife", "pot", "pan", "oven", "bowl", "whisk"}) {
        table.emplace_back(id, id, true, std::string("About ") + id, std::string("icons/") + id + ".png");
    }
    std::vector<Settings::Recipe> recipes;
    // The first "salad" is the recipe's own id, the third argument the ingredient it makes, which
    // the table above also holds.
    recipes.emplace_back("salad", std::vector<std::string>{"tomato", "onion", "knife"}, "salad", "", 1.0f);
    auto catalog = std::make_unique<PlayFieldCatalog>(PlayFieldCatalog{
        Settings::Ingredients(std::move(table), Ingredient("trash", "Trash", false, "", "icons/trash.png")),
        Settings::Recipes(std::move(recipes)),
        Settings::GameSettings(2.0f, 0.5f, 0.5f, TIME_TO_CATCH_ITEM_IN_SCROLL)});
    // Initialize runs once the tables sit in the heap object, so nothing it sets up is moved
    // afterwards.
    catalog->ingredients.Initialize();
    catalog->recipes.Initialize();
    return catalog;
}

UiStage::UiStage() {
    scene = &scenes.CreateScene("PlayField");
    canvasObject = &scene->CreateObject("Canvas", Platform::TransformKind::Rect);
    canvas = &canvasObject->AddComponent<Platform::Canvas>();
    // The canvas must exist by now: the UI camera is fitted to it, and the position service takes
    // both cameras and the canvas.
    uiCameraObject = std::make_unique<SceneObject>("UiCamera");
    auto& uiCamera = uiCameraObject->AddComponent<Platform::Camera>();
    uiCamera.FitCanvas(canvas);
    sceneCameraObject = std::make_unique<SceneObject>("MainCamera");
    auto& sceneCamera = sceneCameraObject->AddComponent<Platform::Camera>();
    cameraPositionService = std::make_unique<CameraPositionService>(sceneCamera, uiCamera, *canvas);
    canvas->Refresh();
}

UiStage::~UiStage() {
    // Coroutines and tweens go before the objects they point at.
    tasks.End();
    tweens.KillAll();
    // Without this call the scenes would go with the members, in reverse order of declaration, and
    // so after the event system, the position service and the cameras.
    scenes.Shutdown();
}

SceneObject& UiStage::AddNode(SceneObject& parent, std::string name, const Rect& rect) {
    SceneObject& node = parent.AddChild(std::move(name), Platform::TransformKind::Rect);
    Platform::RectTransform& transform = *node.GetRectTransform();
    transform.SetSizeDelta(rect.Size());
    const Vector2 centre = rect.Center();
    // The position is the rectangle's centre in canvas coordinates, not an offset from the parent;
    // only z comes from the parent.
    transform.SetPosition(Vector3{centre.x, centre.y, parent.GetTransform().Position().z});
    return node;
}

// The clock moves first, so every later step sees the new time. Tweens step between the two
// scheduler passes: a timer due in this frame finds them already advanced.
void UiStage::Frame(float delta) {
    clock.BeginFrame(delta, clock.RealtimeSinceStartup() + delta);
    scenes.Update(delta);
    scheduler.RunFrameWaits();
    tweens.Step(clock.DeltaTime());
    scheduler.RunTimers();
    scenes.LateUpdate(delta);
    scenes.EndOfFrame();
    scheduler.RunEndOfFrameWaits();
}

void UiStage::RunFor(double seconds) {
    const double end = clock.Time() + seconds;
    while (clock.Time() < end - 1e-9) {
        Frame();
    }
}

void UiStage::DragAndDrop(const Vector2& from, const Vector2& to, double held) {
    Press(from);
    RunFor(held);
    constexpr int STEPS = 4;
    // Starting at 1 skips the press point and ends exactly on `to`: a drag from x = 0 to 200 moves
    // to 50, 100, 150 and 200. No frame runs between the moves.
    for (int i = 1; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS;
        MoveTo(from + (to - from) * t);
    }
    Release(to);
}

void UiStage::BindCellServices(Platform::DiContainer& container, const Settings::GameSettings& settings) {
    using Contracts = Platform::DiContainer::Contracts;
    container.BindInstance(clock, Contracts::TypeOnly);
    container.BindInstance(tweens, Contracts::TypeOnly);
    container.BindInstance(tasks, Contracts::TypeOnly);
    container.BindInstance(*cameraPositionService, Contracts::TypeOnly);
    container.BindInstance(const_cast<Settings::GameSettings&>(settings), Contracts::TypeOnly);
}

namespace {

Platform::Image& AddImage(SceneObject& object, const Platform::Color& color, bool raycastTarget) {
    auto& image = object.AddComponent<Platform::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

// Stretches the child over the whole parent, then pulls each edge in by `inset`. On a 170-unit
// cell, 6 leaves 158 units, 20 leaves 130, 57 leaves 56, and 85 leaves a zero-sized point in the
// middle.
SceneObject& AddInset(SceneObject& parent, std::string name, float inset) {
    SceneObject& node = parent.AddChild(std::move(name), Platform::TransformKind::Rect);
    Platform::RectTransform& rect = *node.GetRectTransform();
    rect.SetAnchorMin(Vector2{0.0f, 0.0f});
    rect.SetAnchorMax(Vector2{1.0f, 1.0f});
    rect.SetOffsetMin(Vector2{inset, inset});
    rect.SetOffsetMax(Vector2{-inset, -inset});
    return node;
}

ItemCellView& BuildCell(SceneObject& root, bool passRaycast) {
    // The root must have been created with a rect transform. A template root gets its size only
    // here; for a placed cell this repeats the size AddNode set.
    root.GetRectTransform()->SetSizeDelta(Vector2{170.0f, 170.0f});
    AddImage(root, Platform::Color{0.85f, 0.75f, 0.61f, 1.0f}, true);
    AddImage(AddInset(root, "Slot", 6.0f), Platform::Color{0.92f, 0.84f, 0.75f, 1.0f}, false);
    SceneObject& emptyIcon = AddInset(root, "EmptyIcon", 57.0f);
    AddImage(emptyIcon, Platform::Color{0.85f, 0.75f, 0.61f, 1.0f}, false);
    SceneObject& icon = AddInset(root, "Icon", 20.0f);
    Platform::Image& iconImage = AddImage(icon, Platform::Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    SceneObject& ghostlyIcon = AddInset(root, "GhostlyIcon", 6.0f);
    AddImage(ghostlyIcon, Platform::Color{1.0f, 1.0f, 1.0f, 0.45f}, false);
    ghostlyIcon.SetActive(false);
    SceneObject& center = AddInset(root, "Center", 85.0f);

    auto& animator = root.AddComponent<Platform::Animator>();
    Platform::AnimationClip appear;
    appear.name = "Appear";
    // The id is the hash of the clip's name, so the two strings must change together.
    appear.id = Platform::Animator::StringToHash("Appear");
    appear.duration = 0.25f;
    // The track finds its target by the child name "Icon" given above. The scale goes from 1 to
    // 1.15 at 0.1 s and is back at 1 at 0.25 s, the clip's full duration.
    appear.tracks.push_back(Platform::AnimationTrack{
        "Icon",
        Platform::AnimatedProperty::LocalScale,
        {{0.0f, Vector3{1.0f}}, {0.1f, Vector3{1.15f, 1.15f, 1.0f}}, {0.25f, Vector3{1.0f}}}});
    animator.SetClips({appear});

    auto& cell = root.AddComponent<ItemCellView>();
    cell.SetIcon(&iconImage);
    cell.SetUnknownIconSprite("icons/unknown.png");
    cell.SetEmptyIcon(&emptyIcon);
    cell.SetGhostlyIcon(&ghostlyIcon);
    cell.SetCenter(&center.GetTransform());
    cell.SetPassRaycast(passRaycast);
    return cell;
}

}  // namespace

ItemCellView& MakeCell(SceneObject& parent, const std::string& name, const Vector2& centre,
                       bool passRaycast) {
    // Half of the 170-unit side is taken off each coordinate, so a centre of (100, 0) gives a
    // corner at (15, -85).
    SceneObject& root =
        UiStage::AddNode(parent, name, Rect{centre.x - 85.0f, centre.y - 85.0f, 170.0f, 170.0f});
    return BuildCell(root, passRaycast);
}

std::unique_ptr<SceneObject> MakeCellTemplate(const std::string& name, bool passRaycast) {
    auto root = std::make_unique<SceneObject>(name, Platform::TransformKind::Rect);
    BuildCell(*root, passRaycast);
    return root;
}

// The callbacks hold `this`, so the log must stay at the same address while its subscriptions
// live. Events of all watched cells go into one list, in the order they arrive.
void CellEventLog::Watch(ItemCellView& cell) {
    _subscriptions.push_back(cell.OnCellDragBegin().Subscribe(
        [this](ItemCellView& c) { lines.push_back("begin " + c.GetSceneObject().Name()); }));
    _subscriptions.push_back(cell.OnCellDrag().Subscribe(
        [this](ItemCellView& c, const Vector2&) { lines.push_back("drag " + c.GetSceneObject().Name()); }));
    _subscriptions.push_back(
        cell.OnCellDragEnd().Subscribe([this](ItemCellView& c, IItemCellDragCatcher* catcher) {
            std::string over = "nothing";
            // The cast yields null both for a null catcher and for one that is not a component;
            // either way the line says "nothing".
            if (auto* component = dynamic_cast<Platform::Component*>(catcher)) {
                over = component->GetSceneObject().Name();
            }
            lines.push_back("end " + c.GetSceneObject().Name() + " over " + over);
        }));
    _subscriptions.push_back(cell.OnCellClick().Subscribe(
        [this](ItemCellView& c) { lines.push_back("click " + c.GetSceneObject().Name()); }));
    // The target comes first in the callback but last in the text.
    _subscriptions.push_back(cell.OnDropCatch().Subscribe([this](ItemCellView& target, ItemCellView& source) {
        lines.push_back("drop " + source.GetSceneObject().Name() + " on " + target.GetSceneObject().Name());
    }));
}

// The cell needs an icon, while a missing ghostly overlay counts as hidden. An overlay over a
// coloured icon gets its own words, so it cannot pass for "ghostly".
std::string LookOf(const ItemCellView& cell) {
    const bool grey = cell.Icon()->GetMaterial().IsGreyscale();
    const bool overlay = cell.GhostlyIcon() != nullptr && cell.GhostlyIcon()->ActiveSelf();
    if (grey && overlay) {
        return "ghostly";
    }
    if (grey) {
        return "semi";
    }
    return overlay ? "overlay only" : "normal";
}

}  // namespace Game::Ui::Testing
