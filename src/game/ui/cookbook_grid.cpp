/*
 * Shows a long list of dishes with a small ring of tile rows. SetEntries copies the list, sizes
 * the content for all rows and calls Refresh, which makes missing tiles and places them. After
 * that LateUpdate compares the scroll position with _firstRow and places tiles again when it
 * moved. _cells is stored row by row and _cellRows says which list row each tile row holds, so the
 * two must grow together.
 */
#include "game/ui/cookbook_grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/scene/clone_map.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

CookbookGrid::CookbookGrid(const CookbookGrid& other)
    : CopyableComponent(other),
      _cellTemplate(other._cellTemplate),
      _scroll(other._scroll),
      _columns(other._columns),
      _cellSize(other._cellSize),
      _spacing(other._spacing),
      _padding(other._padding) {}

// Set this before the first tiles are made: _cells is indexed by tile row times columns, and
// existing tiles are not regrouped.
void CookbookGrid::SetColumns(int columns) {
    if (columns < 1) {
        throw std::invalid_argument("CookbookGrid::SetColumns: " + std::to_string(columns) +
                                    " columns; a grid needs at least one");
    }
    _columns = columns;
}

void CookbookGrid::RequireSceneData() const {
    if (!_cellTemplate || !_scroll || GetSceneObject().GetRectTransform() == nullptr) {
        throw std::logic_error(
            "CookbookGrid: the tile template or the scroll view is missing; set 'cellTemplate' and 'scroll' "
            "on a node with a rectangle");
    }
}

std::size_t CookbookGrid::RowCount() const {
    const auto columns = static_cast<std::size_t>(_columns);
    // Rounds up, so a part-filled last row counts: 9 dishes in 4 columns give (9 + 3) / 4 = 3.
    return (_entries.size() + columns - 1) / columns;
}

void CookbookGrid::SetEntries(std::span<const RecipeLibrarySystem::CookbookEntry* const> entries) {
    RequireSceneData();
    _entries.assign(entries.begin(), entries.end());
    Platform::RectTransform& content = *GetSceneObject().GetRectTransform();
    const auto rows = static_cast<float>(RowCount());
    // The last row has no gap below it, so one spacing comes off. With the default sizes 3 rows
    // give 3 * 316 - 16 + 32 = 964.
    const float height = rows > 0.0f ? rows * RowPitch() - _spacing.y + 2.0f * _padding : 0.0f;
    content.SetSizeDelta(Platform::Vector2{content.SizeDelta().x, height});
    Refresh();
}

void CookbookGrid::Refresh() {
    RequireSceneData();
    MakeCells(RowsNeeded());
    Place(FirstRowInView(), true);
}

void CookbookGrid::ScrollToTop() {
    if (Platform::ScrollRect* scroll = _scroll.Get()) {
        // Stopped first, so that leftover scroll speed does not carry the content away from the
        // top.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    if (_cellTemplate && _scroll) {
        Place(FirstRowInView(), false);
    }
}

CookbookCell* CookbookGrid::CellFor(std::size_t entryIndex) const {
    const auto columns = static_cast<std::size_t>(_columns);
    const std::size_t row = entryIndex / columns;
    for (std::size_t tileRow = 0; tileRow < _cellRows.size(); ++tileRow) {
        if (_cellRows[tileRow] == row) {
            return _cells[tileRow * columns + entryIndex % columns].Get();
        }
    }
    return nullptr;
}

void CookbookGrid::LateUpdate(float /*deltaTime*/) {
    if (!_cellTemplate || !_scroll) {
        return;
    }
    const std::size_t needed = RowsNeeded();
    // The viewport can grow after the dishes were set. More tile rows change which tile row a list
    // row falls into, so all are placed again; a smaller viewport keeps its spare tiles.
    if (needed > _cellRows.size()) {
        MakeCells(needed);
        Place(FirstRowInView(), true);
        return;
    }
    const std::size_t first = FirstRowInView();
    if (first != _firstRow) {
        Place(first, false);
    }
}

std::size_t CookbookGrid::RowsNeeded() const {
    const Platform::RectTransform* viewport = _scroll->Viewport();
    const float height = viewport != nullptr ? viewport->Size().y : 0.0f;
    // Rounding up covers the height, one more row covers a position that cuts rows at both edges,
    // and two are the spares beyond the ends. A height of 1000 with a pitch of 316 gives 4 + 3 =
    // 7.
    return static_cast<std::size_t>(std::ceil(std::max(height, 0.0f) / RowPitch())) + 3;
}

std::size_t CookbookGrid::FirstRowInView() const {
    const float scrolled = GetSceneObject().GetRectTransform()->AnchoredPosition().y - _padding;
    // Clamped before the cast, since a pull past the top makes the value negative. At a content
    // position of 700, (700 - 16) / 316 is 2.16, so row 2 is the topmost in view and row 1, the
    // spare above it, is returned.
    const auto visible = static_cast<std::size_t>(std::max(0.0f, std::floor(scrolled / RowPitch())));
    return visible > 0 ? visible - 1 : 0;
}

void CookbookGrid::MakeCells(std::size_t rows) {
    const auto columns = static_cast<std::size_t>(_columns);
    while (_cellRows.size() < rows) {
        for (std::size_t column = 0; column < columns; ++column) {
            CookbookCell& cell = Platform::SceneObject::Instantiate(*_cellTemplate, GetSceneObject());
            Platform::RectTransform* rect = cell.GetSceneObject().GetRectTransform();
            if (rect != nullptr) {
                rect->SetAnchorMin(Platform::Vector2{0.5f, 1.0f});
                rect->SetAnchorMax(Platform::Vector2{0.5f, 1.0f});
                rect->SetPivot(Platform::Vector2{0.5f, 1.0f});
                rect->SetSizeDelta(_cellSize);
            }
            cell.ShowDish(nullptr);
            if (Platform::Button* button = cell.TileButton()) {
                Platform::ObjectRef<CookbookCell> tile(&cell);
                _cellClicks.push_back(button->OnClick().AddListener([this, tile] {
                    // The dish is read at the tap, not when the listener is added, because the
                    // tile is reused for other dishes.
                    const CookbookCell* clicked = tile.Get();
                    if (clicked != nullptr && clicked->Dish() != nullptr) {
                        _picked.OnNext(clicked->Dish());
                    }
                }));
            }
            _cells.emplace_back(&cell);
        }
        // No row yet: the next placement fills it.
        _cellRows.push_back(static_cast<std::size_t>(-1));
    }
}

void CookbookGrid::Place(std::size_t firstRow, bool force) {
    const auto columns = static_cast<std::size_t>(_columns);
    const std::size_t tileRows = _cellRows.size();
    _firstRow = firstRow;
    for (std::size_t offset = 0; offset < tileRows; ++offset) {
        const std::size_t row = firstRow + offset;
        // Consecutive rows fall into different tile rows, and a row keeps its tile row while it
        // stays in range. With 7 tile rows, going from first row 0 to 1 leaves rows 1 to 6 alone
        // and puts row 7 into tile row 0, which held row 0.
        const std::size_t tileRow = row % tileRows;
        if (_cellRows[tileRow] == row && !force) {
            continue;
        }
        _cellRows[tileRow] = row;
        const float y = -(_padding + static_cast<float>(row) * RowPitch());
        for (std::size_t column = 0; column < columns; ++column) {
            CookbookCell* cell = _cells[tileRow * columns + column].Get();
            if (cell == nullptr) {
                continue;
            }
            const std::size_t index = row * columns + column;
            cell->ShowDish(index < _entries.size() ? _entries[index] : nullptr);
            if (Platform::RectTransform* rect = cell->GetSceneObject().GetRectTransform()) {
                // Centred on the content's middle: 4 columns at the default step of 256 land at
                // -384, -128, 128 and 384.
                const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) *
                                (_cellSize.x + _spacing.x);
                rect->SetAnchoredPosition(Platform::Vector2{x, y});
            }
        }
    }
}

// The tiles are left out because a copy starts without them.
void CookbookGrid::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_cellTemplate);
    map.Remap(_scroll);
}

}  // namespace Game::Ui
