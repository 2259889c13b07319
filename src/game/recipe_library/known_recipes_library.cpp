/*
 * Holds the recipes the player knows and the combinations that made nothing, and keeps both in the
 * preference store as JSON id arrays. Loading resolves ids against the catalogs with a streaming
 * reader, and saving writes both sets whole. A cooked recipe passes through FixateRecipeUsage,
 * whose task announces a new one, waits for the player's confirmation and then raises the used
 * event. The library also listens to that event itself, so a recipe reported as used by another
 * sender becomes known too.
 */
#include "game/recipe_library/known_recipes_library.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/awaiters.h"
#include "platform/core/log.h"

namespace Game::RecipeLibrarySystem {

using Events::Level::RecipeResearchedEvent;
using Events::Level::RecipeUsedEvent;
using Settings::IIngredient;
using Settings::IRecipe;
using Settings::Recipe;

namespace {

using Json = nlohmann::json;

// Reads stored id arrays without building a document: `[ids...]` (ids at depth 1) or `[[ids...]...]`
// (ids at depth 2). Calls onId for every id and, at depth 2, onGroupEnd after every inner array. Any
// other value, or a malformed text, stops the walk and makes sax_parse return false.
template <typename OnId, typename OnGroupEnd>
class StoredIdsReader {
public:
    StoredIdsReader(int idDepth, OnId onId, OnGroupEnd onGroupEnd)
        : _idDepth(idDepth), _onId(std::move(onId)), _onGroupEnd(std::move(onGroupEnd)) {}

    // Refuses nesting deeper than the ids. With ids at depth 2, [["a"]] reaches depths 1 and 2 and
    // is accepted, while a third bracket stops the walk.
    bool start_array(std::size_t /*elements*/) { return ++_depth <= _idDepth; }
    bool end_array() {
        // Checked before the decrement, while _depth still names the array being closed. With ids
        // at depth 1 this is never reached, since start_array has already refused a second level.
        if (_depth == 2) {
            _onGroupEnd();
        }
        --_depth;
        return true;
    }
    bool string(Json::string_t& id) {
        // An id must sit exactly at the id depth: in a text of groups, a string directly in the
        // outer array is refused, and so is a bare string outside any array.
        if (_depth != _idDepth) {
            return false;
        }
        _onId(id);
        return true;
    }
    bool null() { return false; }
    bool boolean(bool /*value*/) { return false; }
    bool number_integer(Json::number_integer_t /*value*/) { return false; }
    bool number_unsigned(Json::number_unsigned_t /*value*/) { return false; }
    bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) { return false; }
    bool binary(Json::binary_t& /*value*/) { return false; }
    bool start_object(std::size_t /*elements*/) { return false; }
    bool key(Json::string_t& /*name*/) { return false; }
    bool end_object() { return false; }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

private:
    int _idDepth;
    int _depth = 0;
    OnId _onId;
    OnGroupEnd _onGroupEnd;
};

template <typename OnId, typename OnGroupEnd>
bool ReadStoredIds(const std::string& text, int idDepth, OnId onId, OnGroupEnd onGroupEnd) {
    StoredIdsReader<OnId, OnGroupEnd> reader(idDepth, std::move(onId), std::move(onGroupEnd));
    // False covers both a malformed text and a callback that refused a value. By then onId may
    // already have been called for earlier ids, so callers must discard what they gathered.
    return Json::sax_parse(text, &reader);
}

void WarnUnreadable(std::string_view key, std::string_view expected, const std::string& text) {
    constexpr std::size_t SHOWN = 80;
    std::string shown = text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text;
    Platform::Log::Warning("KnownRecipesLibrary: the stored \"" + std::string(key) + "\" value is not " +
                           std::string(expected) + "; starting with an empty set (stored text: " + shown +
                           ")");
}

std::string Dump(const Json& value) {
    // Replacing invalid UTF-8 keeps a save from failing over one odd id.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

KnownRecipesLibrary::KnownRecipesLibrary(Events::Level::LevelMessenger& levelMessenger,
                                         const Settings::Recipes& recipes,
                                         const Settings::Ingredients& ingredients,
                                         const Settings::GameSettings& gameSettings,
                                         Platform::IPreferenceStore& preferences,
                                         Platform::TaskScope& sceneTasks)
    : _levelMessenger(levelMessenger),
      _recipes(recipes),
      _ingredients(ingredients),
      _preferences(preferences),
      _sceneTasks(sceneTasks) {
    _recipeUsedSubscription = _levelMessenger.Subscribe(this, &KnownRecipesLibrary::OnRecipeUsed);
    _newRecipeDisplayDelay = gameSettings.DelayBeforeRecipeShow();
    _knownRecipes = TryLoadRecipes(RecipesKey);
    _trashRecipes = TryLoadTrashRecipes(TrashKey);
}

bool KnownRecipesLibrary::HasRecipe(const IRecipe* recipe) const {
    return _knownRecipes.Contains(recipe);
}

bool KnownRecipesLibrary::CheckTrashCombination(std::span<const IIngredient* const> ingredients) const {
    return _trashRecipes.ContainsCombination(ingredients);
}

// A combination already recorded returns early, so trying it again causes no save.
void KnownRecipesLibrary::AddTrashCombination(std::span<const IIngredient* const> ingredients) {
    if (_trashRecipes.ContainsCombination(ingredients)) {
        return;
    }
    _trashRecipes.Add(std::make_unique<Recipe>(ingredients));
    SaveAsJson();
}

// The null check runs here, before the task is started, so the caller gets the exception directly.
void KnownRecipesLibrary::FixateRecipeUsage(const IRecipe* recipe) {
    if (recipe == nullptr) {
        throw std::invalid_argument(
            "KnownRecipesLibrary::FixateRecipeUsage: the recipe is null; pass the cooked catalog recipe");
    }
    _sceneTasks.Start(FixateRecipeUsageRoutine(recipe));
}

Platform::Task KnownRecipesLibrary::FixateRecipeUsageRoutine(const IRecipe* recipe) {
    _waitRecipeConfirmation = true;
    // Add is true only for a recipe that was not known. It is saved before the delay, so it is
    // already in the store if the scene ends while the announcement or the confirmation is
    // pending. A known recipe skips the block and raises the used event without waiting.
    if (_knownRecipes.Add(recipe)) {
        SaveAsJson();
        co_await Platform::WaitSeconds(_newRecipeDisplayDelay);
        _levelMessenger.RaiseEvent(RecipeResearchedEvent(recipe));
        co_await Platform::WaitUntil([this] { return !_waitRecipeConfirmation; });
    }
    // This also reaches OnRecipeUsed below, where Add returns false because the recipe is known by
    // now, so it is not announced twice.
    _levelMessenger.RaiseEvent(RecipeUsedEvent(recipe));
}

void KnownRecipesLibrary::ConfirmRecipeResearching() {
    _waitRecipeConfirmation = false;
}

// Acts only on recipes that did not come through the routine above; they are announced at once,
// with no delay and no wait for confirmation.
void KnownRecipesLibrary::OnRecipeUsed(const RecipeUsedEvent& evnt) {
    if (_knownRecipes.Add(evnt.Recipe)) {
        SaveAsJson();
        _levelMessenger.RaiseEvent(RecipeResearchedEvent(evnt.Recipe));
    }
}

void KnownRecipesLibrary::Dispose() {
    SaveAsJson();
}

// Only the start of a pause matters, since the application may not come back from it. Flush asks
// the store to save now instead of at a later time.
void KnownRecipesLibrary::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    SaveAsJson();
    _preferences.Flush();
}

void KnownRecipesLibrary::ObserveApplicationPause(const Platform::IObservable<bool>& applicationPause) {
    _applicationPauseSubscription =
        applicationPause.Subscribe([this](const bool& paused) { OnApplicationPause(paused); });
}

RecipeSet KnownRecipesLibrary::TryLoadRecipes(std::string_view savedKey) const {
    const std::string text = _preferences.GetString(savedKey, "");
    if (text.empty()) {
        return {};
    }
    RecipeSet result;
    // Ids are resolved as they are read. For ["a", 3] the first id is added, then the number stops
    // the walk and the partial set is dropped for an empty one.
    const bool readable = ReadStoredIds(
        text, 1,
        [&](const std::string& id) {
            // Recipes removed from the catalog since the save are dropped.
            if (const IRecipe* recipe = _recipes.GetRecipe(id)) {
                result.Add(recipe);
            }
        },
        [] {});
    if (!readable) {
        WarnUnreadable(savedKey, "a JSON array of recipe ids", text);
        return {};
    }
    return result;
}

RecipeSet KnownRecipesLibrary::TryLoadTrashRecipes(std::string_view savedKey) const {
    const std::string text = _preferences.GetString(savedKey, "");
    if (text.empty()) {
        return {};
    }
    RecipeSet result;
    std::vector<const IIngredient*> combination;
    bool complete = true;
    const bool readable = ReadStoredIds(
        text, 2,
        [&](const std::string& id) {
            const IIngredient* ingredient = _ingredients.GetIngredient(id);
            // Given [["x","gone"],["y","z"]] with "gone" no longer in the catalog, the first group
            // ends with complete false and is dropped, while the second is added. The null pushed
            // for "gone" goes no further, because such a group is never turned into a recipe.
            complete = complete && ingredient != nullptr;  // one removed ingredient drops the combination
            combination.push_back(ingredient);
        },
        [&] {
            if (complete && !result.ContainsCombination(combination)) {
                result.Add(std::make_unique<Recipe>(std::span<const IIngredient* const>(combination)));
            }
            // Both are reset at the end of each group, kept or not; otherwise one dropped group
            // would take the following ones with it.
            combination.clear();
            complete = true;
        });
    if (!readable) {
        WarnUnreadable(savedKey, "a JSON array of ingredient id arrays", text);
        return {};
    }
    return result;
}

// Both keys are rewritten in full, so ids dropped while loading leave the stored text with the
// next save. Known recipes are written in the set's order and added back in that order, which
// Cookbook takes as the order of discovery.
void KnownRecipesLibrary::SaveAsJson() {
    Json known = Json::array();
    for (const IRecipe* recipe : _knownRecipes.Items()) {
        known.push_back(recipe->Id());
    }
    Json trash = Json::array();
    for (const IRecipe* combination : _trashRecipes.Items()) {
        trash.push_back(combination->Ingredients());
    }
    _preferences.SetString(RecipesKey, Dump(known));
    _preferences.SetString(TrashKey, Dump(trash));
}

}  // namespace Game::RecipeLibrarySystem
