#!/usr/bin/env python3
"""How loud a recording is, as a phone mix is judged: integrated loudness (EBU R128, LUFS), true
peak (dBTP), the correlation of its two channels (1 is mono, 0 unrelated, below 0 cancels when
summed to mono) and how much quieter its mono sum is than the channels themselves.

    tools/loudness.py FILE.wav [FILE.wav ...]

One line a file. Loudness and true peak come from ffmpeg's ebur128 filter; the correlation is
computed here from the 16-bit samples. Record a level with
    nilo --headless --level 5 --autoplay --audio-out level1.wav
"""
import array
import math
import re
import subprocess
import sys
import wave


def ebur128(path):
    """(integrated LUFS, true peak dBTP) of the file, as ffmpeg measures them."""
    run = subprocess.run(
        ["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"],
        capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(run.stderr.strip().splitlines()[-1] if run.stderr.strip() else "ffmpeg failed")
    summary = run.stderr[run.stderr.rfind("Summary:"):]
    integrated = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if not integrated or not peak:
        raise RuntimeError("ffmpeg printed no loudness summary")
    return float(integrated.group(1)), float(peak.group(1))


def channels(path):
    """The left and right 16-bit samples of a stereo WAV (a mono file answers the same list twice)."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise RuntimeError("not a 16-bit WAV")
        samples = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        if w.getnchannels() == 1:
            return samples, samples
        if w.getnchannels() != 2:
            raise RuntimeError("%d channels; expected 1 or 2" % w.getnchannels())
        return samples[0::2], samples[1::2]


def correlation_and_mono_loss(left, right):
    """Pearson correlation of the channels, and the mono sum's energy against the two channels' in dB
    (0 for identical channels, -3 for unrelated ones, far below for channels that cancel)."""
    n = len(left)
    if n == 0:
        return float("nan"), float("nan")
    sl, sr = sum(left), sum(right)
    sll = sum(map(lambda a: a * a, left))
    srr = sum(map(lambda a: a * a, right))
    slr = sum(map(lambda a, b: a * b, left, right))
    cov = slr - sl * sr / n
    vl, vr = sll - sl * sl / n, srr - sr * sr / n
    corr = cov / math.sqrt(vl * vr) if vl > 0 and vr > 0 else float("nan")
    # Mono sum (L+R)/2 against the mean of the channels' energies.
    mono = (sll + srr + 2 * slr) / 4
    stereo = (sll + srr) / 2
    loss = 10 * math.log10(mono / stereo) if mono > 0 and stereo > 0 else float("nan")
    return corr, loss


def main(paths):
    if not paths or paths[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if paths else 2
    print("%-28s %9s %9s %12s %10s" % ("file", "LUFS", "dBTP", "correlation", "mono dB"))
    status = 0
    for path in paths:
        try:
            lufs, peak = ebur128(path)
            corr, loss = correlation_and_mono_loss(*channels(path))
        except (OSError, RuntimeError, wave.Error, EOFError) as e:
            print("loudness.py: %s: %s" % (path, e), file=sys.stderr)
            status = 1
            continue
        print("%-28s %9.1f %9.1f %12.3f %10.2f" % (path.rsplit("/", 1)[-1], lufs, peak, corr, loss))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
