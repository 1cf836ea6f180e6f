# pace.py BYTES_PER_SECOND FILE: copies standard input to FILE no faster than the rate,
# as a sound card would take it.
import sys
import time

rate = int(sys.argv[1])
start = time.monotonic()
written = 0
with open(sys.argv[2], "wb") as out:
    while chunk := sys.stdin.buffer.read(4096):
        out.write(chunk)
        out.flush()
        written += len(chunk)
        ahead = written / rate - (time.monotonic() - start)
        if ahead > 0.05:
            time.sleep(ahead - 0.05)
