#!/usr/bin/env python3
"""Makes inputs for fuzz_scene_loader from the shipped scenes: each scene followed by every
template it reaches, each after a line "%%template NAME" (see scene_loader_fuzz.cpp).

    fuzz/make_scene_sets.py assets OUT_FOLDER "Level 1" "Main Menu" ...
"""
import json
import os
import sys


def templates_of(node, found):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "template" and isinstance(value, str):
                found.add(value)
            templates_of(value, found)
    elif isinstance(node, list):
        for value in node:
            templates_of(value, found)


def main():
    assets, out, scenes = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    for scene in scenes:
        with open(os.path.join(assets, "scenes", scene + ".json"), encoding="utf-8") as f:
            text = f.read()
        reached, todo = set(), set()
        templates_of(json.loads(text), todo)
        while todo:
            name = todo.pop()
            if name in reached:
                continue
            reached.add(name)
            with open(os.path.join(assets, "templates", name + ".json"), encoding="utf-8") as f:
                templates_of(json.load(f), todo)
        parts = [text.rstrip("\n")]
        for name in sorted(reached):
            with open(os.path.join(assets, "templates", name + ".json"), encoding="utf-8") as f:
                parts.append("%%template " + name + "\n" + f.read().rstrip("\n"))
        target = os.path.join(out, "set_" + scene.lower().replace(" ", "_") + ".txt")
        with open(target, "w", encoding="utf-8") as f:
            f.write("\n".join(parts) + "\n")
        print(target, len(reached), "templates")


if __name__ == "__main__":
    main()
