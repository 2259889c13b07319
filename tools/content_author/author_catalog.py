#!/usr/bin/env python3
"""Writes the catalog (content/catalog/{ingredients,recipes,levels}.json) and the icon list
(content/icons/emoji_map.json) from the readable tables beside this script, after checking them, and
prints each level's shortest plan, its decoys (start items that plan does not use) and the recipes no
level can reach.

    tools/content_author/author_catalog.py [--check]     (--check: report only, write nothing)
    tools/content_author/author_catalog.py --needs GOAL...  (what the goals' first recipes start from)

Then render the icons: build/pantrylab_icon_renderer, and validate: build/pantrylab check.
"""

import json
import sys
from collections import deque
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
MAX_NAME_LENGTH = 14  # what a cell's name tag shows on one line at the large text size
TOOL_ROW_CELLS = 5
MAX_TABLE_INGREDIENTS = 4
MAX_PLANNER_STATES = 200000

# Per tool: the preparation family of what it makes (the icon plate), the verb and place of the
# recipe descriptions, and the usual cooking time in seconds.
TOOLS = {
    "knife": ("cut", "Cut", "with the knife", 0.5),
    "pan": ("fried", "Fry", "in the frying pan", 2.0),
    "pot": ("boiled", "Simmer", "in the pot", 2.5),
    "oven": ("baked", "Bake", "in the oven", 3.0),
    "bowl": ("mixed", "Mix", "in the mixing bowl", 1.0),
    "blender": ("blended", "Blend", "in the blender", 1.0),
    "grill": ("grilled", "Grill", "on the grill", 2.5),
    "steamer": ("steamed", "Steam", "in the steamer", 2.5),
    "freezer": ("frozen", "Freeze", "in the freezer", 2.0),
    "kettle": ("brewed", "Brew", "in the kettle", 1.5),
}


class TableError(Exception):
    pass


def table_lines(name):
    for number, line in enumerate((HERE / name).read_text(encoding="utf-8").splitlines(), 1):
        text = line.strip()
        if text and not text.startswith("#"):
            yield f"{name}:{number}", text


def read_items():
    items = {}
    section = None
    for where, text in table_lines("items.txt"):
        if text.startswith("["):
            section = text.strip("[]")
            continue
        fields = [field.strip() for field in text.split("|")]
        if len(fields) != 4 or section is None:
            raise TableError(f"{where}: expected 'id | name | icon | description' under a [section]")
        item_id, name, icon, description = fields
        if item_id in items:
            raise TableError(f"{where}: {item_id} is listed twice")
        if not name or len(name) > MAX_NAME_LENGTH:
            raise TableError(f"{where}: the name \"{name}\" must be 1 to {MAX_NAME_LENGTH} characters")
        if not description:
            raise TableError(f"{where}: {item_id} has no description")
        parts = icon.split()
        if not (len(parts) == 1 or (len(parts) in (2, 3) and parts[1] == "on")):
            raise TableError(f"{where}: icon \"{icon}\" is not 'EMOJI', 'BASE on' or 'BASE on BADGE'")
        items[item_id] = {"where": where, "section": section, "name": name, "description": description,
                          "icon": parts}
    return items


def read_recipes(items):
    recipes = {}
    seen_sets = {}
    for where, text in table_lines("recipes.txt"):
        head, _, rest = text.partition(":")
        body, _, seconds = rest.partition("|")
        recipe_id, _, result = (part.strip() for part in head.partition("="))
        result = result or recipe_id
        needs = [part.strip() for part in body.split("+")]
        if recipe_id in recipes:
            raise TableError(f"{where}: recipe {recipe_id} is listed twice")
        for item_id in needs + [result]:
            if item_id not in items:
                raise TableError(f"{where}: unknown item {item_id}")
        tools = [need for need in needs if items[need]["section"] == "tools"]
        others = len(needs) - len(tools)
        if len(tools) != 1 or not 1 <= others <= MAX_TABLE_INGREDIENTS or len(set(needs)) != len(needs):
            raise TableError(f"{where}: a recipe needs one tool and 1 to 4 other, distinct ingredients")
        if items[result]["section"] != "made":
            raise TableError(f"{where}: {result} is not under [made]")
        key = frozenset(needs)
        if key in seen_sets:
            raise TableError(f"{where}: the same ingredients as {seen_sets[key]}, which would always win")
        seen_sets[key] = recipe_id
        tool = tools[0]
        time = seconds.strip() or str(TOOLS[tool][3])
        try:
            float(time)
        except ValueError:
            raise TableError(f"{where}: \"{time}\" is not a number of seconds") from None
        recipes[recipe_id] = {"needs": needs, "result": result, "tool": tool, "time": time}
    for item_id, item in items.items():
        if item["section"] == "made" and not any(r["result"] == item_id for r in recipes.values()):
            raise TableError(f"{item['where']}: no recipe makes {item_id}")
    return recipes


def read_levels(items):
    levels = []
    for where, text in table_lines("levels.txt"):
        goal_part, _, start_part = text.partition("|")
        if not goal_part.startswith("goals:") or not start_part.strip().startswith("start:"):
            raise TableError(f"{where}: expected 'goals: a, b | start: c, d'")
        goals = [g.strip() for g in goal_part[len("goals:"):].split(",")]
        start = [s.strip() for s in start_part.strip()[len("start:"):].split(",")]
        for item_id in goals + start:
            if item_id not in items:
                raise TableError(f"{where}: unknown item {item_id}")
        if len(set(goals)) != len(goals) or len(set(start)) != len(start) or not 1 <= len(goals) <= 4:
            raise TableError(f"{where}: one to four distinct goals and distinct start items")
        if sum(items[s]["section"] == "tools" for s in start) > TOOL_ROW_CELLS:
            raise TableError(f"{where}: more tools than the tool row's {TOOL_ROW_CELLS} cells")
        levels.append({"where": where, "goals": goals, "start": start})
    return levels


def reachable(start, recipes):
    """Every item and recipe forward chaining reaches from the start items."""
    have = set(start)
    cooked = set()
    grew = True
    while grew:
        grew = False
        for recipe_id, recipe in recipes.items():
            if recipe_id not in cooked and all(need in have for need in recipe["needs"]):
                cooked.add(recipe_id)
                have.add(recipe["result"])
                grew = True
    return have, cooked


def shortest_plan(level, recipes):
    """Breadth-first search over the sets of items made, with the recipes that can lead to a goal:
    returns (recipe ids of a shortest plan, states visited), or (None, states) past the limit."""
    have, cooked = reachable(level["start"], recipes)
    goals = level["goals"]
    missing = [goal for goal in goals if not any(recipes[r]["result"] == goal for r in cooked)]
    if missing:
        raise TableError(f"{level['where']}: cannot make {', '.join(missing)} from the start items")
    start = set(level["start"])
    needed = set(goals)
    relevant = []
    frontier = list(goals)
    while frontier:
        item = frontier.pop()
        for recipe_id in cooked:
            recipe = recipes[recipe_id]
            if recipe["result"] == item and recipe_id not in relevant:
                relevant.append(recipe_id)
                for need in recipe["needs"]:
                    if need not in start and need not in needed:
                        needed.add(need)
                        frontier.append(need)
    relevant.sort(key=list(recipes).index)
    bit = {item: 1 << index for index, item in enumerate(sorted(needed | start))}
    goal_bits = {goal: 1 << (len(bit) + index) for index, goal in enumerate(goals)}
    all_goals = sum(goal_bits.values())
    moves = [(recipe_id, sum(bit[n] for n in recipes[recipe_id]["needs"]), bit[recipes[recipe_id]["result"]],
              goal_bits.get(recipes[recipe_id]["result"], 0)) for recipe_id in relevant]
    initial = sum(bit[s] for s in start)
    parent = {initial: None}
    queue = deque([initial])
    while queue:
        state = queue.popleft()
        for recipe_id, needs, result, goal in moves:
            if state & needs != needs:
                continue
            following = state | result | goal
            if following in parent:
                continue
            parent[following] = (state, recipe_id)
            if following & all_goals == all_goals:
                plan = []
                while parent[following] is not None:
                    following, step = parent[following]
                    plan.append(step)
                return plan[::-1], len(parent)
            if len(parent) >= MAX_PLANNER_STATES:
                return None, len(parent)
            queue.append(following)
    return None, len(parent)


def describe(recipe, items):
    names = [items[n]["name"] for n in recipe["needs"] if n != recipe["tool"]]
    names = [name if name[1:2].isupper() else name[0].lower() + name[1:] for name in names]
    listed = names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]
    _, verb, place, _ = TOOLS[recipe["tool"]]
    return f"{verb} {listed} {place}."


def icon_entries(items, recipes):
    first_tool = {}
    for recipe in recipes.values():
        first_tool.setdefault(recipe["result"], recipe["tool"])
    entries = {}
    seen = {}
    for item_id, item in items.items():
        parts = item["icon"]
        if len(parts) == 1:
            entry = parts[0]
        else:
            if item_id not in first_tool:
                raise TableError(f"{item['where']}: only a made item sits on a plate")
            tool = first_tool[item_id]
            badge = parts[2] if len(parts) == 3 else items[tool]["icon"][0]
            entry = {"emoji": parts[0], "plate": TOOLS[tool][0], "badge": badge}
        key = json.dumps(entry, ensure_ascii=False, sort_keys=True)
        if key in seen:
            raise TableError(f"{item['where']}: {item_id} would look like {seen[key]}")
        seen[key] = item_id
        entries[item_id] = entry
    entries["unknown"] = "❓"
    return entries


def inline(values):
    return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in values) + "]"


def write_catalog(items, recipes, levels):
    catalog = ROOT / "content" / "catalog"
    ingredients = {"trash": None, "ingredients": {}}
    for item_id, item in items.items():
        record = {"id": item_id, "name": item["name"]}
        if item["section"] == "tools":
            record["isTool"] = True
        record["description"] = item["description"]
        record["icon"] = f"icons/{item_id}.png"
        if item["section"] == "trash":
            del record["id"]
            ingredients["trash"] = record
        else:
            ingredients["ingredients"][item_id] = record
    (catalog / "ingredients.json").write_text(json.dumps(ingredients, ensure_ascii=False, indent=2) + "\n",
                                              encoding="utf-8")

    lines = ['{', '  "recipes": {']
    for index, (recipe_id, recipe) in enumerate(recipes.items()):
        lines += [f'    "{recipe_id}": {{', f'      "id": "{recipe_id}",',
                  f'      "ingredients": {inline(recipe["needs"])},', f'      "result": "{recipe["result"]}",',
                  f'      "description": {json.dumps(describe(recipe, items), ensure_ascii=False)},',
                  f'      "cookingTime": {recipe["time"]}',
                  "    }" + ("," if index + 1 < len(recipes) else "")]
    lines += ["  }", "}"]
    (catalog / "recipes.json").write_text("\n".join(lines) + "\n", encoding="utf-8")

    lines = ['{', '  "levels": [']
    for index, level in enumerate(levels):
        lines += ["    {", f'      "goals": {inline(level["goals"])},', f'      "start": {inline(level["start"])}',
                  "    }" + ("," if index + 1 < len(levels) else "")]
    lines += ["  ]", "}"]
    (catalog / "levels.json").write_text("\n".join(lines) + "\n", encoding="utf-8")

    entries = icon_entries(items, recipes)
    (ROOT / "content" / "icons" / "emoji_map.json").write_text(
        json.dumps(entries, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def report(items, recipes, levels):
    cooks = []
    decoy_counts = []
    reached = set()
    problems = 0
    for number, level in enumerate(levels, 1):
        _, cookable = reachable(level["start"], recipes)
        reached |= cookable
        try:
            plan, states = shortest_plan(level, recipes)
        except TableError as error:
            print(error)
            problems += 1
            continue
        if plan is None:
            print(f"level {number} ({level['where']}): no plan within {MAX_PLANNER_STATES} states")
            problems += 1
            continue
        used = {need for recipe_id in plan for need in recipes[recipe_id]["needs"]}
        decoys = [item for item in level["start"] if item not in used]
        cooks.append(len(plan))
        decoy_counts.append(len(decoys))
        print(f"level {number:2}: {len(plan):2} cooks, {len(decoys)} decoys, {states:6} states  "
              f"{', '.join(level['goals'])}   decoys: {' '.join(decoys)}")
    unreachable = [recipe_id for recipe_id in recipes if recipe_id not in reached]
    if unreachable:
        print(f"unreachable recipes ({len(unreachable)}): {' '.join(unreachable)}")
        problems += 1
    tools = sum(item["section"] == "tools" for item in items.values())
    ordered = sorted(cooks)
    print(f"{len(items) - 1} ingredients ({tools} tools), {len(recipes)} recipes, {len(levels)} levels; "
          f"cooks per level: min {ordered[0]}, median {ordered[len(ordered) // 2]}, max {ordered[-1]}; "
          f"decoys per level: {' '.join(map(str, decoy_counts))}")
    return problems


def print_needs(goals, items, recipes):
    """The start items and the cooks that the first recipe of each goal, and of each made item those
    recipes need, add up to: a starting point for a new level."""
    first = {}
    for recipe_id, recipe in recipes.items():
        first.setdefault(recipe["result"], recipe_id)
    raw, cooks, pending = set(), [], list(goals)
    while pending:
        item = pending.pop()
        if items[item]["section"] != "made":
            raw.add(item)
        elif first[item] not in cooks:
            cooks.append(first[item])
            pending += recipes[first[item]]["needs"]
    tools = sorted(item for item in raw if items[item]["section"] == "tools")
    others = sorted(raw.difference(tools))
    print(f"{len(cooks)} cooks; start: {', '.join(others + tools)}")


def main():
    try:
        items = read_items()
        recipes = read_recipes(items)
        levels = read_levels(items)
        icon_entries(items, recipes)
        if sys.argv[1:2] == ["--needs"]:
            print_needs(sys.argv[2:], items, recipes)
            return 0
    except (TableError, OSError, KeyError) as error:
        print(error, file=sys.stderr)
        return 1
    problems = report(items, recipes, levels)
    if "--check" not in sys.argv[1:]:
        write_catalog(items, recipes, levels)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
