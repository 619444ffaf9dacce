#!/usr/bin/env python3
"""A second solver for Velmora's levels, kept apart from the game's own.

It plays the board one update at a time, the way the game runs it: on the
update a key is released each half tries a step (a wall on the cell it would
come to, after the wrap, keeps it where it is), a started step glides over two
updates and the half arrives, wrapped, on the one after. After the halves the
referee looks, once per update: halves on one cell win; else a started move
with two or more attempts since the last toggle switches the spikes; else, with
both halves at rest, a deadly cell under a half kills the heart, and a slide
under a half pushes it on in its last direction when the slide runs that way.
A move is over at the first update that changes nothing.

A breadth-first search over the boards at rest gives each level's par, and with
--solve the script asks velmora-solve for its par too, plays that solution here
and fails when the two disagree.

    check_pars.py [--solve PATH/velmora-solve] LEVEL.txt...
"""

import re
import subprocess
import sys
from collections import deque

SIZE, EDGE = 11, 5
LEFT, RIGHT, UP, DOWN = 1, 2, 3, 4
KEYS = {"L": LEFT, "R": RIGHT, "U": UP, "D": DOWN}
DELTA = {LEFT: (-1, 0), RIGHT: (1, 0), UP: (0, 1), DOWN: (0, -1)}

DEFAULT_LEGEND = {"#": 2, "=": 3, "%": 4, ">": 5, "+": 6, "^": 7, "o": 15, "u": 16, "x": 17}


# ---------------------------------------------------------------- the level text

def parse_level(text):
    """Returns (tiles, right, left): tiles maps a board cell (x, y) to its tile
    number, in reading order; the halves are board cells. Board x runs -5..5 to
    the right, y -5..5 upwards: the grid's top-left character is (-5, 5)."""
    legend = dict(DEFAULT_LEGEND)
    floor, right_c, left_c = ".", "R", "L"
    rows, in_grid = [], False
    for raw in text.splitlines():
        if in_grid:
            if len(rows) == SIZE:
                if raw.strip() == "" or raw.startswith("#"):
                    continue
                raise ValueError("more than 11 grid rows")
            if len(raw) != SIZE:
                raise ValueError("grid row of %d characters: %r" % (len(raw), raw))
            rows.append(raw)
            continue
        if raw == "" or raw.startswith("#"):
            continue
        words = raw.split()
        if not words:
            continue
        if words[0] == "grid":
            in_grid = True
        elif words[0] == "legend" and len(words) == 3 and len(words[1]) == 1:
            c, meaning = words[1], words[2]
            if meaning in ("floor", "right", "left"):
                legend.pop(c, None)
                if meaning == "floor":
                    floor = c
                elif meaning == "right":
                    right_c = c
                else:
                    left_c = c
            else:
                legend[c] = int(meaning)
        else:
            raise ValueError("unexpected line %r" % raw)
    if len(rows) != SIZE:
        raise ValueError("the grid has %d rows" % len(rows))
    tiles, right, left = {}, [], []
    for row, line in enumerate(rows):
        for col, c in enumerate(line):
            cell = (col - EDGE, EDGE - row)
            if c == right_c:
                right.append(cell)
            elif c == left_c:
                left.append(cell)
            elif c != floor:
                if c not in legend:
                    raise ValueError("%r is not in the legend" % c)
                tiles[cell] = legend[c]
    if len(right) != 1 or len(left) != 1:
        raise ValueError("a level needs one right half and one left half")
    return tiles, right[0], left[0]


# ---------------------------------------------------------------- the rules

def kind(number):
    """What a tile does; the board keeps only a number's low byte."""
    n = number & 0xFF
    if n in (5, 6, 7, 15, 16, 17):
        return n
    return "wall"


def slides_along(k, direction):
    if direction in (LEFT, RIGHT):
        return k in (5, 6)
    if direction in (UP, DOWN):
        return k in (6, 7)
    return False


def deadly(k, toggles):
    """toggles: 0 before the first toggle, 1 after an odd count, 2 after an even
    one. A 16 kills until it has toggled twice; a 15 starts safe, kills after its
    second toggle, and from then on the two numbers take turns."""
    if k == 17:
        return True
    if k == 16:
        return toggles in (0, 1)
    if k == 15:
        return toggles == 2
    return False


def wrap(x, y):
    if abs(x) > EDGE:
        return (-EDGE if x > 0 else EDGE), y
    if abs(y) > EDGE:
        return x, (-EDGE if y > 0 else EDGE)
    return x, y


class Half:
    # Positions are kept in half cells so that a glide's middle is exact.
    __slots__ = ("pos", "start", "target", "moving", "glide", "last")

    def __init__(self, cell):
        self.pos = (2 * cell[0], 2 * cell[1])
        self.start = self.target = cell
        self.moving = False
        self.glide = 0
        self.last = 0

    def key(self):
        return (self.pos, self.start, self.target, self.moving, self.glide, self.last)


class Sim:
    def __init__(self, kinds, rest):
        self.kinds = kinds  # cell -> kind, in reading order
        (a, b, self.toggles, self.moved, self.attempts) = rest
        self.halves = [Half(a), Half(b)]

    def rest(self):
        a, b = self.halves
        return (a.start, b.start, self.toggles, self.moved, self.attempts)

    def state(self):
        return (self.halves[0].key(), self.halves[1].key(), self.toggles, self.moved, self.attempts)

    def step(self, half, direction):
        if direction not in DELTA:
            return
        dx, dy = DELTA[direction]
        target = (half.target[0] + dx, half.target[1] + dy)
        if target == half.start:
            return
        if self.kinds.get(wrap(*target)) == "wall":
            half.target = half.start
            half.last = 0
        else:
            half.target = target
            half.moving = True
            half.glide = 0
            half.last = direction
            self.moved = 1
        self.attempts = (self.attempts + 1) & 0xFF

    def glide(self, half):
        tx, ty = half.target
        if half.pos == (2 * tx, 2 * ty):
            half.start = half.target = wrap(tx, ty)
            half.pos = (2 * half.start[0], 2 * half.start[1])
            half.moving = False
            return
        half.glide = min(half.glide + 1, 2)
        sx, sy = half.start
        # two updates a cell: halfway, then there
        half.pos = (2 * sx + half.glide * (tx - sx), 2 * sy + half.glide * (ty - sy))

    def update(self, direction):
        """One update; returns "won", "died" or None."""
        for half in self.halves:
            if half.moving:
                self.glide(half)
            elif direction:
                self.step(half, direction)
        a, b = self.halves
        if a.pos == b.pos:
            return "won"
        if self.moved and self.attempts >= 2:
            self.moved = 0
            self.attempts = 0
            self.toggles = 1 if self.toggles != 1 else 2
            return None
        if a.moving or b.moving:
            return None
        under = [h.start for h in self.halves]
        for cell, k in self.kinds.items():
            if cell not in under:
                continue
            if deadly(k, self.toggles):
                return "died"
            if k in (5, 6, 7):
                for half in self.halves:
                    if half.start == cell and slides_along(k, half.last):
                        self.step(half, half.last)
        return None

    def play(self, direction):
        """A key released at rest, then updates until one changes nothing.
        Returns "won", "died", "endless" (a move that never comes to rest) or
        the board at rest."""
        seen = set()
        while True:
            before = self.state()
            outcome = self.update(direction)
            direction = 0
            if outcome:
                return outcome
            after = self.state()
            if after == before and not any(h.moving for h in self.halves):
                return self.rest()
            if after in seen:
                return "endless"
            seen.add(after)


def solve(kinds, a, b):
    """Shortest winning moves from the start, or None; and the boards at rest seen."""
    sim = Sim(kinds, (a, b, 0, 0, 0))
    first = sim.play(0)  # the first update looks at the board as it was laid
    if first == "won":
        return "", 1
    if first in ("died", "endless"):
        return None, 1
    parents = {first: None}
    queue = deque([first])
    while queue:
        rest = queue.popleft()
        for letter, direction in KEYS.items():
            outcome = Sim(kinds, rest).play(direction)
            if outcome == "won":
                moves = [letter]
                while parents[rest]:
                    rest, move = parents[rest]
                    moves.append(move)
                return "".join(reversed(moves)), len(parents)
            if outcome in ("died", "endless") or outcome in parents:
                continue
            parents[outcome] = (rest, letter)
            queue.append(outcome)
    return None, len(parents)


def replay(kinds, a, b, moves):
    """Plays moves from the start; the outcome and how many moves were played."""
    sim = Sim(kinds, (a, b, 0, 0, 0))
    rest = sim.play(0)
    for i, letter in enumerate(moves):
        if not isinstance(rest, tuple):
            return rest, i
        rest = Sim(kinds, rest).play(KEYS[letter])
    return (rest if not isinstance(rest, tuple) else "rest"), len(moves)


# ---------------------------------------------------------------- the check

def load(path):
    with open(path, encoding="utf-8") as f:
        tiles, a, b = parse_level(f.read())
    return {cell: kind(n) for cell, n in tiles.items()}, a, b


def their_solution(solver, path):
    out = subprocess.run([solver, "--mash", "0", path], capture_output=True, text=True).stdout
    m = re.search(r": (\d+) moves (\S*) \(", out)
    return (m.group(2) if m.group(1) != "0" else "") if m else None


def main(argv):
    solver = None
    if len(argv) > 2 and argv[1] == "--solve":
        solver, argv = argv[2], argv[2:]
    paths = argv[1:]
    if not paths:
        print("usage: " + __doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    failures = 0
    for path in paths:
        kinds, a, b = load(path)
        moves, boards = solve(kinds, a, b)
        line = "%s: %s (%d boards)" % (path, "no solution" if moves is None else "par %d %s" % (len(moves), moves), boards)
        if solver:
            theirs = their_solution(solver, path)
            if theirs is None:
                line += "; velmora-solve finds no solution"
                failures += moves is not None
            else:
                outcome, played = replay(kinds, a, b, theirs)
                line += "; velmora-solve par %d" % len(theirs)
                if moves is None or len(theirs) != len(moves) or outcome != "won" or played != len(theirs):
                    line += " -- DISAGREE (its moves here: %s after %d)" % (outcome, played)
                    failures += 1
        elif moves is None:
            failures += 1
        print(line)
    print("%d passed, %d failed" % (len(paths) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
