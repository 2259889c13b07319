#pragma once

#include "platform/math/color.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/button_clicked_event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace Platform {

// The tints a button lays over its target graphic's colour in each state.
struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// A clickable control: while interactable, a click on it (or on a child that handles no click itself)
// calls the OnClick listeners. Its target graphic (by default the graphic on the same object) shows the
// state as a tint: hovered, pressed, or disabled when not interactable.
class Button : public CopyableComponent<Button>,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Button() = default;
    // A copy keeps the settings, not the listeners or the pointer state.
    Button(const Button& other);

    // The button's own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The own flag, the button active and enabled, and no enclosing canvas group forbidding interaction.
    bool IsInteractable() const;

    ButtonClickedEvent& OnClick() { return _onClick; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    SelectionState CurrentSelectionState() const;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with canvas groups and the flag, which change without telling the button.
    void LateUpdate(float deltaTime) override;

private:
    void ApplyTint();

    ObjectRef<Graphic> _targetGraphic;
    ColorBlock _colors;
    ButtonClickedEvent _onClick;
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace Platform
