#!/usr/bin/python3
"""Runs whole commands in turn, round after round, and prints the median wall time and peak
memory of each and its ratio to the first: on a shared machine the load then weighs on every
command alike. Usage: interleave.py ROUNDS 'COMMAND' 'COMMAND' ...  (split with shlex, no shell)"""
import os
import shlex
import statistics
import sys
import time


def run(argv):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        fd = os.open(os.devnull, os.O_WRONLY)
        os.dup2(fd, 1)
        os.dup2(fd, 2)
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {shlex.join(argv)}")
    return wall, usage.ru_maxrss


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
