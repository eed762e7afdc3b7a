"""Writes the page around the browser build into its site folder.

Copies the page's files and the game's icons beside runner.js/.wasm/.data and writes the
service worker with the list of files to keep offline and a build name made from their hash, so
each build's worker is a new one and replaces the last.
"""
import argparse
import hashlib
import json
import os
import shutil

GAME_FILES = ["runner.js", "runner.wasm", "runner.data"]
ICONS = {"icon-128.png": "icon/runner-128.png", "icon-256.png": "icon/runner-256.png"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="the page's source folder")
    parser.add_argument("--assets", required=True, help="the game's asset folder (for the icons)")
    parser.add_argument("--site", required=True, help="the folder to serve")
    args = parser.parse_args()

    files = list(GAME_FILES)
    for name in sorted(os.listdir(args.page)):
        if name == "sw.js":
            continue
        shutil.copyfile(os.path.join(args.page, name), os.path.join(args.site, name))
        files.append(name)
    for name, source in ICONS.items():
        path = os.path.join(args.assets, source)
        if os.path.exists(path):
            shutil.copyfile(path, os.path.join(args.site, name))
            files.append(name)

    digest = hashlib.sha256()
    for name in sorted(files):
        with open(os.path.join(args.site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + sorted(files)))
    with open(os.path.join(args.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
