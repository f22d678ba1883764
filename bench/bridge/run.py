#!/usr/bin/env python3
"""The bridge benchmark: the shell's loopback test build against the bare
web-view window, both on the same bench page under one virtual display.
Every round starts both, one after the other, reads their idle memory and
processor time, then has the two pages take each measure's batches by turns.
Both programs run alike: confined to the same processors (--cpus, --cores),
or on all of them, with their threads laid out alike on a machine of eight
or more. Prints every figure as shell / bare: the ratios of the rounds (min,
median, max), each round's the median of its pairs of batches, and the
medians of the figures themselves.

    run.py PROGRAMS_JSON [--cpus LIST | --cores N] [--rounds N] [--only MEASURE ...]
           [--figures PATH] [--no-pin]

PROGRAMS_JSON is written by the build (bench/bridge/programs.json in the
build folder); scripts/bench.sh builds and runs it all.
"""
import argparse
import json
import math
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_server import BenchServer  # noqa: E402
import process_tree  # noqa: E402

# How long the pages rest after load before their memory is read.
SETTLE_SECONDS = 3
# The windows in which the processor time of the pages at rest is counted,
# (figure, from, to) in seconds after the later program's page has started,
# one after the other: the first holds the collections of each page's
# start-up garbage (the web view's collector runs them on a timer, here 10
# to 35 s after load, the sooner the more the page allocated), the second
# only what wakes a program unasked.
IDLE_WINDOWS = [("idle_cpu", SETTLE_SECONDS, 43), ("idle_cpu_settled", 43, 63)]
# Generous: four other builds may share the machine.
REPORT_TIMEOUT = 300

# (key, what, unit, factor from the page's or the driver's figure to the unit)
FIGURES = [
    ("startup_load", "start-up to load event", "ms", 1),
    ("startup_first_call", "start-up to first answered call", "ms", 1),
    ("idle_rss", "idle memory, RSS", "MiB", 1),
    ("idle_pss", "idle memory, PSS", "MiB", 1),
    *((key, f"idle CPU per 10 s, {start}-{end} s after load", "ms", 1) for key, start, end in IDLE_WINDOWS),
    ("small_call", "small call, scheme road", "µs", 1000),
    ("message_small_call", "small call, message road", "µs", 1000),
    ("burst", "1,000 concurrent calls", "ms", 1),
    ("json_up_back", "1 MiB JSON up and back", "ms", 1),
    ("json_up", "1 MiB JSON up only", "ms", 1),
    ("message_json_up_back", "1 MiB JSON, message road", "ms", 1),
    ("bytes_up", "1 MiB bytes up", "ms", 1),
    ("bytes_down", "1 MiB bytes down", "ms", 1),
    ("event_small", "one small event, in turn", "µs", 1000),
    ("event_burst", "1,000 events at once", "ms", 1),
    ("event_large", "one 1 MiB event", "ms", 1),
]


# The measures of each road, in turn; the page prepares what a road's
# measures send before the first of them.
SCHEME_ROAD = ["small_call", "burst", "json_up_back", "json_up", "bytes_up", "bytes_down",
               "event_small", "event_burst", "event_large"]
MESSAGE_ROAD = ["message_small_call", "message_json_up_back"]
# Timed batches of each measure per program and round, taken by turns.
BATCHES = 6


class Layout:
    """Where the threads of both programs run, alike for both: each process's
    main thread on a processor of its own, the program's and the web
    process's other threads on a pair each, so that the scheduler's choices,
    which differ from one start to the next, do not fall on one program's
    figures alone. Laid out again before every measure, for the threads
    started since."""

    def __init__(self, cpus):
        self.mains, self.others = cpus[1:4], [set(cpus[4:6]), set(cpus[6:8])]

    @staticmethod
    def of_machine():
        """The layout, or None on a machine of fewer than eight processors."""
        cpus = sorted(os.sched_getaffinity(0))
        return Layout(cpus) if len(cpus) >= 8 else None

    def where(self, index, main):
        index = min(index, len(self.mains) - 1)
        return {self.mains[index]} if main else self.others[min(index, 1)]

    def command(self, command):
        return command

    def keep(self, pids):
        process_tree.pin(pids, self.where)

    def describe(self):
        return f"all {len(os.sched_getaffinity(0))}, threads laid out alike"


class Confinement:
    """Both programs on the same processors only, and every process and
    thread they start: the affinity is set before the program runs, and
    its children and threads inherit it. Checked before every measure."""

    def __init__(self, cpus):
        self.cpus = frozenset(cpus)

    def command(self, command):
        return ["taskset", "--cpu-list", cpu_list(self.cpus)] + command

    def keep(self, pids):
        outside = process_tree.escaped(pids, self.cpus)
        if outside:
            raise RuntimeError(f"threads left processors {cpu_list(self.cpus)}: {outside}")

    def describe(self):
        return f"{cpu_list(self.cpus)} only ({len(self.cpus)} of {len(os.sched_getaffinity(0))})"


class Unplaced:
    """Both programs on all processors, their threads where the scheduler
    puts them."""

    def command(self, command):
        return command

    def keep(self, pids):
        pass

    def describe(self):
        return f"all {len(os.sched_getaffinity(0))}, threads where the scheduler puts them"


def cpu_list(cpus):
    return ",".join(str(cpu) for cpu in sorted(cpus))


def read_cpu_list(text):
    """"0,1" or "0-3,6": the processors named."""
    cpus = set()
    for part in text.split(","):
        first, dash, last = part.strip().partition("-")
        last = last if dash else first
        if not first.isdigit() or not last.isdigit() or int(last) < int(first):
            raise ValueError(f"not a processor list: {text!r}")
        cpus.update(range(int(first), int(last) + 1))
    return cpus


def placement_of(options, parser):
    available = os.sched_getaffinity(0)
    if options.cpus is not None:
        try:
            cpus = read_cpu_list(options.cpus)
        except ValueError as failure:
            parser.error(str(failure))
        if not cpus <= available:
            parser.error(f"--cpus {options.cpus}: this process may run on {cpu_list(available)} only")
        return Confinement(cpus)
    if options.cores is not None:
        if not 1 <= options.cores <= len(available):
            parser.error(f"--cores must be from 1 to {len(available)}")
        return Confinement(sorted(available)[:options.cores])
    layout = None if options.no_pin else Layout.of_machine()
    return layout or Unplaced()


def shell_environment(front_end_url):
    # The shell's test build opens the front end it is told of.
    return {"VELMORA_TEST_FRONT_END_URL": front_end_url}


def display_environment(display):
    env = {
        "DISPLAY": display,
        "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
        "LIBGL_ALWAYS_SOFTWARE": "1",
        "GDK_BACKEND": "x11",
        "NO_AT_BRIDGE": "1",
    }
    if os.geteuid() == 0:
        # The web process sandbox cannot run as root.
        env["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
    return env


class VirtualDisplay:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "3840x1080x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class Program:
    """One program on the bench page, with browsing data and caches of its own."""

    def __init__(self, kind, programs, server, display, placement):
        self.kind = kind
        self.server = server
        self.scratch = tempfile.mkdtemp(prefix=f"bridge-bench-{kind}-")
        env = dict(os.environ)
        env.update(display_environment(display))
        for name in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            env[name] = os.path.join(self.scratch, name.lower())
        if kind == "shell":
            command = [programs["shell"]]
            env.update(shell_environment(server.address))
        else:
            command = [programs["bare"], server.address + "?program=bare"]
        server.forget(kind)
        self.errors = open(os.path.join(self.scratch, "stderr"), "w+")
        self.placement = placement
        self.started_at = time.time()
        # taskset, where it comes first, starts the program in its own process.
        self.process = subprocess.Popen(placement.command(command), env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.descendants = []

    def report(self, name):
        try:
            return json.loads(self.server.report(self.kind, name, REPORT_TIMEOUT))
        except Exception as failure:
            self.errors.seek(0)
            raise RuntimeError(f"{self.kind}: {failure}\n{self.errors.read()[-4000:]}") from failure

    def start_up(self):
        """Waits for the page to start; the start-up figures in ms."""
        started = self.report("started")
        self.descendants = process_tree.tree(self.process.pid)[1:]
        return {
            "startup_load": started["loadAt"] - self.started_at * 1000,
            "startup_first_call": started["firstCallAt"] - self.started_at * 1000,
        }

    def order(self, what):
        """Has the page do `what` and returns its answer."""
        self.server.order(self.kind, what)
        return self.report(what)

    def keep_placed(self):
        self.placement.keep(self.pids())

    def pids(self):
        return process_tree.tree(self.process.pid)

    def stop(self):
        self.descendants = list(set(self.descendants) | set(self.pids()[1:]))
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        # The web view's processes end with their program; any that lingers
        # is ended by its id.
        deadline = time.monotonic() + 10
        for pid in self.descendants:
            while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
                time.sleep(0.05)
            if os.path.exists(f"/proc/{pid}"):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.errors.close()
        shutil.rmtree(self.scratch, ignore_errors=True)


def batches_by_turns(running, what, first):
    """Each program warms up on `what`, then both take its timed batches by
    turns, the one that goes first changing every pair (ABBA...), so that a
    change in the machine's load falls on both alike. Gives the ratio of each
    pair and each program's batches."""
    for kind in first:
        # Threads started since the last measure are placed too.
        running[kind].keep_placed()
        running[kind].order(f"warm-{what}")
    times = {kind: [] for kind in first}
    for index in range(BATCHES):
        for kind in (first if index % 2 == 0 else first[::-1]):
            times[kind].append(running[kind].order(what))
    ratios = [s / b for s, b in zip(times["shell"], times["bare"]) if b > 0]
    return ratios, times


def run_round(number, programs, server, display, placement, only):
    """Both programs at once: start-up and idle figures one after the other,
    then every measure by turns (see batches_by_turns). A round's figure for
    a measure is the median of its pair ratios, and of each program's
    batches."""
    first = ("shell", "bare") if number % 2 == 0 else ("bare", "shell")
    running = {}
    figures = {"shell": {}, "bare": {}, "ratio": {}, "batches": {}}
    try:
        # One start-up at a time: the other program is not there yet or idle.
        for kind in first:
            running[kind] = Program(kind, programs, server, display, placement)
            figures[kind].update(running[kind].start_up())
        started_at = time.monotonic()
        time.sleep(SETTLE_SECONDS)
        pids = {kind: program.pids() for kind, program in running.items()}
        for kind in first:
            running[kind].keep_placed()
            figures[kind]["idle_rss"], figures[kind]["idle_pss"] = process_tree.memory(pids[kind])
        for key, start, end in IDLE_WINDOWS:
            time.sleep(max(0, started_at + start - time.monotonic()))
            before = {kind: process_tree.processor_nanoseconds(pids[kind]) for kind in first}
            window_start = time.monotonic()
            time.sleep(max(0, started_at + end - window_start))
            seconds = time.monotonic() - window_start
            for kind in first:
                spent = process_tree.processor_nanoseconds(pids[kind]) - before[kind]
                figures[kind][key] = spent / 1e6 * 10 / seconds
        for road, measures in (("scheme", SCHEME_ROAD), ("message", MESSAGE_ROAD)):
            measures = [what for what in measures if not only or what in only]
            if not measures:
                continue
            for kind in first:
                if road == "message":
                    server.order(kind, "message road")  # the page leaves: nothing to wait for
                running[kind].order("prepare")
            for what in measures:
                ratios, times = batches_by_turns(running, what, first)
                figures["ratio"][what] = statistics.median(ratios)
                figures["batches"][what] = times
                for kind in first:
                    figures[kind][what] = statistics.median(times[kind])
    finally:
        for program in running.values():
            program.stop()
    return figures


def warm_up(programs, server, display, placement):
    """Starts each program once, untimed, so that neither meets a cold file
    cache in its first round."""
    for kind in ("shell", "bare"):
        program = Program(kind, programs, server, display, placement)
        try:
            program.start_up()
        finally:
            program.stop()


def figure(value):
    return f"{value:10.0f}" if value >= 100 else f"{value:10.1f}" if value >= 10 else f"{value:10.2f}"


# Taken as the programs start, one after the other. The one that starts
# first in a round starts slower, whichever it is, and rounds take turns at
# going first: a pair of rounds, one of each order, gives one ratio, their
# geometric mean.
STARTED_ONE_AFTER_THE_OTHER = {"startup_load", "startup_first_call"}


def by_pairs_of_rounds(ratios):
    paired = [math.sqrt(a * b) for a, b in zip(ratios[0::2], ratios[1::2])]
    return paired + ratios[len(paired) * 2:]


def table(rounds, load_before, load_after, placement):
    lines = [
        f"bridge benchmark: shell / bare window, {len(rounds)} rounds of {BATCHES} batches by turns",
        f"processors of both programs: {placement.describe()}; the machine has {os.cpu_count()}",
        f"load average before {load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, "
        f"after {load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f}",
        "",
        f"{'measure':38} {'min':>6} {'median':>6} {'max':>6}   {'shell':>10} {'bare':>10}  unit",
    ]
    for key, what, unit, factor in FIGURES:
        if key not in rounds[0]["shell"]:
            continue
        shell = [r["shell"][key] * factor for r in rounds]
        bare = [r["bare"][key] * factor for r in rounds]
        if key in rounds[0]["ratio"]:
            ratios = sorted(r["ratio"][key] for r in rounds)
        elif key in STARTED_ONE_AFTER_THE_OTHER:
            ratios = sorted(by_pairs_of_rounds([s / b for s, b in zip(shell, bare) if b > 0]))
        else:
            ratios = sorted(s / b for s, b in zip(shell, bare) if b > 0)
        if ratios:
            spread = f"{ratios[0]:6.2f} {statistics.median(ratios):6.2f} {ratios[-1]:6.2f}"
        else:
            spread = f"{'-':>6} {'-':>6} {'-':>6}"
        lines.append(f"{what:38} {spread}   {figure(statistics.median(shell))} {figure(statistics.median(bare))}  {unit}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", help="programs.json from the benchmark build")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--cpus", metavar="LIST",
                       help="confine both programs to these processors, e.g. 0,1 or 0-3")
    where.add_argument("--cores", type=int, metavar="N",
                       help="confine both programs to the first N processors this driver may use")
    parser.add_argument("--rounds", type=int, default=8, help="rounds, each running both programs (default 8)")
    parser.add_argument("--only", nargs="+", choices=SCHEME_ROAD + MESSAGE_ROAD, metavar="MEASURE",
                        help="take only these measures (start-up and idle figures are always taken)")
    parser.add_argument("--figures", metavar="PATH", help="also write every round's figures to PATH, as JSON")
    parser.add_argument("--no-pin", action="store_true",
                        help="on all processors, leave the programs' threads where the scheduler puts them")
    options = parser.parse_args()
    if options.rounds < 1:
        parser.error("--rounds must be 1 or more")
    with open(options.programs) as f:
        programs = json.load(f)

    placement = placement_of(options, parser)
    load_before = os.getloadavg()
    display = VirtualDisplay()
    server = BenchServer(programs["page"])
    rounds = []
    try:
        warm_up(programs, server, display.name, placement)
        for number in range(options.rounds):
            rounds.append(run_round(number, programs, server, display.name, placement, options.only))
            print(f"round {number + 1}/{options.rounds} done", file=sys.stderr, flush=True)
    finally:
        server.close()
        display.close()
    print(table(rounds, load_before, os.getloadavg(), placement))
    if options.figures:
        with open(options.figures, "w") as f:
            json.dump(rounds, f, indent=1)


if __name__ == "__main__":
    main()
