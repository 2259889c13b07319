/*
 * Connects scene-file properties to the UI components. RegisterUiComponents ties each type name to
 * a reader, which takes a component and its properties and calls the component's setters. Readers
 * mostly pass the component's current value as the fallback, so a property left out keeps what the
 * component already has. Values with a limited range are checked before they reach the setter, and
 * a bad one is reported through Fail under its property key. Setters run while reading goes on, so
 * the properties before a failing one have already been applied.
 */
#include "platform/ui/ui_components.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "platform/scene/component_registry.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/safe_area_fitter.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle_switch.h"
#include "platform/ui/ui_line_connector.h"

namespace Platform {
namespace {

// Maps a string property to an enum value by exact, case-sensitive comparison with the listed
// names. A missing key gives the fallback, but a present key with an unknown name is an error and
// does not fall back.
template <class Enum>
Enum ReadChoice(ComponentProperties& properties, std::string_view key,
                std::initializer_list<std::pair<const char*, Enum>> choices, Enum fallback) {
    if (!properties.Has(key)) {
        return fallback;
    }
    std::string value = properties.GetString(key);
    // Collects the names passed over so far, so that it holds the full list when the loop ends
    // without a match, for example "none", "horizontal", "vertical".
    std::string known;
    for (const auto& [name, choice] : choices) {
        if (value == name) {
            return choice;
        }
        known += known.empty() ? "" : ", ";
        known += std::string("\"") + name + "\"";
    }
    // No return follows, so this relies on Fail not coming back to the caller.
    properties.Fail(key, "is \"" + value + "\"; use one of " + known);
}

// [left, right, top, bottom], or (when `oneForAll`) one number for every side; nothing for another shape.
std::optional<RectOffset> ParseSides(const nlohmann::json& value, bool oneForAll) {
    // A plain 8 becomes 8 on all four sides; without oneForAll a number falls through to the array
    // check and gives nothing.
    if (oneForAll && value.is_number()) {
        const float width = value.get<float>();
        return RectOffset{width, width, width, width};
    }
    if (!value.is_array() || value.size() != 4) {
        return std::nullopt;
    }
    // The types are checked before any conversion, so one string among the four sides makes the
    // whole value invalid and never reaches get<float>.
    for (const nlohmann::json& side : value) {
        if (!side.is_number()) {
            return std::nullopt;
        }
    }
    return RectOffset{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value[3].get<float>()};
}

// Called last by the readers that have no shared graphic properties, so the component is switched
// on or off after its other settings are in place.
void ReadEnabled(Component& component, ComponentProperties& properties) {
    component.SetEnabled(properties.GetBool("enabled", component.IsEnabled()));
}

// The part shared by the readers of Graphic types: Image, Text and UiLineConnector call it first
// and so need no ReadEnabled of their own.
void ReadGraphic(Graphic& graphic, ComponentProperties& properties) {
    graphic.SetColor(properties.GetColor("color", graphic.GetColor()));
    graphic.SetRaycastTarget(properties.GetBool("raycastTarget", graphic.RaycastTarget()));
    ReadEnabled(graphic, properties);
}

void ReadCanvas(Canvas& canvas, ComponentProperties& properties) {
    Vector2 resolution = properties.GetVector2("referenceResolution", canvas.ReferenceResolution());
    // Written as negated comparisons so that NaN fails too. One bad side is enough: [1920, 0] is
    // refused.
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
        properties.Fail("referenceResolution", "expects a positive width and height");
    }
    canvas.SetReferenceResolution(resolution);
    canvas.SetScaleMode(ReadChoice(
        properties, "scaleMode",
        {{"shrink", CanvasScaleMode::Shrink}, {"matchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight}},
        canvas.ScaleMode()));
    canvas.SetMatchWidthOrHeight(properties.GetFloat("match", canvas.MatchWidthOrHeight()));
    canvas.SetPlaneDistance(properties.GetFloat("planeDistance", canvas.PlaneDistance()));
    canvas.SetSortingOrder(properties.GetInt("sortingOrder", canvas.SortingOrder()));
}

void ReadCanvasGroup(CanvasGroup& group, ComponentProperties& properties) {
    group.SetAlpha(properties.GetFloat("alpha", group.Alpha()));
    group.SetBlocksRaycasts(properties.GetBool("blocksRaycasts", group.BlocksRaycasts()));
    group.SetInteractable(properties.GetBool("interactable", group.Interactable()));
    ReadEnabled(group, properties);
}

void ReadImage(Image& image, ComponentProperties& properties) {
    ReadGraphic(image, properties);
    image.SetSprite(properties.GetString("sprite", image.Sprite()));
    image.SetFill(ReadChoice(properties, "fill",
                             {{"none", FillMethod::None},
                              {"horizontal", FillMethod::Horizontal},
                              {"vertical", FillMethod::Vertical}},
                             image.Fill()));
    image.SetFillAmount(properties.GetFloat("fillAmount", image.FillAmount()));
    image.SetPreserveAspect(properties.GetBool("preserveAspect", image.PreserveAspect()));
    // The slice is set only when the property is there; otherwise the image keeps its current one.
    if (const nlohmann::json* border = properties.GetJson("sliceBorder")) {
        const std::optional<RectOffset> sides = ParseSides(*border, true);
        // Checking the smallest side covers all four: [4, 4, -1, 4] has a minimum of -1 and fails.
        // The test for an empty result comes first because the sides are read through it.
        if (!sides || !(std::min({sides->left, sides->right, sides->top, sides->bottom}) >= 0.0f)) {
            properties.Fail("sliceBorder",
                            "expects sprite pixels of 0 or more: one number for every side, or [left, right, "
                            "top, bottom]");
        }
        image.SetSlice(*sides);
    }
}

void ReadText(Text& text, ComponentProperties& properties) {
    ReadGraphic(text, properties);
    text.SetText(properties.GetString("text", text.GetText()));
    text.SetFont(properties.GetString("font", text.Font()));
    float size = properties.GetFloat("fontSize", text.FontSize());
    // SetFontSize would throw for such a size as well; checking here reports it under the
    // property's key instead.
    if (!(size > 0.0f)) {
        properties.Fail("fontSize", "expects a positive size");
    }
    text.SetFontSize(size);
    text.SetAlignment(ReadChoice(
        properties, "alignment",
        {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}},
        text.Alignment()));
    text.SetVerticalAlignment(ReadChoice(properties, "verticalAlignment",
                                         {{"top", TextVerticalAlignment::Top},
                                          {"middle", TextVerticalAlignment::Middle},
                                          {"bottom", TextVerticalAlignment::Bottom}},
                                         text.VerticalAlignment()));
    text.SetWrap(properties.GetBool("wrap", text.Wrap()));
}

void ReadButton(Button& button, ComponentProperties& properties) {
    button.SetInteractable(properties.GetBool("interactable", button.Interactable()));
    // A null reference leaves the button's current target graphic alone.
    if (Graphic* target = properties.GetRef<Graphic>("targetGraphic")) {
        button.SetTargetGraphic(target);
    }
    // Works on a copy of the whole colour block and writes it back in one call, so colours left
    // out, and any other fields of the block, keep their values.
    ColorBlock colors = button.Colors();
    colors.normal = properties.GetColor("normalColor", colors.normal);
    colors.highlighted = properties.GetColor("highlightedColor", colors.highlighted);
    colors.pressed = properties.GetColor("pressedColor", colors.pressed);
    colors.disabled = properties.GetColor("disabledColor", colors.disabled);
    button.SetColors(colors);
    ReadEnabled(button, properties);
}

void ReadSlider(Slider& slider, ComponentProperties& properties) {
    // Fill and handle are assigned even when the reference is null, which clears them; this
    // differs from the button's target graphic and the switch's track.
    slider.SetFill(properties.GetRef<Image>("fill"));
    slider.SetHandle(properties.GetRef<RectTransform>("handle"));
    const int steps = properties.GetInt("steps", slider.Steps());
    // Keeps a negative count away from SetSteps, which would throw without naming the property.
    if (steps < 0) {
        properties.Fail("steps", "expects 0 (continuous) or a positive number of steps");
    }
    // The steps must be set before the value, because SetValue snaps to the steps in force. With
    // steps 4 and value 0.6 the slider ends at 0.5; in the other order the value would first be
    // snapped to the old steps.
    slider.SetSteps(steps);
    slider.SetValue(properties.GetFloat("value", slider.Value()));
    slider.SetInteractable(properties.GetBool("interactable", slider.Interactable()));
    ReadEnabled(slider, properties);
}

void ReadToggleSwitch(ToggleSwitch& toggle, ComponentProperties& properties) {
    // Skipped for a null reference so that a track set earlier stays; if there is none,
    // ToggleSwitch::Awake looks for a graphic on the same object.
    if (Graphic* track = properties.GetRef<Graphic>("track")) {
        toggle.SetTrack(track);
    }
    toggle.SetKnob(properties.GetRef<RectTransform>("knob"));
    // SetColors takes both colours at once, so the one missing from the scene data is passed back
    // unchanged.
    toggle.SetColors(properties.GetColor("onColor", toggle.OnColor()),
                     properties.GetColor("offColor", toggle.OffColor()));
    // Goes through SetIsOn, so loading a scene updates the look without notifying listeners.
    toggle.SetIsOn(properties.GetBool("isOn", toggle.IsOn()));
    toggle.SetInteractable(properties.GetBool("interactable", toggle.Interactable()));
    ReadEnabled(toggle, properties);
}

void ReadScrollRect(ScrollRect& scroll, ComponentProperties& properties) {
    // Content and viewport are each replaced only by a reference that is not null.
    if (RectTransform* content = properties.GetRef<RectTransform>("content")) {
        scroll.SetContent(content);
    }
    if (RectTransform* viewport = properties.GetRef<RectTransform>("viewport")) {
        scroll.SetViewport(viewport);
    }
    scroll.SetMovementType(ReadChoice(properties, "movementType",
                                      {{"unrestricted", ScrollMovementType::Unrestricted},
                                       {"elastic", ScrollMovementType::Elastic},
                                       {"clamped", ScrollMovementType::Clamped}},
                                      scroll.MovementType()));
    float elasticity = properties.GetFloat("elasticity", scroll.Elasticity());
    // Zero is allowed here, while negative numbers and NaN are refused.
    if (!(elasticity >= 0.0f)) {
        properties.Fail("elasticity", "expects 0 or more seconds");
    }
    scroll.SetElasticity(elasticity);
    scroll.SetInertia(properties.GetBool("inertia", scroll.Inertia()));
    scroll.SetDecelerationRate(properties.GetFloat("decelerationRate", scroll.DecelerationRate()));
    scroll.SetScrollSensitivity(properties.GetFloat("scrollSensitivity", scroll.ScrollSensitivity()));
    ReadEnabled(scroll, properties);
}

void ReadGrid(GridLayoutGroup& grid, ComponentProperties& properties) {
    Vector2 cellSize = properties.GetVector2("cellSize", grid.CellSize());
    // A cell may have zero width or height, unlike the canvas resolution, which must be positive.
    if (!(cellSize.x >= 0.0f) || !(cellSize.y >= 0.0f)) {
        properties.Fail("cellSize", "expects a width and height of 0 or more");
    }
    grid.SetCellSize(cellSize);
    grid.SetSpacing(properties.GetVector2("spacing", grid.Spacing()));
    int columns = properties.GetInt("columns", grid.ColumnCount());
    // Zero or a negative number of columns is refused before it can reach the grid.
    if (columns < 1) {
        properties.Fail("columns", "expects at least 1 column");
    }
    grid.SetColumnCount(columns);
    if (const nlohmann::json* padding = properties.GetJson("padding")) {
        // Padding must be spelled out for each side, so a single number is refused. Unlike the
        // slice border, negative sides are accepted.
        const std::optional<RectOffset> sides = ParseSides(*padding, false);
        if (!sides) {
            properties.Fail("padding", "expects [left, right, top, bottom]");
        }
        grid.SetPadding(*sides);
    }
    grid.SetFitHeightToContent(properties.GetBool("fitHeight", grid.FitHeightToContent()));
    ReadEnabled(grid, properties);
}

void ReadLineConnector(UiLineConnector& connector, ComponentProperties& properties) {
    ReadGraphic(connector, properties);
    // The list is replaced as a whole, and only when the key is present; without this test,
    // leaving it out could not be told apart from giving an empty list.
    if (properties.Has("transforms")) {
        connector.SetTransforms(properties.GetRefs<RectTransform>("transforms"));
    }
    float thickness = properties.GetFloat("thickness", connector.Thickness());
    if (!(thickness >= 0.0f)) {
        properties.Fail("thickness", "expects a width of 0 or more");
    }
    connector.SetThickness(thickness);
}

void ReadAnimator(Animator& animator, ComponentProperties& properties) {
    if (const nlohmann::json* clips = properties.GetJson("clips")) {
        // Turns an invalid_argument from loading into a failure under the "clips" key, keeping its
        // message. Exceptions of other types pass through as they are.
        try {
            animator.LoadClips(*clips, "");
        } catch (const std::invalid_argument& error) {
            properties.Fail("clips", error.what());
        }
    }
    ReadEnabled(animator, properties);
}

}  // namespace

// The strings are the names scene files use, so renaming one breaks the files that mention it.
// Each reader's first parameter must match the type it is registered for.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas", ReadCanvas);
    registry.Register<CanvasGroup>("CanvasGroup", ReadCanvasGroup);
    registry.Register<Image>("Image", ReadImage);
    registry.Register<Text>("Text", ReadText);
    registry.Register<Button>("Button", ReadButton);
    registry.Register<Slider>("Slider", ReadSlider);
    registry.Register<ToggleSwitch>("ToggleSwitch", ReadToggleSwitch);
    registry.Register<ScrollRect>("ScrollRect", ReadScrollRect);
    // The mask has no other property to read, so a small lambda takes the place of a named reader.
    registry.Register<RectMask>(
        "RectMask", [](RectMask& mask, ComponentProperties& properties) { ReadEnabled(mask, properties); });
    registry.Register<GridLayoutGroup>("GridLayoutGroup", ReadGrid);
    registry.Register<UiLineConnector>("UiLineConnector", ReadLineConnector);
    // Reads followChanges alone; an "enabled" property is not looked at for this type.
    registry.Register<SafeAreaFitter>(
        "SafeAreaFitter", [](SafeAreaFitter& fitter, ComponentProperties& properties) {
            fitter.SetFollowChanges(properties.GetBool("followChanges", fitter.FollowChanges()));
        });
    registry.Register<Animator>("Animator", ReadAnimator);
}

}  // namespace Platform
