#!/usr/bin/python3
"""Hostile-data rerun of the command line: locks (a second user, odd lock files), long
names, damaged configurations, huge data files and failures that must be named (full disk,
read-only directory, lock wait, missing directories, killed imports).

Usage: scripts/attack-rerun.py BUILD_DIR [CATEGORY ...]

Runs as root (a second process becomes nobody; tmpfs mounts stand in for full disks).
Prints one line per category: tried / sound / crash / hang / lost / wrong-success, and the
cases that were not sound. A case is
  crash          the program ended by a signal or printed a sanitizer report,
  hang           it did not end within a minute,
  lost           bytes of the user's files are gone (neither in the file nor in a backup),
  wrong-success  exit status 0 although something was left out or not written, or a
                 failure without a message naming what failed,
  sound          everything else.
"""

import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
CLI = os.path.join(BUILD, "Tablecrate", "tablecrate-cli")
REAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "real")
NOBODY = 65534
TIMEOUT = 60


class Outcome:
    def __init__(self):
        self.counts = {k: 0 for k in ("tried", "sound", "crash", "hang", "lost", "wrong-success")}
        self.bad = []

    def add(self, case, verdict, detail=""):
        self.counts["tried"] += 1
        self.counts[verdict] += 1
        if verdict != "sound":
            self.bad.append(f"{verdict}: {case} {detail}".strip())


def run(args, as_nobody=False, env=None, timeout=TIMEOUT):
    """Runs tablecrate-cli; returns (status or 'signal N' or 'hang', out, err)."""

    def demote():
        os.setgroups([])
        os.setgid(NOBODY)
        os.setuid(NOBODY)

    try:
        p = subprocess.run([CLI] + args, capture_output=True, timeout=timeout,
                           preexec_fn=demote if as_nobody else None, env=env)
    except subprocess.TimeoutExpired as e:
        return "hang", e.stdout or b"", e.stderr or b""
    status = p.returncode if p.returncode >= 0 else f"signal {-p.returncode}"
    return status, p.stdout, p.stderr


def crashed(status, err):
    return (isinstance(status, str) and status.startswith("signal")) or b"Sanitizer" in err


def write(path, data, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))
    if mode is not None:
        os.chmod(path, mode)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def config_text(program, dirs, display_type=2):
    return ("302\r\nVPPath: /opt/vp/vp\r\nFPPath: \r\nTableDirs:\r\n" + "".join(d + "\r\n" for d in dirs) +
            "###\r\nDisplayType: %d\r\n" % display_type)


def collection(base, user_lines=200, new_tables=3, tables=("Big Game", "Other")):
    """A program directory: databases, user lines, tables the database knows, tables new to it."""
    program = tempfile.mkdtemp(prefix="attack-", dir=base) + "/"
    write(program + "Tablecrate.dat", "".join(
        f"{t}\\1.0\\{t}\\Joe\\1980\\Bally\\Historic\\?\\?\\y\\\\\r\n" for t in tables))
    write(program + "Tablecrate.FPdat", "")
    user = "".join(f"User Table {i}\\1.{i}\\${0x10000000 + i:08X}\\Someone\\1999\\Maker\\EM\\?\\?\\n\r\n"
                   for i in range(user_lines))
    write(program + "Tablecrate.userdat", user)
    for t in tables:
        write(program + f"tables/{t}.vpt", t)
    info = read(os.path.join(REAL, "strippedTable.vpx"))  # a name and a version to take over
    for i in range(new_tables):
        write(program + f"tables/new{i:03d}.vpx", info + f"copy {i}".encode())
    write(program + "Tablecrate1.ini", config_text(program, [program + "tables/"]))
    return program, user


def user_lost(program, original_user):
    """Original user lines that are no longer in the user database."""
    now = (read(program + "Tablecrate.userdat") or b"").decode("latin-1").split("\r\n")
    have = set(now)
    return sum(1 for line in original_user.split("\r\n") if line and line not in have)


def open_to_everyone(program):
    os.chmod(program, 0o777)
    for root, dirs, files in os.walk(program):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o777)
        for f in files:
            os.chmod(os.path.join(root, f), 0o666)


# ---- categories ----

def locks(base, out):
    import fcntl
    # 1. The lock file of another user (0644), held: a scan of nobody waits, then fails clearly.
    for round_ in range(4):
        program, user = collection(base)
        open_to_everyone(program)
        lock = program + "Tablecrate.lock"
        fd = os.open(lock, os.O_RDWR | os.O_CREAT, 0o644)
        os.chmod(lock, 0o644)
        fcntl.flock(fd, fcntl.LOCK_EX)
        status, o, e = run(["--program-dir", program, "--lock-wait", "0", "scan"], as_nobody=True)
        os.close(fd)
        lost = user_lost(program, user)
        if crashed(status, e):
            out.add(f"held lock of another user #{round_}", "crash")
        elif status == "hang":
            out.add(f"held lock of another user #{round_}", "hang")
        elif lost:
            out.add(f"held lock of another user #{round_}", "lost", f"{lost} lines")
        elif status == 0 or b"in use by another Tablecrate program" not in e:
            out.add(f"held lock of another user #{round_}", "wrong-success", f"status {status}")
        else:
            out.add(f"held lock of another user #{round_}", "sound")
    # 2. Three scans at once, two users, the lock file of root: no line lost.
    for round_ in range(8):
        program, user = collection(base, user_lines=20000, new_tables=30)
        open_to_everyone(program)
        write(program + "Tablecrate.lock", "", 0o644)
        procs = []
        for who in (False, True, False):
            def demote():
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)
            procs.append(subprocess.Popen([CLI, "--program-dir", program, "scan"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.PIPE, preexec_fn=demote if who else None))
        results = []
        for p in procs:
            try:
                _, err = p.communicate(timeout=120)
                results.append((p.returncode, err))
            except subprocess.TimeoutExpired:
                p.kill()
                results.append(("hang", b""))
        name = f"three scans of two users #{round_}"
        lines = (read(program + "Tablecrate.userdat") or b"").count(b"\r\n")
        expected = 20000 + 30
        if any(isinstance(s, int) and s < 0 for s, _ in results):
            out.add(name, "crash")
        elif any(s == "hang" for s, _ in results):
            out.add(name, "hang")
        elif user_lost(program, user) or lines != expected:
            out.add(name, "lost", f"{lines} lines instead of {expected}")
        elif any(s != 0 for s, _ in results):
            out.add(name, "wrong-success", f"statuses {[s for s, _ in results]}")
        else:
            out.add(name, "sound")
    # 3. Lock files that are no regular file, or that the user may not read.
    odd = {
        "directory": lambda p: os.mkdir(p),
        "fifo": lambda p: os.mkfifo(p),
        "link to a directory": lambda p: os.symlink("/", p),
        "dangling link": lambda p: os.symlink("/nonexistent/lock", p),
        "unreadable (another user's 0600)": lambda p: write(p, "", 0o600),
        "link to /dev/null": lambda p: os.symlink("/dev/null", p),
    }
    for what, make in odd.items():
        program, user = collection(base)
        open_to_everyone(program)
        make(program + "Tablecrate.lock")
        as_nobody = "unreadable" in what
        status, o, e = run(["--program-dir", program, "scan"], as_nobody=as_nobody)
        lost = user_lost(program, user)
        rows = o.count(b"\n")
        named = b"Tablecrate.lock" in e
        written = read(program + "Tablecrate.userdat").count(b"\r\n") > 200
        if crashed(status, e):
            out.add(f"lock file {what}", "crash")
        elif status == "hang":
            out.add(f"lock file {what}", "hang")
        elif lost:
            out.add(f"lock file {what}", "lost")
        elif what == "dangling link" and status == 0 and written:
            out.add(f"lock file {what}", "sound")  # the link's target is made: a regular lock file
        elif status == 0 or not named or written or rows != 5:
            out.add(f"lock file {what}", "wrong-success", f"status {status} named {named} written {written}")
        else:
            out.add(f"lock file {what}", "sound")


def long_names(base, out):
    sizes = {"2 KB": 2000, "1 MB": 1 << 20, "10 MB": 10 << 20}
    places = ["database name", "database authors", "database type", "user line version", "user-only name"]
    for size_name, size in sizes.items():
        for place in places:
            program, _ = collection(base, user_lines=0, new_tables=0)
            long = "L" * size
            if place == "database name":
                write(program + "Tablecrate.dat", f"{long}\\1.0\\Big Game\\Joe\\1980\\Bally\\Historic\\?\\?\\y\\\\\r\n")
            elif place == "database authors":
                write(program + "Tablecrate.dat", f"Big Game\\1.0\\Big Game\\{long}\\1980\\Bally\\Historic\\?\\?\\y\\\\\r\n")
            elif place == "database type":
                write(program + "Tablecrate.dat", f"Big Game\\1.0\\Big Game\\Joe\\1980\\Bally\\{long}\\?\\?\\y\\\\\r\n")
            elif place == "user line version":
                write(program + "Tablecrate.userdat", f"?\\{long}\\Big Game\\?\\?\\?\\?\\?\\?\\y\r\n")
            else:
                write(program + "Tablecrate.userdat", f"{long}\\1\\Other\\?\\?\\?\\?\\?\\?\\y\r\n")
            start = time.monotonic()
            status, o, e = run(["--program-dir", program, "scan"])
            took = time.monotonic() - start
            longest = max((len(f) for line in o.split(b"\n") for f in line.split(b"\t")), default=0)
            name = f"{size_name} {place}"
            if crashed(status, e):
                out.add(name, "crash")
            elif status == "hang":
                out.add(name, "hang")
            elif status != 0 or o.count(b"\n") != 2:
                out.add(name, "wrong-success", f"status {status}")
            elif longest > 1003:  # 1,000 characters, the ellipsis in up to three bytes
                out.add(name, "wrong-success", f"a field of {longest} bytes printed ({took:.1f} s)")
            else:
                out.add(name, "sound")


def damaged_configs(base, out):
    rnd = random.Random(26)
    good = None

    def good_config(program):
        return config_text(program, [program + "tables/"]).encode()

    cases = {
        "CR-only line ends": lambda g: g.replace(b"\r\n", b"\r"),
        "LF line ends": lambda g: g.replace(b"\r\n", b"\n"),
        "UTF-16LE with BOM": lambda g: b"\xff\xfe" + g.decode("latin-1").encode("utf-16-le"),
        "UTF-16BE with BOM": lambda g: b"\xfe\xff" + g.decode("latin-1").encode("utf-16-be"),
        "UTF-16LE without BOM": lambda g: g.decode("latin-1").encode("utf-16-le"),
        "UTF-8 BOM": lambda g: b"\xef\xbb\xbf" + g,
        "one 10 MB line": lambda g: b"x" * (10 << 20),
        "10 MB line in a good file": lambda g: g + b"FontName: " + b"f" * (10 << 20) + b"\r\n",
        "NUL bytes at the end": lambda g: g + b"\0" * 4096,
        "empty": lambda g: b"",
        "text without ###": lambda g: b"just some words\r\nand more",
    }
    for seed in range(6):
        size = [16, 100, 1000, 4096, 65536, 1 << 20][seed]
        data = bytes(rnd.getrandbits(8) for _ in range(size))
        cases[f"binary junk of {size} bytes"] = lambda g, data=data: data
    for what, make in cases.items():
        program, user = collection(base, user_lines=10, new_tables=0)
        good = good_config(program)
        content = make(good)
        write(program + "Tablecrate1.ini", content)
        status, o, e = run(["--program-dir", program, "scan"])
        rows = o.count(b"\n")
        now = read(program + "Tablecrate1.ini")
        bak = read(program + "Tablecrate1.ini.bak")
        readable = what in ("CR-only line ends", "LF line ends", "UTF-8 BOM")
        # A configuration read whole may be written back in the usual form (the directory
        # relative to the program directory): kept when its table directory is still there.
        kept = content in (now, bak) or (content == b"") or (
            readable and now is not None and b"tables/\r\n###" in now)
        told = b"Tablecrate1.ini" in e
        if crashed(status, e):
            out.add(what, "crash")
        elif status == "hang":
            out.add(what, "hang")
        elif not kept:
            out.add(what, "lost", "the old configuration is neither kept nor backed up")
        elif readable:
            out.add(what, "sound" if status == 0 and rows == 2 else "wrong-success", f"status {status} rows {rows}")
        elif what == "empty":
            out.add(what, "sound" if status == 0 else "wrong-success", f"status {status}")
        elif status == 0 and rows == 0:
            out.add(what, "wrong-success", "no rows, exit 0")
        elif not told:
            out.add(what, "wrong-success", "not told")
        elif bak != content:
            out.add(what, "wrong-success", "no .bak of the old file")
        else:
            out.add(what, "sound")
    # the path of the configuration is no file
    for what, make in {"directory": os.mkdir, "fifo": os.mkfifo}.items():
        program, _ = collection(base, user_lines=0, new_tables=0)
        os.remove(program + "Tablecrate1.ini")
        make(program + "Tablecrate1.ini")
        status, o, e = run(["--program-dir", program, "scan"])
        if crashed(status, e):
            out.add(f"configuration a {what}", "crash")
        elif status == "hang":
            out.add(f"configuration a {what}", "hang")
        elif status == 0 or b"Tablecrate1.ini" not in e:
            out.add(f"configuration a {what}", "wrong-success", f"status {status}")
        else:
            out.add(f"configuration a {what}", "sound")
    # a list of configurations with CR-only line ends: the second one is chosen by number
    program, _ = collection(base, user_lines=0, new_tables=0)
    write(program + "TablecrateConfigs.ini", "First\rSecond\r")
    shutil.copy(program + "Tablecrate1.ini", program + "Tablecrate2.ini")
    status, o, e = run(["--program-dir", program, "--config", "2", "scan"])
    ok = status == 0 and o.count(b"\n") == 2 and read(program + "TablecrateConfigs.ini") in (b"First\rSecond\r", b"First\r\nSecond\r\n")
    out.add("configurations list with CR-only line ends", "sound" if ok else "wrong-success")


def huge_files(base, out):
    cases = [
        ("Tablecrate.favourites", 20 << 30, True),
        ("Tablecrate.FPfavourites", 20 << 30, True),
        ("Tablecrate.userratings", 300 << 20, True),
        ("Tablecrate.userdat", 3 << 30, True),
        ("Tablecrate.FPuserdat", 3 << 30, True),
        ("Tablecrate.matches", 2 << 30, True),
        ("Tablecrate.dat", 2 << 30, False),
        ("Tablecrate.FPdat", 2 << 30, False),
        ("Tablecrate1.ini", 1 << 30, False),
        ("TablecrateConfigs.ini", 1 << 30, True),  # not read by a scan of a configuration
    ]
    for name, size, rows_expected in cases:
        program, user = collection(base, user_lines=10, new_tables=0)
        path = program + name
        start = read(path) or b"302\r\n"
        write(path, start)
        os.truncate(path, size)
        import resource
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        status, o, e = run(["--program-dir", program, "scan"])
        rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        rows = o.count(b"\n")
        named = path.encode() in e
        what = f"{name} of {size >> 20} MB"
        if crashed(status, e):
            out.add(what, "crash")
        elif status == "hang":
            out.add(what, "hang")
        elif not named and not (name == "TablecrateConfigs.ini" and status == 0 and rows == 2):
            out.add(what, "wrong-success", "not named")
        elif rows_expected and rows != 2:
            out.add(what, "wrong-success", f"{rows} rows, status {status}")
        elif not rows_expected and status == 0:
            out.add(what, "wrong-success", "exit 0")
        elif rss > 512 * 1024 and rss > before:
            out.add(what, "wrong-success", f"{rss >> 10} MB of memory")
        else:
            out.add(what, "sound")


def in_namespace_with_tmpfs(fn):
    """Runs fn(mount_point) in a child with a mount namespace of its own and a 4 MB tmpfs."""
    r, w = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(r)
        try:
            import ctypes
            if ctypes.CDLL(None, use_errno=True).unshare(0x00020000) != 0:  # CLONE_NEWNS
                raise OSError(ctypes.get_errno(), "unshare")
            subprocess.run(["mount", "--make-rprivate", "/"], check=True)
            mnt = tempfile.mkdtemp()
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", mnt], check=True)
            result = fn(mnt)
        except Exception as exc:  # noqa: BLE001
            result = ("crash", f"set-up failed: {exc}")
        os.write(w, json.dumps(result).encode())
        os._exit(0)
    os.close(w)
    data = b""
    while chunk := os.read(r, 65536):
        data += chunk
    os.waitpid(pid, 0)
    return json.loads(data)


def failures_named(base, out):
    # full disk and read-only program directory
    for kind in ("full disk", "read-only"):
        for new_tables in (0, 3):
            def scenario(mnt, kind=kind, new_tables=new_tables):
                program, user = collection(mnt, user_lines=2000, new_tables=new_tables)
                status0, _, _ = (0, b"", b"")
                if kind == "full disk":
                    with open(mnt + "/filler", "wb", buffering=0) as f:
                        try:
                            while True:
                                f.write(b"x" * 4096)
                                f.flush()
                        except OSError:
                            pass
                    try:
                        with open(mnt + "/filler", "ab", buffering=0) as f:
                            while True:
                                f.write(b"x")
                                f.flush()
                    except OSError:
                        pass
                else:
                    subprocess.run(["mount", "-o", "remount,ro", mnt], check=True)
                status, o, e = run(["--program-dir", program, "scan"])
                lost = user_lost(program, user)
                need_user = new_tables > 0
                named_user = (program + "Tablecrate.userdat").encode() in e
                named_cache = (program + "Tablecrate.matches").encode() in e
                if crashed(status, e):
                    return ("crash", "")
                if status == "hang":
                    return ("hang", "")
                if lost:
                    return ("lost", f"{lost} lines")
                if status == 0 or not named_cache or (need_user and not named_user):
                    return ("wrong-success", f"status {status} user named {named_user} cache named {named_cache}")
                return ("sound", "")
            verdict, detail = in_namespace_with_tmpfs(scenario)
            out.add(f"scan on a {kind}, {new_tables} new tables", verdict, detail)
    # the lock wait runs out
    import fcntl
    program, user = collection(base)
    fd = os.open(program + "Tablecrate.lock", os.O_RDWR | os.O_CREAT, 0o644)
    fcntl.flock(fd, fcntl.LOCK_EX)
    status, o, e = run(["--program-dir", program, "--lock-wait", "1", "scan"])
    os.close(fd)
    says_not = f"\"{program}Tablecrate.userdat\" was not written".encode() in e
    says_written = b"Written all the same" in e and b"Tablecrate.matches" in e
    lying = b"nothing was changed" in e
    if crashed(status, e):
        out.add("lock wait runs out", "crash")
    elif status == 0 or not says_not or not says_written or lying:
        out.add("lock wait runs out", "wrong-success", e.decode("latin-1")[-300:])
    else:
        out.add("lock wait runs out", "sound")
    # configured table directories that cannot be read
    for what in ("missing", "a file", "no permission (as nobody)", "dangling link"):
        program, _ = collection(base, user_lines=0, new_tables=0)
        bad = program + "bad/"
        if what == "a file":
            write(program + "bad", "x")
        elif what.startswith("no permission"):
            os.mkdir(bad, 0o700)
            open_to_everyone(program)
            os.chmod(bad, 0o700)
        elif what == "dangling link":
            os.symlink("/nonexistent/dir", program + "bad")
        write(program + "Tablecrate1.ini", config_text(program, [bad, program + "tables/"]))
        if what.startswith("no permission"):
            os.chmod(program + "Tablecrate1.ini", 0o666)
        status, o, e = run(["--program-dir", program, "scan"], as_nobody=what.startswith("no permission"))
        named = bad.rstrip("/").encode() in e
        if crashed(status, e):
            out.add(f"table directory {what}", "crash")
        elif status == 0 or not named or o.count(b"\n") != 2:
            out.add(f"table directory {what}", "wrong-success", f"status {status} named {named}")
        else:
            out.add(f"table directory {what}", "sound")
    # imports killed at random moments: the pair stays a pair
    program, _ = collection(base, user_lines=0, new_tables=0)

    def vps(version, games):
        return json.dumps([{"id": f"g{i}", "name": f"Game {i}", "manufacturer": "Bally", "year": 1990,
                            "tableFiles": [{"id": f"v{i}", "tableFormat": "VPX", "version": version},
                                           {"id": f"f{i}", "tableFormat": "FP", "version": version}]}
                           for i in range(games)])
    write(program + "a.json", vps("A", 20000))
    write(program + "b.json", vps("B", 20000))
    run(["--program-dir", program, "import-vps", program + "a.json"])
    pairs = {}
    for which in ("a", "b"):
        run(["--program-dir", program, "import-vps", program + f"{which}.json"])
        pairs[which] = (read(program + "Tablecrate.dat"), read(program + "Tablecrate.FPdat"))
    rnd = random.Random(6)
    # the time an import takes, to kill within it
    start = time.monotonic()
    run(["--program-dir", program, "import-vps", program + "a.json"])
    took = time.monotonic() - start
    for i in range(120):
        which = "b" if i % 2 == 0 else "a"
        p = subprocess.Popen([CLI, "--program-dir", program, "import-vps", program + f"{which}.json"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rnd.uniform(0.5, 1.0) * took)
        p.send_signal(signal.SIGKILL)
        p.wait()
        status, o, e = run(["--program-dir", program, "stats"])  # the next start
        pair = (read(program + "Tablecrate.dat"), read(program + "Tablecrate.FPdat"))
        name = f"import killed #{i}"
        if crashed(status, e):
            out.add(name, "crash")
        elif pair not in (pairs["a"], pairs["b"]):
            out.add(name, "lost", "a mixed pair of databases")
        else:
            out.add(name, "sound")


CATEGORIES = {
    "locks": locks,
    "long-names": long_names,
    "damaged-configs": damaged_configs,
    "huge-files": huge_files,
    "failures-named": failures_named,
}


def main():
    chosen = sys.argv[2:] or list(CATEGORIES)
    base = tempfile.mkdtemp(prefix="tablecrate-attack-", dir="/tmp")
    os.chmod(base, 0o755)
    print(f"{'category':18} tried sound crash hang lost wrong-success")
    try:
        for name in chosen:
            out = Outcome()
            CATEGORIES[name](base, out)
            c = out.counts
            print(f"{name:18} {c['tried']:5} {c['sound']:5} {c['crash']:5} {c['hang']:4} {c['lost']:4} "
                  f"{c['wrong-success']:13}", flush=True)
            for line in out.bad:
                print("    " + line, flush=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()
