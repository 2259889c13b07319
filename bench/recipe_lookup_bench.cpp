/*
 * Compares finding a recipe by its ingredients through GetRecipeFor with a plain scan, on catalogs
 * of 100 to 100000 recipes. The catalog and its 256 queries are generated before timing, and each
 * query is kept in two forms because one lookup takes ingredient pointers and the other takes ids.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"

namespace {

using Game::Settings::IIngredient;
using Game::Settings::Ingredient;
using Game::Settings::Ingredients;
using Game::Settings::IRecipe;
using Game::Settings::Recipe;
using Game::Settings::Recipes;

// A generated catalog the shape of the real one: each recipe one of five tools plus one to four
// ingredients, no two recipes with the same set; queries are the recipes' own sets, shuffled, and
// as many combinations that match nothing (the table's preview asks for those all the time).
struct Catalog {
    Ingredients ingredients;
    Recipes recipes;
    // Pointers obtained from `ingredients`, with views of their ids at the same index in queryIds.
    // Neither list owns what it refers to.
    std::vector<std::vector<const IIngredient*>> queries;
    std::vector<std::vector<std::string_view>> queryIds;
};

Catalog MakeCatalog(int recipeCount) {
    // The fixed seed gives both benchmarks the same catalog and queries at a given size. Adding or
    // reordering draws changes them all.
    std::mt19937 random(7);
    // A quarter of the recipe count, but at least 20: 100 recipes draw from 25 ingredients, 1000
    // from 250.
    const int poolSize = std::max(20, recipeCount / 4);
    std::vector<Ingredient> table;
    for (int i = 0; i < 5; ++i) {
        table.emplace_back("tool_" + std::to_string(i), "Tool", true, "", "");
    }
    for (int i = 0; i < poolSize; ++i) {
        table.emplace_back("ingredient_" + std::to_string(i), "Ingredient", false, "", "");
    }
    std::uniform_int_distribution<int> tool(0, 4);
    std::uniform_int_distribution<int> pick(0, poolSize - 1);
    std::uniform_int_distribution<int> count(1, 4);
    std::set<std::vector<std::string>> seen;
    std::vector<Recipe> recipes;
    // Repeated sets are drawn again, so this ends only if enough distinct ones exist. For 100
    // recipes, 25 ingredients and five tools allow 76375.
    while (static_cast<int>(recipes.size()) < recipeCount) {
        std::vector<std::string> ids = {"tool_" + std::to_string(tool(random))};
        const int others = count(random);
        // The tool takes the first place, hence the + 1: three others make four ids. An ingredient
        // already in the list is drawn again.
        while (static_cast<int>(ids.size()) < others + 1) {
            std::string id = "ingredient_" + std::to_string(pick(random));
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(std::move(id));
            }
        }
        // Sorting a copy makes sets that differ only in order count as equal, while the recipe
        // keeps its drawn order.
        std::vector<std::string> key = ids;
        std::sort(key.begin(), key.end());
        if (seen.insert(key).second) {
            recipes.emplace_back("recipe_" + std::to_string(recipes.size()), ids, "ingredient_0", "", 0.0f);
        }
    }
    Catalog catalog{Ingredients(std::move(table), Ingredient("trash")), Recipes(std::move(recipes)), {}, {}};
    catalog.ingredients.Initialize();
    catalog.recipes.Initialize();

    // Both bounds are inclusive, and the catalog must hold at least one recipe.
    std::uniform_int_distribution<std::size_t> anyRecipe(0, catalog.recipes.Count() - 1);
    for (int q = 0; q < 256; ++q) {
        std::vector<const IIngredient*> query;
        // Even queries are real recipes and odd ones are misses, 128 of each.
        if (q % 2 == 0) {
            for (const std::string& id : catalog.recipes.All()[anyRecipe(random)]->Ingredients()) {
                query.push_back(catalog.ingredients.GetIngredient(id));
            }
            std::shuffle(query.begin(), query.end(), random);
        } else {
            // Six entries, one more than the longest recipe's tool and four ingredients, so the
            // list equals no recipe's. The five ingredient draws may repeat.
            query.push_back(catalog.ingredients.GetIngredient("tool_" + std::to_string(tool(random))));
            for (int i = 0; i < 5; ++i) {
                query.push_back(
                    catalog.ingredients.GetIngredient("ingredient_" + std::to_string(pick(random))));
            }
        }
        std::vector<std::string_view> ids;
        for (const IIngredient* ingredient : query) {
            ids.push_back(ingredient->Id());
        }
        catalog.queries.push_back(std::move(query));
        catalog.queryIds.push_back(std::move(ids));
    }
    return catalog;
}

void BM_GetRecipeFor(benchmark::State& state) {
    const Catalog catalog = MakeCatalog(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        // Walks the queries in a circle, so hits and misses alternate and the figure averages the
        // two.
        const IRecipe* found = catalog.recipes.GetRecipeFor(catalog.queries[next++ % catalog.queries.size()]);
        benchmark::DoNotOptimize(found);
    }
    allocations.Report();
}

// The plain walk over every recipe that the index replaces, for comparison.
void BM_FindByScan(benchmark::State& state) {
    const Catalog catalog = MakeCatalog(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    Bench::AllocationsPerOp allocations(state);
    for (auto _ : state) {
        const IRecipe* found = catalog.recipes.FindByScan(catalog.queryIds[next++ % catalog.queryIds.size()]);
        benchmark::DoNotOptimize(found);
    }
    allocations.Report();
}

}  // namespace

// Both run at the same sizes, so their figures can be compared pair by pair.
BENCHMARK(BM_GetRecipeFor)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FindByScan)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
