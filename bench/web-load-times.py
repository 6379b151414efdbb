#!/usr/bin/env python3
"""Times the page in headless Chromium: page load to engine ready, and a
file picked in the file input to its sheet painted, for both builds of
scripts/build-web.sh (the folder over HTTP from 127.0.0.1, the single file
from file://). Prints median, fastest and slowest of N runs; with
--screenshot, saves the page with examples/leg-mount.fig loaded.

    bench/web-load-times.py [--runs N] [--screenshot PNG]
"""
import argparse
import functools
import http.server
import shutil
import statistics
import sys
import tempfile
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests/web"))
import page_in_chromium  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--screenshot", type=Path)
    args = parser.parse_args()
    build = ROOT / "build/web"
    if not (build / "site/index.html").exists():
        sys.exit("web-load-times: build the page first (scripts/build-web.sh)")

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *arguments):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=str(build / "site")))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    downloads = tempfile.mkdtemp(prefix="lobex-bench-")
    driver = page_in_chromium.start_browser(downloads)
    driver.set_window_size(1400, 900)
    sample = ROOT / "examples/leg-mount.fig"
    try:
        for name, url in [("folder", f"http://127.0.0.1:{server.server_port}/index.html"),
                          ("single file", (build / "lobex.html").as_uri())]:
            ready, sheet = [], []
            for _ in range(args.runs):
                page = page_in_chromium.Page(driver, downloads)
                driver.get(url)
                page.wait(["ready"])
                page.choose("file-input", sample)
                timings = driver.execute_script("return window.lobexTimings")
                ready.append(timings["pageToReady"])
                sheet.append(timings["loadToSheet"][-1])
            for title, values in [("page load to engine ready", ready), ("picked file to painted sheet", sheet)]:
                print(f"{name}: {title}: median {statistics.median(values):.0f} ms, "
                      f"fastest {min(values):.0f} ms, slowest {max(values):.0f} ms ({args.runs} runs)")
            if args.screenshot and name == "folder":
                page.choose("reference-input", ROOT / "tests/data/exporter/authorized.pat")
                driver.execute_script("document.querySelectorAll('details')[2].open = true;")
                driver.save_screenshot(str(args.screenshot))
                print(f"wrote {args.screenshot}")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(downloads, ignore_errors=True)


if __name__ == "__main__":
    main()
