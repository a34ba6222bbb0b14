#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game's script and wasm, the assets
with their list (sizes, bytes, the font's metrics), the icons, and a service worker whose cache
name is the hash of everything it keeps."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess

# The characters the game's own texts use (Basic Latin, Latin-1 and the typographer's quotes,
# dashes, bullet and ellipsis): the fonts are cut down to these. Typed text outside them is drawn
# by the browser's fallback font.
FONT_CHARACTERS = "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2022,U+2026"
FONTS = ("Andika-Regular", "Andika-Bold")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return 0, 0
    return struct.unpack(">II", head[16:24])


def font_metrics(path):
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    for i in range(struct.unpack_from(">H", data, 4)[0]):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = offset
    units = struct.unpack_from(">H", data, tables[b"head"] + 18)[0]
    ascender, descender, gap = struct.unpack_from(">hhh", data, tables[b"hhea"] + 4)
    return {"unitsPerEm": units, "ascender": ascender, "descender": descender, "lineGap": gap}


def copy_if_changed(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src) \
            and os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    shutil.copy2(src, dst)


def subset_font(src, dst):
    """A WOFF2 copy of the font with only FONT_CHARACTERS (Debian's fonttools and brotli)."""
    if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    args = [src, "--unicodes=" + FONT_CHARACTERS, "--layout-features=*", "--flavor=woff2",
            "--output-file=" + dst]
    try:
        from fontTools import subset
        subset.main(args)
    except ImportError:  # another Python than the system's runs the build: ask the system's
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset"] + args, check=True,
                       stderr=subprocess.DEVNULL)


def copy_fonts(asset_dir, out):
    folder = os.path.join(out, "assets", "fonts")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):  # the whole fonts an earlier build put here
        if not name.endswith(".woff2"):
            os.remove(os.path.join(folder, name))
    for name in FONTS:
        subset_font(os.path.join(asset_dir, "fonts", name + ".ttf"),
                    os.path.join(out, "assets", "fonts", name + ".woff2"))
    return ["assets/fonts/%s.woff2" % name for name in FONTS]


def copy_assets(asset_dir, out):
    files = []
    for folder, kinds in (("img", (".png",)), ("snd", None)):
        root = os.path.join(asset_dir, folder)
        for name in sorted(os.listdir(root)) if os.path.isdir(root) else []:
            if kinds and not name.endswith(kinds):
                continue
            src = os.path.join(root, name)
            rel = folder + "/" + name
            copy_if_changed(src, os.path.join(out, "assets", rel))
            entry = {"path": rel, "bytes": os.path.getsize(src)}
            if name.endswith(".png"):
                entry["width"], entry["height"] = png_size(src)
            files.append(entry)
    return files


# The tiles and slots (some four hundred small pictures), the reward animations' pieces and the
# own sentences' pictures travel in a few packs: one request a pack rather than one a picture.
# None of them is on a first screen. The list gives each its pack and where its bytes start.
PACKED = ("img/Qus", "img/Ans", "img/ani", "img/pic_")
PACK_BYTES = 256 * 1024


def write_packs(files, out):
    packs, current, size = [], [], 0
    for f in files:
        if not f["path"].startswith(PACKED):
            continue
        if current and size + f["bytes"] > PACK_BYTES:
            packs.append(current)
            current, size = [], 0
        current.append(f)
        size += f["bytes"]
    if current:
        packs.append(current)
    folder = os.path.join(out, "assets", "packs")
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    names = []
    for i, members in enumerate(packs):
        name = "packs/pictures-%d.bin" % (i + 1)
        offset = 0
        with open(os.path.join(out, "assets", name), "wb") as pack:
            for f in members:
                with open(os.path.join(out, "assets", f["path"]), "rb") as src:
                    pack.write(src.read())
                f["pack"], f["offset"] = name, offset
                offset += f["bytes"]
        names.append(name)
    return names


def make_icons(logo, out):
    for size in (192, 512):
        dst = os.path.join(out, "icon-%d.png" % size)
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(logo):
            continue
        inner = int(size * 0.9)
        subprocess.run(["convert", logo, "-resize", "%dx%d" % (inner, inner), "-background",
                        "white", "-gravity", "center", "-extent", "%dx%d" % (size, size),
                        "-strip", dst], check=True)


def write_gzip_copies(out, names):
    """NAME.gz beside NAME, for servers that send it to clients taking gzip (tavora-server does);
    the pictures and sounds are compressed already."""
    for rel in names:
        src = os.path.join(out, rel)
        dst = src + ".gz"
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
            continue
        with open(src, "rb") as f:
            packed = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with open(dst, "wb") as f:
            f.write(packed)


def csp(frame_hosts, connect_hosts):
    frames = " ".join(frame_hosts) or "'none'"
    connects = " ".join(["'self'"] + connect_hosts)
    return ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
            "img-src 'self' data: blob:; font-src 'self'; media-src 'self' blob:; "
            "connect-src %s; frame-src %s; worker-src 'self'; manifest-src 'self'; "
            "object-src 'none'; base-uri 'self'; form-action 'none'" % (connects, frames))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="platform/browser/page")
    parser.add_argument("--assets", required=True, help="the game's asset folder")
    parser.add_argument("--script", required=True, help="the linked script (its .wasm beside it)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--frame-hosts", default="", help="space-separated origins")
    parser.add_argument("--connect-hosts", default="", help="space-separated origins")
    args = parser.parse_args()
    out = args.out
    os.makedirs(os.path.join(out, "assets"), exist_ok=True)

    files = copy_assets(args.assets, out)
    fonts = copy_fonts(args.assets, out)
    packs = write_packs(files, out)

    copy_if_changed(args.script, os.path.join(out, "tavora.js"))
    copy_if_changed(os.path.splitext(args.script)[0] + ".wasm", os.path.join(out, "tavora.wasm"))
    for name in ("page.css", "page.js", "manifest.webmanifest"):
        copy_if_changed(os.path.join(args.page, name), os.path.join(out, name))
    make_icons(os.path.join(args.assets, "img", "logo.png"), out)
    with open(os.path.join(args.page, "index.html.in")) as f:
        page = f.read().replace("@CSP@", csp(args.frame_hosts.split(), args.connect_hosts.split()))
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write(page)

    shell = ["index.html", "page.css", "page.js", "tavora.js", "tavora.wasm",
             "manifest.webmanifest", "icon-192.png", "icon-512.png"] + fonts
    # The offline cache keeps the packs, not the pictures in them.
    assets = ["assets/" + f["path"] for f in files if "pack" not in f] + \
        ["assets/" + name for name in packs]
    # The cache's name: a hash of every file it keeps but the list, which names it (and whose
    # other contents come from those files).
    digest = hashlib.sha256()
    for rel in shell + assets:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(out, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    cache = "tavora-" + digest.hexdigest()[:16]
    listing = {"font": font_metrics(os.path.join(args.assets, "fonts", "Andika-Regular.ttf")),
               "cache": cache, "files": files}
    with open(os.path.join(out, "assets", "list.json"), "w") as f:
        json.dump(listing, f, separators=(",", ":"))
    shell.append("assets/list.json")
    with open(os.path.join(args.page, "sw.js.in")) as f:
        worker = f.read()
    worker = worker.replace("@CACHE@", cache)
    worker = worker.replace("@SHELL_FILES@", json.dumps(shell))
    worker = worker.replace("@ASSET_FILES@", json.dumps(assets))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(worker)
    write_gzip_copies(out, [r for r in shell if r.endswith((".html", ".css", ".js", ".wasm",
                                                            ".json", ".webmanifest"))]
                      + ["sw.js"])


if __name__ == "__main__":
    main()
