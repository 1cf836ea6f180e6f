# device.py levels|sounds FILE: measures what the sound device received, unsigned
# 16-bit stereo at 44100 Hz (see sound.bash).
#   levels: "PEAK_DBFS RMS_DBFS FULL_SCALE_SAMPLES SECONDS": the highest peak of either
#           channel, the level over both, and how many samples sit at full scale.
#   sounds: "PEAK_DBFS COUNT" of the sounds in it, each sound a stretch between
#           silences of 20 ms or more: the median of their peaks, and how many there
#           were.  Where sounds overlap the mix peaks higher than either of them; the
#           median is the level one sound reaches.
import array
import math
import statistics
import sys

RATE = 44100


def read_samples(path):
    samples = array.array("H")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def dbfs(value):
    return 20 * math.log10(value / 32768) if value > 0 else float("-inf")


def levels(samples):
    if not samples:
        return "-inf -inf 0 0.0"
    peak = max(max(samples) - 32768, 32768 - min(samples))
    square = sum((s - 32768) ** 2 for s in samples) / len(samples)
    full = samples.count(0) + samples.count(65535)
    return f"{dbfs(peak):.2f} {dbfs(math.sqrt(square)):.2f} {full} {len(samples) / 2 / RATE:.1f}"


def sounds(samples):
    gap = 2 * RATE // 50
    peaks, peak, quiet = [], 0, 0
    for s in samples:
        level = abs(s - 32768)
        if level == 0:
            quiet += 1
            if quiet == gap and peak > 0:
                peaks.append(peak)
                peak = 0
        else:
            quiet = 0
            peak = max(peak, level)
    if peak > 0:
        peaks.append(peak)
    if not peaks:
        return "-inf 0"
    return f"{dbfs(statistics.median(peaks)):.2f} {len(peaks)}"


if __name__ == "__main__":
    measure = {"levels": levels, "sounds": sounds}[sys.argv[1]]
    print(measure(read_samples(sys.argv[2])))
