"""How the oracle scripts start the program they drive.

On the build machine the program runs directly.  A cross build (for example
the 64-bit ARM build under qemu-user) sets ZRV_EMULATOR to the emulator's
command line, blank-separated, and every program is started through it.
Its CTest runs also set ZRV_EMULATED, and the scripts then take fewer cases
(same sizes): emulated programs run many times slower.
"""
import os
import shlex


def command(program):
    """The argument vector that runs program, emulator first when one is set."""
    return shlex.split(os.environ.get('ZRV_EMULATOR', '')) + [program]


def emulated():
    """True when ZRV_EMULATED is set to anything but "" or "0"."""
    return os.environ.get('ZRV_EMULATED', '') not in ('', '0')


def scaled(count, divisor):
    """count, or count / divisor (at least 1) in an emulated run."""
    return max(1, count // divisor) if emulated() else count
