#!/usr/bin/python3
"""The WebGL layer in real headless Chromium: each behaviour the show relies on, drawn by gl_cases.cpp
through the GL names the show uses, read back and checked against the picture or the maths it must give.

Usage: test_web_gl.py PAGE_DIR SHADER_DIR [unittest arguments, e.g. LayerTest.test_polygon_is_filled]
"""
import math
import os
import shutil
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

PAGE_DIR = None
SHADER_DIR = None
SIZE = 64
GL_INVALID_ENUM, GL_INVALID_OPERATION, GL_STACK_UNDERFLOW = 0x0500, 0x0502, 0x0504
GL_FRAMEBUFFER_COMPLETE = 0x8CD5

driver = None
profile = None


def setUpModule():
    global driver, profile
    profile = tempfile.mkdtemp(prefix="vesk-webgl-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.get("file://" + os.path.join(PAGE_DIR, "gl_cases.html"))
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return window.veskReady === true"))
    ok = driver.execute_script("return Module.ccall('vesk_test_init', 'number', [], [])")
    if ok != 1:
        raise RuntimeError("the layer did not attach: " + str(driver.execute_script(
            "return Module.ccall('vesk_test_log', 'string', [], [])")))


def tearDownModule():
    if driver:
        driver.quit()
    shutil.rmtree(profile, ignore_errors=True)


def run(case, parameter=0.0):
    result = driver.execute_script(
        "return Module.ccall('vesk_test_run', 'number', ['string', 'number'], arguments)", case, parameter)
    if result == -1:
        raise ValueError("no case " + case)
    return result


def canvas():
    """The pixels the last case read back, as picture[y][x] = (r, g, b, a) with y = 0 at the bottom."""
    flat = driver.execute_script(
        "const p = Module.ccall('vesk_test_pixels', 'number', [], []);"
        "return Array.from(Module.HEAPU8.subarray(p, p + arguments[0]));", SIZE * SIZE * 4)
    return [[tuple(flat[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]) for x in range(SIZE)] for y in range(SIZE)]


def matrices():
    values = driver.execute_script(
        "const p = Module.ccall('vesk_test_matrices', 'number', [], []) / 4;"
        "return Array.from(Module.HEAPF32.subarray(p, p + 32));")
    return values[:16], values[16:]


# ---- the fixed-function maths, column-major like GL ----

def mat_mul(a, b):
    return [sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4)) for c in range(4) for r in range(4)]


def translate(x, y, z):
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]


def scale(x, y, z):
    return [x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1]


def rotate_y(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1]


def perspective(fovy, aspect, near, far):
    f = 1.0 / math.tan(math.radians(fovy) / 2)
    return [f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1,
            0, 0, 2 * far * near / (near - far), 0]


def look_at(eye, centre, up):
    def norm(v):
        length = math.sqrt(sum(c * c for c in v))
        return [c / length for c in v]

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    f = norm([centre[i] - eye[i] for i in range(3)])
    s = norm(cross(f, up))
    u = cross(s, f)
    m = [s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1]
    return mat_mul(m, translate(-eye[0], -eye[1], -eye[2]))


class LayerTest(unittest.TestCase):
    def assertMatrixClose(self, got, expected):
        for i, (g, e) in enumerate(zip(got, expected)):
            self.assertAlmostEqual(g, e, delta=1e-5 * max(1.0, abs(e)), msg="element %d" % i)

    def assertColourNear(self, got, expected, tolerance, where=""):
        for channel, (g, e) in enumerate(zip(got, expected)):
            self.assertLessEqual(abs(g - e), tolerance, "%s channel %d: %s, not %s" % (where, channel, got, expected))

    # 1: attributes set before and inside glBegin reach the later vertices.
    def test_colour_set_inside_a_block_reaches_later_vertices(self):
        run("colour_carried")
        picture = canvas()
        for x, colour in ((10, (0, 0, 255, 255)), (32, (255, 0, 0, 255)), (54, (0, 255, 0, 255))):
            for y in (2, 32, 61):
                self.assertEqual(picture[y][x], colour, "pixel (%d, %d)" % (x, y))

    # 1: GL_POLYGON draws the filled convex polygon.
    def test_polygon_is_filled(self):
        run("polygon")
        picture = canvas()
        white = sum(1 for row in picture for p in row if p[:3] == (255, 255, 255))
        black = sum(1 for row in picture for p in row if p[:3] == (0, 0, 0))
        self.assertEqual(white + black, SIZE * SIZE, "only white and black pixels")
        radius = 0.8 * SIZE / 2
        area = 3 * math.sqrt(3) / 2 * radius * radius
        self.assertLess(abs(white - area) / area, 0.02, "%d white pixels for an area of %.1f" % (white, area))
        self.assertEqual(picture[32][32][:3], (255, 255, 255))
        self.assertEqual(picture[32][56][:3], (255, 255, 255))  # inside, near the vertex at angle 0
        self.assertEqual(picture[56][48][:3], (0, 0, 0))  # outside, above the upper right edge

    # 2: gluPerspective and gluLookAt multiply onto the current matrix.
    def test_glu_matrices_compose_with_the_current_matrix(self):
        cases = {
            "composed_matrices": (
                mat_mul(translate(0.25, -0.5, 0), perspective(60, 1.5, 0.5, 50)),
                mat_mul(scale(2, 1, 1), look_at((1, 2, 3), (0, 0, 0), (0, 0, 1)))),
            "look_at_perspective": (
                perspective(45, 1, 1, 100),
                look_at((3, 4, 10), (1, 2, -1), (0, 1, 0))),
        }
        for case, (projection, modelview) in cases.items():
            with self.subTest(case=case):
                run(case)
                got_projection, got_modelview = matrices()
                self.assertMatrixClose(got_projection, projection)
                self.assertMatrixClose(got_modelview, modelview)

    def test_look_at_centres_the_target(self):
        run("look_at_perspective")
        picture = canvas()
        self.assertEqual(picture[32][32][:3], (255, 255, 255))
        for x, y in ((0, 0), (63, 0), (0, 63), (63, 63)):
            self.assertEqual(picture[y][x][:3], (0, 0, 0))

    # 2: gluBuild2DMipmaps gives the minified picture its averaged levels.
    def test_build2d_mipmaps_fills_the_lower_levels(self):
        run("mipmaps")
        picture = canvas()
        for y in range(25, 39):
            for x in range(25, 39):
                self.assertColourNear(picture[y][x], (128, 0, 128, 255), 3, "pixel (%d, %d)" % (x, y))
        self.assertEqual(picture[5][5][:3], (0, 0, 0))
        self.assertEqual(driver.execute_script("return Module.ccall('vesk_test_gl_error', 'number', [], [])"), 0)

    # 3: sphere-map texture coordinates from the eye-space normal and position.
    def test_sphere_map_coordinates(self):
        run("sphere_map")
        modelview = mat_mul(mat_mul(translate(0, 0, -5), rotate_y(30)), scale(2, 1, 1))
        # Normals go through the inverse transpose of the upper 3x3: for R * S that is R * S^-1.
        inverse_transpose = mat_mul(rotate_y(30), scale(0.5, 1, 1))
        normal = (0.3, 0.4, 0.866)
        n = [sum(inverse_transpose[c * 4 + r] * normal[c] for c in range(3)) for r in range(3)]
        eye = modelview[12:15]
        length = math.sqrt(sum(c * c for c in eye))
        u = [c / length for c in eye]
        n_dot_u = sum(a * b for a, b in zip(n, u))
        r = [u[i] - 2 * n[i] * n_dot_u for i in range(3)]
        m = 2 * math.sqrt(r[0] ** 2 + r[1] ** 2 + (r[2] + 1) ** 2)
        s, t = r[0] / m + 0.5, r[1] / m + 0.5
        centre = canvas()[32][32]
        # The texture's red and green are the texel's column and row: the coordinate times 256, floored.
        self.assertLessEqual(abs(centre[0] - s * 256), 2.5, "s: texel %d for %.4f" % (centre[0], s))
        self.assertLessEqual(abs(centre[1] - t * 256), 2.5, "t: texel %d for %.4f" % (centre[1], t))

    # 4: lines as wide as asked, beyond WebGL's cap of one pixel.
    def test_wide_lines_have_their_width(self):
        for width in (1, 3, 4, 12):
            with self.subTest(width=width):
                run("wide_lines", width)
                picture = canvas()
                column = sum(1 for y in range(SIZE) if picture[y][20][0] > 128)
                row = sum(1 for x in range(SIZE) if picture[40][x][0] > 128)
                self.assertEqual(column, width, "horizontal line's thickness")
                self.assertEqual(row, width, "vertical line's thickness")

    # 4: GL_LINE_SMOOTH fades the edges of a blended line.
    def test_smooth_line_fades_at_its_edges(self):
        for smooth in (False, True):
            with self.subTest(smooth=smooth):
                run("smooth_line", 1.0 if smooth else 0.0)
                picture = canvas()
                profile = [picture[y][32][0] for y in range(SIZE)]
                partial = [v for v in profile if 8 < v < 247]
                self.assertGreaterEqual(max(profile), 200)
                if smooth:
                    self.assertGreaterEqual(len(partial), 2, "profile %s" % profile)
                else:
                    self.assertEqual(partial, [], "an aliased line has no partial pixels")

    # 4: glPolygonMode(GL_LINE) draws the edges only, and GL_FILL fills again.
    def test_polygon_mode_line_draws_edges_only(self):
        run("polygon_mode_line")
        picture = canvas()
        lit = lambda x, y: picture[y][x][0] > 128
        self.assertFalse(lit(32, 32), "inside the quad")
        self.assertFalse(lit(24, 24), "on the quad's diagonal")
        self.assertTrue(lit(15, 32) or lit(16, 32), "left edge")
        self.assertTrue(lit(47, 32) or lit(48, 32), "right edge")
        self.assertTrue(lit(32, 15) or lit(32, 16), "bottom edge")
        self.assertTrue(lit(32, 47) or lit(32, 48), "top edge")
        self.assertEqual(picture[54][58][:3], (0, 255, 0), "the filled triangle drawn after")

    # Linear fog from the eye depth, before and after it is switched off.
    def test_linear_fog(self):
        run("fog")
        picture = canvas()
        self.assertColourNear(picture[32][16], (255, 128, 128, 255), 3, "fogged half")
        self.assertEqual(picture[32][48][:3], (255, 255, 255), "unfogged half")

    # A draw that samples its own target reads the picture as it stood (WebGL alone refuses the draw).
    def test_drawing_into_a_sampled_target(self):
        run("feedback")
        picture = canvas()
        for x in (8, 24, 40, 56):
            self.assertEqual(picture[32][x][:3], (255, 0, 0), "pixel (%d, 32)" % x)
        self.assertEqual(driver.execute_script("return Module.ccall('vesk_test_gl_error', 'number', [], [])"), 0)

    # 5: the hints the show gives are accepted; the layer's refusals and WebGL's own errors are reported.
    def test_gl_errors(self):
        expected = {0: 0, 1: GL_INVALID_ENUM, 2: GL_INVALID_ENUM, 3: GL_INVALID_OPERATION,
                    4: GL_INVALID_OPERATION, 5: GL_STACK_UNDERFLOW, 6: GL_INVALID_ENUM, 7: GL_INVALID_ENUM}
        for which, error in expected.items():
            with self.subTest(case=which):
                result = run("errors", which)
                self.assertEqual(result & 0xFFFF, error, "first error")
                self.assertEqual(result >> 16, 0, "the error is cleared once read")

    # 5: the offscreen target of the show: a 24-bit depth renderbuffer and a colour texture, complete.
    def test_depth24_renderbuffer_attachment_is_complete(self):
        self.assertEqual(run("depth24"), GL_FRAMEBUFFER_COMPLETE)
        picture = canvas()
        self.assertColourNear(picture[32][32], (0, 255, 0, 255), 2, "near quad in front")
        self.assertColourNear(picture[4][4], (255, 0, 0, 255), 2, "far quad around it")

    # 5: the show's three programs compile, link and draw with their sources as they are.
    def test_show_shaders_compile_link_and_draw(self):
        def source(name):
            with open(os.path.join(SHADER_DIR, name)) as f:
                return f.read()

        colour = (0.3, 0.6, 0.9, 1.0)
        fold = lambda v: abs(math.sin(3.14159 * v))
        band_r = max(fold(min(fold(colour[0]), 0.4)), 0.45)
        cases = [
            ("coord_a.vert", "displace.frag", colour),
            ("coord_b.vert", "wave.frag", colour),
            ("coord_b.vert", "band.frag", (band_r, fold(colour[1]), colour[2], colour[3])),
            ("#version 110\n" + source("coord_b.vert"), "wave.frag", colour),
        ]
        for vertex, fragment, expected in cases:
            with self.subTest(vertex=vertex[:40], fragment=fragment):
                vertex_text = vertex if vertex.startswith("#") else source(vertex)
                linked = driver.execute_script(
                    "return Module.ccall('vesk_test_show_program', 'number',"
                    " ['string', 'string', 'number', 'number', 'number', 'number', 'number'], arguments)",
                    vertex_text, source(fragment), *colour, 1)
                log = driver.execute_script("return Module.ccall('vesk_test_log', 'string', [], [])")
                self.assertEqual(linked, 1, log)
                got = canvas()[32][32]
                self.assertColourNear(got, [round(c * 255) for c in expected], 3, "centre")

    # Blocks in a row that share all state become one draw; a state change splits them; same pixels.
    def test_blocks_sharing_state_batch_into_one_draw(self):
        pictures = {}
        for parameter, draws in ((0, 1), (1, 10), (2, 100), (3, 100)):
            with self.subTest(parameter=parameter):
                self.assertEqual(run("batching", parameter), draws)
                pictures[parameter] = canvas()
        self.assertEqual(len({str(p) for p in pictures.values()}), 1, "the same picture every way")
        lit = sum(1 for row in pictures[0] for p in row if p[:3] != (0, 0, 0))
        self.assertGreater(lit, SIZE * SIZE // 2)

    # The extension entry points the show fetches by name, and the extension string it tests.
    def test_extension_entry_points(self):
        names = ["glActiveTextureARB", "glUniform1i"]
        names += [prefix + "EXT" for prefix in (
            "glIsRenderbuffer", "glBindRenderbuffer", "glDeleteRenderbuffers", "glGenRenderbuffers",
            "glRenderbufferStorage", "glGetRenderbufferParameteriv", "glIsFramebuffer", "glBindFramebuffer",
            "glDeleteFramebuffers", "glGenFramebuffers", "glCheckFramebufferStatus", "glFramebufferTexture1D",
            "glFramebufferTexture2D", "glFramebufferTexture3D", "glFramebufferRenderbuffer",
            "glGetFramebufferAttachmentParameteriv", "glGenerateMipmap")]
        names += [prefix + "ARB" for prefix in (
            "glCreateShaderObject", "glShaderSource", "glCompileShader", "glCreateProgramObject",
            "glAttachObject", "glLinkProgram", "glUseProgramObject", "glGetUniformLocation", "glUniform1f")]
        for name in names:
            self.assertEqual(driver.execute_script(
                "return Module.ccall('vesk_test_has_entry', 'number', ['string'], arguments)", name), 1, name)
        self.assertEqual(driver.execute_script(
            "return Module.ccall('vesk_test_has_entry', 'number', ['string'], arguments)", "glBogusEXT"), 0)
        for name, present in (("GL_EXT_framebuffer_object", 1), ("GL_ARB_shader_objects", 1),
                              ("GL_ARB_multitexture", 1), ("GL_ARB_texture_float", 0)):
            self.assertEqual(driver.execute_script(
                "return Module.ccall('vesk_test_has_extension', 'number', ['string'], arguments)", name),
                present, name)


if __name__ == "__main__":
    PAGE_DIR, SHADER_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
