#!/usr/bin/python3
"""Runs whole commands in turn, round after round, and prints the median wall time and peak
memory of each and its ratio to the first: on a shared machine the load then weighs on every
command alike. Usage: interleave.py ROUNDS 'COMMAND' 'COMMAND' ...  (split with shlex, no shell)

A command whose result is there before it ends (a window painted) may time itself: it finds the
moment it was started in INTERLEAVE_START_NS (CLOCK_MONOTONIC, taken just before the fork) and
prints a line "interleave-time: X ms"; that time then counts instead of its wall time."""
import os
import shlex
import re
import statistics
import sys
import tempfile
import time

OWN_TIME = re.compile(rb"^interleave-time: ([0-9.]+) ms$", re.M)


def run(argv):
    with tempfile.TemporaryFile() as out:
        start = time.perf_counter()
        os.environ["INTERLEAVE_START_NS"] = str(time.monotonic_ns())
        pid = os.fork()
        if pid == 0:
            fd = os.open(os.devnull, os.O_WRONLY)
            os.dup2(out.fileno(), 1)
            os.dup2(fd, 2)
            try:
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"failed: {shlex.join(argv)}")
        out.seek(0)
        own = OWN_TIME.search(out.read())
    return (float(own.group(1)) / 1000 if own else wall), usage.ru_maxrss


def main():
    rounds = int(sys.argv[1])
    commands = [shlex.split(c) for c in sys.argv[2:]]
    for argv in commands:   # warm-up round
        run(argv)
    walls = [[] for _ in commands]
    peaks = [[] for _ in commands]
    for _ in range(rounds):
        for k, argv in enumerate(commands):
            wall, peak = run(argv)
            walls[k].append(wall)
            peaks[k].append(peak)
    first = statistics.median(walls[0])
    print(f"{rounds} rounds, load average {os.getloadavg()[0]:.1f}")
    for k, argv in enumerate(commands):
        m = statistics.median(walls[k])
        print(f"{m * 1000:9.1f} ms  {max(peaks[k]) / 1024:8.1f} MiB  {m / first:6.2f} x  {shlex.join(argv)}")


if __name__ == "__main__":
    main()
