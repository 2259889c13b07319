#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect.h"

namespace Platform {

// Places the active children of its object in a grid: a fixed number of columns, filled left to right
// and top to bottom from the upper-left corner inside the padding. Each child gets anchors at the
// parent's upper-left corner, the cell size and the position of its cell (its pivot is kept).
// Optionally the object's own height grows to hold every row (the content of a scroll view).
// The layout is redone when the set of active children, the settings or the own size change, so a
// child moved by a tween stays where the tween put it until then.
class GridLayoutGroup : public CopyableComponent<GridLayoutGroup> {
public:
    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other);

    Vector2 CellSize() const { return _cellSize; }
    // Throws std::invalid_argument for a negative size.
    void SetCellSize(const Vector2& size);
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(const Vector2& spacing);
    int ColumnCount() const { return _columns; }
    // Throws std::invalid_argument below 1.
    void SetColumnCount(int columns);
    // Inner margins, in reference units.
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding);
    bool FitHeightToContent() const { return _fitHeight; }
    void SetFitHeightToContent(bool fit);

    // The rows needed for `childCount` children, and the height they take with the padding.
    int RowCount(int childCount) const;
    float ContentHeight(int childCount) const;

    // Lays the children out now, whether or not anything changed.
    void LayoutNow();

protected:
    void OnEnable() override;
    void LateUpdate(float deltaTime) override;

private:
    // Identifies what the layout depends on, without keeping a copy of the child list.
    std::uint64_t Signature() const;
    void Invalidate() { ++_settingsVersion; }

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{0.0f};
    int _columns = 1;
    RectOffset _padding;
    bool _fitHeight = false;
    std::uint64_t _settingsVersion = 1;
    std::uint64_t _laidOut = 0;
};

}  // namespace Platform
