#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the UI components for scene files, by type name with their properties (all optional):
//   Canvas            referenceResolution [w, h], scaleMode "shrink"|"matchWidthOrHeight", match,
//                     planeDistance, sortingOrder
//   CanvasGroup       alpha, blocksRaycasts, interactable
//   Image             sprite, color, raycastTarget, enabled, fill "none"|"horizontal"|"vertical",
//                     fillAmount, preserveAspect, sliceBorder (sprite pixels: n or [left, right, top,
//                     bottom])
//   Text              text, font, fontSize, color, alignment "left"|"center"|"right",
//                     verticalAlignment "top"|"middle"|"bottom", wrap, raycastTarget, enabled
//   Button            interactable, targetGraphic (path), normalColor, highlightedColor, pressedColor,
//                     disabledColor, enabled
//   ScrollRect        content (path), viewport (path), movementType "unrestricted"|"elastic"|"clamped",
//                     elasticity, inertia, decelerationRate, scrollSensitivity, enabled
//   RectMask          enabled
//   GridLayoutGroup   cellSize [w, h], spacing [x, y], columns, padding [left, right, top, bottom],
//                     fitHeight, enabled
//   UiLineConnector   transforms [paths], thickness, color, raycastTarget, enabled
//   SafeAreaFitter    followChanges
//   Animator          clips [clip, ...] (see AnimationClip::FromJson), enabled
// Throws std::logic_error when a name is already registered.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Platform
