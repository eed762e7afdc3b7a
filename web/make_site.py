"""Writes the page around the browser build into its site folder.

Packs the game's files that the preloaded package (the menu's, start/MenuFiles.txt) leaves out
into runner-rest.data, which the page streams in while the menu is up, and the finer atlases
(assets/2x) into runner-2x.data, which only pages drawing them fetch. Copies the page's files and the game's icons beside runner.js/.wasm/.data, names every file's
version by a hash of its bytes (the page asks for the game's files by it, the service worker
keeps each file under it, so an update fetches only what changed) and stores a gzip and a
brotli copy of each file that compresses, for a server to send as they are.
"""
import argparse
import brotli
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import uuid

GAME_FILES = ["runner.js", "runner.wasm", "runner.data"]
REST_FILE = "runner-rest.data"
FINER_FILE = "runner-2x.data"  # the finer atlases, fetched only by outputs that draw them
FINER_ART = "2x/"
OVERLAYS = ["en"]  # language folders whose copies go with each file of the menu's list
# Left out of the rest: the page serves its icons itself (the game reads none but the window's,
# which is the menu's), and the finer atlases are for large outputs only, not for every first
# visit: they have their own package.
NOT_SHIPPED = ("icon/", FINER_ART)
ICONS = {
    "icon-128.png": "icon/runner-128.png", "icon-192.png": "icon/runner-192.png",
    "icon-256.png": "icon/runner-256.png", "icon-512.png": "icon/runner-512.png",
    "icon-maskable-512.png": "icon/runner-maskable-512.png",
}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")
# Filled in: the page's list of the game's files and the worker's list of every file.
PAGE_SCRIPT = "page.js"
WORKER = "sw.js"


def version(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def listing(site, names):
    """{name: [version, size]} of the files `names` in `site`."""
    return {n: [version(os.path.join(site, n)), os.path.getsize(os.path.join(site, n))] for n in sorted(names)}


def fill_in(source, target, replacements):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    for key, value in replacements.items():
        text = text.replace(key, value)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def zopfli(path):
    """path's bytes as gzip, the smallest a gzip reader takes (zopfli: WebKit is sent gzip over
    http, not brotli); the same bytes on every build."""
    if not shutil.which("zopfli"):
        raise SystemExit("make_site: the build needs zopfli for its gzip copies (scripts/setup.sh web installs it)")
    return subprocess.run(["zopfli", "-c", path], check=True, stdout=subprocess.PIPE).stdout


def precompress(path):
    """path.gz and path.br beside path; each is left out where it saves nothing."""
    with open(path, "rb") as f:
        data = f.read()
    for suffix, packed in ((".gz", zopfli(path)), (".br", brotli.compress(data, quality=11))):
        target = path + suffix
        if len(packed) < len(data):
            with open(target, "wb") as f:
                f.write(packed)
        elif os.path.exists(target):
            os.remove(target)


def steady_package_id(site):
    """Names the preloaded package in runner.js by its content instead of the random id the
    packager writes, so two builds of the same sources are the same bytes."""
    path = os.path.join(site, "runner.js")
    with open(os.path.join(site, "runner.data"), "rb") as f:
        package_id = str(uuid.UUID(bytes=hashlib.sha256(f.read()).digest()[:16]))
    with open(path, encoding="utf-8") as f:
        script = f.read()
    script, found = re.subn(r'"package_uuid":\s*"[0-9a-f-]+"', f'"package_uuid":"{package_id}"', script)
    if found != 1:
        raise SystemExit(f"make_site: runner.js names its package {found} times, not once")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)


def menu_places(list_path):
    """The asset paths (files or folders) the menu's list names, with their overlays' copies."""
    places = []
    with open(list_path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                places += [line] + [f"{overlay}/{line}" for overlay in OVERLAYS]
    return places


def asset_files(assets):
    """Every file below the asset folder, as paths below it, in a steady order."""
    for folder, dirs, names in os.walk(assets):
        dirs.sort()
        for name in sorted(names):
            yield os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/")


def pack(assets, files, target):
    """`files` into one file: a 4-byte little-endian length, a JSON list of [path below /assets,
    size] of that length, then the files' bytes in that order."""
    bodies = []
    for rel in files:
        with open(os.path.join(assets, rel), "rb") as f:
            bodies.append(f.read())
    header = json.dumps([[rel, len(body)] for rel, body in zip(files, bodies)], separators=(",", ":")).encode()
    with open(target, "wb") as f:
        f.write(struct.pack("<I", len(header)) + header + b"".join(bodies))


def pack_rest(assets, list_path, target):
    """Every asset file outside the menu's list and not left out, packed."""
    places = menu_places(list_path)
    taken = lambda rel: any(rel == p or rel.startswith(p.rstrip("/") + "/") for p in places)
    pack(assets, [rel for rel in asset_files(assets) if not taken(rel) and not rel.startswith(NOT_SHIPPED)], target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="the page's source folder")
    parser.add_argument("--assets", required=True, help="the game's asset folder (for the icons)")
    parser.add_argument("--menu-files", required=True, help="the list of the files the preloaded package holds")
    parser.add_argument("--site", required=True, help="the folder to serve")
    args = parser.parse_args()

    steady_package_id(args.site)
    pack_rest(args.assets, args.menu_files, os.path.join(args.site, REST_FILE))
    pack(args.assets, [rel for rel in asset_files(args.assets) if rel.startswith(FINER_ART)],
         os.path.join(args.site, FINER_FILE))
    files = GAME_FILES + [REST_FILE, FINER_FILE]
    for name in sorted(os.listdir(args.page)):
        if name not in (PAGE_SCRIPT, WORKER):
            shutil.copyfile(os.path.join(args.page, name), os.path.join(args.site, name))
        files.append(name)
    for name, source in ICONS.items():
        shutil.copyfile(os.path.join(args.assets, source), os.path.join(args.site, name))
        files.append(name)

    fill_in(os.path.join(args.page, PAGE_SCRIPT), os.path.join(args.site, PAGE_SCRIPT),
            {"@GAME_FILES@": json.dumps(listing(args.site, GAME_FILES)),
             "@REST_FILE@": json.dumps(listing(args.site, [REST_FILE])),
             "@FINER_FILE@": json.dumps(listing(args.site, [FINER_FILE]))})
    shell = [n for n in files if n != WORKER]
    # Any file's change changes the worker, so the browser sees a new build.
    fill_in(os.path.join(args.page, WORKER), os.path.join(args.site, WORKER),
            {"@FILES@": json.dumps(listing(args.site, shell)), "@OPTIONAL@": json.dumps([FINER_FILE])})

    for name in files:
        if name.endswith(COMPRESSIBLE):
            precompress(os.path.join(args.site, name))


if __name__ == "__main__":
    main()
