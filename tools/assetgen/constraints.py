"""Size and placement rules that the game's hit tests put on the pictures (filled in below)."""

VOICE_LIMITS = {}


def voice_limits():
    return dict(VOICE_LIMITS)
