#include "tools/content/HudArt.h"

#include "tools/writers/SpriteWriter.h"
#include "tools/writers/TgaWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvcontent
{
namespace hudart
{

const char* const TypefacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace
{

struct Colour
{
	uint8_t r, g, b, a;
};

//! A shape: whether the point (pixel units, y down) lies in it.
typedef std::function<bool(float, float)> Shape;

struct Layer
{
	Shape shape;
	Colour colour;
};

Shape disk(float cx, float cy, float r)
{
	return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape ring(float cx, float cy, float r0, float r1)
{
	return [=](float x, float y) {
		const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
		return d >= r0 * r0 && d <= r1 * r1;
	};
}

Shape rect(float x0, float y0, float x1, float y1)
{
	return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

//! A segment with round ends, halfWidth on either side.
Shape stroke(float x0, float y0, float x1, float y1, float halfWidth)
{
	return [=](float x, float y) {
		const float dx = x1 - x0, dy = y1 - y0;
		const float len = dx * dx + dy * dy;
		float t = len > 0 ? ((x - x0) * dx + (y - y0) * dy) / len : 0;
		t = std::min(1.0f, std::max(0.0f, t));
		const float px = x0 + t * dx - x, py = y0 + t * dy - y;
		return px * px + py * py <= halfWidth * halfWidth;
	};
}

//! A polygon by the even-odd rule.
Shape polygon(std::vector<float> xy)
{
	return [xy](float x, float y) {
		bool in = false;
		const size_t n = xy.size() / 2;
		for (size_t i = 0, j = n - 1; i < n; j = i++)
		{
			const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
			if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
				in = !in;
		}
		return in;
	};
}

//! The part of a ring between two angles (degrees, clockwise from the right, y down).
Shape arc(float cx, float cy, float r0, float r1, float from, float to)
{
	const Shape band = ring(cx, cy, r0, r1);
	return [=](float x, float y) {
		if (!band(x, y))
			return false;
		float a = std::atan2(y - cy, x - cx) * 180.0f / 3.14159265f;
		if (a < 0)
			a += 360;
		return a >= from && a <= to;
	};
}

//! The layers over a transparent picture, sixteen samples a pixel.
Bitmap paint(int width, int height, const std::vector<Layer>& layers)
{
	Bitmap b;
	b.width = width;
	b.height = height;
	b.rgba.resize((size_t)width * height * 4);
	const int n = 4;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			float sum[4] = {0, 0, 0, 0};
			for (int sy = 0; sy < n; ++sy)
				for (int sx = 0; sx < n; ++sx)
				{
					const float px = (float)x + ((float)sx + 0.5f) / n, py = (float)y + ((float)sy + 0.5f) / n;
					// premultiplied, each layer over what lies under it
					float c[4] = {0, 0, 0, 0};
					for (const Layer& l : layers)
						if (l.shape(px, py))
						{
							const float a = l.colour.a / 255.0f;
							c[0] = l.colour.r * a + c[0] * (1 - a);
							c[1] = l.colour.g * a + c[1] * (1 - a);
							c[2] = l.colour.b * a + c[2] * (1 - a);
							c[3] = a + c[3] * (1 - a);
						}
					for (int k = 0; k < 4; ++k)
						sum[k] += c[k];
				}
			uint8_t* p = &b.rgba[((size_t)y * width + x) * 4];
			const float alpha = sum[3] / (n * n);
			for (int k = 0; k < 3; ++k)
				p[k] = alpha > 0 ? (uint8_t)std::lround(std::min(255.0f, sum[k] / (n * n) / alpha)) : 0;
			p[3] = (uint8_t)std::lround(alpha * 255);
		}
	return b;
}

const Colour Ink{240, 240, 240, 255};
const Colour Plate{20, 24, 30, 150}, PlateHeld{90, 100, 110, 210}, Rim{230, 230, 230, 200}, RimHeld{255, 210, 60, 255};

//! A round button: its plate and rim, then the icon's layers.
Bitmap button(std::vector<Layer> icon, bool held, Colour plate = Plate)
{
	const float c = ButtonSide / 2.0f;
	std::vector<Layer> layers = {{disk(c, c, c - 1), held ? PlateHeld : plate}, {ring(c, c, c - 3, c - 1), held ? RimHeld : Rim}};
	layers.insert(layers.end(), icon.begin(), icon.end());
	return paint(ButtonSide, ButtonSide, layers);
}

std::vector<Layer> crosshair()
{
	const float c = ButtonSide / 2.0f;
	return {{ring(c, c, 8, 11), Ink}, {stroke(c, c - 17, c, c - 6, 1.5f), Ink}, {stroke(c, c + 6, c, c + 17, 1.5f), Ink},
		{stroke(c - 17, c, c - 6, c, 1.5f), Ink}, {stroke(c + 6, c, c + 17, c, 1.5f), Ink}, {disk(c, c, 2), Ink}};
}

std::vector<Layer> reloadArrow()
{
	const float c = ButtonSide / 2.0f;
	// most of a circle, its head at the top pointing on clockwise
	return {{arc(c, c, 9, 12.5f, 300, 360), Ink}, {arc(c, c, 9, 12.5f, 0, 250), Ink},
		{polygon({c + 1, c - 17, c + 9, c - 10.5f, c + 1, c - 4}), Ink}};
}

std::vector<Layer> grenade()
{
	const float c = ButtonSide / 2.0f;
	return {{disk(c - 1, c + 4, 10), Ink}, {rect(c - 5, c - 10, c + 3, c - 4), Ink}, {stroke(c + 3, c - 9, c + 11, c - 4, 2), Ink},
		{ring(c - 9, c - 9, 2.5f, 4.5f), Ink}};
}

std::vector<Layer> figure(bool crouched)
{
	const float c = ButtonSide / 2.0f;
	const float w = 2.5f;
	if (!crouched)
		return {{disk(c, 12, 4.5f), Ink}, {stroke(c, 18, c, 31, w), Ink}, {stroke(c, 31, c - 6, 42, w), Ink},
			{stroke(c, 31, c + 6, 42, w), Ink}, {stroke(c, 21, c - 7, 29, w), Ink}, {stroke(c, 21, c + 7, 29, w), Ink}};
	return {{disk(c - 2, 20, 4.5f), Ink}, {stroke(c - 2, 26, c + 2, 34, w), Ink}, {stroke(c + 2, 34, c - 6, 36, w), Ink},
		{stroke(c - 6, 36, c - 6, 42, w), Ink}, {stroke(c + 2, 34, c + 8, 42, w), Ink}, {stroke(c - 1, 28, c + 8, 30, w), Ink}};
}

std::vector<Layer> swapArrows()
{
	const float c = ButtonSide / 2.0f;
	return {{stroke(c - 12, c - 5, c + 7, c - 5, 2), Ink}, {polygon({c + 6, c - 11, c + 14, c - 5, c + 6, c + 1}), Ink},
		{stroke(c - 7, c + 6, c + 12, c + 6, 2), Ink}, {polygon({c - 6, c, c - 14, c + 6, c - 6, c + 12}), Ink}};
}

std::vector<Layer> turret()
{
	const float c = ButtonSide / 2.0f;
	return {{stroke(c, c, c - 9, c + 15, 2), Ink}, {stroke(c, c, c + 9, c + 15, 2), Ink}, {stroke(c, c, c, c + 15, 2), Ink},
		{rect(c - 6, c - 6, c + 6, c + 2), Ink}, {stroke(c + 6, c - 2, c + 17, c - 8, 2), Ink}};
}

std::vector<Layer> pauseBars()
{
	const float c = ButtonSide / 2.0f;
	return {{rect(c - 8, c - 10, c - 3, c + 10), Ink}, {rect(c + 3, c - 10, c + 8, c + 10), Ink}};
}

} // namespace

bool digits(std::vector<Bitmap>& out, std::string& error)
{
	out.clear();
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	if (FT_Init_FreeType(&library) != 0)
	{
		error = "FreeType does not start";
		return false;
	}
	if (FT_New_Face(library, TypefacePath, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, DigitPixelSize) != 0)
	{
		error = std::string("cannot read the typeface ") + TypefacePath;
		if (face)
			FT_Done_Face(face);
		FT_Done_FreeType(library);
		return false;
	}
	const int outline = 2;
	// the baseline, so that the digits' tops sit the outline's width below the picture's top
	const int baseline = DigitHeight - 4;
	for (int d = 0; d <= 9 && error.empty(); ++d)
	{
		if (FT_Load_Char(face, (FT_ULong)('0' + d), FT_LOAD_RENDER) != 0)
		{
			error = "the typeface has no digit " + std::to_string(d);
			break;
		}
		const FT_Bitmap& g = face->glyph->bitmap;
		std::vector<int> ink((size_t)DigitWidth * DigitHeight, 0);
		// centred across the picture
		const int left = (DigitWidth - (int)g.width) / 2, top = baseline - face->glyph->bitmap_top;
		for (int y = 0; y < (int)g.rows; ++y)
			for (int x = 0; x < (int)g.width; ++x)
			{
				const int px = left + x, py = top + y;
				if (px >= 0 && py >= 0 && px < DigitWidth && py < DigitHeight)
					ink[(size_t)py * DigitWidth + px] = g.buffer[y * g.pitch + x];
			}
		Bitmap b;
		b.width = DigitWidth;
		b.height = DigitHeight;
		b.rgba.resize((size_t)DigitWidth * DigitHeight * 4);
		for (int y = 0; y < DigitHeight; ++y)
			for (int x = 0; x < DigitWidth; ++x)
			{
				// the outline: the most ink within its reach
				int around = 0;
				for (int oy = -outline; oy <= outline; ++oy)
					for (int ox = -outline; ox <= outline; ++ox)
					{
						const int sx = x + ox, sy = y + oy;
						if (ox * ox + oy * oy <= outline * outline + 1 && sx >= 0 && sy >= 0 && sx < DigitWidth &&
							sy < DigitHeight)
							around = std::max(around, ink[(size_t)sy * DigitWidth + sx]);
					}
				const int fill = ink[(size_t)y * DigitWidth + x];
				uint8_t* p = &b.rgba[((size_t)y * DigitWidth + x) * 4];
				// the fill over the outline
				for (int k = 0; k < 3; ++k)
					p[k] = (uint8_t)((DigitFill[k] * fill + DigitOutline[k] * (255 - fill)) / 255);
				p[3] = (uint8_t)around;
			}
		out.push_back(b);
	}
	FT_Done_Face(face);
	FT_Done_FreeType(library);
	return error.empty();
}

Bitmap icon(Icon which)
{
	const Colour firePlate{150, 30, 30, 170}, nearPlate{190, 60, 20, 220};
	switch (which)
	{
	case Fire: return button(crosshair(), false, firePlate);
	case FireHeld: return button(crosshair(), true);
	case Reload: return button(reloadArrow(), false);
	case ReloadHeld: return button(reloadArrow(), true);
	case Grenade: return button(grenade(), false);
	case GrenadeHeld: return button(grenade(), true);
	case GrenadeNear: return button(grenade(), false, nearPlate);
	case CrouchStanding: return button(figure(false), false);
	case CrouchCrouched: return button(figure(true), false);
	case WeaponSwitch: return button(swapArrows(), false);
	case Turret: return button(turret(), false);
	case Pause: return button(pauseBars(), false);
	case PauseHeld: return button(pauseBars(), true);
	case StickBase:
	{
		const float c = StickSide / 2.0f;
		return paint(StickSide, StickSide, {{disk(c, c, c - 1), Colour{0, 0, 0, 70}}, {ring(c, c, c - 4, c - 1), Rim}});
	}
	case StickTip:
	{
		const float c = TipSide / 2.0f;
		return paint(TipSide, TipSide, {{disk(c, c, c - 1), Colour{220, 220, 220, 200}}, {ring(c, c, c - 3, c - 1), Ink}});
	}
	default: return Bitmap();
	}
}

namespace
{

std::vector<Layer> rifle()
{
	const float c = ButtonSide / 2.0f;
	return {{stroke(c - 6, c - 3, c + 18, c - 3, 2), Ink}, {rect(c - 10, c - 7, c + 6, c + 1), Ink},
		{polygon({c - 10, c - 7, c - 19, c - 3, c - 19, c + 5, c - 10, c + 1}), Ink}, {rect(c - 2, c + 1, c + 3, c + 10), Ink},
		{polygon({c - 8, c + 1, c - 3, c + 1, c - 5, c + 9, c - 10, c + 9}), Ink}};
}

std::vector<Layer> pistol()
{
	const float c = ButtonSide / 2.0f;
	return {{rect(c - 10, c - 8, c + 11, c - 2), Ink}, {polygon({c - 10, c - 2, c - 3, c - 2, c - 1, c + 11, c - 9, c + 11}), Ink},
		{ring(c - 1, c + 1, 2, 3.5f), Ink}};
}

const Colour Empty{230, 60, 50, 255}, Picked{255, 210, 60, 255};

//! A small tile's plate and rim, then its layers.
Bitmap tile(std::vector<Layer> icon, Colour rim = Rim)
{
	const float s = (float)SlotSide;
	std::vector<Layer> layers = {{rect(1, 1, s - 1, s - 1), Plate}, {rect(1, 1, s - 1, 2.5f), rim}, {rect(1, s - 2.5f, s - 1, s - 1), rim},
		{rect(1, 1, 2.5f, s - 1), rim}, {rect(s - 2.5f, 1, s - 1, s - 1), rim}};
	layers.insert(layers.end(), icon.begin(), icon.end());
	return paint(SlotSide, SlotSide, layers);
}

std::vector<Layer> cartridge(Colour colour)
{
	const float c = SlotSide / 2.0f;
	return {{rect(c - 3, c - 2, c + 3, c + 7), colour}, {disk(c, c - 3, 3), colour}};
}

std::vector<Layer> smallGrenade(Colour colour, bool flash)
{
	const float c = SlotSide / 2.0f;
	std::vector<Layer> g = {{disk(c, c + 2, 5.5f), colour}, {rect(c - 2.5f, c - 6, c + 2.5f, c - 2), colour}};
	if (flash)
		for (float dx : {-7.0f, 7.0f})
			g.push_back({stroke(c + dx * 0.6f, c - 6, c + dx, c - 9, 1), colour});
	else
		g.push_back({stroke(c + 2.5f, c - 5, c + 6, c - 2, 1), colour});
	return g;
}

} // namespace

std::vector<Bitmap> weaponPictures()
{
	std::vector<Bitmap> out = {button(rifle(), false), button(pistol(), false), button(turret(), false)};
	while ((int)out.size() < WeaponKinds)
		out.push_back(button(swapArrows(), false));
	return out;
}

std::vector<Bitmap> slotPictures()
{
	return {tile({}), tile(cartridge(Ink)), tile(cartridge(Empty))};
}

std::vector<Bitmap> slotMarks()
{
	// a frame around slot k, the marks' middle lying halfway between the two slots
	const float w = 2.0f * SlotSide + SlotGap, h = SlotSide + 4.0f;
	std::vector<Bitmap> out;
	for (int k = 0; k < 2; ++k)
	{
		const float x0 = k * (SlotSide + SlotGap), x1 = x0 + SlotSide + 4;
		out.push_back(paint((int)w + 4, (int)h, {{rect(x0, 0, x1, 2), Picked}, {rect(x0, h - 2, x1, h), Picked},
			{rect(x0, 0, x0 + 2, h), Picked}, {rect(x1 - 2, 0, x1, h), Picked}}));
	}
	return out;
}

std::vector<Bitmap> grenadePictures()
{
	const Colour dim{120, 120, 120, 200};
	return {tile(smallGrenade(Ink, false)), tile(smallGrenade(Picked, true)), tile(smallGrenade(dim, false), Empty),
		tile(smallGrenade(dim, true), Empty)};
}

const uint8_t ReticleInk[ReticleLevels][3] = {{240, 240, 240}, {255, 220, 40}, {255, 220, 40}, {240, 30, 30}};

namespace
{
//! A tick's width: the ink's two pixels and a dark pixel either side, so that it reads over any scene.
constexpr int TickSide = 4;
} // namespace

std::vector<Bitmap> reticleTicks(ReticleSide side)
{
	const bool upright = side == ReticleUp || side == ReticleDown;
	const int w = upright ? TickSide : ReticleTick, h = upright ? ReticleTick : TickSide;
	std::vector<Bitmap> out;
	for (const uint8_t* ink : ReticleInk)
		out.push_back(paint(w, h,
			{{rect(0, 0, (float)w, (float)h), Colour{0, 0, 0, 170}},
				{upright ? rect(1, 0, 3, (float)h) : rect(0, 1, (float)w, 3), Colour{ink[0], ink[1], ink[2], 255}}}));
	return out;
}

void reticleAnchor(ReticleSide side, int& x, int& y)
{
	// the inner end, next to the aiming point
	x = side == ReticleLeft ? ReticleTick : side == ReticleRight ? 0 : TickSide / 2;
	y = side == ReticleUp ? ReticleTick : side == ReticleDown ? 0 : TickSide / 2;
}

namespace
{
float smoothstep(float from, float to, float v)
{
	const float t = std::min(1.0f, std::max(0.0f, (v - from) / (to - from)));
	return t * t * (3 - 2 * t);
}

//! A quarter of red, clear inside `clear` (1 being the screen's edge, an ellipse through the
//! middles of its sides) and full from `full` on.
Bitmap vignette(float clear, float full)
{
	Bitmap b;
	b.width = QuarterWidth;
	b.height = QuarterHeight;
	b.rgba.resize((size_t)b.width * b.height * 4);
	for (int y = 0; y < b.height; ++y)
		for (int x = 0; x < b.width; ++x)
		{
			// the quarter's bottom right corner is the screen's middle
			const float dx = (QuarterWidth - (x + 0.5f)) / QuarterWidth, dy = (QuarterHeight - (y + 0.5f)) / QuarterHeight;
			uint8_t* p = &b.rgba[((size_t)y * b.width + x) * 4];
			std::copy_n(DamageRed, 3, p);
			p[3] = (uint8_t)std::lround(255 * smoothstep(clear, full, std::sqrt(dx * dx + dy * dy)));
		}
	return b;
}
} // namespace

std::vector<Bitmap> damageOverlays() { return {vignette(0.55f, 1.05f), vignette(0.42f, 0.9f)}; }

Bitmap flashQuarter()
{
	Bitmap b;
	b.width = QuarterWidth;
	b.height = QuarterHeight;
	b.rgba.assign((size_t)b.width * b.height * 4, 255);
	return b;
}

std::vector<Placed> damageMarks()
{
	const float pi = 3.14159265f;
	std::vector<Placed> out;
	for (int k = 0; k < 8; ++k)
	{
		// sector 2 points ahead (up), each further sector 45 degrees to the right: the HUD's
		// direction grows toward the view's right (the camera shows world +x on its left)
		const float turn = (float)(k - 2) * pi / 4;
		const float ux = std::sin(turn), uy = -std::cos(turn);
		// whether the point (from the middle) lies within grow pixels of the arc
		const float half = MarkHalfAngle * pi / 180;
		const auto arcShape = [ux, uy, half](float grow) {
			return [ux, uy, half, grow](float x, float y) {
				const float r = std::sqrt(x * x + y * y);
				if (r < MarkInner - grow || r > MarkOuter + grow || r <= 0)
					return false;
				const float off = std::fabs(std::atan2(ux * y - uy * x, ux * x + uy * y));
				return off * r <= half * r + grow;
			};
		};
		// the picture's box: the outlined arc's corners and its middle
		float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
		const float reach = (MarkHalfAngle + 4) * pi / 180;
		for (float a = -reach; a <= reach + 1e-4f; a += reach / 16)
			for (float r : {(float)(MarkInner - MarkOutline - 1), (float)(MarkOuter + MarkOutline + 1)})
			{
				const float c = std::cos(a), sn = std::sin(a);
				const float x = r * (ux * c - uy * sn), y = r * (uy * c + ux * sn);
				x0 = std::min(x0, x);
				y0 = std::min(y0, y);
				x1 = std::max(x1, x);
				y1 = std::max(y1, y);
			}
		Placed p;
		p.left = (int)std::floor(x0);
		p.top = (int)std::floor(y0);
		const int left = p.left, top = p.top;
		const auto from = [left, top](std::function<bool(float, float)> shape) -> Shape {
			return [shape, left, top](float x, float y) { return shape(x + (float)left, y + (float)top); };
		};
		p.picture = paint((int)std::ceil(x1) - p.left + 1, (int)std::ceil(y1) - p.top + 1,
			{{from(arcShape((float)MarkOutline)), Colour{MarkEdge[0], MarkEdge[1], MarkEdge[2], 255}},
				{from(arcShape(0)), Colour{MarkFill[0], MarkFill[1], MarkFill[2], 255}}});
		out.push_back(p);
	}
	return out;
}

std::vector<Placed> grenadeMarks(bool flash)
{
	const float pi = 3.14159265f, s = (float)GrenadeMarkSide, c = s / 2;
	const Colour ink = flash ? Colour{250, 250, 250, 255} : Colour{255, 210, 60, 255};
	const Colour rim = flash ? Colour{90, 170, 255, 255} : ink;
	std::vector<Layer> layers = {{disk(c, c, c), Colour{0, 0, 0, 255}}, {disk(c, c, c - 1.5f), Colour{20, 24, 30, 230}},
		{ring(c, c, c - 3.5f, c - 1.5f), rim}};
	// the grenade drawn for a slot's tile, moved to the disc's middle
	const float shift = (float)SlotSide / 2 - c;
	for (const Layer& l : smallGrenade(ink, flash))
	{
		const Shape shape = l.shape;
		layers.push_back({[shape, shift](float x, float y) { return shape(x + shift, y + shift); }, l.colour});
	}
	const Bitmap picture = paint(GrenadeMarkSide, GrenadeMarkSide, layers);
	std::vector<Placed> out;
	for (int k = 0; k < 8; ++k)
	{
		// the damage marks' sectors: sector 2 ahead (up), each further one 45 degrees to the right
		const float turn = (float)(k - 2) * pi / 4;
		Placed p;
		p.picture = picture;
		p.left = (int)std::lround(std::sin(turn) * GrenadeMarkRadius - c);
		p.top = (int)std::lround(-std::cos(turn) * GrenadeMarkRadius - c);
		out.push_back(p);
	}
	return out;
}

namespace
{

//! Where each picture lies in the atlas (left edges, one row, a pixel apart) and its sides.
struct Layout
{
	std::vector<int> left;
	int width = 1, height = 1;
};

int powerOfTwo(int n)
{
	int p = 1;
	while (p < n)
		p *= 2;
	return p;
}

Layout layout(const std::vector<Bitmap>& pictures)
{
	Layout l;
	int x = 0, h = 0;
	for (const Bitmap& b : pictures)
	{
		l.left.push_back(x);
		x += b.width + 1;
		h = std::max(h, b.height);
	}
	// a texture of power-of-two sides is drawn without rescaling, texel for pixel
	l.width = powerOfTwo(x);
	l.height = powerOfTwo(h);
	return l;
}

} // namespace

std::string sprite(const std::vector<Bitmap>& pictures)
{
	return sprite(pictures, -1, -1);
}

std::string sprite(const std::vector<Bitmap>& pictures, int anchorX, int anchorY)
{
	std::vector<Placed> placed;
	for (const Bitmap& b : pictures)
	{
		Placed p;
		p.picture = b;
		p.left = anchorX < 0 ? -b.width / 2 : -anchorX;
		p.top = anchorY < 0 ? -b.height / 2 : -anchorY;
		placed.push_back(p);
	}
	return sprite(placed);
}

namespace
{
//! A sprite over the pictures' atlas, without frames or animations yet: its pixel query's image
//! (1 where a picture shows, 0 where it is clear) and a module a picture.
kvtest::SpriteWriter atlasSprite(const std::vector<Bitmap>& pictures)
{
	const Layout l = layout(pictures);
	kvtest::SpriteWriter w;
	kvtest::SpriteWriter::Image query;
	query.width = l.width;
	query.height = l.height;
	query.palette = {0x000000u, 0xFFFFFFu};
	query.pixels.assign((size_t)l.width * l.height, 0);
	for (size_t i = 0; i < pictures.size(); ++i)
		for (int y = 0; y < pictures[i].height; ++y)
			for (int x = 0; x < pictures[i].width; ++x)
				query.pixels[(size_t)y * l.width + (size_t)(l.left[i] + x)] = pictures[i].at(x, y)[3] ? 1 : 0;
	w.images.push_back(query);
	for (size_t i = 0; i < pictures.size(); ++i)
	{
		kvtest::SpriteWriter::Module m;
		m.x = (int16_t)l.left[i];
		m.width = (int16_t)pictures[i].width;
		m.height = (int16_t)pictures[i].height;
		w.modules.push_back(m);
	}
	return w;
}

//! Frame i, shown alone by animation i.
void addFrame(kvtest::SpriteWriter& w, const kvtest::SpriteWriter::Frame& frame)
{
	const size_t i = w.frames.size();
	w.frames.push_back(frame);
	w.frames.back().name = "frame" + std::to_string(i);
	kvtest::SpriteWriter::Anim a;
	kvtest::SpriteWriter::AFrame af;
	af.frame = (uint16_t)i;
	af.duration = 2;
	a.aframes.push_back(af);
	a.name = "anim" + std::to_string(i);
	w.anims.push_back(a);
}
} // namespace

std::string sprite(const std::vector<Placed>& pictures)
{
	std::vector<Bitmap> bitmaps;
	for (const Placed& p : pictures)
		bitmaps.push_back(p.picture);
	kvtest::SpriteWriter w = atlasSprite(bitmaps);
	for (size_t i = 0; i < pictures.size(); ++i)
	{
		kvtest::SpriteWriter::Frame f;
		kvtest::SpriteWriter::FModule fm;
		fm.module = (uint16_t)i;
		fm.x = (int16_t)pictures[i].left;
		fm.y = (int16_t)pictures[i].top;
		f.fmodules.push_back(fm);
		addFrame(w, f);
	}
	return w.build(true);
}

std::string screenSprite(const std::vector<Bitmap>& quarters)
{
	kvtest::SpriteWriter w = atlasSprite(quarters);
	for (size_t i = 0; i < quarters.size(); ++i)
	{
		kvtest::SpriteWriter::Frame f;
		// the quarter top left, mirrored across for the top right, down for the bottom left, both
		// ways for the bottom right
		for (uint8_t mirror = 0; mirror < 4; ++mirror)
		{
			kvtest::SpriteWriter::FModule fm;
			fm.module = (uint16_t)i;
			fm.x = (int16_t)((mirror & 1) ? 0 : -quarters[i].width);
			fm.y = (int16_t)((mirror & 2) ? 0 : -quarters[i].height);
			fm.flags = mirror;
			f.fmodules.push_back(fm);
		}
		addFrame(w, f);
	}
	return w.build(true);
}

std::string atlas(const std::vector<Bitmap>& pictures)
{
	const Layout l = layout(pictures);
	std::vector<uint8_t> rgba((size_t)l.width * l.height * 4, 0);
	for (size_t i = 0; i < pictures.size(); ++i)
		for (int y = 0; y < pictures[i].height; ++y)
			for (int x = 0; x < pictures[i].width; ++x)
				std::copy_n(pictures[i].at(x, y), 4, &rgba[((size_t)y * l.width + (size_t)(l.left[i] + x)) * 4]);
	return kvtest::tgaFileRgba(l.width, l.height, rgba);
}

} // namespace hudart
} // namespace kvcontent
