"""The board as a player reads it, for the tests that play the real game in a terminal and in a
browser: the cards of the hand by their frames, backgrounds and words, the card cursor by its
white frame, the card in play and the colour to follow, and which cards may be played.

A screen passed in has text(r, c, n), char(r, c), background(r, c) (the colour's letter, "X" for
a wild card, "?" for none) and highlighted(r, c) (the cell in the card cursor's white).
"""

WILD_LABELS = {"Blue": "B", "Green": "G", "Red": "R", "Yellow": "Y"}
HAND_TOP, HAND_LEFT, ROW_STRIDE, COLUMN_STRIDE, PER_ROW = 3, 1, 6, 11, 7
CARD_IN_PLAY = (19, 68)
WILD_LABEL = (24, 69)
MESSAGE_ROW, REFUSAL_ROW = 20, 22


class Unreadable(Exception):
    """A board this reader cannot make out."""


def card_at(s, r, c):
    """(colour letter, value token) of the card whose corner is at (r, c), or None."""
    if s.char(r, c) != "┌":
        return None
    colour = s.background(r + 1, c + 1)
    first = s.text(r + 1, c + 1, 7).strip()
    second = s.text(r + 2, c + 1, 7)
    if first == "Reverse":
        value = "R"
    elif first == "Skip":
        value = "S"
    elif first == "Draw" and "Two" in second:
        value = "D2"
    elif first == "Wild":
        value = "WD4" if "Draw" in second else "W"
    elif first[:1].isdigit():
        value = first[0]
    else:
        value = "?"
    return colour, value


def slot_corner(slot):
    return (HAND_TOP + ROW_STRIDE * ((slot - 1) // PER_ROW),
            HAND_LEFT + COLUMN_STRIDE * ((slot - 1) % PER_ROW))


def read_board(s):
    """The hand, the slot of the card cursor (0 for none), the card in play and the colour to
    follow. Raises Unreadable for a board it cannot read."""
    hand, cursor = [], 0
    for slot in range(1, 29):
        r, c = slot_corner(slot)
        card = card_at(s, r, c)
        if card is None:
            break
        hand.append(card)
        if s.highlighted(r, c):
            cursor = cursor or slot
    top = card_at(s, *CARD_IN_PLAY)
    if top is None:
        raise Unreadable("no card in play at %s" % (CARD_IN_PLAY,))
    current = top[0]
    if top[1] in ("W", "WD4"):
        current = WILD_LABELS.get(s.text(WILD_LABEL[0], WILD_LABEL[1], 6).strip(), "?")
    for card in hand + [top]:
        if "?" in card:
            raise Unreadable("a card on the board could not be read: %s" % (card,))
    return hand, cursor, top, current


def playable(card, top, current, hand):
    colour, value = card
    if value == "W":
        return True
    if value == "WD4":
        return not any(c[0] == current for c in hand)
    return colour == current or (top[1] not in ("W", "WD4") and value == top[1])


def at_prompt(s):
    return (s.text(MESSAGE_ROW).startswith("Your turn.")
            and not s.text(REFUSAL_ROW).startswith("Play again?"))
