// The bunnymark drawn with SFML's sf::VertexArray, a peer library measured on the same work: the
// same bunnies, sprite, nearest sampling, window place and framebuffer as bunnymark.cpp.

#include <SFML/Graphics.hpp>

#include "bunny_common.h"

using namespace bunnymark;

int main(int argc, char** argv) {
  const int n = argN(argc, argv, 5000);
  const Framebuffer fb = argFramebuffer(argc, argv);
  sf::ContextSettings settings(static_cast<unsigned>(fb.depth), static_cast<unsigned>(fb.stencil));
  sf::RenderWindow window(sf::VideoMode(kWidth, kHeight, fb.alpha ? 32 : 24), "bunnymark-sfml",
                          sf::Style::Default, settings);
  window.setPosition({0, 0});
  window.setVerticalSyncEnabled(false);
  sf::Image img;
  auto px = bunnyPixels();
  img.create(kSize, kSize, px.data());
  sf::Texture tex;
  tex.loadFromImage(img);
  tex.setSmooth(false);
  auto bunnies = makeBunnies(n);
  sf::VertexArray quads(sf::Quads, static_cast<size_t>(n) * 4);
  sf::RenderStates states(&tex);
  const FrameTime t = measure([&] {
    sf::Event e;
    while (window.pollEvent(e)) {
    }
    move(bunnies);
    for (int i = 0; i < n; ++i) {
      // SFML's y axis points down; the bounce is symmetric, so the picture is the same.
      const Bunny& b = bunnies[i];
      sf::Vertex* v = &quads[static_cast<size_t>(i) * 4];
      v[0] = sf::Vertex({b.x, b.y}, {0, 0});
      v[1] = sf::Vertex({b.x + kSize, b.y}, {float(kSize), 0});
      v[2] = sf::Vertex({b.x + kSize, b.y + kSize}, {float(kSize), float(kSize)});
      v[3] = sf::Vertex({b.x, b.y + kSize}, {0, float(kSize)});
    }
    window.clear();
    window.draw(quads, states);
    window.display();
  });
  report("sfml", n, t);
  return 0;
}
