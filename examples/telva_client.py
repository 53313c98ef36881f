#!/usr/bin/env python3
"""A player of TELVA's JSON protocol (doc/protocol.md), with the standard library only.

It starts `telva --text=json`, reads one JSON object a line, and answers every "ask": the first
card the game lists as legal (a number), else draw, then pass; at "color" the colour it holds
most of; at "play_again" yes until it has played the games asked for. Put your own player in
choose() to pit it against the classic or the strong computer:

    python3 examples/telva_client.py --games 20 --computer strong --seed 7
"""

import argparse
import json
import subprocess
import sys

COLOURS = ("blue", "green", "red", "yellow")
PROTOCOL = 1  # the version of doc/protocol.md this client was written for


class Player:
    """Follows the hand from the messages: the game says every card the player gets or gives."""

    def __init__(self, games):
        self.games = games
        self.finished = 0
        self.hand = []

    def see(self, message):
        kind = message["type"]
        if kind == "hand":
            self.hand = list(message["hand"])
        elif kind == "draw" and message["side"] == "you" and "card" in message:
            self.hand.append(message["card"])
        elif kind == "play" and message["side"] == "you":
            del self.hand[message["slot"] - 1]
        elif kind == "result":
            self.finished += 1

    def choose(self, ask):
        question = ask["question"]
        if question == "play_again":
            return "y" if self.finished < self.games else "n"
        if question == "color":
            held = [sum(card.startswith(c) for card in self.hand) for c in COLOURS]
            return COLOURS[held.index(max(held))]
        return ask["legal"][0]  # the first card the game takes, else draw (or pass)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--telva", default="telva", help="the game to run (default: telva)")
    parser.add_argument("--games", type=int, default=3, help="games to play (default: 3)")
    parser.add_argument("--seed", help="deal from this seed")
    parser.add_argument("--computer", choices=("classic", "strong", "easy"), default="classic")
    parser.add_argument("--show", action="store_true", help="print the game's sentences")
    parser.add_argument("--record", help="write the commands sent to this file, a line each")
    parser.add_argument("--count-games", action="store_true",
                        help="count the games in the player's own lifetime record (by default a "
                             "bot's games are left out of it)")
    args = parser.parse_args()

    command = [args.telva, "--text=json", "--pace", "0", "--computer=" + args.computer]
    if not args.count_games:
        command.append("--no-stats")  # a bot's games are not the player's
    if args.seed is not None:
        command += ["--seed", args.seed]
    game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            bufsize=1)
    player = Player(args.games)
    sent = []
    points = {"you": 0, "computer": 0}
    end = None
    for line in game.stdout:
        message = json.loads(line)
        if message["type"] == "start" and message.get("protocol") != PROTOCOL:
            sys.exit("this client speaks version %d of the protocol, the game %s" % (
                PROTOCOL, message.get("protocol")))
        if args.show:
            print(message["text"])
        player.see(message)
        if message["type"] == "result":
            points[message["winner"]] += message["points"]
        elif message["type"] == "end":
            end = message
        elif message["type"] == "ask":
            answer = player.choose(message)
            sent.append(answer)
            game.stdin.write(answer + "\n")
            game.stdin.flush()
    game.stdin.close()
    status = game.wait()
    if args.record:
        with open(args.record, "w") as out:
            out.write("".join(a + "\n" for a in sent))
    if end is None or status != 0:
        sys.exit("telva ended without its totals (status %d)" % status)
    # The game's own totals must be the sum of the games' results.
    if (end["your_total"], end["computer_total"]) != (points["you"], points["computer"]):
        sys.exit("the totals do not add up: %s against %s" % (end, points))
    print(end["text"])


if __name__ == "__main__":
    main()
