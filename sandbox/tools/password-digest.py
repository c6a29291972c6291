#!/usr/bin/env python3
"""Prints the "password" entry of a users.json user for the given password: a new random salt and the salted
PBKDF2-HMAC-SHA256 digest the sandbox checks sign-ins against."""
import hashlib
import json
import os
import sys

ITERATIONS = 20000

if len(sys.argv) != 2:
    sys.exit("usage: password-digest.py PASSWORD")
salt = os.urandom(16)
digest = hashlib.pbkdf2_hmac("sha256", sys.argv[1].encode("utf-8"), salt, ITERATIONS)
print(json.dumps({"salt": salt.hex(), "iterations": ITERATIONS, "pbkdf2Sha256": digest.hex()}))
