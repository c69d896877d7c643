#!/usr/bin/env python3
"""Writes the animal models of the hunt and of the bonus round as glTF 2.0 files.

    make_animals.py OUT_DIR [MODEL...]

One file a model (OUT_DIR/NAME.gltf, buffer and palette texture embedded): doe,
buck, antlers (the buck's three antler sets), moose, bear, black_bear, big_horn,
antelope, turkey, squirrel, prairie_dog, mexican_prairie_dog, rabbit; the names
given choose some of them. Python's standard library only, and the output
depends on nothing but these scripts, so every lane writes the same bytes.
See README.md for what each model holds and how its nodes are named.
"""
import os
import sys

# The sources stay as they are: no compiled copies beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import species  # noqa: E402


def main():
    args = sys.argv[1:]
    if not args or args[0] in ("-h", "--help"):
        sys.stdout.write(__doc__)
        return 0 if args else 2
    out_dir, wanted = args[0], args[1:]
    unknown = [name for name in wanted if name not in species.MODELS]
    if unknown:
        sys.stderr.write("make_animals.py: no model named %s\n" % ", ".join(unknown))
        return 2
    os.makedirs(out_dir, exist_ok=True)
    for name, make in species.MODELS.items():
        if not wanted or name in wanted:
            make().write(os.path.join(out_dir, name + ".gltf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
