#!/usr/bin/env python3
"""One timed run of a command under /usr/bin/time -v: appends "wall-seconds
cpu-seconds peak-KB" to TIMES. Wall time from just before the start to the
end; CPU time (user + system, of the command and everything it waited for)
from wait4; the peak resident set from /usr/bin/time's report. The command's
output goes to OUT, its messages to ERR.

    measure.py TIMES OUT ERR COMMAND...
"""
import os
import re
import sys
import tempfile
import time


def main(arguments):
    if len(arguments) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    times, out, err, command = arguments[0], arguments[1], arguments[2], arguments[3:]
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        with open(out, "wb") as stdout, open(err, "wb") as stderr:
            start = time.perf_counter()
            pid = os.fork()
            if pid == 0:
                os.dup2(stdout.fileno(), 1)
                os.dup2(stderr.fileno(), 2)
                try:
                    os.execvp("/usr/bin/time", ["/usr/bin/time", "-v", "-o", report.name, *command])
                finally:
                    os._exit(127)
            _, status, usage = os.wait4(pid, 0)
            wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.stderr.write(open(err, errors="replace").read())
            print(f"measure: {' '.join(command)} failed", file=sys.stderr)
            return 1
        peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report.read())
    with open(times, "a") as f:
        f.write(f"{wall:.6f} {usage.ru_utime + usage.ru_stime:.6f} {peak.group(1) if peak else 0}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
