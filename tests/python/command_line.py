"""Runs the kavlo command as a user does: a separate process, bytes in, text out."""
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD_DIR = pathlib.Path(os.environ.get("KAVLO_BUILD_DIR", ROOT / "build" / "dev")).resolve()


def environment(**extra):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([str(BUILD_DIR), str(ROOT / "python")])
    env.pop("COLUMNS", None)
    env.update(extra)
    return env


def command(*args):
    return [sys.executable, "-m", "kavlo_tools", *map(str, args)]


def kavlo(*args, cwd=None, stdin=subprocess.DEVNULL, **env):
    """The command's exit status, standard output and standard error."""
    done = subprocess.run(command(*args), cwd=cwd, stdin=stdin, capture_output=True, text=True,
                          env=environment(**env), timeout=300)
    return done.returncode, done.stdout, done.stderr
