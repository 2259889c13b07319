/*
 * Positions active children in grid cells and repeats that only when a hash of the inputs differs
 * from the one stored after the last pass. Setters merely bump a version number that enters the
 * hash; the next LateUpdate notices the difference and calls LayoutNow, so several changes before
 * it cost one layout. Enabling the component lays out at once without comparing.
 */
#include "platform/ui/grid_layout_group.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/scene/scene_object.h"

namespace Platform {
namespace {

// Folds one value into the running hash. The old hash is shifted in as well, so the order of the
// values matters and reordering children shows up in the signature.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// Copies the settings only. The copy's _laidOut stays 0, which Signature never returns, so its
// first LateUpdate lays out if nothing has done so before.
GridLayoutGroup::GridLayoutGroup(const GridLayoutGroup& other)
    : CopyableComponent<GridLayoutGroup>(other),
      _cellSize(other._cellSize),
      _spacing(other._spacing),
      _columns(other._columns),
      _padding(other._padding),
      _fitHeight(other._fitHeight) {}

void GridLayoutGroup::SetCellSize(const Vector2& size) {
    // The negated comparison rejects NaN along with negative sizes.
    if (!(size.x >= 0.0f) || !(size.y >= 0.0f)) {
        throw std::invalid_argument("GridLayoutGroup::SetCellSize: " + std::to_string(size.x) + "x" +
                                    std::to_string(size.y) + " is not a size; give 0 or more");
    }
    _cellSize = size;
    Invalidate();
}

void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
    _spacing = spacing;
    Invalidate();
}

void GridLayoutGroup::SetColumnCount(int columns) {
    if (columns < 1) {
        throw std::invalid_argument("GridLayoutGroup::SetColumnCount: " + std::to_string(columns) +
                                    " columns; a grid needs at least 1");
    }
    _columns = columns;
    Invalidate();
}

void GridLayoutGroup::SetPadding(const RectOffset& padding) {
    _padding = padding;
    Invalidate();
}

void GridLayoutGroup::SetFitHeightToContent(bool fit) {
    _fitHeight = fit;
    Invalidate();
}

int GridLayoutGroup::RowCount(int childCount) const {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. SetColumnCount keeps the
    // divisor at 1 or more.
    return childCount <= 0 ? 0 : (childCount + _columns - 1) / _columns;
}

float GridLayoutGroup::ContentHeight(int childCount) const {
    int rows = RowCount(childCount);
    // Spacing counts only between rows: 3 rows of 100 with spacing 10 take 320. Without rows, only
    // the padding is left.
    float cells =
        rows > 0 ? static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y : 0.0f;
    return _padding.top + cells + _padding.bottom;
}

std::uint64_t GridLayoutGroup::Signature() const {
    const SceneObject& object = GetSceneObject();
    std::uint64_t hash = Mix(0, _settingsVersion);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.ChildAt(i);
        if (!child.ActiveSelf()) {
            continue;
        }
        hash = Mix(hash, reinterpret_cast<std::uintptr_t>(&child));
        // A child that took another's place (even at the same address) arrives with its own anchors and
        // size; positions are left out so that tweens are not undone.
        if (const RectTransform* rect = child.GetRectTransform()) {
            hash = Mix(Mix(hash, Bits(rect->AnchorMin().x)), Bits(rect->AnchorMin().y));
            hash = Mix(Mix(hash, Bits(rect->SizeDelta().x)), Bits(rect->SizeDelta().y));
        }
    }
    if (const RectTransform* rect = object.GetRectTransform()) {
        Vector2 size = rect->Size();
        hash = Mix(Mix(hash, Bits(size.x)), Bits(size.y));
    }
    // 0 is reserved for the initial _laidOut, meaning no layout yet.
    return hash == 0 ? 1 : hash;
}

void GridLayoutGroup::LayoutNow() {
    SceneObject& object = GetSceneObject();
    RectTransform* own = object.GetRectTransform();
    int placed = 0;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.ChildAt(i);
        RectTransform* rect = child.GetRectTransform();
        if (!child.ActiveSelf() || rect == nullptr) {
            continue;
        }
        // The cell comes from the count of placed children, not the child index, so skipped
        // children leave no gap.
        int column = placed % _columns;
        int row = placed / _columns;
        ++placed;
        float left = _padding.left + static_cast<float>(column) * (_cellSize.x + _spacing.x);
        float top = _padding.top + static_cast<float>(row) * (_cellSize.y + _spacing.y);
        Vector2 pivot = rect->Pivot();
        rect->SetAnchorMin(Vector2{0.0f, 1.0f});
        rect->SetAnchorMax(Vector2{0.0f, 1.0f});
        rect->SetSizeDelta(_cellSize);
        // The anchor is the upper-left corner and y points up, so distance from the top becomes
        // negative. With no padding, 100x100 cells, spacing 10, 3 columns and a centred pivot, the
        // fifth child (placed index 4) is in column 1, row 1, with left and top 110, and lands at
        // (160, -160).
        rect->SetAnchoredPosition(
            Vector2{left + _cellSize.x * pivot.x, -(top + _cellSize.y * (1.0f - pivot.y))});
    }
    if (_fitHeight && own != nullptr) {
        own->SetSize(Vector2{own->Size().x, ContentHeight(placed)});
    }
    // Must come last: child sizes, anchors and the own height written above all enter the hash,
    // and an earlier value would differ at the next LateUpdate and cause a needless second layout.
    _laidOut = Signature();
}

void GridLayoutGroup::OnEnable() {
    LayoutNow();
}

void GridLayoutGroup::LateUpdate(float /*deltaTime*/) {
    if (Signature() != _laidOut) {
        LayoutNow();
    }
}

}  // namespace Platform
