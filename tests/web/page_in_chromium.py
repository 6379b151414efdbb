#!/usr/bin/env python3
"""The page in headless Chromium, both builds (the folder served over HTTP
from 127.0.0.1, the single file from file://), held against the native
lobex-export:

- a file chosen through the file input gives the sheet; every download
  (each export, statistics, check and tabulation, with a reference and after
  a rotation too) has the name and the bytes lobex-export writes;
- the sheet on the screen and the PNG the page saves, against the native
  PNG: outside the texts' boxes the lines are compared pixel by pixel; each
  text must lie within TEXT_TOLERANCE pixels of where Qt draws it;
- the lines of the sheet of every sample and test pattern lobex-export
  draws are Qt's lines, segment by segment;
- the saved SVG is well-formed and every <text> keeps its blanks;
- Print puts the printed page where the browser prints it: one Letter page
  with the sheet's texts;
- a bad file and one over 16 MiB show the loader's own message;
- an engine that fails is replaced, and the page goes on;
- in a German browser, the exports carry the decimal comma a German desktop
  writes;
- after the page's own files, nothing is requested (the server's log and
  Chromium's network log).

    page_in_chromium.py NATIVE_LOBEX_EXPORT WEB_BUILD_FOLDER SOURCE_ROOT

Exit status 77 (skipped) only when chromium, chromedriver or selenium is not
installed, the web build is missing because emscripten is, or the name
localhost does not resolve (a bare chroot without /etc/hosts).
"""
import atexit
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# Qt rounds each glyph's advance to whole pixels at 96 dpi and the browser
# does not: a text's place may differ by this many pixels at most.
TEXT_TOLERANCE = 6
# Once in place, a text's pixels may differ from Qt's by this many levels on
# average (glyphs are rasterized by different engines, and Qt's whole-pixel
# advances shift single letters).
TEXT_LEVELS = 64
# The lines' geometry is the same to the last digit Qt's SVG writes (6
# significant digits): LINE_GEOMETRY pixels. Their pixels cannot be: Qt's
# raster engine and Skia anti-alias the same edge differently. Outside the
# texts, a pixel counts as off when no pixel of the native image within one
# pixel of it comes within LINE_LEVELS of its colour in every channel; at
# most LINE_SHARE of them may be off.
LINE_GEOMETRY = 0.05
LINE_LEVELS = 128
LINE_SHARE = 0.001

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(77)


class Native:
    """lobex-export as a user runs it: in the pattern's folder, by name."""

    def __init__(self, program, environment=None):
        self.program = str(Path(program).resolve())
        self.environment = dict(os.environ, LC_ALL="C")
        self.environment.update(environment or {})

    def written(self, pattern, arguments):
        """(name, bytes) of the one file lobex-export writes for a pattern."""
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(pattern, folder)
            for extra in [a for a in arguments if a.startswith("/")]:
                shutil.copy(extra, folder)
            arguments = [Path(a).name if a.startswith("/") else a for a in arguments]
            before = set(os.listdir(folder))
            result = subprocess.run([self.program, "--quiet"] + arguments + [Path(pattern).name], cwd=folder,
                                    capture_output=True, env=self.environment)
            made = sorted(set(os.listdir(folder)) - before)
            if result.returncode != 0 or len(made) != 1:
                raise RuntimeError(f"lobex-export {arguments}: {result.stderr.decode()} {made}")
            return made[0], (Path(folder) / made[0]).read_bytes()

    def message(self, pattern, arguments=()):
        """The loader's message for a pattern it refuses, as the page shows it."""
        result = subprocess.run([self.program, "--format", "text", "--output", "-", *arguments, Path(pattern).name],
                                cwd=Path(pattern).parent, capture_output=True, env=self.environment)
        text = result.stderr.decode().strip()
        prefix = "lobex-export: "
        return text[len(prefix):] if text.startswith(prefix) else text


def rgb(png):
    """The pixels of a PNG as a height x width x 3 array."""
    import numpy
    size = subprocess.run(["identify", "-format", "%w %h", str(png)], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    raw = subprocess.run(["convert", str(png), "-alpha", "off", "rgb:-"], capture_output=True, check=True).stdout
    return numpy.frombuffer(raw, dtype=numpy.uint8).reshape(height, width, 3).astype(int)


def compare_sheet(what, browser_png, native_png, boxes, figures):
    """Lines outside the text boxes pixel by pixel, each text by the shift
    that fits it best to the native drawing."""
    import numpy
    browser, native = rgb(browser_png), rgb(native_png)
    if not check(browser.shape == native.shape, f"{what}: size {browser.shape} against the native {native.shape}"):
        return
    height, width, _ = native.shape
    text_mask = numpy.zeros((height, width), dtype=bool)
    for x, y, w, h in boxes:
        left, top = max(0, int(x) - TEXT_TOLERANCE), max(0, int(y) - TEXT_TOLERANCE)
        right, bottom = min(width, int(x + w) + TEXT_TOLERANCE + 1), min(height, int(y + h) + TEXT_TOLERANCE + 1)
        text_mask[top:bottom, left:right] = True
    difference = numpy.abs(browser - native).max(axis=2)
    padded = numpy.pad(native, ((1, 1), (1, 1), (0, 0)), mode="edge")
    nearby = difference
    for dy in range(3):
        for dx in range(3):
            nearby = numpy.minimum(nearby, numpy.abs(browser - padded[dy:dy + height, dx:dx + width]).max(axis=2))
    outside = ~text_mask
    identical = int((difference[outside] == 0).sum())
    total = int(outside.sum())
    off = int((nearby[outside] > LINE_LEVELS).sum())
    figures[what + " pixels outside the texts identical"] = f"{identical} of {total} ({100.0 * identical / total:.2f} %)"
    figures[what + f" pixels outside the texts more than {LINE_LEVELS} levels off, within 1 px"] = off
    figures[what + f" pixels outside the texts more than {LINE_LEVELS} levels off, same place"] = \
        int((difference[outside] > LINE_LEVELS).sum())
    check(off <= LINE_SHARE * total,
          f"{what}: {off} of {total} pixels outside the texts are more than {LINE_LEVELS} levels off")

    shifts = []
    for x, y, w, h in boxes:
        left, top, right, bottom = int(x), int(y), int(x + w) + 1, int(y + h) + 1
        if left < TEXT_TOLERANCE or top < TEXT_TOLERANCE or right + TEXT_TOLERANCE > width or \
                bottom + TEXT_TOLERANCE > height or w < 2:
            continue
        piece = browser[top:bottom, left:right]
        best = None
        for dy in range(-TEXT_TOLERANCE, TEXT_TOLERANCE + 1):
            for dx in range(-TEXT_TOLERANCE, TEXT_TOLERANCE + 1):
                other = native[top + dy:bottom + dy, left + dx:right + dx]
                cost = int(numpy.abs(piece - other).sum())
                if best is None or cost < best[0]:
                    best = (cost, dx, dy)
        shifts.append((max(abs(best[1]), abs(best[2])), best[0] / max(1, piece.size)))
    distances = sorted(s[0] for s in shifts)
    if check(distances, f"{what}: no text to compare"):
        figures[what + " text shift (px): median, largest"] = (distances[len(distances) // 2], distances[-1])
        figures[what + " texts"] = len(distances)
        worst = max(s[1] for s in shifts)
        figures[what + " text mean level difference after the shift, worst text"] = round(worst, 1)
        check(distances[-1] < TEXT_TOLERANCE, f"{what}: a text lies {distances[-1]} px from the native one")
        check(worst < TEXT_LEVELS,
              f"{what}: a text differs from the native one by {worst:.0f} levels on average")


def full_colour(colour):
    """#rgb as #rrggbb, the one spelling the comparisons use."""
    if colour is not None and len(colour) == 4 and colour.startswith("#"):
        return "#" + "".join(c * 2 for c in colour[1:])
    return colour


def line_segments(svg):
    """Every stroked segment of an SVG as (colour, width, from, to); a lone
    point (a filled circle) as a zero-length one."""
    segments = []

    def walk(node, stroke, width, fill):
        tag = node.tag.split("}")[-1]
        stroke = full_colour(node.get("stroke", stroke))
        width = node.get("stroke-width", width)
        fill = full_colour(node.get("fill", fill))
        if tag == "polyline" and stroke not in (None, "none"):
            points = [tuple(map(float, p.split(","))) for p in node.get("points").split()]
            if len(points) == 1:
                points *= 2
            segments.extend((stroke, float(width), a, b) for a, b in zip(points, points[1:]))
        elif tag == "circle":
            centre = (float(node.get("cx")), float(node.get("cy")))
            segments.append((fill, 2 * float(node.get("r")), centre, centre))
        for child in node:
            walk(child, stroke, width, fill)

    walk(ElementTree.fromstring(svg), None, None, None)
    return segments


def compare_lines(what, svg, native_svg, figures):
    """The page's lines against Qt's, segment by segment."""
    import collections
    import itertools
    grid = 1 / LINE_GEOMETRY
    ours = line_segments(svg)
    # Qt draws an underlined text's rule as a line of the font's thickness
    # (not a whole pixel); the page leaves it to the text's decoration.
    theirs = [s for s in line_segments(native_svg)
              if not (s[2][1] == s[3][1] and s[1] != round(s[1]))]

    def key(segment, offsets=(0, 0, 0, 0)):
        colour, width, (x1, y1), (x2, y2) = segment
        values = (x1, y1, x2, y2)
        return (colour, round(width, 3)) + tuple(round(v * grid) + o for v, o in zip(values, offsets))

    left = collections.Counter(key(s) for s in theirs)
    unmatched = []
    for segment in ours:
        for offsets in itertools.product((0, -1, 1), repeat=4):
            k = key(segment, offsets)
            if left[k] > 0:
                left[k] -= 1
                break
        else:
            unmatched.append(segment)
    figures[what + " line segments"] = f"{len(ours)} (native {len(theirs)})"
    check(len(ours) == len(theirs) and not unmatched,
          f"{what}: {len(unmatched)} of {len(ours)} segments unlike Qt's ({len(theirs)}), e.g. {unmatched[:2]}")


class Page:
    def __init__(self, driver, downloads):
        self.driver = driver
        self.downloads = downloads

    def state(self):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-state")

    def wait(self, states, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            state = self.state()
            if state in states:
                return state
            time.sleep(0.05)
        raise RuntimeError(f"the page stayed {self.state()!r}, waiting for {states}")

    def message(self):
        return self.driver.execute_script("const m = document.getElementById('message'); "
                                          "return m.hidden ? '' : m.textContent;")

    def choose(self, element_id, path, wait_for=("loaded", "error")):
        from selenium.webdriver.common.by import By
        self.driver.execute_script("document.body.dataset.state = 'choosing';")
        field = self.driver.find_element(By.ID, element_id)
        field.clear()
        field.send_keys(str(path))
        return self.wait(wait_for)

    def download(self, selector):
        """Clicks a save button; the name and bytes of the file it saves."""
        from selenium.webdriver.common.by import By
        before = set(os.listdir(self.downloads))
        self.driver.find_element(By.CSS_SELECTOR, selector).click()
        end = time.time() + 20
        while time.time() < end:
            made = [n for n in set(os.listdir(self.downloads)) - before if not n.endswith(".crdownload")]
            if made:
                time.sleep(0.1)
                path = Path(self.downloads) / made[0]
                data = path.read_bytes()
                path.unlink()
                return made[0], data
            time.sleep(0.05)
        raise RuntimeError(f"{selector} saved nothing")


def start_browser(downloads, language="en-US"):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    profile = tempfile.mkdtemp(prefix="lobex-chromium-")
    atexit.register(shutil.rmtree, profile, True)
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=1400,1000",
                 "--force-device-scale-factor=1", "--lang=" + language, "--accept-lang=" + language]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


def requests_in_log(driver):
    """URLs Chromium asked for, from its network log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def exercise(name, url, native, root, driver, downloads, figures, served):
    print(f"== {name}: {url}")
    page = Page(driver, downloads)
    driver.get(url)
    page.wait(["ready"])
    figures[name + ": page load to ready (ms)"] = round(driver.execute_script(
        "return window.lobexTimings.pageToReady"))
    own_files = set(served)
    requests_in_log(driver)  # what the page's own files took

    sample = root / "examples/leg-mount.fig"
    check(page.choose("file-input", sample) == "loaded", f"{name}: {sample.name} did not load: {page.message()}")
    figures[name + ": picked file to painted sheet (ms)"] = round(driver.execute_script(
        "return window.lobexTimings.loadToSheet.at(-1)"))
    check("Horizontal Plane Relative Field Pattern" in driver.find_element("css selector", "#sheet svg").text,
          f"{name}: the sheet has no title")

    # Every download against lobex-export.
    buttons = driver.execute_script(
        "return [...document.querySelectorAll('#export-buttons button')].map(b => [b.dataset.format, "
        "b.dataset.polarization]);")
    check(len(buttons) == 20, f"{name}: {len(buttons)} export buttons")
    for format, polarization in buttons:
        if format == "fcc-elevation-xml":
            # The sample holds no elevation cut: the page refuses, as
            # lobex-export does, and says why.
            driver.find_element("css selector",
                                f"#export-buttons button[data-format='{format}'][data-polarization='{polarization}']"
                                ).click()
            end = time.time() + 20
            while not page.message() and time.time() < end:
                time.sleep(0.05)
            shown = page.message()
            wanted = "horizontal" if polarization == "h" else "vertical"
            check(f"holds no {wanted} elevation cut" in shown, f"{name}: {format} {polarization}: {shown!r}")
            driver.execute_script("document.getElementById('message').hidden = true;")
            continue
        got = page.download(f"#export-buttons button[data-format='{format}'][data-polarization='{polarization}']")
        # lobex-export takes a polarization only where the format writes one.
        one = format in ("text", "csv", "comstudy", "msi", "edx", "fcc-csv", "splat-az", "fcc-elevation-xml")
        want = native.written(sample, ["--format", format] + (["--polarization", polarization] if one else []))
        check(got == want, f"{name}: {format} {polarization}: page saved {got[0]} ({len(got[1])} bytes), "
                           f"lobex-export wrote {want[0]} ({len(want[1])} bytes)")

    # The sheet: on the screen, and as the PNG and SVG the page saves.
    native_png = Path(downloads) / "native.png"
    native_png.write_bytes(native.written(sample, ["--format", "png"])[1])
    boxes = driver.execute_script(
        "return [...document.querySelectorAll('#sheet svg text')].map(t => { const b = t.getBBox(); "
        "return [b.x, b.y, b.width, b.height]; });")
    shot = Path(downloads) / "screen.png"
    driver.find_element("css selector", "#sheet svg").screenshot(str(shot))
    compare_sheet(name + ": screen", shot, native_png, boxes, figures)
    shot.unlink()
    png_name, png = page.download("#save-png")
    check(png_name == native.written(sample, ["--format", "png"])[0], f"{name}: the PNG is named {png_name}")
    saved = Path(downloads) / "saved.png"
    saved.write_bytes(png)
    compare_sheet(name + ": saved PNG", saved, native_png, boxes, figures)
    saved.unlink()
    native_png.unlink()
    svg_name, svg = page.download("#save-svg")
    check(svg_name == native.written(sample, ["--format", "svg"])[0], f"{name}: the SVG is named {svg_name}")
    compare_lines(name + ": saved SVG", svg, native.written(sample, ["--format", "svg"])[1], figures)
    texts = ElementTree.fromstring(svg).iter("{http://www.w3.org/2000/svg}text")
    space = "{http://www.w3.org/XML/1998/namespace}space"
    texts = list(texts)
    check(texts and all(t.get(space) == "preserve" for t in texts), f"{name}: a <text> may lose its blanks")

    # Printing draws the printed page into the print area and opens the
    # browser's print dialog; headless, the test prints through the DevTools
    # protocol instead of the dialog.
    driver.execute_script("window.print = () => { window.lobexPrintAsked = true; };")
    driver.find_element("id", "print").click()
    end = time.time() + 10
    while time.time() < end and not driver.execute_script("return !!document.querySelector('#print-area svg')"):
        time.sleep(0.05)
    printed = driver.execute_script("const s = document.querySelector('#print-area svg'); "
                                    "return s ? s.querySelectorAll('text').length : 0;")
    check(printed > 20, f"{name}: the printed page holds {printed} texts")
    check(driver.execute_script("return window.lobexPrintAsked === true;"), f"{name}: Print opened no dialog")
    # What the browser prints, as its own PDF: one Letter page that is the
    # printed sheet.
    printed_pdf = Path(downloads) / "printed.pdf"
    printed_pdf.write_bytes(base64.b64decode(driver.execute_cdp_cmd(
        "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"]))
    info = subprocess.run(["pdfinfo", str(printed_pdf)], capture_output=True, text=True).stdout
    words = subprocess.run(["pdftotext", str(printed_pdf), "-"], capture_output=True, text=True).stdout
    check("Pages:           1" in info and "612 x 792 pts" in info,
          f"{name}: the browser prints {info!r}")
    check("Horizontal Plane Relative Field Pattern" in words and "Springfield" in words and "Lobex" not in words,
          f"{name}: the printed PDF shows {words[:200]!r}")
    printed_pdf.unlink()

    # A reference: the comparison, and the check with it, as lobex-export.
    reference = root / "tests/data/exporter/authorized.pat"
    check(page.choose("reference-input", reference, ("loaded", "error")) == "loaded",
          f"{name}: the reference did not load: {page.message()}")
    rows = driver.execute_script("return document.querySelectorAll('#comparison tbody tr').length;")
    check(rows == 365, f"{name}: the comparison shows {rows} rows")
    for format in ["check", "stats"]:
        got = page.download(f"#export-buttons button[data-format='{format}']")
        want = native.written(sample, ["--format", format, "--compare", str(reference)])
        check(got == want, f"{name}: {format} with the reference differs from lobex-export's")
    verdicts = driver.execute_script("return [...document.querySelectorAll('#check .verdict-fail')].length;")
    check(verdicts > 0, f"{name}: the check with the reference shows no failed rule")
    driver.execute_script("document.body.dataset.state = 'clearing';")
    driver.find_element("id", "clear-reference").click()
    page.wait(["loaded"])

    # Rotate, then an export of the rotated pattern.
    field = driver.find_element("id", "rotate-degrees")
    field.clear()
    field.send_keys("30")
    driver.execute_script("document.body.dataset.state = 'rotating';")
    driver.find_element("id", "rotate").click()
    page.wait(["loaded"])
    got = page.download("#export-buttons button[data-format='text'][data-polarization='h']")
    check(got == native.written(sample, ["--rotate", "30", "--format", "text"]),
          f"{name}: the rotated text export differs from lobex-export's")

    # Faults: the loader's own messages.
    bad = root / "tests/data/exporter/bad-value.fig"
    check(page.choose("file-input", bad) == "error", f"{name}: {bad.name} was accepted")
    check(page.message() == native.message(bad),
          f"{name}: for {bad.name} the page says {page.message()!r}, lobex-export {native.message(bad)!r}")
    with tempfile.TemporaryDirectory() as folder:
        huge = Path(folder) / "huge.pat"
        with open(huge, "wb") as out:
            out.truncate(16 * 1024 * 1024 + 100)
        check(page.choose("file-input", huge) == "error", f"{name}: the oversized file was accepted")
        check(page.message() == native.message(huge) and "16 MiB" in page.message(),
              f"{name}: for the oversized file the page says {page.message()!r}, "
              f"lobex-export {native.message(huge)!r}")

    # A kind forced on a file of another kind: the reader's own message.
    kinds = driver.execute_script("return [...document.querySelectorAll('#kind option')].map(o => o.value);")
    check(kinds == ["", "fig", "pat", "nsma", "msi", "edx", "comstudy", "fcc-csv", "columns", "splat-az"],
          f"{name}: the kinds offered are {kinds}")
    driver.execute_script("document.getElementById('kind').value = 'nsma';")
    check(page.choose("file-input", sample) == "error", f"{name}: {sample.name} was read as NSMA")
    want = native.message(sample, ["--kind", "nsma"])
    check(page.message() == want, f"{name}: as NSMA the page says {page.message()!r}, lobex-export {want!r}")
    driver.execute_script("document.getElementById('kind').value = '';")

    # An engine that fails is replaced; the page goes on with the pattern
    # last loaded.
    check(page.choose("file-input", sample) == "loaded", f"{name}: {sample.name} did not load again")
    driver.execute_script("document.body.dataset.state = 'failing';"
                          "lobexEngine.worker.postMessage({id: 0, op: 'no such operation', args: []});")
    page.wait(["loaded"])
    check("started again" in page.message(), f"{name}: after the engine failed the page says {page.message()!r}")
    check(driver.execute_script("return window.lobexTimings.restarts") == 1, f"{name}: the engine was not replaced")
    got = page.download("#export-buttons button[data-format='csv'][data-polarization='v']")
    check(got == native.written(sample, ["--format", "csv", "--polarization", "v"]),
          f"{name}: after the new engine the CSV export differs")

    # Nothing asked for after the page's own files.
    later = [u for u in requests_in_log(driver) if not u.startswith(("blob:", "data:"))]
    check(not later, f"{name}: requests after the page's own files: {later[:5]}")
    check(set(served) == own_files, f"{name}: the server was asked for {sorted(set(served) - own_files)}")
    for entry in driver.get_log("browser"):
        if entry["level"] == "SEVERE":
            check(False, f"{name}: browser log: {entry['message'][:300]}")

    # The policy holds: neither the page nor a worker it makes may connect
    # (their attempts are what the browser's log shows from here on).
    blocked = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const results = [];
        document.addEventListener('securitypolicyviolation', e => results.push(e.violatedDirective));
        fetch('http://127.0.0.1:9/').then(() => results.push('page connected'), () => results.push('page refused'))
          .then(() => {
            const source = "fetch('http://127.0.0.1:9/').then(() => postMessage('worker connected'), " +
                           "() => postMessage('worker refused'));";
            const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
            worker.onmessage = e => { results.push(e.data); worker.terminate(); setTimeout(() => done(results), 200); };
          });
    """)
    check("page refused" in blocked and "worker refused" in blocked and "connect-src" in blocked,
          f"{name}: the page's policy let a connection through: {blocked}")
    driver.get_log("browser")
    requests_in_log(driver)

    # The lines of every sample and test pattern the native program draws,
    # each read into a new page (a .fig or .pat is read on top of the
    # pattern before it, as in the viewer).
    patterns = sorted(p for p in list((root / "examples").iterdir()) + list((root / "tests/data").rglob("*"))
                      if p.suffix in (".fig", ".pat") and p.is_file())
    compared = 0
    for pattern in patterns:
        try:
            native_svg = native.written(pattern, ["--format", "svg"])[1]
        except RuntimeError:
            continue  # a pattern the loader refuses has no sheet
        driver.get(url)
        page.wait(["ready"])
        svg = driver.execute_async_script("""
            const [bytes, name, done] = [new Uint8Array(arguments[0]), arguments[1], arguments[2]];
            (async () => {
              const loaded = await lobexEngine.request('load', bytes, name, '');
              if (!loaded.ok) return done('');
              const sheet = await lobexEngine.request('screenSheet', 96);
              done(new TextDecoder().decode(sheet.bytes));
            })();
        """, list(pattern.read_bytes()), pattern.name)
        if check(svg, f"{name}: the engine refused {pattern.name}, which lobex-export draws"):
            compare_lines(f"{name}: {pattern.name}", svg, native_svg, figures)
            compared += 1
    figures[name + ": patterns whose lines were compared"] = compared


def comma_locale(folder):
    """A compiled de_DE.UTF-8 locale for lobex-export, or None."""
    if shutil.which("localedef") is None:
        return None
    result = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", str(Path(folder) / "de_DE.UTF-8")],
                            capture_output=True)
    return {"LOCPATH": str(folder), "LC_ALL": "de_DE.UTF-8"} if result.returncode in (0, 1) and \
        (Path(folder) / "de_DE.UTF-8").exists() else None


def separator_from_the_browser(url, native_program, root, downloads):
    """A German browser gets the exports a German desktop writes: the decimal
    separator is the browser's, not the C library's."""
    with tempfile.TemporaryDirectory() as folder:
        environment = comma_locale(folder)
        if not check(environment is not None, "cannot compile the de_DE.UTF-8 locale (Debian package locales)"):
            return
        native = Native(native_program, environment)
        driver = start_browser(downloads, "de-DE")
        try:
            page = Page(driver, downloads)
            driver.get(url)
            page.wait(["ready"])
            sample = root / "examples/leg-mount.fig"
            check(page.choose("file-input", sample) == "loaded", "German browser: the sample did not load")
            for format in ["text", "csv", "fcc-table"]:
                got = page.download(f"#export-buttons button[data-format='{format}'][data-polarization='h']")
                want = native.written(sample, ["--format", format])
                check(b"," in want[1] and got == want, f"German browser: {format} differs from a German lobex-export's")
            values = driver.execute_script("return document.querySelector('#values tbody td:nth-child(2)')"
                                           ".textContent;")
            check("," in values, f"German browser: the values table shows {values!r}")
        finally:
            driver.quit()


def main():
    native_program, build, root = sys.argv[1], Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
    for tool in ["chromium", "chromedriver"]:
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (Debian packages chromium, chromium-driver)")
    # chromedriver and Chromium reach each other at "localhost"; a bare
    # system without /etc/hosts (a fresh chroot) cannot resolve it.
    try:
        socket.getaddrinfo("localhost", None)
    except OSError:
        skip("the name localhost does not resolve here (no /etc/hosts): chromedriver cannot reach Chromium")
    try:
        import selenium  # noqa: F401
        import numpy  # noqa: F401
    except ImportError as error:
        skip(f"{error.name} is not installed (Debian packages python3-selenium, python3-numpy)")
    if not (build / "site/index.html").exists():
        if shutil.which("emcc") is None:
            skip("emcc is not installed (Debian package emscripten): there is no web build to test")
        print(f"FAIL: {build}/site is missing: scripts/build-web.sh did not build the page")
        return 1

    served = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            served.append(self.path)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Handler, directory=str(build / "site")))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    downloads = tempfile.mkdtemp(prefix="lobex-downloads-")
    driver = start_browser(downloads)
    figures = {}
    native = Native(native_program)
    try:
        exercise("folder", f"http://127.0.0.1:{server.server_port}/index.html", native, root, driver, downloads,
                 figures, served)
        exercise("single file", (build / "lobex.html").resolve().as_uri(), native, root, driver, downloads,
                 figures, [])
    finally:
        driver.quit()
    try:
        separator_from_the_browser(f"http://127.0.0.1:{server.server_port}/index.html", native_program, root,
                                   downloads)
    finally:
        server.shutdown()
        shutil.rmtree(downloads, ignore_errors=True)
    for key, value in figures.items():
        print(f"{key}: {value}")
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
