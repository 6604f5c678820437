-- The window is opened by main.lua once the framebuffer flags are read; no sound is probed.
function love.conf(t)
  t.window = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
