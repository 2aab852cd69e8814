"""meldon-web in a real browser: headless Chromium, driven by Selenium, uses
the page as a person would (the keyboard included) and checks what it shows
against meldon-batch's own files for the same question.

    browser_test.py MELDON_WEB MELDON_BATCH [SCREENSHOT.png]

With a third argument the page with its chart is saved there (make
web-screenshot saves docs/web.png this way)."""

import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from webtest import WebServer, batch_documents, csv_rows, wait_until

WEB, BATCH = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None
del sys.argv[1:]

GAS = [("methane", "0.9"), ("ethane", "0.07"), ("propane", "0.03")]
FEED = "methane=0.9,ethane=0.07,propane=0.03"
CURVE_BLUE = (0x08, 0x51, 0x9C)  # the first curve's colour in meldon-batch's charts


def png_pixels(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB(A) screenshot"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def curve_segments(svg):
    """The straight pieces (x1, y1, x2, y2) of the first curve of a meldon-batch
    chart, and its frame (x, y, width, height), in the chart's units."""
    import re
    path = re.search(r'<path d="([^"]*)"[^>]*stroke="#08519c"', svg)
    frame = re.search(r'<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)" fill="none"', svg)
    pieces = re.findall(r"M([\d.]+) ([\d.]+) L([\d.]+) ([\d.]+)", path.group(1))
    return [tuple(map(float, p)) for p in pieces], tuple(map(float, frame.groups()))


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="meldon-web-browser-")
        cls.downloads = os.path.join(cls.tmp, "downloads")
        os.mkdir(cls.downloads)
        cls.server = WebServer(WEB)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # What makes Chromium start and stay quiet on a machine without a network.
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,1400",
                     "--user-data-dir=" + os.path.join(cls.tmp, "profile")):
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"download.default_directory": cls.downloads,
                                                  "download.prompt_for_download": False})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        status = cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)
        assert status == 0, "meldon-web ended with status %s after SIGTERM" % status

    # ---------------------------------------------------------------- helpers

    def open(self):
        self.driver.get(self.server.url + "/")
        wait_until(lambda: len(self.rows()) == 3, what="the gas table")

    def find(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def rows(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#components tbody tr")

    def type_into(self, element, text):
        element.clear()
        element.send_keys(text)

    def enter_gas(self, gas):
        for row in self.rows()[len(gas):]:
            row.find_element(By.TAG_NAME, "button").click()
        while len(self.rows()) < len(gas):
            self.find("#add-component").click()
        for row, (name, amount) in zip(self.rows(), gas):
            self.type_into(row.find_element(By.CSS_SELECTOR, ".component-name"), name)
            self.type_into(row.find_element(By.CSS_SELECTOR, ".component-amount"), amount)

    def computed(self):
        wait_until(lambda: self.find("#status").text.startswith(("Computed", "Not computed", "The server")),
                   what="the answer")
        return self.find("#status").text

    def table(self):
        head = [th.text for th in self.driver.find_elements(By.CSS_SELECTOR, "#table thead th")]
        rows = [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
                for tr in self.driver.find_elements(By.CSS_SELECTOR, "#table tbody tr")]
        return head, rows

    def assert_table_is_csv(self, csv):
        """The table shows the CSV's columns and, cell for cell, its text (the
        notes as their marks)."""
        head, rows = self.table()
        want_head, want_rows = csv_rows(csv)
        self.assertEqual(head, want_head)
        self.assertEqual(len(rows), len(want_rows))
        notes = want_head.index("notes")
        for got, want in zip(rows, want_rows):
            self.assertEqual(got[:notes] + got[notes + 1:], want[:notes] + want[notes + 1:])

    # ---------------------------------------------------------------- tests

    def test_a_curve_drawn_tabulated_and_downloaded_as_meldon_batch_writes_it(self):
        self.open()
        self.enter_gas(GAS)
        self.type_into(self.find("#curve-from"), "0")
        self.type_into(self.find("#curve-to"), "20")
        self.type_into(self.find("#curve-step"), "2")
        self.find("#compute").click()
        self.assertTrue(self.computed().startswith("Computed 11 rows"), self.find("#status").text)

        batch = batch_documents(BATCH, self.tmp, ["curve", "--feed", FEED, "--from", "0", "--to", "20",
                                                  "--step", "2"])
        csv = batch["csv"].decode()
        self.assert_table_is_csv(csv)
        # Spot check of the comparison itself: the pressure at 10 C as the CSV has it.
        head, rows = self.table()
        at10 = next(r for r in rows if r[0] == "10")
        self.assertEqual(at10[head.index("P_bar")], next(r for r in csv_rows(csv)[1] if r[0] == "10")[1])

        # The CSV file downloaded is meldon-batch's, byte for byte.
        self.find("#download-csv").click()
        path = os.path.join(self.downloads, "meldon-curve.csv")
        wait_until(lambda: os.path.exists(path) and os.path.getsize(path) == len(batch["csv"]),
                   what="the downloaded CSV")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), batch["csv"])

        # The chart's pixels: the curve's colour along each piece of the curve,
        # inside the frame of the plot.
        chart = self.find("#chart")
        wait_until(lambda: self.driver.execute_script("return arguments[0].complete && "
                                                      "arguments[0].naturalWidth > 0", chart),
                   what="the chart")
        width, height, pixels = png_pixels(chart.screenshot_as_png)
        segments, (fx, fy, fw, fh) = curve_segments(batch["svg"].decode())
        scale = width / 860.0
        self.assertGreater(len(segments), 5)
        for x1, y1, x2, y2 in segments:
            for share in (0.25, 0.5, 0.75):
                x, y = x1 + share * (x2 - x1), y1 + share * (y2 - y1)
                self.assertTrue(fx < x < fx + fw and fy < y < fy + fh, "the curve lies inside the frame")
                px, py = round(x * scale), round(y * scale)
                near = [pixels[j][i] for j in range(py - 2, py + 3) for i in range(px - 2, px + 3)
                        if 0 <= i < width and 0 <= j < height]
                self.assertTrue(any(sum(abs(a - b) for a, b in zip(p, CURVE_BLUE)) < 60 for p in near),
                                "no curve drawn near (%.0f, %.0f) of the chart" % (x, y))
        if SCREENSHOT:
            # The whole page, the gas to the table.
            height = self.driver.execute_script("return document.documentElement.scrollHeight")
            self.driver.set_window_size(1280, min(height + 140, 2400))
            self.driver.execute_script("window.scrollTo(0, 0)")
            with open(SCREENSHOT, "wb") as f:
                f.write(self.driver.get_screenshot_as_png())
            self.driver.set_window_size(1280, 1400)

    def test_a_bad_fraction_is_shown_beside_the_gas(self):
        self.open()
        self.enter_gas([("methane", "0.9x"), ("ethane", "0.07"), ("propane", "0.03")])
        self.find("#compute").click()
        self.assertTrue(self.computed().startswith("Not computed"))
        # meldon-batch's words, without the option the field stands for.
        self.assertEqual(self.find("#error-feed").text,
                         "'0.9x' is not a mole fraction or a mol % (component methane)")
        amount = self.rows()[0].find_element(By.CSS_SELECTOR, ".component-amount")
        self.assertEqual(amount.get_attribute("aria-invalid"), "true")
        self.assertEqual(self.driver.switch_to.active_element, amount)
        self.assertTrue(self.find("#results").get_attribute("hidden") is not None)

    def test_what_a_user_types_is_shown_as_text(self):
        self.open()
        title = self.driver.title
        name = "<img src=x onerror=document.title=1>"
        self.driver.find_element(By.CSS_SELECTOR, "input[name=gas-source][value=list]").click()
        self.type_into(self.find("#feed-list"), name + ",0.5\nmethane,0.5\n")
        self.find("#compute").click()
        self.assertTrue(self.computed().startswith("Not computed"))
        error = self.find("#error-feed")
        self.assertIn("'" + name + "'", error.text)
        self.assertEqual(error.find_elements(By.XPATH, "./*"), [])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "img[src=x]"), [])
        self.assertEqual(self.driver.title, title)
        self.assertEqual(self.find("#feed-list").get_attribute("aria-invalid"), "true")

    def test_the_keyboard_reaches_a_study_and_computes_it(self):
        self.open()
        tab = self.find("#tab-curve")
        tab.send_keys(Keys.ARROW_RIGHT)  # to the formation temperature
        self.assertEqual(self.find("#tab-temperature").get_attribute("aria-selected"), "true")
        self.assertEqual(self.driver.switch_to.active_element, self.find("#tab-temperature"))
        self.assertFalse(self.find("#panel-temperature").get_attribute("hidden"))
        pressure = self.find("#temperature-pressure")
        self.type_into(pressure, "55.5")
        pressure.send_keys(Keys.ENTER)  # Enter in a field computes
        self.assertTrue(self.computed().startswith("Computed 1 row"))
        batch = batch_documents(BATCH, self.tmp, ["temperature", "--feed", FEED, "--pressure", "55.5"])
        self.assert_table_is_csv(batch["csv"].decode())

    def test_a_profile_file_uploaded_is_studied_as_meldon_batch_studies_it(self):
        profile = os.path.join(self.tmp, "line.csv")
        with open(profile, "w") as f:
            f.write("distance_km,T_C,P_bar\n0,30,90\n10,18,85\n20,9,80\n30,5,76\n40,4,72\n")
        self.open()
        self.find("#tab-profile").click()
        self.find("#profile-file").send_keys(profile)
        wait_until(lambda: self.find("#profile-profile").get_attribute("value").startswith("distance_km,T_C"),
                   what="the uploaded profile")
        self.find("#compute").click()
        self.assertTrue(self.computed().startswith("Computed 5 rows"))
        batch = batch_documents(BATCH, self.tmp, ["profile", "--feed", "methane=0.9,ethane=0.07,propane=0.03",
                                                  "--profile", profile])
        self.assert_table_is_csv(batch["csv"].decode())
        self.assertIn("first point inside: distance_km", self.find("#summary").text)

    def test_an_meg_curve_and_the_meg_dose_as_meldon_batch_computes_them(self):
        from selenium.webdriver.support.ui import Select
        self.open()
        self.enter_gas(GAS)
        Select(self.find("#agent")).select_by_value("meg")
        self.type_into(self.find("#methanol"), "30")
        self.type_into(self.find("#curve-from"), "0")
        self.type_into(self.find("#curve-to"), "10")
        self.type_into(self.find("#curve-step"), "5")
        self.find("#compute").click()
        self.assertTrue(self.computed().startswith("Computed 3 rows"), self.find("#status").text)
        batch = batch_documents(BATCH, self.tmp, ["curve", "--feed", FEED, "--meg", "30", "--from", "0",
                                                  "--to", "10", "--step", "5"])
        self.assert_table_is_csv(batch["csv"].decode())

        self.find("#tab-inhibitor").click()
        self.type_into(self.find("#inhibitor-temperature"), "4")
        self.type_into(self.find("#inhibitor-pressure"), "70")
        self.find("#compute").click()
        self.computed()
        batch = batch_documents(BATCH, self.tmp, ["inhibitor", "--feed", FEED, "--agent", "meg",
                                                  "--temperature", "4", "--pressure", "70"], svg=False)
        self.assert_table_is_csv(batch["csv"].decode())


if __name__ == "__main__":
    unittest.main(verbosity=2)
