// Runner scripts (docs/runner.md) replayed in the browser as pointer events, on the game's held
// clock: `wait`, `until`, `down`, `move`, `up` and `tap` run the frames the headless runner would
// and send the mouse events between them. Script points are design points (origin bottom left)
// on the 1024 x 768 design space, stretched over the canvas.

// The commands of a script's text: [{ line, op, args }], without comments and "#" lines.
export function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((raw, i) => {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length) commands.push({ line: i + 1, op: words[0], args: words.slice(1) });
  });
  return commands;
}

// The page address's settings for a script's "#!" flags that the page knows (the ad stand-in's);
// the rest (--scene) the replay does itself.
export function pageQuery(text) {
  const known = ['banner-height', 'interstitial-seconds'];
  const query = new URLSearchParams();
  for (const line of text.split('\n').filter((l) => l.startsWith('#!'))) {
    const words = line.slice(2).trim().split(/\s+/);
    words.forEach((w, i) => {
      if (w.startsWith('--') && known.includes(w.slice(2))) query.set(w.slice(2), words[i + 1]);
    });
  }
  return query.toString();
}

const frames = (seconds) => Math.round(Number(seconds) * 60);

export async function replay(page, game, commands, design) {
  const box = await page.locator('#canvas').boundingBox();
  const toPage = (x, y) => ({
    x: box.x + Math.round((Number(x) * box.width) / design.width),
    y: box.y + Math.round(((design.height - Number(y)) * box.height) / design.height),
  });
  let at = null;  // the page point of the touch
  // A move that stays on the pixel of the last event would send the page nothing; it moves by a
  // pixel instead, to and fro, so that the game counts it as the runner would.
  let nudge = 1;
  const moveTo = async (p) => {
    if (at && p.x === at.x && p.y === at.y) {
      p = { x: p.x + nudge, y: p.y };
      nudge = -nudge;
    }
    await page.mouse.move(p.x, p.y);
    at = p;
  };
  for (const c of commands) {
    const where = `script line ${c.line} (${c.op} ${c.args.join(' ')})`;
    switch (c.op) {
      case 'wait':
        await game.step(frames(c.args[0]));
        break;
      case 'until': {
        const limit = frames(c.args[1] ?? 60);
        let n = 0;
        while ((await game.scene()) !== c.args[0]) {
          if (n++ >= limit) throw new Error(`${where}: the scene is ${await game.scene()}`);
          await game.step(1);
        }
        break;
      }
      case 'down':
        await moveTo(toPage(c.args[0], c.args[1]));
        await page.mouse.down();
        break;
      case 'up':
        await page.mouse.up();
        break;
      case 'tap':
        await moveTo(toPage(c.args[0], c.args[1]));
        await page.mouse.down();
        await game.step(1);
        await page.mouse.up();
        break;
      case 'move': {
        const end = toPage(c.args[0], c.args[1]);
        if (c.args.length < 3) {
          await moveTo(end);
          break;
        }
        const total = frames(c.args[2]);
        const count = c.args.length > 3 ? Number(c.args[3]) : total;
        const start = at ?? end;
        let frame = 0;
        for (let i = 1; i <= count; ++i) {
          const due = Math.round((i * total) / count);
          await game.step(due - frame);
          frame = due;
          await moveTo({
            x: Math.round(start.x + ((end.x - start.x) * i) / count),
            y: Math.round(start.y + ((end.y - start.y) * i) / count),
          });
        }
        break;
      }
      default:
        throw new Error(`${where}: not replayed in the browser`);
    }
  }
}
