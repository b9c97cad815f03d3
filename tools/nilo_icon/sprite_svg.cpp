/*
 * Turns a sprite's list of shapes into the text of one SVG document. An outer group maps the
 * sprite's units, with y up, to pixels with y down, and each shape gets a group of its own for
 * offset and rotation, so its element can be written around the origin. The small helpers format
 * numbers, colours, point lists and outlines as attribute text, which SpriteToSvg joins in order.
 * Nothing is kept between calls.
 */
#include "nilo_icon/sprite_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace nilo_icon {

namespace {

// Four significant digits keep the file short. Values within a millionth of zero are written as
// plain 0, which avoids "-0" (from negating a zero width, say) and tiny numbers with exponents.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", std::abs(v) < 1e-6f ? 0.0f : v);
    return buffer;
}

// The clamp keeps each channel between 0 and 255, hence two digits, so "#rrggbb" and its end mark
// fill the 8 bytes exactly. A channel of 0.5 gives 127.5, rounded to 128, written 80. Alpha is
// left to the callers.
std::string Hex(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

// fill="#rrggbb" plus an opacity only where the colour is see-through.
std::string Paint(const char* attribute, const engine::Color& c) {
    // The attribute's name serves twice: "fill" with half-clear red gives fill="#ff0000"
    // fill-opacity="0.5", and "stroke" works alike.
    std::string out = std::string(attribute) + "=\"" + Hex(c) + "\"";
    if (c.a < 1) out += std::string(" ") + attribute + "-opacity=\"" + Number(c.a) + "\"";
    return out;
}

std::string Points(const std::vector<engine::Vec2>& points) {
    std::string out;
    for (const auto& p : points) out += (out.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
    return out;
}

// Brings its own leading space, so callers can append it directly after an attribute, and is empty
// when there is nothing to draw. The width is in sprite units; the outer group scales it.
std::string Outline(const engine::SpriteShape& s) {
    if (!s.hasOutline || s.outlineWidth <= 0) return "";
    return " " + Paint("stroke", s.outline) + " stroke-width=\"" + Number(s.outlineWidth) +
           "\" stroke-linejoin=\"round\"";
}

}  // namespace

std::string SpriteToSvg(const engine::Sprite& sprite, float halfExtent, int pixels) {
    std::ostringstream svg;
    // Pixels per unit: 256 pixels over a half extent of 1 give 128. The point (1, 1) then lands at
    // x = 128 + 128 = 256 and y = 128 - 128 = 0, the top right corner.
    const float scale = pixels / (2 * halfExtent);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixels << "\" height=\"" << pixels
        << "\" viewBox=\"0 0 " << pixels << " " << pixels << "\">\n"
        << "<title>" << sprite.name << "</title>\n";
    // Numbers the gradients, because a fill refers to its gradient by id and each id must be
    // unique in the document.
    int gradients = 0;
    // The sprite's units have y up; the flip keeps the shapes' own numbers in the file.
    svg << "<g transform=\"translate(" << Number(pixels / 2.0f) << " " << Number(pixels / 2.0f) << ") scale("
        << Number(scale) << " " << Number(-scale) << ")\">\n";
    // SVG paints later elements over earlier ones, so the order of the list decides what covers
    // what.
    for (const engine::SpriteShape& s : sprite.shapes) {
        std::string place = "translate(" + Number(s.offset.x) + " " + Number(s.offset.y) + ")";
        // SVG applies the rightmost transform first: the shape turns about its own centre and is
        // then moved. With the order swapped, the offset would turn too. Under the flipped y axis
        // a positive angle turns counterclockwise as seen.
        if (s.rotation != 0) place += " rotate(" + Number(s.rotation) + ")";
        svg << "<g transform=\"" << place << "\">";
        const float w = s.size.x, h = s.size.y;
        // An SVG rectangle is placed by its corner, so half the size is taken off to centre it: a
        // 2 × 1 shape starts at x = -1, y = -0.5.
        const std::string box = "x=\"" + Number(-w / 2) + "\" y=\"" + Number(-h / 2) + "\" width=\"" +
                                Number(w) + "\" height=\"" + Number(h) + "\"";
        switch (s.kind) {
            case engine::ShapeKind::Rect:
                svg << "<rect " << box << " " << Paint("fill", s.fill) << Outline(s) << "/>";
                break;
            case engine::ShapeKind::RoundedRect:
                svg << "<rect " << box << " rx=\"" << Number(s.radius) << "\" " << Paint("fill", s.fill)
                    << Outline(s) << "/>";
                break;
            case engine::ShapeKind::Circle:
                svg << "<circle r=\"" << Number(s.radius) << "\" " << Paint("fill", s.fill) << Outline(s)
                    << "/>";
                break;
            case engine::ShapeKind::Ellipse:
                svg << "<ellipse rx=\"" << Number(s.radii.x) << "\" ry=\"" << Number(s.radii.y) << "\" "
                    << Paint("fill", s.fill) << Outline(s) << "/>";
                break;
            case engine::ShapeKind::Polygon:
                svg << "<polygon points=\"" << Points(s.points) << "\" " << Paint("fill", s.fill)
                    << Outline(s) << "/>";
                break;
            // A closed line becomes a polygon, which joins the last point to the first. The fill
            // has to be "none", since SVG otherwise fills even an open line with black.
            case engine::ShapeKind::Line:
                // A line's colour is kept as its fill.
                svg << "<" << (s.closed ? "polygon" : "polyline") << " points=\"" << Points(s.points)
                    << "\" fill=\"none\" " << Paint("stroke", s.fill) << " stroke-width=\"" << Number(s.width)
                    << "\" stroke-linejoin=\"round\"/>";
                break;
            case engine::ShapeKind::Gradient: {
                // Bounding-box y runs with the flipped axis: 1 is the top as seen.
                const std::string id = "gradient" + std::to_string(++gradients);
                // Equal x values make the blend purely vertical, from the top colour at offset 0
                // to the bottom colour at offset 1. The two alphas go into the stops, as the
                // rectangle's fill is only a reference.
                svg << "<defs><linearGradient id=\"" << id << "\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">"
                    << "<stop offset=\"0\" stop-color=\"" << Hex(s.top) << "\" stop-opacity=\""
                    << Number(s.top.a) << "\"/><stop offset=\"1\" stop-color=\"" << Hex(s.bottom)
                    << "\" stop-opacity=\"" << Number(s.bottom.a) << "\"/></linearGradient></defs>"
                    << "<rect " << box << " fill=\"url(#" << id << ")\"" << Outline(s) << "/>";
                break;
            }
        }
        svg << "</g>\n";
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}

}  // namespace nilo_icon
