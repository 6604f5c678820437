"""The particle effects, written as XML property lists in the key set the engine reads.

Every effect starts from DEFAULTS and changes what makes its look: the tick floats up and
fades, the stars burst and fall, the shower sprays downwards, the sparks crackle briefly.
Colours are (r, g, b, a) floats; the textures are white so that the colours tint them.
"""

from xml.sax.saxutils import escape

DEFAULTS = {
    "maxParticles": 60,
    "duration": -1.0,
    "particleLifespan": 1.0,
    "particleLifespanVariance": 0.2,
    "angle": 90.0,
    "angleVariance": 180.0,
    "speed": 150.0,
    "speedVariance": 40.0,
    "gravityx": 0.0,
    "gravityy": 0.0,
    "radialAcceleration": 0.0,
    "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0,
    "tangentialAccelVariance": 0.0,
    "sourcePositionVariancex": 0.0,
    "sourcePositionVariancey": 0.0,
    "startParticleSize": 32.0,
    "startParticleSizeVariance": 8.0,
    "finishParticleSize": 8.0,
    "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0,
    "rotationStartVariance": 180.0,
    "rotationEnd": 0.0,
    "rotationEndVariance": 180.0,
    "blendAdditive": False,
}


def colours(start, finish, start_var=(0, 0, 0, 0), finish_var=(0, 0, 0, 0)):
    out = {}
    for prefix, values in (("startColor", start), ("finishColor", finish), ("startColorVariance", start_var),
                           ("finishColorVariance", finish_var)):
        for channel, v in zip(("Red", "Green", "Blue", "Alpha"), values):
            out[prefix + channel] = float(v)
    return out


GOLD = (1.0, 0.85, 0.25, 1.0)
FADE_GOLD = (1.0, 0.5, 0.1, 0.0)

EFFECTS = {
    # the finish tick: a few big ticks that rise and fade
    "okicon.plist": dict(textureFileName="particle-tick.png", maxParticles=4, emissionRate=6.0,
                         particleLifespan=1.6, particleLifespanVariance=0.2, angle=90.0, angleVariance=10.0,
                         speed=40.0, speedVariance=10.0, startParticleSize=110.0, startParticleSizeVariance=10.0,
                         finishParticleSize=150.0, rotationStartVariance=10.0, rotationEndVariance=10.0,
                         **colours((1, 1, 1, 1), (1, 1, 1, 0))),
    # golden stars bursting out and falling
    "effect_juqing01_star01.plist": dict(textureFileName="particle-star.png", maxParticles=80, emissionRate=50.0,
                                         particleLifespan=1.4, speed=260.0, speedVariance=90.0, gravityy=-240.0,
                                         startParticleSize=34.0, startParticleSizeVariance=10.0,
                                         finishParticleSize=10.0, blendAdditive=True,
                                         **colours(GOLD, FADE_GOLD, (0.0, 0.15, 0.2, 0.0))),
    # a rain of coloured stars from above the scene
    "effect_juqing03_star01.plist": dict(textureFileName="particle-star.png", maxParticles=70, emissionRate=35.0,
                                         particleLifespan=2.0, angle=270.0, angleVariance=20.0, speed=120.0,
                                         speedVariance=40.0, gravityy=-60.0, sourcePositionVariancex=380.0,
                                         sourcePositionVariancey=40.0, startParticleSize=28.0,
                                         finishParticleSize=18.0,
                                         **colours((1.0, 0.6, 0.8, 1.0), (0.6, 0.8, 1.0, 0.0), (0.3, 0.3, 0.3, 0.0))),
    # the sparkle of a finished step: a quick white-gold burst
    "progressDoneParticles_final_edit.plist": dict(textureFileName="particle-spark.png", maxParticles=50,
                                                   emissionRate=120.0, particleLifespan=0.6, speed=200.0,
                                                   speedVariance=60.0, radialAcceleration=-80.0,
                                                   startParticleSize=30.0, finishParticleSize=6.0,
                                                   blendAdditive=True,
                                                   **colours((1.0, 1.0, 0.85, 1.0), (1.0, 0.8, 0.2, 0.0))),
    "progressDoneParticles.plist": dict(textureFileName="particle-star.png", maxParticles=50, emissionRate=100.0,
                                        particleLifespan=0.8, speed=180.0, speedVariance=50.0, gravityy=-120.0,
                                        startParticleSize=30.0, finishParticleSize=8.0, blendAdditive=True,
                                        **colours((0.6, 1.0, 0.6, 1.0), (1.0, 1.0, 0.3, 0.0), (0.2, 0.0, 0.2, 0.0))),
    # the shower: drops sprayed in a narrow cone, down and 25 degrees to the left onto the boy under
    # it, and falling; the bath room turns the effect 30 degrees anticlockwise (rotation -30), so
    # its direction and gravity are drawn 30 degrees clockwise of what is seen
    "shower_particle_final.plist": dict(textureFileName="particle-drop.png", maxParticles=160, emissionRate=200.0,
                                        particleLifespan=0.6, particleLifespanVariance=0.1, angle=215.0,
                                        angleVariance=12.0, speed=320.0, speedVariance=40.0, gravityx=-250.0,
                                        gravityy=-433.0,
                                        sourcePositionVariancex=20.0, startParticleSize=14.0,
                                        startParticleSizeVariance=4.0, finishParticleSize=10.0,
                                        rotationStartVariance=0.0, rotationEndVariance=0.0,
                                        **colours((0.75, 0.9, 1.0, 0.9), (0.6, 0.85, 1.0, 0.2))),
    # electric sparks crackling from the mended wire
    "ElectricEffect.plist": dict(textureFileName="particle-spark.png", maxParticles=60, emissionRate=150.0,
                                 particleLifespan=0.3, particleLifespanVariance=0.1, speed=260.0,
                                 speedVariance=120.0, tangentialAcceleration=300.0, tangentialAccelVariance=300.0,
                                 startParticleSize=26.0, finishParticleSize=4.0, blendAdditive=True,
                                 **colours((0.7, 0.9, 1.0, 1.0), (1.0, 1.0, 0.3, 0.0), (0.2, 0.1, 0.0, 0.0))),
    # twinkles where a hidden piece is found
    "hiddenobject.plist": dict(textureFileName="particle-star.png", maxParticles=30, emissionRate=80.0,
                               particleLifespan=0.5, speed=90.0, speedVariance=30.0, sourcePositionVariancex=20.0,
                               sourcePositionVariancey=20.0, startParticleSize=22.0, finishParticleSize=4.0,
                               blendAdditive=True, **colours((1, 1, 1, 1), (0.5, 0.9, 1.0, 0.0))),
    # a ring of pink sparkles spinning round a placed photo
    "Eye_special.plist": dict(textureFileName="particle-round.png", maxParticles=60, emissionRate=120.0,
                              particleLifespan=0.5, speed=120.0, speedVariance=20.0, tangentialAcceleration=400.0,
                              startParticleSize=20.0, finishParticleSize=4.0, blendAdditive=True,
                              **colours((1.0, 0.5, 0.9, 1.0), (0.7, 0.4, 1.0, 0.0))),
    # a donut of hearts for the clean battery box
    "FINAL_DONUT_MAIN.plist": dict(textureFileName="particle-heart.png", maxParticles=70, emissionRate=120.0,
                                   particleLifespan=0.9, speed=160.0, speedVariance=10.0,
                                   radialAcceleration=-150.0, tangentialAcceleration=200.0,
                                   startParticleSize=26.0, finishParticleSize=12.0,
                                   **colours((1.0, 0.4, 0.5, 1.0), (1.0, 0.8, 0.3, 0.0))),
    # the sparkle when a playground piece snaps into place
    "start.plist": dict(textureFileName="particle-star.png", maxParticles=40, emissionRate=120.0,
                        particleLifespan=0.5, speed=170.0, speedVariance=40.0, startParticleSize=28.0,
                        finishParticleSize=6.0, blendAdditive=True,
                        **colours((1.0, 1.0, 0.5, 1.0), (1.0, 0.4, 0.8, 0.0), (0.0, 0.2, 0.3, 0.0))),
}


def plist_text(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        v = values[key]
        lines.append("\t<key>%s</key>" % escape(key))
        if isinstance(v, bool):
            lines.append("\t<%s/>" % ("true" if v else "false"))
        elif isinstance(v, int):
            lines.append("\t<integer>%d</integer>" % v)
        elif isinstance(v, float):
            lines.append("\t<real>%s</real>" % repr(v))
        else:
            lines.append("\t<string>%s</string>" % escape(v))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def effect(name):
    values = dict(DEFAULTS)
    values.update(EFFECTS[name])
    return plist_text(values)


def textures():
    return sorted({e["textureFileName"] for e in EFFECTS.values()})
