#pragma once

#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"

namespace Game::Ui {

// Fits its object's rectangle to the screen's safe area once, when the object is created: the
// rectangle's anchors become the safe area's corners as fractions of the canvas's pixel rectangle.
// Later changes of the screen are not followed.
class CanvasHelper final : public Platform::CopyableComponent<CanvasHelper> {
public:
    CanvasHelper() = default;
    // A copy fits its own object's rectangle when it is created.
    CanvasHelper(const CanvasHelper& other) : CopyableComponent(other), _canvas(other._canvas) {}
    ~CanvasHelper() override = default;

    // The canvas whose pixel rectangle is the reference (scene data).
    const Platform::Canvas* GetCanvas() const { return _canvas.Get(); }
    void SetCanvas(const Platform::Canvas* canvas) { _canvas = canvas; }
    // The rectangle that is fitted: the object's own, once the object has been created.
    Platform::RectTransform* SafeAreaTransform() const { return _safeAreaTransform; }

    // Sets the anchors of the fitted rectangle from the canvas's safe area and pixel rectangle. Does
    // nothing without a rectangle; without a canvas it logs and leaves the rectangle as it is.
    void ApplySafeArea();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void Awake() override;

private:
    Platform::ObjectRef<const Platform::Canvas> _canvas;
    Platform::RectTransform* _safeAreaTransform = nullptr;
};

}  // namespace Game::Ui
