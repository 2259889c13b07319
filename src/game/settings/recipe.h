#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/ingredient.h"

namespace Game::Settings {

// A recipe of the catalog, or an id-less combination of ingredients (a known trash combination).
class IRecipe {
public:
    virtual ~IRecipe() = default;

    // Catalog key; empty for an id-less combination.
    virtual const std::string& Id() const = 0;
    // Ingredient ids, the tool included, in authored order.
    virtual const std::vector<std::string>& Ingredients() const = 0;
    // Ingredient id of the product; empty for an id-less combination.
    virtual const std::string& ResultIngredient() const = 0;
    virtual const std::string& Description() const = 0;
    // Seconds of cooking; a stored 0 reads as Recipe::DEFAULT_COOKING_TIME.
    virtual float CookingTime() const = 0;
    // Exclusive-or of the ingredient id hashes: independent of order, a repeated id cancels out.
    virtual std::size_t GetHashCode() const = 0;
    // False for nullptr; true when this recipe has an id equal to other's id; otherwise whether this
    // recipe consists of other's ingredients. Not symmetric when exactly one side has an id.
    virtual bool Equals(const IRecipe* other) const = 0;
};

// Hash and equality for recipe sets (known recipes, trash combinations); accepts references and pointers.
struct RecipeHash {
    using is_transparent = void;
    std::size_t operator()(const IRecipe& recipe) const { return recipe.GetHashCode(); }
    std::size_t operator()(const IRecipe* recipe) const {
        return recipe == nullptr ? 0 : recipe->GetHashCode();
    }
};

struct RecipeEqual {
    using is_transparent = void;
    bool operator()(const IRecipe& left, const IRecipe& right) const { return left.Equals(&right); }
    bool operator()(const IRecipe* left, const IRecipe* right) const {
        return left == nullptr ? right == nullptr : left->Equals(right);
    }
};

// The only implementation of IRecipe: an immutable record.
class Recipe final : public IRecipe {
public:
    static constexpr float DEFAULT_COOKING_TIME = 2.0f;

    // A catalog recipe. cookingTime 0 means the default time.
    Recipe(std::string id, std::vector<std::string> ingredients, std::string resultIngredient,
           std::string description, float cookingTime);
    // An id-less combination of the given ingredients' ids, in list order; no entry may be nullptr.
    explicit Recipe(std::span<const IIngredient* const> ingredients);
    // An id-less combination of the given ids, in list order.
    explicit Recipe(std::vector<std::string> ingredientIds);

    const std::string& Id() const override { return _id; }
    const std::vector<std::string>& Ingredients() const override { return _ingredients; }
    const std::string& ResultIngredient() const override { return _resultIngredient; }
    const std::string& Description() const override { return _description; }
    float CookingTime() const override;
    // GetHashForList(Ingredients()), computed afresh on every call.
    std::size_t GetHashCode() const override;
    bool Equals(const IRecipe* other) const override;

    // Same count of ids as this recipe, and every given id occurs among this recipe's ingredients.
    // Together with an equal hash this is the catalog's matching rule.
    bool ConsistsOf(std::span<const std::string> ingredientIds) const;
    bool ConsistsOf(std::span<const std::string_view> ingredientIds) const;

    // Exclusive-or of the element hashes, starting from 0 (an empty list hashes to 0).
    static std::size_t GetHashForList(std::span<const std::string> ids);
    static std::size_t GetHashForList(std::span<const std::string_view> ids);
    // Elements must not be nullptr (throws std::invalid_argument).
    static std::size_t GetHashForList(std::span<const IIngredient* const> ingredients);

private:
    std::string _id;
    std::vector<std::string> _ingredients;
    std::string _resultIngredient;
    std::string _description;
    float _cookingTime = 0.0f;
};

}  // namespace Game::Settings
