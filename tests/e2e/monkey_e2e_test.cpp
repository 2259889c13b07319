// A seeded monkey on the real main scene of level 7: random taps and drags at random speeds, with one
// finger or two, over the inventory, the table, its cells, the cook button and the windows that pop
// up. After every gesture the field must tell one story (play_field_consistency.h); nothing may throw.
// PANTRYLAB_MONKEY_GESTURES and PANTRYLAB_MONKEY_SEED run it longer or on another seed, e.g.
//   PANTRYLAB_MONKEY_GESTURES=20000 build/pantrylab_tests --gtest_filter='Monkey*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "e2e/play_field_consistency.h"
#include "e2e/play_field_player.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"

namespace Game::Testing {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

class Monkey {
public:
    Monkey(PlayFieldPlayer& player, std::uint64_t seed) : _player(player), _random(seed) {}

    // Plays one random gesture (or a pause), then lets a random few frames pass.
    void Play() {
        if (_player.Screen().Find<Ui::CookingTableView>() == nullptr) {
            _player.RunFrames(10);  // the next level's scene is being built
            return;
        }
        if (ConfirmWindow()) {
            return;
        }
        const std::vector<Platform::Vector2> spots = Spots();
        auto any = [&] { return spots[Below(spots.size())] + Platform::Vector2(Jitter(), Jitter()); };
        Autoplay::GestureDriver& finger = Below(4) == 0 ? _player.SecondFinger() : _player.Finger();
        switch (Below(3)) {
            case 0:
                finger.Tap(any());
                break;
            case 1:
                finger.Drag(any(), any(), static_cast<int>(Below(30)), 1 + static_cast<int>(Below(20)));
                break;
            default:
                break;
        }
        _player.RunFrames(static_cast<int>(Below(_player.FingersBusy() ? 25 : 8)) + 1);
    }

private:
    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(_random);
    }
    float Jitter() { return std::uniform_real_distribution<float>(-30.0f, 30.0f)(_random); }

    // Windows get their OK now and then, as a player would give it; a level completed starts the next.
    bool ConfirmWindow() {
        auto shown = [](auto* window) {
            return window != nullptr && window->GetSceneObject().IsActiveInHierarchy();
        };
        if (auto* window = _player.Screen().Find<Ui::LevelCompletedWindow>();
            shown(window) && Below(3) == 0) {
            _player.Finger().Tap(_player.ClickPoint(window->OkButton()->GetSceneObject()));
            _player.RunFrames(60);
            return true;
        }
        if (auto* window = _player.Screen().Find<Ui::NewRecipeWindow>(); shown(window) && Below(3) == 0) {
            _player.Finger().Tap(_player.ClickPoint(window->OkButton()->GetSceneObject()));
            return true;
        }
        return false;
    }

    std::vector<Platform::Vector2> Spots() const {
        std::vector<Platform::Vector2> spots;
        Ui::CookingTableView& table = _player.TableView();
        for (Ui::ItemCellView* cell : _player.AllInventoryCells()) {
            if (cell->GetSceneObject().IsActiveInHierarchy()) {
                spots.push_back(PlayFieldPlayer::CenterOf(cell->GetSceneObject()));
            }
        }
        for (Ui::ItemCellView* cell : table.IngredientCells()) {
            spots.push_back(PlayFieldPlayer::CenterOf(cell->GetSceneObject()));
            spots.push_back(PlayFieldPlayer::CenterOf(cell->GetSceneObject()) -
                            Platform::Vector2(0.0f, 60.0f));
        }
        spots.push_back(PlayFieldPlayer::CenterOf(table.ToolCell()->GetSceneObject()));
        spots.push_back(PlayFieldPlayer::CenterOf(table.ResultCell()->GetSceneObject()));
        spots.push_back(PlayFieldPlayer::CenterOf(table.CookButton()->GetSceneObject()));
        spots.push_back(PlayFieldPlayer::PointOn(_player.Inventory().GetSceneObject(), {0.9f, 0.9f}));
        spots.push_back(PlayFieldPlayer::PointOn(table.GetSceneObject(), {0.05f, 0.95f}));
        return spots;
    }

    PlayFieldPlayer& _player;
    std::mt19937_64 _random;
};

TEST(MonkeyTest, RandomGesturesNeverLeaveTheFieldInconsistent) {
    const std::uint64_t gestures = FromEnvironment("PANTRYLAB_MONKEY_GESTURES", 1000);
    const std::uint64_t seed = FromEnvironment("PANTRYLAB_MONKEY_SEED", 7);
    PlayFieldPlayer player;
    ASSERT_NO_FATAL_FAILURE(player.Launch(LEVEL_7_INDEX));
    Monkey monkey(player, seed);
    int framesWithItemsOnTable = 0;
    for (std::uint64_t i = 0; i < gestures; ++i) {
        ASSERT_NO_THROW(monkey.Play()) << "gesture " << i << " of seed " << seed;
        if (player.Screen().Find<Ui::CookingTableView>() != nullptr) {
            ASSERT_TRUE(FieldIsConsistent(player)) << "after gesture " << i << " of seed " << seed;
            framesWithItemsOnTable += player.Table().ReadyToCook().Value() ? 1 : 0;
        }
    }
    EXPECT_GT(framesWithItemsOnTable, 0) << "the monkey never got a tool and an ingredient onto the table";
    player.Settle();
    EXPECT_EQ(player.ShownFreeCells(), 0) << "a free cell outlived its flight";
    EXPECT_TRUE(FieldIsConsistent(player));
}

}  // namespace
}  // namespace Game::Testing
