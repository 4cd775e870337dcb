"""How the oracle scripts start the program they drive.

On the build machine the program runs directly.  A cross build (for example
the 64-bit ARM build under qemu-user) sets ZRV_EMULATOR to the emulator's
command line, blank-separated, and every program is started through it.
"""
import os
import shlex


def command(program):
    """The argument vector that runs program, emulator first when one is set."""
    return shlex.split(os.environ.get('ZRV_EMULATOR', '')) + [program]
