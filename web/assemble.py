#!/usr/bin/env python3
"""Assembles the page from the built module: build/web/site/ (a folder for
any static web server) and build/web/lobex.html (one self-contained file).

    assemble.py --module DIR_WITH_lobex-web.js_AND_.wasm --out OUT

Both carry the same Content-Security-Policy idea: no connection at all
(connect-src 'none'); the engine runs in a worker made from a blob, which
keeps the page's policy. The Liberation Sans faces are cut to the
characters of Western European text and stored as WOFF2; the cut is a
modified version in the terms of its licence (SIL OFL 1.1, which reserves
the name "Liberation"), so it is renamed "Lobex Sans" and ships with the
licence. The page registers the faces under the family "Arial", the name
the sheets ask for, as the desktop's font system substitutes it.
"""
import argparse
import base64
import gzip
import hashlib
import io
import json
import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
FONT_FOLDER = Path("/usr/share/fonts/truetype/liberation2")
FONT_LICENCE = Path("/usr/share/doc/fonts-liberation2/copyright")
# The faces the sheets use: regular and bold, and the printed page's bold
# italic north mark.
FACES = [("Regular", "normal", "normal"), ("Bold", "bold", "normal"), ("BoldItalic", "bold", "italic")]
# Basic Latin, Latin-1, dashes, quotes, bullet, ellipsis, euro, minus, the
# replacement character.
UNICODES = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) +
            [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC, 0x2212,
             0xFFFD])
LOGO = ROOT / "resources/images/marlo-logo.png"
LOGO_RESOURCE = ":/images/marlo-logo.png"


def subset_face(name):
    font = TTFont(FONT_FOLDER / f"LiberationSans-{name}.ttf")
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    # A modified version keeps none of the reserved name.
    style = {"BoldItalic": "Bold Italic"}.get(name, name)
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = "Lobex Sans"
        elif record.nameID == 4:
            record.string = f"Lobex Sans {style}"
        elif record.nameID in (3, 6):
            record.string = f"LobexSans-{name}"
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def data_url(kind, data):
    return f"data:{kind};base64," + base64.b64encode(data).decode("ascii")


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def text_block(identifier, content):
    if "</script" in content.lower():
        sys.exit(f"assemble: {identifier} holds </script and cannot stand in the page")
    return f'<script type="text/plain" id="{identifier}">{content}</script>'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--module", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    module_js = (args.module / "lobex-web.js").read_text()
    wasm = (args.module / "lobex-web.wasm").read_bytes()
    wasm_base64 = base64.b64encode(wasm).decode("ascii")
    page = (HERE / "page/index.html").read_text()
    style = (HERE / "page/style.css").read_text().replace("@FONTFACES@\n", "")
    app = (HERE / "page/app.js").read_text()
    worker = (HERE / "page/worker.js").read_text()
    faces = {name: subset_face(name) for name, _, _ in FACES}
    fonts = [{"family": "Arial", "weight": weight, "style": style_name,
              "source": data_url("font/woff2", faces[name])} for name, weight, style_name in FACES]
    pictures = {LOGO_RESOURCE: data_url("image/png", LOGO.read_bytes())}

    # The folder for a web server.
    site = args.out / "site"
    shutil.rmtree(site, ignore_errors=True)
    (site / "fonts").mkdir(parents=True)
    for name, data in faces.items():
        (site / "fonts" / f"LobexSans-{name}.woff2").write_bytes(data)
    (site / "fonts/LICENSE.txt").write_text(
        "Lobex Sans is Liberation Sans 2 (fonts-liberation2) cut to the characters of Western European text\n"
        "and renamed, as the licence asks of a modified version. Its copyright and licence:\n\n" +
        FONT_LICENCE.read_text())
    (site / "lobex-web.js").write_text(module_js)
    (site / "lobex-wasm.js").write_text(f'self.lobexWasmBase64 = "{wasm_base64}";\n')
    (site / "style.css").write_text(style)
    (site / "app.js").write_text(app)
    config = {"moduleScript": "lobex-web.js", "wasmScript": "lobex-wasm.js", "fonts": fonts, "pictures": pictures}
    (site / "config.js").write_text("window.lobexConfig = " + json.dumps(config) + ";\n")
    site_policy = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src blob:; style-src 'self'; "
                   "font-src data:; img-src data: blob:; connect-src 'none'; base-uri 'none'; form-action 'none'")
    site_page = (page.replace("@CSP@", site_policy)
                 .replace("@STYLE@", '<link rel="stylesheet" href="style.css">')
                 .replace("@SCRIPTS@", text_block("lobex-worker", worker) +
                          '\n<script src="config.js"></script>\n<script src="app.js"></script>'))
    (site / "index.html").write_text(site_page)

    # The one file: everything inline, each script and the style allowed by
    # its hash.
    single_config = dict(config)
    del single_config["moduleScript"], single_config["wasmScript"]
    single_config.update(moduleSourceId="lobex-module", wasmSourceId="lobex-wasm")
    config_script = "window.lobexConfig = " + json.dumps(single_config) + ";"
    single_policy = (f"default-src 'none'; script-src {sha256(config_script)} {sha256(app)} 'wasm-unsafe-eval'; "
                     f"worker-src blob:; style-src {sha256(style)}; font-src data:; img-src data: blob:; "
                     "connect-src 'none'; base-uri 'none'; form-action 'none'")
    single = (page.replace("@CSP@", single_policy)
              .replace("@STYLE@", f"<style>{style}</style>")
              .replace("@SCRIPTS@", "\n".join([text_block("lobex-module", module_js),
                                               text_block("lobex-wasm", wasm_base64),
                                               text_block("lobex-worker", worker),
                                               f"<script>{config_script}</script>", f"<script>{app}</script>"])))
    (args.out / "lobex.html").write_text(single)

    sizes = {"lobex-web.wasm": len(wasm), "lobex-web.js": len(module_js.encode()),
             "lobex.html": len(single.encode())}
    for name, size in sizes.items():
        raw = wasm if name.endswith(".wasm") else (module_js if name.endswith(".js") else single).encode()
        print(f"build-web: {name} {size} bytes, {len(gzip.compress(raw, 9))} gzipped")
    print(f"build-web: wrote {site}/ and {args.out / 'lobex.html'}")


if __name__ == "__main__":
    main()
