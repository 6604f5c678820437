-- The bunnymark drawn with a LÖVE SpriteBatch, a peer measured on the same work as
-- bunnymark.cpp: the same seeded bunnies and bounce, the same 32 x 32 sprite sampled nearest,
-- the window at the same place with the same framebuffer, the mean of 300 frames after 60.
-- Usage: love bench/bunnymark/love --n N [--depth D] [--stencil S]
local W, H, S = 1024, 768, 32

local function flag(name, fallback)
  for i = 1, #arg - 1 do
    if arg[i] == name then return tonumber(arg[i + 1]) end
  end
  return fallback
end

-- The same linear congruential source as bunny_common.h (32-bit wrap-around).
local seed = 12345
local function rnd()
  seed = (seed * 1664525 + 1013904223) % 4294967296
  return math.floor(seed / 256) / 16777216
end

function love.run()
  local n = flag("--n", 5000)
  local depth, stencil = flag("--depth", 0), flag("--stencil", 0)
  love.window.setMode(W, H, {vsync = 0, x = 0, y = 0, depth = depth > 0 and depth or nil,
                             stencil = stencil > 0, msaa = 0})
  local data = love.image.newImageData(S, S)
  for y = 0, S - 1 do
    for x = 0, S - 1 do
      local dx, dy = x - 15.5, y - 15.5
      local d = dx * dx + dy * dy
      local a = d < 225 and 255 or (d < 256 and 128 or 0)
      data:setPixel(x, y, 240 / 255, (180 + y * 2) / 255, 200 / 255, a / 255)
    end
  end
  local img = love.graphics.newImage(data)
  img:setFilter("nearest", "nearest")
  local batch = love.graphics.newSpriteBatch(img, n, "stream")
  local bx, by, vx, vy = {}, {}, {}, {}
  for i = 1, n do
    bx[i] = rnd() * (W - S); by[i] = rnd() * (H - S); vx[i] = rnd() * 8 - 4; vy[i] = rnd() * 8 - 4
  end
  local function frame()
    love.event.pump()
    for _ in love.event.poll() do end
    batch:clear()
    for i = 1, n do
      local x, y = bx[i] + vx[i], by[i] + vy[i]
      if x < 0 then x = 0; vx[i] = -vx[i] end
      if x > W - S then x = W - S; vx[i] = -vx[i] end
      if y < 0 then y = 0; vy[i] = -vy[i] end
      if y > H - S then y = H - S; vy[i] = -vy[i] end
      bx[i], by[i] = x, y
      batch:add(x, y)
    end
    love.graphics.clear(0, 0, 0, 1)
    love.graphics.draw(batch)
    love.graphics.present()
  end
  for _ = 1, 60 do frame() end
  local t0 = love.timer.getTime()
  for _ = 1, 300 do frame() end
  local ms = (love.timer.getTime() - t0) * 1000 / 300
  io.write(string.format("%-8s n=%-6d %8.3f ms/frame\n", "love", n, ms))
  io.flush()
  return function() return 0 end
end
