#!/usr/bin/env python3
"""Recomputes the Sapphire II known answers used by SapphireTest.cpp.

An independent, deliberately plain transcription of the published Sapphire II design
(key schedule with the masked key-driven index and at most eleven retries, then the
rotor/ratchet/avalanche state update and the two-card output function), kept apart from
the C++ code so that the expected bytes in the test do not come from the code under test.
Run: python3 tests/storage/sapphire_known_answers.py
"""


def key_schedule(key: bytes):
    if not key:
        return dict(cards=list(range(255, -1, -1)), rotor=1, ratchet=3, avalanche=5,
                    last_plain=7, last_cipher=11, limited=0)
    cards = list(range(256))
    rsum = 0
    keypos = 0
    limited = 0  # indices reduced by the limit after the retries ran out
    for i in range(255, -1, -1):
        if i == 0:
            pick = 0
        else:
            mask = 1
            while mask < i:
                mask = mask * 2 + 1
            tries = 0
            while True:
                rsum = (cards[rsum] + key[keypos]) % 256
                keypos += 1
                if keypos >= len(key):
                    keypos = 0
                    rsum = (rsum + len(key)) % 256
                pick = rsum & mask
                tries += 1
                if tries > 11:
                    limited += pick > i
                    pick = pick % i
                if pick <= i:
                    break
        cards[i], cards[pick] = cards[pick], cards[i]
    return dict(cards=cards, rotor=cards[1], ratchet=cards[3], avalanche=cards[5],
                last_plain=cards[7], last_cipher=cards[rsum], limited=limited)


def step(s):
    c = s["cards"]
    s["ratchet"] = (s["ratchet"] + c[s["rotor"]]) % 256
    s["rotor"] = (s["rotor"] + 1) % 256
    held = c[s["last_cipher"]]
    c[s["last_cipher"]] = c[s["ratchet"]]
    c[s["ratchet"]] = c[s["last_plain"]]
    c[s["last_plain"]] = c[s["rotor"]]
    c[s["rotor"]] = held
    s["avalanche"] = (s["avalanche"] + c[held]) % 256
    a = c[(c[s["ratchet"]] + c[s["rotor"]]) % 256]
    b = c[c[(c[s["last_plain"]] + c[s["last_cipher"]] + c[s["avalanche"]]) % 256]]
    return a ^ b


def run(key: bytes, data: bytes, decipher: bool) -> bytes:
    s = key_schedule(key)
    out = []
    for byte in data:
        other = byte ^ step(s)
        plain, cipher = (other, byte) if decipher else (byte, other)
        s["last_cipher"], s["last_plain"] = cipher, plain
        out.append(other)
    return bytes(out)


if __name__ == "__main__":
    message = b"Vorzano cartolin"  # 16 bytes
    # The last key is one of the few that run out of retries in the key schedule.
    for key in (b"Key", b"", b"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
                b"{2EA88303-00F3-06A5-0C57-000000962E35}"):
        c = run(key, message, decipher=False)
        assert run(key, c, decipher=True) == message
        print(repr(key), "retry limit reached %d times:" % key_schedule(key)["limited"],
              ", ".join("0x%02X" % b for b in c))
