"""Memory, processor time and processors of a program together with its
descendants (the web view's own processes), read from /proc and the
processes' clocks."""
import os
import time


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    # The command name may hold blanks and parentheses: fields follow the last ")".
    return text[text.rindex(")") + 2:].split()


def tree(root):
    """The root's pid and those of all its living descendants."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            parent = int(_stat_fields(name)[1])
        except (OSError, ValueError):
            continue
        children.setdefault(parent, []).append(int(name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def memory(pids):
    """Summed RSS and PSS in MiB, from smaps_rollup."""
    total = {"Rss": 0, "Pss": 0}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    key, _, rest = line.partition(":")
                    if key in total:
                        total[key] += int(rest.split()[0])
        except OSError:
            continue
    return total["Rss"] / 1024, total["Pss"] / 1024


def processor_nanoseconds(pids):
    """Time spent on a processor so far, summed over the processes, from
    each one's processor-time clock: the scheduler's own nanosecond count
    (sum_exec_runtime) of all its threads, those already ended included."""
    total = 0
    for pid in pids:
        # The clock of process `pid` as clock_getcpuclockid gives it:
        # CPUCLOCK_SCHED of the whole thread group.
        try:
            total += time.clock_gettime_ns(((~pid) << 3) | 2)
        except OSError:
            continue  # the process has ended
    return total


def threads(pid):
    """The ids of a process's threads, its main thread first."""
    try:
        others = sorted(int(t) for t in os.listdir(f"/proc/{pid}/task") if int(t) != pid)
    except OSError:
        return []
    return [pid] + others


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def pin(pids, layout):
    """Puts the threads of each process where `layout` says: layout(index of
    the process in a fixed order, is main thread) gives a set of processors.
    The order is the program first, then its web view's processes by name,
    so that two programs of the same make-up are laid out alike."""
    program, helpers = pids[0], sorted(pids[1:], key=lambda p: (command_name(p), p))
    for index, pid in enumerate([program] + helpers):
        for tid in threads(pid):
            try:
                os.sched_setaffinity(tid, layout(index, tid == pid))
            except OSError:
                pass  # the thread has ended


def escaped(pids, cpus):
    """The (pid, thread id, processors) of every thread of the processes
    that may run on a processor outside `cpus`."""
    found = []
    for pid in pids:
        for tid in threads(pid):
            try:
                allowed = os.sched_getaffinity(tid)
            except OSError:
                continue  # the thread has ended
            if not allowed <= cpus:
                found.append((pid, tid, sorted(allowed)))
    return found
