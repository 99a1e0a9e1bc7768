"""What the game draws with its clock frozen at 09:30:00.00, as the window scripts play it.

Usage: python3 frozen_draws.py ROUNDS
Prints, on one line, the letter each of ROUNDS KEY CHASE rounds asks for (the rounds played one
after the other from the menu), then the box (1 to 3) of the target in the first letter match
puzzle after them. The game's generator is reseeded from the seconds before each round and
puzzle, and the seconds stand still.
"""
import struct
import sys

x = 327680


def reseed(seconds):
    global x
    bits = struct.unpack("<Q", struct.pack("<d", seconds))[0]
    x = (x & 0xFF) | ((((bits >> 32) & 0xFFFF) ^ ((bits >> 48) & 0xFFFF)) << 8)


def whole(count):
    global x
    x = (x * 0x43FD43FD + 0xC39EC3) & 0xFFFFFF
    product = struct.unpack("<f", struct.pack("<f", x / 16777216 * count))[0]
    return int(product) + 1


seconds = 9.5 * 3600
chase = []
for _ in range(int(sys.argv[1])):
    reseed(seconds)
    chase.append(chr(ord("a") + whole(26) - 1))
reseed(seconds)
letters = [whole(26)]
while len(letters) < 3:
    letter = whole(26)
    if letter not in letters:
        letters.append(letter)
print(" ".join(chase + [str(whole(3))]))
