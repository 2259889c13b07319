#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Game::Settings {

// Hash of an ingredient or recipe id. An empty id stands for "no id" and hashes to 0; every other id
// gets the ordinary string hash. Recipe hashes are exclusive-ors of these values.
std::size_t HashId(std::string_view id);

// An ingredient or cooking tool of the catalog. Two ingredients are equal when their ids are equal.
// Strings are never null: an empty string means "not set" (an empty id is no valid catalog id).
class IIngredient {
public:
    virtual ~IIngredient() = default;

    // Catalog key; compared as an exact, case-sensitive string.
    virtual const std::string& Id() const = 0;
    // Display name shown in the new-recipe window and the quest panel.
    virtual const std::string& Name() const = 0;
    // True for a cooking tool, which goes to the table's single tool cell.
    virtual bool IsTool() const = 0;
    // Text shown while the ingredient is on the table or shown as a result.
    virtual const std::string& Description() const = 0;
    // Picture of the item: a path relative to the content folder ("icons/tomato.png"); empty for none.
    virtual const std::string& Icon() const = 0;

    // Text form: the id.
    virtual std::string ToString() const = 0;
    // False for nullptr, otherwise whether both ids are equal.
    virtual bool Equals(const IIngredient* other) const = 0;
    // HashId(Id()).
    virtual std::size_t GetHashCode() const = 0;
};

// Equality by id, as everywhere in the game.
bool operator==(const IIngredient& left, const IIngredient& right);

// Equality of optional ingredients by id: two nullptrs are equal, nullptr and an ingredient are not.
// Observable values and list searches compare ingredient pointers with this.
bool SameIngredient(const IIngredient* left, const IIngredient* right);

struct IngredientIdEqual {
    bool operator()(const IIngredient* left, const IIngredient* right) const {
        return SameIngredient(left, right);
    }
};

struct IngredientIdHash {
    std::size_t operator()(const IIngredient* ingredient) const {
        return ingredient == nullptr ? 0 : ingredient->GetHashCode();
    }
};

// The only implementation of IIngredient: a plain immutable record.
class Ingredient final : public IIngredient {
public:
    // An ingredient with only its id set; name, description and icon stay empty, IsTool false.
    explicit Ingredient(std::string id);
    Ingredient(std::string id, std::string name, bool isTool, std::string description, std::string icon);

    const std::string& Id() const override { return _id; }
    const std::string& Name() const override { return _name; }
    bool IsTool() const override { return _isTool; }
    const std::string& Description() const override { return _description; }
    const std::string& Icon() const override { return _icon; }

    std::string ToString() const override { return _id; }
    bool Equals(const IIngredient* other) const override;
    std::size_t GetHashCode() const override { return HashId(_id); }

private:
    friend class Ingredients;  // sets the trash ingredient's id at initialisation

    std::string _id;
    std::string _name;
    bool _isTool = false;
    std::string _description;
    std::string _icon;
};

}  // namespace Game::Settings
