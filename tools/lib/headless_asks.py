"""What the game asks for, learnt from the game itself: plays a key script on the headless driver
and reads its speech log, so that a window script knows which letter or box is right before it
plays the same keys in the window.

  headless_asks.py BINARY letter < SCRIPT   the key KEY CHASE asks for at the end of SCRIPT
  headless_asks.py BINARY box < SCRIPT      the box (1 to 3) of the letter asked for by the
                                            letter match puzzle shown at the end of SCRIPT

SCRIPT is a whole key script, its clock lines included, that ends with the round or the puzzle
on the screen and the box cursor on its first box. For `box` the cursor is walked through the
three boxes after it, each saying its letter; for `letter` the letters' spoken names are learnt
from SHAPES, where each letter key says its name first. A letter is named the same in either
case, so the names are compared as they are, without case.
"""
import os
import string
import subprocess
import sys
import tempfile


def speech(binary, script):
    """The sentences the game asks to say while the headless driver plays SCRIPT, in order."""
    with tempfile.TemporaryDirectory() as folder:
        script_path = os.path.join(folder, "keys.script")
        log_path = os.path.join(folder, "speech.log")
        with open(script_path, "w") as out:
            out.write(script)
        command = [os.path.abspath(binary), "--headless", "--script", script_path,
                   "--speech-log", log_path]
        run = subprocess.run(command, capture_output=True, text=True, cwd=folder)
        # 3: the script ended with the game waiting for a key, as it does at every question.
        if run.returncode not in (0, 3):
            sys.exit("the headless run ended with status %d: %s" % (run.returncode, run.stderr))
        with open(log_path) as log:
            return [line.rstrip("\n").split(" ", 1)[1] for line in log if " " in line]


def last_word(sentence):
    return sentence.rstrip(".?!").split()[-1].lower()


def first_sentence(sentence):
    return sentence.split(".")[0].lower()


def letter_names(binary):
    """The spoken name of every letter key, from SHAPES: the menu's first item, where a letter
    key says "{Letter}. {Word}."."""
    script = "key enter enter\nidle\nkey enter\nidle\n"
    script += "".join("type %s\nidle\n" % key for key in string.ascii_lowercase)
    said = speech(binary, script)[-26:]
    names = {first_sentence(sentence): key for sentence, key in zip(said, string.ascii_lowercase)}
    if len(names) != 26 or "" in names:
        sys.exit("SHAPES did not name 26 letters apart: %s" % said)
    return names


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("letter", "box"):
        sys.exit("usage: headless_asks.py BINARY letter|box < SCRIPT")
    binary, what = sys.argv[1], sys.argv[2]
    script = sys.stdin.read()
    if not script.endswith("\n"):
        script += "\n"
    if what == "letter":
        asked = last_word(speech(binary, script)[-1])
        names = letter_names(binary)
        if asked not in names:
            sys.exit("KEY CHASE asks for %r, which names no letter" % asked)
        print(names[asked])
        return
    # The cursor from the first box to the second, the third and round to the first again.
    said = speech(binary, script + "key space\nidle\n" * 3)
    asked = last_word(said[-4])
    boxes = [first_sentence(sentence) for sentence in said[-3:]]
    boxes = [boxes[2], boxes[0], boxes[1]]
    if boxes.count(asked) != 1:
        sys.exit("the puzzle asks for %r; its boxes say %s" % (asked, boxes))
    print(boxes.index(asked) + 1)


main()
