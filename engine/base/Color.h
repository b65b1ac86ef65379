// Colours as bytes (what the game writes) and floats (what the renderer uses). Each has
// constructors rather than being a bare aggregate, so `Color4B(0, 0, 0, 128)` builds with every
// compiler we use, not only those with parenthesised aggregate initialisation.
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  constexpr Color4F() = default;
  constexpr Color4F(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}
  float r = 1, g = 1, b = 1, a = 1;
};

// x × y / 255, rounded to the nearest byte: how opacities combine down the tree and how a colour
// channel is premultiplied by its alpha.
constexpr uint8_t multiplyBytes(unsigned x, unsigned y) {
  return static_cast<uint8_t>((x * y + 127) / 255);
}

// The node colour as a premultiplied vertex colour at the given displayed opacity.
constexpr Color4B premultiplied(const Color3B& c, uint8_t opacity) {
  return {multiplyBytes(c.r, opacity), multiplyBytes(c.g, opacity), multiplyBytes(c.b, opacity),
          opacity};
}

}  // namespace engine
