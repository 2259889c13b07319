#pragma once

#include <algorithm>

#include <cstddef>
#include <span>
#include <vector>

#include "game/recipe_library/cookbook.h"
#include "game/ui/cookbook_cell.h"
#include "platform/math/vector.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/scroll_rect.h"

namespace Game::Ui {

// The cookbook's scrolling grid of dishes, on the content of its scroll view. However many dishes
// there are, it keeps only the tiles of the rows in view (and one row beyond each end), copied from a
// tile template, and moves a row that scrolls out to the far end with the dishes that come into view:
// a scrolled frame touches a row of tiles only when a row boundary is crossed, and allocates nothing
// once every tile has shown its longest name. The content's height is that of every row.
class CookbookGrid final : public Platform::CopyableComponent<CookbookGrid> {
public:
    CookbookGrid() = default;
    // A copy keeps the scene data and the layout, not the tiles or the dishes.
    CookbookGrid(const CookbookGrid& other);

    // Shows these dishes, in order (copied; the grid keeps its buffer between calls). Throws
    // std::logic_error when the tile template or the scroll view is not set.
    void SetEntries(std::span<const RecipeLibrarySystem::CookbookEntry* const> entries);
    // Redraws every tile in view (after dishes changed their discovered state).
    void Refresh();
    // Back to the first row.
    void ScrollToTop();

    // A tap on a tile, with its dish.
    const Platform::IObservable<const RecipeLibrarySystem::CookbookEntry*>& Picked() const { return _picked; }

    // The first row held by a tile, and the tiles (some may be hidden past the last dish).
    std::size_t FirstRow() const { return _firstRow; }
    std::size_t CellCount() const { return _cells.size(); }
    CookbookCell& CellAt(std::size_t index) const { return *_cells.at(index).Get(); }
    // The tile that shows the dish at this position of the entries, or nullptr when it is out of view.
    CookbookCell* CellFor(std::size_t entryIndex) const;
    std::size_t RowCount() const;

    // Scene data.
    CookbookCell* CellTemplate() const { return _cellTemplate.Get(); }
    void SetCellTemplate(CookbookCell* cellTemplate) { _cellTemplate = cellTemplate; }
    Platform::ScrollRect* Scroll() const { return _scroll.Get(); }
    void SetScroll(Platform::ScrollRect* scroll) { _scroll = scroll; }
    int Columns() const { return _columns; }
    // Dishes a screenful of the grid shows, with the row beyond each end (0 before its layout is known).
    std::size_t TilesNeeded() const { return RowsNeeded() * static_cast<std::size_t>(std::max(_columns, 0)); }
    // Throws std::invalid_argument below 1.
    void SetColumns(int columns);
    Platform::Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(const Platform::Vector2& size) { _cellSize = size; }
    Platform::Vector2 Spacing() const { return _spacing; }
    void SetSpacing(const Platform::Vector2& spacing) { _spacing = spacing; }
    // Space above the first row and below the last.
    float Padding() const { return _padding; }
    void SetPadding(float padding) { _padding = padding; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // Follows the scroll position: re-fills the tiles when the first row in view changes.
    void LateUpdate(float deltaTime) override;

private:
    float RowPitch() const { return _cellSize.y + _spacing.y; }
    // Rows of tiles the viewport needs: those it can show at once, plus one beyond each end.
    std::size_t RowsNeeded() const;
    std::size_t FirstRowInView() const;
    void RequireSceneData() const;
    void MakeCells(std::size_t rows);
    // Fills the tiles for the rows from `firstRow`; `force` redraws tiles whose dish did not change.
    void Place(std::size_t firstRow, bool force);

    Platform::ObjectRef<CookbookCell> _cellTemplate;
    Platform::ObjectRef<Platform::ScrollRect> _scroll;
    int _columns = 4;
    Platform::Vector2 _cellSize{240.0f, 300.0f};
    Platform::Vector2 _spacing{16.0f, 16.0f};
    float _padding = 16.0f;

    std::vector<const RecipeLibrarySystem::CookbookEntry*> _entries;
    std::vector<Platform::ObjectRef<CookbookCell>> _cells;
    // The row each tile row holds now.
    std::vector<std::size_t> _cellRows;
    std::vector<Platform::Subscription> _cellClicks;
    std::size_t _firstRow = 0;
    Platform::Subject<const RecipeLibrarySystem::CookbookEntry*> _picked;
};

}  // namespace Game::Ui
