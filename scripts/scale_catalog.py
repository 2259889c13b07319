#!/usr/bin/env python3
"""Writes a copy of a content folder whose catalog is FACTOR times the size of the original.

Copy k (from 2 to FACTOR) of every ingredient and recipe gets the suffix "_k" on its id, and its recipe
uses the copies of its ingredients, so the larger catalog is as valid as the original; copy 1 keeps the
original ids, so the levels stay as they are. Everything else is copied as it is (a few MB).

Usage: scripts/scale_catalog.py SOURCE_CONTENT_DIR TARGET_DIR FACTOR
"""
import json
import shutil
import sys
from pathlib import Path


def scaled(catalog, factor, scale_entry):
    grown = {}
    for copy in range(1, factor + 1):
        for key, entry in catalog.items():
            new_key, new_entry = scale_entry(key, entry, copy)
            grown[new_key] = new_entry
    return grown


def renamed(item_id, copy):
    return item_id if copy == 1 else f"{item_id}_{copy}"


def scale_ingredient(key, entry, copy):
    entry = dict(entry, id=renamed(entry.get("id", key), copy))
    return renamed(key, copy), entry


def scale_recipe(key, entry, copy):
    entry = dict(entry, id=renamed(entry.get("id", key), copy),
                 ingredients=[renamed(part, copy) for part in entry["ingredients"]],
                 result=renamed(entry["result"], copy))
    return renamed(key, copy), entry


def main():
    if len(sys.argv) != 4 or not sys.argv[3].isdigit() or int(sys.argv[3]) < 1:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, target, factor = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    if target.exists():
        shutil.rmtree(target)
    # A copy, not links: the content check keeps every file it reads inside the content folder.
    shutil.copytree(source, target, ignore=shutil.ignore_patterns("catalog"))
    (target / "catalog").mkdir()
    for name in ("game_settings.json", "levels.json", "README.md"):
        if (source / "catalog" / name).exists():
            shutil.copy(source / "catalog" / name, target / "catalog" / name)
    ingredients = json.loads((source / "catalog" / "ingredients.json").read_text())
    ingredients["ingredients"] = scaled(ingredients["ingredients"], factor, scale_ingredient)
    (target / "catalog" / "ingredients.json").write_text(json.dumps(ingredients, separators=(",", ":")))
    recipes = json.loads((source / "catalog" / "recipes.json").read_text())
    recipes["recipes"] = scaled(recipes["recipes"], factor, scale_recipe)
    (target / "catalog" / "recipes.json").write_text(json.dumps(recipes, separators=(",", ":")))


if __name__ == "__main__":
    main()
