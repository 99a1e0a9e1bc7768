"""The window's sound as SDL's disk audio driver writes it (48 kHz mono 16-bit), read from a pipe
with the time each piece arrived, so that a stretch of sound can be found from the moment of a
key, and a way to tell speech from the square wave of the tunes.

  sound_capture.py record FIFO RAW TIMES    keep what comes through FIFO, and when
  sound_capture.py speechless RAW           fail if any of RAW sounds like speech
  sound_capture.py spoken RAW               fail unless a tenth of a second of RAW sounds like speech
  sound_capture.py speech RAW TIMES EVENTS  check the speech after each event (see check_speech)

A square wave, ducked or not, sits at one level but for its short edges and ramps: in a window of
10 ms that it fills, few of its samples are under half its peak. Speech spreads over every level, so
a window where many are is speech, whatever tune sounds under it.
"""
import os
import struct
import sys
import time

RATE = 48000
WINDOW = 480  # 10 ms


def record(fifo, raw_path, times_path):
    source = os.open(fifo, os.O_RDONLY)
    raw = os.open(raw_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    times = os.open(times_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    total = 0
    while True:
        data = os.read(source, 1 << 16)
        if not data:
            return
        os.write(raw, data)
        total += len(data)
        # The pieces come as the device's buffers are made: the time is the last sample's.
        os.write(times, b"%.6f %d\n" % (time.time(), total))


def load(raw_path):
    data = open(raw_path, "rb").read()
    return struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])


def speech_like(samples, start):
    window = samples[start:start + WINDOW]
    peak = max(abs(s) for s in window)
    if peak < 300:
        return False
    # A note that starts or ends in the window leaves a stretch of silence in it; speech, while
    # it sounds, hardly rests for even a sixth of a millisecond.
    quiet = 0
    for s in window:
        quiet = quiet + 1 if abs(s) < 50 else 0
        if quiet >= 8:
            return False
    low = sum(1 for s in window if abs(s) < peak / 2)
    return low > 0.3 * len(window)


def speech_windows(samples, first=0, last=None):
    last = len(samples) if last is None else min(last, len(samples))
    return [start for start in range(first, last - WINDOW + 1, WINDOW)
            if speech_like(samples, start)]


def arrival_times(times_path):
    """(time, sample count so far) for every piece read."""
    pieces = []
    for line in open(times_path):
        moment, total = line.split()
        pieces.append((float(moment), int(total) // 2))
    return pieces


def samples_between(pieces, begin, end):
    """The samples that arrived from `begin` to `end` (wall-clock seconds)."""
    first = next((count for moment, count in reversed(pieces) if moment < begin), 0)
    last = next((count for moment, count in reversed(pieces) if moment <= end), 0)
    return first, last


def moment_of(pieces, sample):
    return next(moment for moment, count in pieces if count > sample)


def check_speech(raw_path, times_path, events_path):
    """EVENTS: one line per key sent, "NAME TIME SECONDS": within SECONDS after TIME there must be
    speech; with a fourth field LONGEST, the speech that follows must last at most LONGEST
    seconds (only the newest of a burst of requests is said). Prints the key -> speech times."""
    samples = load(raw_path)
    pieces = arrival_times(times_path)
    ok = True
    for line in open(events_path):
        fields = line.split()
        name, moment, span = fields[0], float(fields[1]), float(fields[2])
        first, last = samples_between(pieces, moment, moment + span)
        found = speech_windows(samples, first, last)
        if not found:
            print("%s: no speech in the %.1f s after the key" % (name, span))
            ok = False
            continue
        # The buffer that held the first speech left for the device at most one buffer earlier
        # than it arrived here.
        heard = moment_of(pieces, found[0]) - moment
        length = (found[-1] + WINDOW - found[0]) / RATE
        print("%s: speech %.0f ms after the key, lasting %.2f s" % (name, heard * 1000, length))
        if len(fields) > 3 and length > float(fields[3]):
            print("%s: the speech lasts longer than the newest word alone (%.2f s)"
                  % (name, float(fields[3])))
            ok = False
    return ok


def main():
    command = sys.argv[1]
    if command == "record":
        record(*sys.argv[2:5])
    elif command == "speechless":
        found = speech_windows(load(sys.argv[2]))
        print("windows of 10 ms that sound like speech: %d" % len(found))
        sys.exit(1 if found else 0)
    elif command == "spoken":
        found = speech_windows(load(sys.argv[2]))
        print("windows of 10 ms that sound like speech: %d" % len(found))
        sys.exit(0 if len(found) >= 10 else 1)
    elif command == "speech":
        sys.exit(0 if check_speech(*sys.argv[2:5]) else 1)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
