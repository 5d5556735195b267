#!/usr/bin/env python3
"""Makes the known-answer pair of the encrypted file format without any of our code.

SHA-1 started from a zero chaining value is written out here; AES-256-CBC comes from `openssl enc`.
Run once; the outputs are kept so the format can never drift:
  source.bin          3 whole chunks (the first two identical) and a tail of 777 bytes
  source.bin.orv      its encryption under PASSWORD
  source.bin.cp1252.orv  its encryption under WESTERN_PASSWORD, whose umlauts, sharp s, euro sign and
                      typographic marks are one byte each in Windows-1252: the bytes the keys are made of
"""
import struct
import subprocess

PASSWORD = "Geheim-Wort 4"
WESTERN_PASSWORD = "Schlüssel Äß €5 «Œ» – Paß"
CHUNK = 12000
SALTS = [b"5830172946", b"qmvtrxkcwbhzenlagjypfsodui", b"ldwpsgaxkfuoyhjcmtbrvqeinz", b"4172093568"]


def rotl(x, n):
    return ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF


def sha1_zero_start(message):
    h = [0, 0, 0, 0, 0]
    length = len(message) * 8
    message += b"\x80" + b"\x00" * ((55 - len(message)) % 64) + struct.pack(">Q", length)
    for block in range(0, len(message), 64):
        w = list(struct.unpack(">16I", message[block:block + 64]))
        for t in range(16, 80):
            w.append(rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1))
        a, b, c, d, e = h
        for t in range(80):
            if t < 20:
                f, k = (b & c) | (~b & d), 0x5A827999
            elif t < 40:
                f, k = b ^ c ^ d, 0x6ED9EBA1
            elif t < 60:
                f, k = (b & c) | (b & d) | (c & d), 0x8F1BBCDC
            else:
                f, k = b ^ c ^ d, 0xCA62C1D6
            a, b, c, d, e = (rotl(a, 5) + f + e + k + w[t]) & 0xFFFFFFFF, a, rotl(b, 30), c, d
        h = [(x + y) & 0xFFFFFFFF for x, y in zip(h, [a, b, c, d, e])]
    return struct.pack(">5I", *h)


def aes_cbc_zero_iv(key, data):
    return subprocess.run(["openssl", "enc", "-aes-256-cbc", "-nopad", "-K", key.hex(), "-iv", "00" * 16],
                          input=data, stdout=subprocess.PIPE, check=True).stdout


def encrypt(source, password):
    pw = password.encode("cp1252")
    d = [sha1_zero_start(salt + pw) for salt in SALTS]
    data_key = d[0] + d[1][:12]
    tail_key = d[2] + d[3][:12]
    tail_block = bytes(i & 0xFF for i in range(CHUNK))
    keystream = aes_cbc_zero_iv(tail_key, tail_block)
    out = b""
    for k in range(len(source) // CHUNK):
        out += aes_cbc_zero_iv(data_key, source[k * CHUNK:(k + 1) * CHUNK])
    rest = source[len(source) // CHUNK * CHUNK:]
    return out + bytes(x ^ y for x, y in zip(rest, keystream))


def main():
    first = bytes((i * 7 + 3) & 0xFF for i in range(CHUNK))
    third = bytes((i * i + 11) & 0xFF for i in range(CHUNK))
    tail = bytes((255 - i) & 0xFF for i in range(777))
    source = first + first + third + tail
    open("source.bin", "wb").write(source)
    open("source.bin.orv", "wb").write(encrypt(source, PASSWORD))
    open("source.bin.cp1252.orv", "wb").write(encrypt(source, WESTERN_PASSWORD))


if __name__ == "__main__":
    main()
