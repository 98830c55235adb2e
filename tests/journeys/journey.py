# A user's journey through the real ferrovane binary: a private network (a user and network
# namespace of its own, so nothing reaches the machine's interfaces), a virtual screen with
# openbox as the window manager, a session bus with the accessibility bus, the simulated
# router and the client. The journey finds controls as a screen reader does (AT-SPI), moves
# the pointer at touchpad speed and clicks with xdotool, and checks what reached the router.
#
# A journey script calls run(journey) with a function that takes a Journey. It skips (exit 77)
# with the reason where the screen, the window manager or the accessibility stack is missing.

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request

SKIP = 77
STARTED = time.monotonic()


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


class JourneyFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=15.0, interval=0.1):
    """probe() until it returns something true; raises with what was awaited."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # a control may vanish between two looks
            last_error = error
        time.sleep(interval)
    detail = f" (last error: {last_error})" if last_error else ""
    raise JourneyFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")


class Processes:
    """Processes started by the journey, stopped in reverse order at the end."""

    def __init__(self, logs):
        self.logs = logs
        self.running = []

    def start(self, name, argv, env=None, **kwargs):
        log = open(os.path.join(self.logs, f"{name}.log"), "wb")
        p = subprocess.Popen(argv, env=env, stdout=kwargs.pop("stdout", log), stderr=log,
                             start_new_session=True, **kwargs)
        self.running.append((name, p))
        return p

    def stop_all(self):
        # Newest first, each ended before the next: the client still has its display and its
        # router while it ends, and says its last lines.
        for _, p in reversed(self.running):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()


class Router:
    """fv-routersim on the namespace's loopback, with its control port."""

    def __init__(self, procs, program, logs, extra=()):
        out_path = os.path.join(logs, "routersim.out")
        self.out = open(out_path, "w+")
        procs.start("routersim", [program, "--control", "--control-port", "0", *extra],
                    stdout=self.out)
        self.ports = {}

        def started():
            self.out.seek(0)
            text = self.out.read()
            for line in text.splitlines():
                m = re.match(r"fv-routersim: (\w[\w ]*?)\s+(?:\w+://)?[\d.]+:(\d+)", line)
                if m:
                    self.ports[m.group(1).strip()] = int(m.group(2))
                m = re.match(r"fv-routersim: discovery\s+udp (\d+)", line)
                if m:
                    self.ports["discovery"] = int(m.group(1))
            return "control" in self.ports and "service" in self.ports

        wait_for("the simulated router to start", started, timeout=10)

    def control(self, script):
        request = urllib.request.Request(f"http://127.0.0.1:{self.ports['control']}/control",
                                         data=script.encode(), method="POST")
        with urllib.request.urlopen(request, timeout=5) as reply:
            return reply.read().decode()

    def requests(self):
        """Every request the router received, as (listener, method, target)."""
        rows = []
        for line in self.control("requests").splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3:
                rows.append(tuple(parts))
        return rows

    def setting(self, key):
        reply = self.control(f"setting {key}").strip().splitlines()
        return reply[0] if reply else ""


class Screen:
    """The pointer and keyboard through xdotool, the picture through ImageMagick."""

    def __init__(self, env, shots):
        self.env = env
        self.shots = shots
        self.count = 0

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                              capture_output=True, text=True, timeout=30).stdout

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def glide(self, x, y):
        """Moves the pointer as a finger on a touchpad does: about 800 px/s in small steps."""
        x0, y0 = self.pointer()
        distance = max(abs(x - x0), abs(y - y0))
        steps = max(4, min(40, distance // 20))
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x0 + (x - x0) * i // steps, y0 + (y - y0) * i // steps)
            time.sleep(0.012)

    def tap(self, x, y, button=1):
        """A touchpad tap: a short press and release where the pointer rests."""
        self.glide(x, y)
        time.sleep(0.05)
        self.xdotool("mousedown", button)
        time.sleep(0.06)
        self.xdotool("mouseup", button)
        time.sleep(0.15)

    def click(self, x, y, button=1):
        """The quickest click there is: press and release in one go."""
        self.glide(x, y)
        time.sleep(0.05)
        self.xdotool("click", button)
        time.sleep(0.15)

    def double_tap(self, x, y):
        self.glide(x, y)
        self.xdotool("click", "--repeat", 2, "--delay", 90, 1)
        time.sleep(0.2)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def key(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)
        time.sleep(0.1)

    def shot(self, name):
        print(f"{time.monotonic() - STARTED:6.1f} s  screenshot {name}", flush=True)
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False,
                       capture_output=True, timeout=30)
        return path


class Accessible:
    """The client's controls as a screen reader sees them."""

    def __init__(self, app_name):
        import pyatspi  # noqa: imported here so that a missing module skips, not fails
        self.pyatspi = pyatspi
        self.app_name = app_name

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == self.app_name:
                return a
        return None

    def _showing(self, node):
        states = node.getState()
        return states.contains(self.pyatspi.STATE_SHOWING) and states.contains(
            self.pyatspi.STATE_VISIBLE)

    def _walk(self, node, showing, depth=0):
        """Every control below node; with showing, a hidden control's children are passed
        over with it (each look is a round trip on the bus)."""
        if node is None or depth > 25:
            return
        try:
            if showing and depth > 0 and not self._showing(node):
                return
            yield node
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            return
        for child in children:
            yield from self._walk(child, showing, depth + 1)

    def all(self, role=None, name=None, pattern=None, showing=True, within=None):
        found = []
        for node in self._walk(within or self.app(), showing):
            try:
                if role and node.getRoleName() != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if pattern is not None and not re.search(pattern, node.name or ""):
                    continue
                found.append(node)
            except Exception:
                continue
        return found

    def find(self, role=None, name=None, pattern=None, timeout=15.0, within=None):
        what = f"{role or 'control'} {name or pattern or ''}".strip()
        return wait_for(f"the {what} to show",
                        lambda: (self.all(role, name, pattern, within=within) or [None])[0],
                        timeout=timeout)

    def gone(self, role=None, name=None, pattern=None, timeout=15.0):
        what = f"{role or 'control'} {name or pattern or ''}".strip()
        wait_for(f"the {what} to go", lambda: not self.all(role, name, pattern), timeout=timeout)

    def field(self, label, timeout=15.0):
        """The edit field a label names: by its accessible name, or else the first text
        control after the label among its siblings (what a "labelled by" relation says)."""
        wanted = label.rstrip(":").strip()

        editable = ("text", "password text", "combo box", "spin button")

        def plain(node):
            return (node.name or "").rstrip(":").strip()

        def look():
            nodes = [(n, n.getRoleName()) for n in self.all()]
            for node, role in nodes:
                if role in editable and plain(node) == wanted:
                    return node
            for i, (node, role) in enumerate(nodes):
                if role != "label" or plain(node) != wanted:
                    continue
                for sibling, sibling_role in nodes[i + 1:]:
                    if sibling.parent != node.parent:
                        continue
                    if sibling_role in editable:
                        return sibling
                    if sibling_role == "label":
                        break
            return None

        return wait_for(f"the field {label}", look, timeout=timeout)

    def box_of_row(self, text, timeout=15.0):
        """The check box of the list row that shows text: a check box control when the row
        has one, else the small box picture left of the text on the same line."""
        def look():
            labels = [n for n in self.all(name=text) if n.getRoleName() != "check box"]
            if not labels:
                return None
            x, y, w, h = self.extents(labels[0])
            middle = y + h // 2
            best = None
            for role in ("check box", "filler"):
                for node in self.all(role):
                    bx, by, bw, bh = self.extents(node)
                    if bw > 24 or bh > 24 or bx >= x or abs(by + bh // 2 - middle) > 6:
                        continue
                    if best is None or bx > self.extents(best)[0]:
                        best = node
                if best is not None:
                    return best
            return None

        return wait_for(f"the check box of the row {text}", look, timeout=timeout)

    def centre(self, node):
        """The middle of a control once it stays in place: a window that was just shown may
        still be placed by the window manager."""
        seen = []
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            seen.append(self.extents(node))
            if len(seen) >= 4 and len(set(seen[-4:])) == 1:
                break
            time.sleep(0.2)
        x, y, w, h = seen[-1]
        return x + w // 2, y + h // 2

    def extents(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def text(self, node):
        try:
            t = node.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return node.name

    def dump(self):
        lines = []
        app = self.app()

        def walk(node, depth):
            if node is None or depth > 25:
                return
            try:
                x, y, w, h = self.extents(node)
                mark = "" if self._showing(node) else " (hidden)"
                lines.append(f"{'  ' * depth}{node.getRoleName()} '{node.name}' "
                             f"({x},{y} {w}x{h}){mark}")
            except Exception as error:
                lines.append(f"{'  ' * depth}? {error}")
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)

        walk(app, 0)
        return "\n".join(lines)


class Journey:
    """One journey's desktop, router and client; the helpers a journey script uses."""

    def __init__(self, programs, work):
        self.programs = programs
        self.work = work
        self.logs = os.path.join(work, "logs")
        self.shots = os.environ.get("FV_JOURNEY_SHOTS") or os.path.join(work, "shots")
        os.makedirs(self.logs, exist_ok=True)
        os.makedirs(self.shots, exist_ok=True)
        self.data = os.path.join(work, "data")
        os.makedirs(self.data, mode=0o700, exist_ok=True)
        self.procs = Processes(self.logs)
        self.env = self._desktop()
        self.screen = Screen(self.env, self.shots)
        self.ui = None
        self.client = None
        self.router = None

    def _desktop(self):
        # Now and then, under load, a fresh Xvfb took no connections (openbox: "Failed to open
        # the display") and the journey hung in xprop until ctest killed it, saying nothing.
        # Each X call has a time limit, and a desktop that does not come up is made again once.
        for attempt in (1, 2):
            env = self._start_desktop()
            if env:
                os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                       "XDG_RUNTIME_DIR", "HOME")})
                return env
            print(f"the desktop did not come up (attempt {attempt}); see {self.logs}", flush=True)
            self.procs.stop_all()
            self.procs.running.clear()
        skip("openbox did not start; see " + os.path.join(self.logs, "openbox.log"))

    def _start_desktop(self):
        env = dict(os.environ)
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "runtime")
        for d in (home, runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=f"{home}/.config",
                   XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("SESSION_MANAGER", None)
        read_end, write_end = os.pipe()
        self.procs.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                  "1600x1000x24", "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            skip("Xvfb did not start; see " + os.path.join(self.logs, "xvfb.log"))
        env["DISPLAY"] = f":{number}"
        bus = self.procs.start("dbus", ["dbus-daemon", "--session", "--nofork",
                                        "--print-address=1"], env=env, stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            skip("no session bus: dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.procs.start("openbox", ["openbox", "--sm-disable"], env=env)

        def window_manager_up():
            try:
                r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True, timeout=5)
            except subprocess.TimeoutExpired:
                return False
            return "window id" in r.stdout

        try:
            wait_for("openbox to manage the screen", window_manager_up, timeout=30)
        except JourneyFailure:
            return None
        return env

    def start_router(self, *extra, settings=True):
        """The router; with settings, a settings file for it as a finished wizard leaves it."""
        if settings:
            extra = (*extra, "--write-client-settings", os.path.join(self.data, "FVSetup.xml"))
        self.router = Router(self.procs, self.programs["routersim"], self.logs, extra)
        return self.router

    def start_client(self, *args, language="English"):
        env = dict(self.env)
        env.update(FV_DATA_DIR=self.data, FV_RESOURCE_DIR=self.programs["resources"],
                   FV_LANGUAGE=language, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   FV_DEBUG_LOG="1", FV_HOLD_WATCH="1")
        if self.router and "discovery" in self.router.ports:
            env["FV_DISCOVERY_LOOPBACK"] = str(self.router.ports["discovery"])
        self.client = self.procs.start("ferrovane", [self.programs["ferrovane"], *args],
                                       env=env)
        self.ui = Accessible("ferrovane")
        self.ui.find(role="filler", name="The New Ferrovane", timeout=20)
        return self.client

    def tap(self, role=None, name=None, pattern=None, within=None):
        node = self.ui.find(role, name, pattern, within=within)
        x, y = self.ui.centre(node)
        print(f"{time.monotonic() - STARTED:6.1f} s  tap {role} {name or pattern} at {x},{y}",
              flush=True)
        self.screen.tap(x, y)
        return node

    def main_window_origin(self):
        return self.ui.extents(self.ui.find("filler", "The New Ferrovane"))[:2]

    def requests_to(self, target_part):
        return [r for r in self.router.requests() if target_part in r[2]]

    def finish(self, failed):
        if failed:
            path = self.screen.shot("failure")
            print(f"screen at the failure: {path}")
            if self.ui:
                try:
                    print("controls at the failure:\n" + self.ui.dump())
                except Exception as error:
                    print(f"(no accessible tree: {error})")
            for name in ("ferrovane", "routersim"):
                log = os.path.join(self.logs, f"{name}.log")
                if os.path.exists(log):
                    with open(log, errors="replace") as f:
                        tail = f.read()[-3000:]
                    print(f"--- last lines of {name}.log\n{tail}")
        self.procs.stop_all()
        self.report_holds()

    def report_holds(self):
        """The client's own account of how long its UI thread was held (FV_HOLD_WATCH)."""
        log = os.path.join(self.logs, "ferrovane.log")
        if not os.path.exists(log):
            return
        with open(log, errors="replace") as f:
            text = f.read()
        holds = [int(ms) for ms in re.findall(r"UI thread held (\d+) ms", text)]
        longest = re.findall(r"UI thread held at most (\d+) ms", text)
        if longest:
            print(f"UI thread held at most {longest[-1]} ms", end="")
        else:
            print("UI thread: the client did not report its longest hold", end="")
        print(f"; {len(holds)} holds over 50 ms" + (f", up to {max(holds)} ms" if holds else ""))


def _preflight():
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon", "import", "ip"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed; the journeys need Xvfb, openbox, xdotool, "
                 "x11-utils, dbus, imagemagick and iproute2 (scripts/ensure-deps.sh)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("the accessibility module pyatspi is missing (python3-pyatspi)")


def run(journey):
    """Runs journey(Journey) inside a private network namespace; exit 0, 1 or 77."""
    _preflight()
    if os.environ.get("FV_JOURNEY_INSIDE") != "1":
        if subprocess.run(["unshare", "-rn", "true"], capture_output=True).returncode != 0:
            skip("network namespaces cannot be made here (unshare -rn failed)")
        env = dict(os.environ, FV_JOURNEY_INSIDE="1")
        os.execvpe("unshare", ["unshare", "-rn", sys.executable, *sys.argv], env)
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    programs = dict(arg.split("=", 1) for arg in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="fv-journey-")
    j = None
    failed = True
    started = time.monotonic()

    # Ahead of ctest's own limit (120 s), so a journey that hangs still says where. Not an
    # Exception, so that no probe's own error handling swallows it.
    class Hung(BaseException):
        pass

    def hung(signum, frame):
        raise Hung()

    signal.signal(signal.SIGALRM, hung)
    signal.alarm(105)
    try:
        j = Journey(programs, work)
        journey(j)
        failed = False
    except JourneyFailure as error:
        print(f"FAIL: {error}")
    except Hung:
        print("FAIL: the journey did not end within 105 s; where it was:")
        traceback.print_exc()
    except Exception:
        traceback.print_exc()
    finally:
        signal.alarm(0)
        if j:
            j.finish(failed)
    print(f"{'FAIL' if failed else 'ok'}: {time.monotonic() - started:.1f} s")
    if not failed and not os.environ.get("FV_JOURNEY_KEEP"):
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


def bencode(value):
    if isinstance(value, int):
        return b"i%de" % value
    if isinstance(value, str):
        value = value.encode()
    if isinstance(value, bytes):
        return b"%d:%s" % (len(value), value)
    if isinstance(value, list):
        return b"l" + b"".join(bencode(v) for v in value) + b"e"
    if isinstance(value, dict):
        items = sorted((k.encode() if isinstance(k, str) else k, v) for k, v in value.items())
        return b"d" + b"".join(bencode(k) + bencode(v) for k, v in items) + b"e"
    raise TypeError(type(value))


def write_torrent(path, name, files):
    """A multi-file torrent: files is a list of (path inside the torrent, size in bytes)."""
    total = sum(size for _, size in files)
    piece = 16384
    info = {"name": name, "piece length": piece,
            "pieces": bytes(20 * ((total + piece - 1) // piece)),
            "files": [{"path": p.split("/"), "length": size} for p, size in files]}
    with open(path, "wb") as f:
        f.write(bencode({"announce": "http://tracker.invalid/announce", "info": info}))
    return path
