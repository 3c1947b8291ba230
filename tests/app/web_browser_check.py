#!/usr/bin/python3
"""Opens a running station's web view in headless Chromium and checks it as
an operator would use it: the screen picture, a heard station in the list,
a message sent from the page, the token rule, and a station's GPX track
downloaded from its link and read back by gpsbabel.

Exit status 0: all held; 77: no browser here (Chromium, its driver or
Selenium is not installed), with the reason on stderr; 1: a check failed.
"""
import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"


def skip(why):
    print("no browser: " + why, file=sys.stderr)
    sys.exit(SKIP)


def fail(why):
    print("FAILED: " + why, file=sys.stderr)
    sys.exit(1)


def wait_for(what, test, timeout_s=20):
    end = time.monotonic() + timeout_s
    last = None
    while time.monotonic() < end:
        try:
            last = test()
            if last:
                return last
        except Exception as e:  # the page may be between two renders
            last = e
        time.sleep(0.2)
    fail("%s (last seen: %r)" % (what() if callable(what) else what, last))


def start_browser(profile):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as e:
        skip("python3-selenium is not installed (%s)" % e)
    for path in (CHROMIUM, DRIVER):
        if not os.access(path, os.X_OK):
            skip(path + " is not installed (Debian packages chromium and chromium-driver)")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=1280,1120", "--user-data-dir=" + profile, "--no-first-run"):
        options.add_argument(arg)
    # Past this point the browser is here: a failure to start it is a failure.
    return webdriver.Chrome(service=Service(DRIVER), options=options)


# A POST from the page itself, so the browser's own Origin and
# Sec-Fetch-Site headers go with it; the status comes back.
POST_FROM_PAGE = """
const [path, body, auth, done] = arguments;
const headers = {"Content-Type": "application/json"};
if (auth) headers["Authorization"] = auth;
fetch(path, {method: "POST", headers, body: JSON.stringify(body)})
  .then(r => done(r.status), e => done("error " + e));
"""

# How many colours the picture shows, read back through a canvas.
PICTURE_COLOURS = """
const img = document.getElementById("screen");
if (!img.complete || img.naturalWidth === 0) return null;
const c = document.createElement("canvas");
c.width = img.naturalWidth; c.height = img.naturalHeight;
const g = c.getContext("2d");
g.drawImage(img, 0, 0);
const d = g.getImageData(0, 0, c.width, c.height).data;
const seen = new Set();
for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
return [img.naturalWidth, img.naturalHeight, seen.size];
"""


def column_texts(driver, table, column):
    cells = driver.find_elements("css selector", "#%s tbody tr td:nth-child(%d)" % (table, column))
    return [c.text for c in cells]


# The headers a track link answers with, fetched as the page fetches it.
TRACK_HEADERS = """
const [path, auth, done] = arguments;
fetch(path, {headers: auth ? {"Authorization": auth} : {}})
  .then(r => done([r.status, r.headers.get("Content-Type"), r.headers.get("Content-Disposition")]),
        e => done("error " + e));
"""


def gpsbabel_points(path):
    """The track points gpsbabel reads from a GPX file, as (lat, lon)."""
    run = subprocess.run(["gpsbabel", "-t", "-i", "gpx", "-f", path, "-o", "unicsv,utc=0", "-F", "-"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("gpsbabel could not read the track: " + run.stderr)
    return [(float(r["Latitude"]), float(r["Longitude"])) for r in csv.DictReader(io.StringIO(run.stdout))]


def check_track(driver, args, downloads):
    from selenium.webdriver.common.by import By

    want = [tuple(float(v) for v in p.split(",")) for p in args.track.split()]

    def link():
        for row in driver.find_elements(By.CSS_SELECTOR, "#stations tbody tr"):
            cells = row.find_elements(By.TAG_NAME, "td")
            if cells and cells[0].text == args.station:
                links = cells[-1].find_elements(By.CSS_SELECTOR, "a.track")
                return links[0] if links else None
        return None

    wait_for("station %s has a track link" % args.station, link)
    href = link().get_attribute("href")
    status = driver.execute_async_script(TRACK_HEADERS, href, "Bearer " + args.token)
    expected = [200, "application/gpx+xml", 'attachment; filename="%s.gpx"' % args.station]
    if status != expected:
        fail("the track link %s answered %r, not %r" % (href, status, expected))
    saved = os.path.join(downloads, args.station + ".gpx")
    # The last position may come a few seconds after the first.
    points = []
    for attempt in range(10):
        if os.path.exists(saved):
            os.remove(saved)
        link().click()
        wait_for("the track is downloaded as " + saved, lambda: os.path.exists(saved))
        points = gpsbabel_points(saved)
        if len(points) >= len(want):
            break
        time.sleep(1)
    if len(points) != len(want) or any(abs(a - b) > 1e-5 for p, q in zip(points, want) for a, b in zip(p, q)):
        fail("gpsbabel read the track's points %r, not the positions heard %r" % (points, want))
    print("track of %s: %d points read back by gpsbabel" % (args.station, len(points)))


def check(driver, args, downloads):
    from selenium.webdriver.common.by import By

    driver.get(args.url)
    driver.set_script_timeout(15)

    picture = wait_for("the screen picture appears (640 x 350, more than one colour)",
                       lambda: (lambda p: p if p and p[0] == 640 and p[1] == 350 and p[2] > 1 else None)(
                           driver.execute_script(PICTURE_COLOURS)))
    print("picture %d x %d, %d colours sampled" % tuple(picture))

    wait_for("station %s is in the list" % args.station,
             lambda: args.station in column_texts(driver, "stations", 1), timeout_s=30)
    print("station %s listed" % args.station)

    # The list starts sorted by call; a click on the heading turns the
    # order round, another turns it back.
    header = driver.find_element(By.CSS_SELECTOR, "#stations th[data-sort=call]")
    for clicks, reverse in enumerate((False, True, False)):
        if clicks:
            header.click()
        calls = column_texts(driver, "stations", 1)
        if calls != sorted(calls, reverse=reverse):
            fail("the list by call is not in %s order: %r" % ("falling" if reverse else "rising", calls))

    # Without the token the page's commands are refused; so is a wrong one.
    status = driver.execute_async_script(POST_FROM_PAGE, "/api/messages", {"to": args.to, "text": "no token"}, "")
    if status != 401:
        fail("a message without the token got %r, not 401" % status)
    status = driver.execute_async_script(POST_FROM_PAGE, "/api/keys", {"keys": "L"}, "Bearer not-the-token-at-all")
    if status != 401:
        fail("keys with a wrong token got %r, not 401" % status)
    print("requests without the right token refused")

    driver.find_element(By.ID, "token").send_keys(args.token)
    driver.find_element(By.CSS_SELECTOR, "#token-form button").click()
    driver.find_element(By.ID, "send-to").send_keys(args.to)
    driver.find_element(By.ID, "send-text").send_keys(args.text)
    driver.find_element(By.CSS_SELECTOR, "#send button").click()
    result = wait_for("the page says the message was sent",
                      lambda: (lambda t: t if t.startswith("sent as line") else None)(
                          driver.find_element(By.ID, "send-result").text))
    print("page: " + result)

    def outgoing_rows():
        return [[c.text for c in row.find_elements(By.TAG_NAME, "td")]
                for row in driver.find_elements(By.CSS_SELECTOR, "#outgoing tbody tr")]

    line = result.split()[-1]

    # The line the page said it got; an acknowledgement's mark takes the
    # place of the text's first five characters, as on the messages page.
    def ours(rows):
        return [r for r in rows if len(r) >= 5 and r[0] == line and r[1] == args.to and
                (r[2] == args.text or (r[4] == "acked" and args.text.endswith(r[2])))]

    wait_for("the message shows in the outgoing list", lambda: ours(outgoing_rows()))
    # The peer acknowledges it a second after it heard it; the failure
    # shows the rows as they last stood.
    rows = []

    def acked():
        rows[:] = outgoing_rows()
        return any(r[4] == "acked" for r in ours(rows))

    wait_for(lambda: "the peer's acknowledgement shows; the outgoing rows: %r" % rows, acked, timeout_s=30)
    state = "acked"
    print("outgoing line to %s: %s" % (args.to, state))

    if args.track:
        check_track(driver, args, downloads)

    if args.screenshot:
        time.sleep(1.5)  # the next refresh shows the messages page on the screen
        driver.save_screenshot(args.screenshot)
        print("screenshot " + args.screenshot)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--token", required=True)
    parser.add_argument("--station", required=True, help="a call the station hears")
    parser.add_argument("--to", required=True)
    parser.add_argument("--text", required=True)
    parser.add_argument("--track", help="the station's positions heard, 'lat,lon lat,lon ...'")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    profile = tempfile.mkdtemp(prefix="tavro-chromium-")
    driver = None
    try:
        driver = start_browser(profile)
        downloads = os.path.join(profile, "downloads")
        os.makedirs(downloads)
        driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        check(driver, args, downloads)
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    print("all checks held")


if __name__ == "__main__":
    main()
