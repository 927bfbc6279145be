"""tools/bake's own parts: the sentence rule it cuts texts by, its loudness meter, and the
levelling that brings every spoken track to one loudness under the peak ceiling."""
import array
import importlib.machinery
import importlib.util
import math
import os
import subprocess
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def load_bake():
    path = os.path.join(REPO, "tools", "bake")
    loader = importlib.machinery.SourceFileLoader("bake", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("bake", loader))
    loader.exec_module(module)
    return module


bake = load_bake()
RATE = 22050


def write_wav(path, samples, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(array.array("h", samples).tobytes())


def tone(seconds, frequency, amplitude, rate=RATE):
    return [round(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / rate))
            for i in range(int(seconds * rate))]


class SentenceRuleTest(unittest.TestCase):
    # The same cases as the player's own test of the rule (tests/app/SentenceRuleTest.cpp).
    CASES = [
        ("Hi. «Yes!» No.", [0, 4, 11]),
        ("Viņš iesaucas: „Pūt, vējiņi!“\nLai uzvarētu.", [0, 30]),
        ("She said “Stop.” Then went.", [0, 17]),
        ("He said \"Go.\" (Quietly.) Off.", [0, 14, 25]),
        ("  Lead. \n\n Next", [2, 11]),
        ("Wow?! Yes… no.\u00a0End", [0, 6, 11, 15]),
        ("Kas būtu, ja...? Tad 3.5 m. Beigas.", [0, 17, 28]),
        ("No space.“Here.", [0]),
        ("End.   ", [0]),
        ("", []),
        (" \n ", []),
    ]

    def test_cuts_at_end_marks_followed_by_closing_marks_and_spaces(self):
        for text, starts in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(bake.sentence_starts(text), starts)

    def test_sentences_are_spoken_without_the_spaces_after_them(self):
        self.assertEqual(bake.sentences(" „Pūt, vējiņi!“\n Lai.  "),
                         [(1, "„Pūt, vējiņi!“"), (17, "Lai.")])

    def test_the_rule_file_lists_every_mark_once_by_kind(self):
        rule = bake.read_sentence_rule()
        self.assertEqual(rule["end"], set(".!?…"))
        self.assertIn("\u201c", rule["close"])
        self.assertFalse(rule["end"] & rule["close"] or rule["close"] & rule["space"])


class LoudnessTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def path(self, name):
        return os.path.join(self.work.name, name)

    def test_a_sine_reads_as_bs1770_says_and_silence_is_gated_out(self):
        # A 997 Hz sine of peak A in one channel reads 20 log A - 3.01 LUFS.
        write_wav(self.path("sine.wav"), tone(4, 997, 0.25))
        expected = 20 * math.log10(0.25) - 3.01
        self.assertAlmostEqual(bake.loudness(self.path("sine.wav")), expected, delta=0.1)
        write_wav(self.path("gaps.wav"), tone(2, 997, 0.25) + [0] * (3 * RATE) +
                  tone(2, 997, 0.25))
        # Ungated, the 3 s of silence would pull it 2.4 dB down; the blocks across the edges
        # pull it a little.
        self.assertAlmostEqual(bake.loudness(self.path("gaps.wav")), expected, delta=0.5)
        write_wav(self.path("silence.wav"), [0] * RATE)
        self.assertEqual(bake.loudness(self.path("silence.wav")), -math.inf)

    def test_the_k_weighting_lifts_the_highs_and_cuts_the_lows(self):
        levels = {}
        for frequency in (30, 1000, 5000):
            write_wav(self.path(f"{frequency}.wav"), tone(3, frequency, 0.25))
            levels[frequency] = bake.loudness(self.path(f"{frequency}.wav"))
        self.assertAlmostEqual(levels[5000] - levels[1000], 3.3, delta=0.4)
        self.assertLess(levels[30], levels[1000] - 8)

    def test_a_quiet_peaky_track_comes_to_the_target_under_the_ceiling_and_in_time(self):
        # A quiet voice-like tone with sharp clicks far above it, a second of silence first:
        # the levelled track sits at the target, its peaks under the ceiling, and the sound
        # starts where it did (the cues stay right).
        body = tone(6, 220, 0.05)
        for at in range(RATE // 2, len(body), RATE // 3):
            body[at:at + 4] = [30000, -30000, 30000, -30000]
        write_wav(self.path("raw.wav"), [0] * RATE + body)
        bake.level_track(self.path("raw.wav"), self.path("track.ogg"), self.work.name)
        level = bake.loudness(self.path("track.ogg"))
        sample_peak, true_peak, flat = bake.peaks(self.path("track.ogg"))
        self.assertAlmostEqual(level, bake.LOUDNESS_TARGET, delta=bake.LOUDNESS_AIM + 0.05)
        self.assertLessEqual(max(sample_peak, true_peak), bake.PEAK_AIM)
        self.assertEqual(flat, 0)
        decoded = self.path("decoded.wav")
        subprocess.run(["sox", self.path("track.ogg"), "-b", "16", decoded], check=True)
        with wave.open(decoded) as w:
            samples = array.array("h", w.readframes(w.getnframes()))
        onset = next(i for i, v in enumerate(samples) if abs(v) > 300)
        self.assertLess(abs(onset - RATE), RATE // 200, "the sound moved in time")


if __name__ == "__main__":
    unittest.main()
