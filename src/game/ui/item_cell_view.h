#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/settings/game_settings.h"
#include "game/settings/ingredient.h"
#include "game/ui/item_cell_drag_catcher.h"
#include "game/ui/item_cell_event.h"
#include "game/ui/screen_area_type.h"
#include "game/ui/simple_timer.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/core/clock.h"
#include "platform/injection/lifecycle.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"

namespace Game::Ui {

// The square that shows one ingredient or tool, or nothing, on the play field and in the windows. It
// turns pointer gestures into cell events (click, drag begin, drag moves, drag end with the catcher under
// the pointer, a cell dropped on this one) and knows no game rule: the view that owns it decides.
// Besides the normal look it has a ghostly look (greyscale icon and overlay; a state that also stops
// drags and drops), a semi-ghost look (greyscale icon only) and an invisible one (images off).
// A cell inside a scroll view (`PassRaycast`) lets quick gestures scroll the view: only a press held
// longer than the game's TimeToCatchItemInScroll before the drag begins drags the item.
class ItemCellView : public Platform::CopyableComponent<ItemCellView>,
                     public Platform::IInjectable,
                     public IItemCellDragCatcher,
                     public Platform::IPointerDownHandler,
                     public Platform::IPointerUpHandler,
                     public Platform::IPointerClickHandler,
                     public Platform::IBeginDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IEndDragHandler {
public:
    // A cell with its position in its view's list of cells (-1 where no index applies).
    struct ItemCellViewInfo {
        constexpr ItemCellViewInfo(ItemCellView* cell, int index) : Cell(cell), Index(index) {}

        ItemCellView* Cell;
        int Index;

        // (none, -1): what lookups that find nothing return.
        static const ItemCellViewInfo Empty;

        friend bool operator==(const ItemCellViewInfo&, const ItemCellViewInfo&) = default;
    };

    // The animation trigger played when a new ingredient is shown.
    static constexpr int APPEAR_ID = Platform::Animator::StringToHash("Appear");
    // The material property that sets the greyscale strength.
    static constexpr int ColorDecolorId = Platform::Material::PropertyToId(Platform::Material::EFFECT_AMOUNT);
    static constexpr float GHOST_EFFECT_AMOUNT = 0.9f;

    ItemCellView() = default;
    // A copy takes the scene data only: no subscribers, no set-up, an empty neutral state.
    ItemCellView(const ItemCellView& other);
    ~ItemCellView() override;

    // --- Scene data ---------------------------------------------------------------------------------

    Platform::Image* Icon() const { return _icon.Get(); }
    void SetIcon(Platform::Image* icon) { _icon = icon; }
    // The picture of an unknown result (a content-relative PNG path).
    const std::string& UnknownIconSprite() const { return _unknownIconSprite; }
    void SetUnknownIconSprite(std::string sprite) { _unknownIconSprite = std::move(sprite); }
    // Shown while the cell is empty; optional.
    Platform::SceneObject* EmptyIcon() const { return _emptyIcon.Get(); }
    void SetEmptyIcon(Platform::SceneObject* emptyIcon) { _emptyIcon = emptyIcon; }
    // The overlay of the ghostly look; optional.
    Platform::SceneObject* GhostlyIcon() const { return _ghostlyIcon.Get(); }
    void SetGhostlyIcon(Platform::SceneObject* ghostlyIcon) { _ghostlyIcon = ghostlyIcon; }
    // The point whose world position is the cell's position; expected at the cell's own pivot. Without
    // one, the cell's own transform serves.
    Platform::Transform* Center() const { return _center.Get(); }
    void SetCenter(Platform::Transform* center) { _center = center; }
    // The whole cell is hidden while empty.
    bool DisableIfEmpty() const { return _disableIfEmpty; }
    void SetDisableIfEmpty(bool disable) { _disableIfEmpty = disable; }
    // The cell sits in a scroll view and shares its gestures with it.
    bool PassRaycast() const { return _passRaycast; }
    void SetPassRaycast(bool pass) { _passRaycast = pass; }

    // --- Set-up -------------------------------------------------------------------------------------

    // Sets the cell up with the camera position service, the game settings and the game clock of the
    // container. Throws std::logic_error for a cell without an icon image or a second injection.
    void InjectFrom(const Platform::DiContainer& container) override;
    bool IsConstructed() const { return _dragTimer.has_value(); }

    // --- Content and looks --------------------------------------------------------------------------

    const Settings::IIngredient* Ingredient() const { return _ingredient; }
    bool IsEmpty() const { return _ingredient == nullptr; }
    // Shows an ingredient, or nothing for nullptr; a newly shown ingredient plays "Appear" when the cell
    // has an empty icon and an animator.
    void Assign(const Settings::IIngredient* ingredient);
    // Empties the cell's ingredient but shows the unknown icon (if the icon object is already active).
    void MakeUnknown();
    // Empties the cell and drops every ghost look.
    void Clear();

    bool Ghostly() const { return _ghostly; }
    // The ghostly state and look; clearing it also clears a semi-ghost look.
    void SetGhostly(bool ghostly);
    // The semi-ghost look; clearing it on a ghostly cell changes nothing.
    void SetSemighostly(bool semighostly);

    Ui::ScreenAreaType ScreenAreaType() const override { return _screenAreaType; }
    void SetAreaType(Ui::ScreenAreaType screenAreaType) { _screenAreaType = screenAreaType; }
    // Not ghostly.
    bool CanCatch() const override { return !_ghostly; }

    // Whether the pointer can find the cell (the raycast-target graphics found at set-up).
    void SetInteractable(bool interactable);
    // Switches every image of the cell on or off; the cell keeps its state and events.
    void SetVisible(bool visible);
    void SetActive(bool active);

    // The world position of the centre point.
    Platform::Vector3 GetPosition() const;

    // A cell dropped on this one: raises OnDropCatch(this, cell) unless this cell is ghostly.
    void Catch(ItemCellView& cell, const Platform::Vector3& position) override;

    // --- Events -------------------------------------------------------------------------------------

    // The cell itself begins to be dragged (not for a ghostly or empty cell).
    ItemCellEvent<ItemCellView&>& OnCellDragBegin() { return _onCellDragBegin; }
    // Each pointer move of such a drag, with the pointer's screen position in pixels.
    ItemCellEvent<ItemCellView&, const Platform::Vector2&>& OnCellDrag() { return _onCellDrag; }
    // Every end of a drag that started on the cell, with the catcher under the pointer or nullptr;
    // raised before the catcher receives the cell.
    ItemCellEvent<ItemCellView&, IItemCellDragCatcher*>& OnCellDragEnd() { return _onCellDragEnd; }
    // A click on a cell that holds an ingredient (a ghostly one too).
    ItemCellEvent<ItemCellView&>& OnCellClick() { return _onCellClick; }
    // Another cell was dropped on this one: (this cell, the dropped cell).
    ItemCellEvent<ItemCellView&, ItemCellView&>& OnDropCatch() { return _onDropCatch; }
    // A finger or the mouse went down on a cell that holds an ingredient (a ghostly one too).
    ItemCellEvent<ItemCellView&>& OnCellPress() { return _onCellPress; }
    // That press ended: the pointer went up, or it moved far enough to begin a drag or a scroll.
    ItemCellEvent<ItemCellView&>& OnCellRelease() { return _onCellRelease; }

    // --- Pointer notifications ----------------------------------------------------------------------

    // Raises OnCellPress for a cell with an ingredient; a cell in a scroll view starts its hold time and
    // hands the press to the scroll view too.
    void OnPointerDown(Platform::PointerEventData& eventData) override;
    // Raises OnCellRelease; a cell in a scroll view hands the release to the scroll view too.
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    // Raises OnCellClick when the cell holds an ingredient.
    void OnPointerClick(Platform::PointerEventData& eventData) override;
    // In a scroll view, a drag that begins within the hold time goes to the scroll view for the rest of
    // the gesture; otherwise raises OnCellDragBegin unless the cell is ghostly or empty.
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    // Raises OnCellDrag with the pointer's screen position unless the cell is ghostly or empty.
    void OnDrag(Platform::PointerEventData& eventData) override;
    // Raises OnCellDragEnd with the catcher under the pointer, hands the cell to that catcher, and
    // makes the cell interactable again.
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    // Ends the item drag of a cell that is hidden while a finger moves it.
    void OnDisable() override;

    // Retargets the scene data into a copied tree.
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Construct(CameraPositionService& cameraPositionService, const Settings::GameSettings& gameSettings);
    bool IsDragOf(const Platform::PointerEventData& eventData) const;
    void EndItemDrag();
    void ShowGhostStatus(bool ghostlyVisual, bool semighostly);
    std::vector<Platform::ObjectRef<Platform::Graphic>> CollectRaycastTargets() const;
    std::vector<Platform::ObjectRef<Platform::Image>> CollectImages() const;
    void CheckParentToPass();
    static std::unique_ptr<Platform::Material> GenerateGhostMaterial(
        const Platform::Material& defaultMaterial);
    // Throws std::logic_error naming the cell when a pointer notification reaches a cell not set up.
    void RequireConstructed(const char* notification) const;

    // Scene data.
    Platform::ObjectRef<Platform::Image> _icon;
    std::string _unknownIconSprite;
    Platform::ObjectRef<Platform::SceneObject> _emptyIcon;
    Platform::ObjectRef<Platform::SceneObject> _ghostlyIcon;
    Platform::ObjectRef<Platform::Transform> _center;
    bool _disableIfEmpty = false;
    bool _passRaycast = false;

    // Set up by Construct.
    const Platform::Clock* _clock = nullptr;
    CameraPositionService* _cameraPositionService = nullptr;
    Platform::ObjectRef<Platform::Animator> _animator;
    std::vector<Platform::ObjectRef<Platform::Graphic>> _raycastTargets;
    std::vector<Platform::ObjectRef<Platform::Image>> _innerImages;
    std::optional<Misc::SimpleTimer> _dragTimer;
    Platform::ObjectRef<Platform::SceneObject> _parentToSendEvents;
    std::unique_ptr<Platform::Material> _ghostMaterial;

    // State.
    const Settings::IIngredient* _ingredient = nullptr;
    bool _ghostly = false;
    bool _sendDragEventsToParent = false;
    Ui::ScreenAreaType _screenAreaType = Ui::ScreenAreaType::Unknown;
    // The finger whose drag started on this cell; while it moves the cell's item, the cell is
    // _cellWithItemDrag, the only one.
    std::optional<std::int64_t> _dragPointer;
    static inline ItemCellView* _cellWithItemDrag = nullptr;

    ItemCellEvent<ItemCellView&> _onCellDragBegin;
    ItemCellEvent<ItemCellView&, const Platform::Vector2&> _onCellDrag;
    ItemCellEvent<ItemCellView&, IItemCellDragCatcher*> _onCellDragEnd;
    ItemCellEvent<ItemCellView&> _onCellClick;
    ItemCellEvent<ItemCellView&, ItemCellView&> _onDropCatch;
    ItemCellEvent<ItemCellView&> _onCellPress;
    ItemCellEvent<ItemCellView&> _onCellRelease;
};

inline constexpr ItemCellView::ItemCellViewInfo ItemCellView::ItemCellViewInfo::Empty{nullptr, -1};

}  // namespace Game::Ui
