#include "tools/content/CommunityArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kvcontent
{
namespace community
{
namespace art
{

using kvtest::VidoCanvas;
using kvtest::VidoSheetWriter;
using kvtest::VidoTypeface;

const Look Blue{0xFF4283CCu, 0xFF2C5F9Eu, 0xFF9CC2EEu};
const Look BluePressed{0xFF63A2EAu, 0xFF4283CCu, 0xFFFFFFFFu};
const Look Green{0xFF46A862u, 0xFF2F7F46u, 0xFFAEE3BDu};
const Look GreenPressed{0xFF62C67Eu, 0xFF46A862u, 0xFFFFFFFFu};
const Look Red{0xFFC65A52u, 0xFF9A3B35u, 0xFFF2B5AFu};
const Look RedPressed{0xFFE07A72u, 0xFFC65A52u, 0xFFFFFFFFu};
const Look Grey{0xFF56606Cu, 0xFF404852u, 0xFF7E8894u};
const Look Key{0xFF3A4758u, 0xFF2A3442u, 0xFF6E8098u};
const Look KeyPressed{0xFF5B7EA6u, 0xFF3E5F86u, 0xFFFFFFFFu};

namespace
{

const uint32_t White = 0xFFFFFFFFu;
const uint32_t Header = 0xFF22344Cu;
const uint32_t HeaderEdge = 0xFF3F5E84u;
const uint32_t BoxFill = 0xFF2B3D56u;
const uint32_t BoxEdge = 0xFFD2DEECu;
const uint32_t Gold = 0xFFFFC53Du;
const uint32_t Dim = 0xFF4A5664u;
const uint32_t Online = 0xFF4CD26Au;
//! The chat's line colours (a line's colour index), shown in the colour panel's cells.
const uint32_t ChatColours[8] = {0xFF692500u, 0xFF00167Eu, 0xFF005483u, 0xFF006A0Eu, 0xFF928000u, 0xFF810259u,
	0xFF000000u, 0xFFA30001u};

using Point = std::pair<double, double>;
using Icon = void (*)(VidoCanvas&, double cx, double cy, double size, uint32_t colour);

// ---- signs, drawn about a centre within a square of the given size

void arrowLeft(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double h = s / 2;
	c.polygon({{cx - h, cy}, {cx - h * 0.1, cy - h * 0.75}, {cx - h * 0.1, cy - h * 0.28}, {cx + h, cy - h * 0.28},
				  {cx + h, cy + h * 0.28}, {cx - h * 0.1, cy + h * 0.28}, {cx - h * 0.1, cy + h * 0.75}},
		colour);
}

void arrowRight(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double h = s / 2;
	c.polygon({{cx + h, cy}, {cx + h * 0.1, cy - h * 0.75}, {cx + h * 0.1, cy - h * 0.28}, {cx - h, cy - h * 0.28},
				  {cx - h, cy + h * 0.28}, {cx + h * 0.1, cy + h * 0.28}, {cx + h * 0.1, cy + h * 0.75}},
		colour);
}

void star(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	std::vector<Point> p;
	for (int i = 0; i < 10; ++i)
	{
		const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 0.2 : 0.5) * s;
		p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
	}
	c.polygon(p, colour);
}

void cup(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double u = s / 16;
	c.polygon({{cx - 5 * u, cy - 7 * u}, {cx + 5 * u, cy - 7 * u}, {cx + 4 * u, cy - 1 * u}, {cx + 1 * u, cy + 2 * u},
				  {cx - 1 * u, cy + 2 * u}, {cx - 4 * u, cy - 1 * u}},
		colour);
	c.ring(cx - 5 * u, cy - 3.5 * u, 3 * u, 1.6 * u, colour);
	c.ring(cx + 5 * u, cy - 3.5 * u, 3 * u, 1.6 * u, colour);
	c.rect(static_cast<int>(cx - 1 * u), static_cast<int>(cy + 1 * u), static_cast<int>(2 * u + 1),
		static_cast<int>(4 * u), colour);
	c.box(static_cast<int>(cx - 4 * u), static_cast<int>(cy + 5 * u), static_cast<int>(8 * u),
		static_cast<int>(2.5 * u), 1, colour);
}

void person(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	c.disc(cx, cy - s * 0.18, s * 0.2, colour);
	std::vector<Point> body;
	for (int i = 0; i <= 16; ++i)
	{
		const double a = M_PI + i * M_PI / 16;
		body.push_back({cx + s * 0.36 * std::cos(a), cy + s * 0.42 + s * 0.36 * std::sin(a)});
	}
	c.polygon(body, colour);
}

void plus(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double t = std::max(2.0, s * 0.22);
	c.line(cx - s / 2 + t / 2, cy, cx + s / 2 - t / 2, cy, t, colour);
	c.line(cx, cy - s / 2 + t / 2, cx, cy + s / 2 - t / 2, t, colour);
}

void minus(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double t = std::max(2.0, s * 0.22);
	c.line(cx - s / 2 + t / 2, cy, cx + s / 2 - t / 2, cy, t, colour);
}

void tick(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double t = std::max(2.0, s * 0.18);
	c.line(cx - s * 0.38, cy, cx - s * 0.1, cy + s * 0.28, t, colour);
	c.line(cx - s * 0.1, cy + s * 0.28, cx + s * 0.4, cy - s * 0.3, t, colour);
}

void cross(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double t = std::max(2.0, s * 0.16), r = s * 0.3;
	c.line(cx - r, cy - r, cx + r, cy + r, t, colour);
	c.line(cx - r, cy + r, cx + r, cy - r, t, colour);
}

void trash(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double u = s / 16;
	c.rect(static_cast<int>(cx - 6 * u), static_cast<int>(cy - 6 * u), static_cast<int>(12 * u),
		static_cast<int>(1.6 * u + 1), colour);
	c.rect(static_cast<int>(cx - 2 * u), static_cast<int>(cy - 8 * u), static_cast<int>(4 * u),
		static_cast<int>(2 * u + 1), colour);
	c.polygon({{cx - 5 * u, cy - 3.5 * u}, {cx + 5 * u, cy - 3.5 * u}, {cx + 4 * u, cy + 8 * u}, {cx - 4 * u, cy + 8 * u}},
		colour);
}

void envelope(VidoCanvas& c, double cx, double cy, double s, uint32_t colour, bool open)
{
	const double w = s * 0.5, h = s * 0.33;
	if (open)
		c.polygon({{cx - w, cy - h * 0.3}, {cx, cy - h * 1.3}, {cx + w, cy - h * 0.3}}, colour);
	c.rect(static_cast<int>(cx - w), static_cast<int>(cy - h * 0.3), static_cast<int>(2 * w), static_cast<int>(1.3 * h),
		colour);
	const uint32_t fold = 0xFF23324Au;
	c.line(cx - w + 1, cy - h * 0.3 + 1, cx, cy + h * 0.35, std::max(1.5, s / 20), fold);
	c.line(cx + w - 1, cy - h * 0.3 + 1, cx, cy + h * 0.35, std::max(1.5, s / 20), fold);
}

void envelopeClosed(VidoCanvas& c, double cx, double cy, double s, uint32_t colour) { envelope(c, cx, cy, s, colour, false); }

void pencil(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double r = s * 0.42, t = s * 0.2;
	c.line(cx - r + t, cy + r - t, cx + r, cy - r, t, colour);
	c.polygon({{cx - r, cy + r}, {cx - r + t * 0.2, cy + r - t * 1.3}, {cx - r + t * 1.3, cy + r - t * 0.2}}, colour);
}

void reply(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	// an arrow back to the left over a line that turns down: answer the sender
	const double h = s / 2, t = h * 0.32;
	c.polygon({{cx - h, cy - h * 0.3}, {cx - h * 0.2, cy - h * 0.95}, {cx - h * 0.2, cy + h * 0.35}}, colour);
	c.line(cx - h * 0.3, cy - h * 0.3, cx + h * 0.55, cy - h * 0.3, t, colour);
	c.line(cx + h * 0.55, cy - h * 0.3, cx + h * 0.55, cy + h * 0.8, t, colour);
}

void refresh(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	const double r = s * 0.36, t = s * 0.13;
	for (int i = 0; i < 40; ++i)
	{
		const double a0 = 0.3 + i * (2 * M_PI - 1.0) / 40, a1 = 0.3 + (i + 1) * (2 * M_PI - 1.0) / 40;
		c.line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), t, colour);
	}
	const double a = 0.3 + 2 * M_PI - 1.0, ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
	c.polygon({{ex - t * 1.8, ey - t * 0.6}, {ex + t * 1.4, ey - t * 1.6}, {ex + t * 0.4, ey + t * 1.8}}, colour);
}

void lock(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	c.ring(cx, cy - s * 0.12, s * 0.26, s * 0.15, colour);
	c.box(static_cast<int>(cx - s * 0.36), static_cast<int>(cy - s * 0.08), static_cast<int>(s * 0.72),
		static_cast<int>(s * 0.52), 2, colour);
}

void personPlus(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	person(c, cx - s * 0.12, cy, s * 0.8, colour);
	plus(c, cx + s * 0.33, cy - s * 0.2, s * 0.36, colour);
}

void chatBubble(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	c.box(static_cast<int>(cx - s * 0.45), static_cast<int>(cy - s * 0.38), static_cast<int>(s * 0.9),
		static_cast<int>(s * 0.58), static_cast<int>(s * 0.15), colour);
	c.polygon({{cx - s * 0.2, cy + s * 0.15}, {cx - s * 0.3, cy + s * 0.42}, {cx + s * 0.05, cy + s * 0.15}}, colour);
}

void upTriangle(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	c.polygon({{cx - s / 2, cy + s * 0.3}, {cx, cy - s * 0.3}, {cx + s / 2, cy + s * 0.3}}, colour);
}

void downTriangle(VidoCanvas& c, double cx, double cy, double s, uint32_t colour)
{
	c.polygon({{cx - s / 2, cy - s * 0.3}, {cx, cy + s * 0.3}, {cx + s / 2, cy - s * 0.3}}, colour);
}

// ---- pieces

//! A button's face: a rounded box fading from top to bottom inside its edge.
void face(VidoCanvas& c, int x, int y, int w, int h, const Look& look, int radius = 7)
{
	c.box(x, y, w, h, radius, look.edge);
	c.gradient(x + 2, y + 2, w - 4, h - 4, std::max(radius - 2, 0), look.top, look.bottom);
}

//! A button of a frame at its place: its face and, when given, a sign at (cx, cy) of the face.
void button(VidoSheetWriter& s, int frame, int x, int y, int w, int h, const Look& look, Icon icon = nullptr,
	double iconSize = 0, double iconX = -1, double iconY = -1)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) {
		face(c, 0, 0, w, h, look);
		if (icon)
			icon(c, iconX < 0 ? w / 2.0 : iconX, iconY < 0 ? h / 2.0 : iconY, iconSize, White);
	});
}

//! A button and its pressed picture in the next frame.
void buttonPair(VidoSheetWriter& s, int frame, int x, int y, int w, int h, const Look& look, const Look& pressed,
	Icon icon = nullptr, double iconSize = 0, double iconX = -1, double iconY = -1)
{
	button(s, frame, x, y, w, h, look, icon, iconSize, iconX, iconY);
	button(s, frame + 1, x, y, w, h, pressed, icon, iconSize, iconX, iconY);
}

//! A button with a word of every language on it, in a font of the UI.
void wordButton(VidoSheetWriter& s, const VidoTypeface& face_, int frame, int x, int y, int w, int h, const Look& look,
	const char* word, int font)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) {
		face(c, 0, 0, w, h, look);
		const int tw = VidoCanvas::textWidth(face_, font, word), th = face_.fonts[static_cast<size_t>(font)].height;
		c.text(face_, font, word, (w - tw) / 2, (h - th) / 2, White);
	});
}

void panel(VidoSheetWriter& s, int frame, int x, int y, int w, int h, uint32_t fill = Panel, uint32_t edge = PanelEdge,
	int radius = 8)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) { c.box(0, 0, w, h, radius, fill, edge, 2); });
}

//! A text field: dark inside a light edge, so that it shows where to tap to type.
void field(VidoSheetWriter& s, int frame, int x, int y, int w, int h)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) { c.box(0, 0, w, h, 5, Field, FieldEdge, 2); });
}

//! A labelled field: a panel that holds its label, and the box inside it where the text goes.
void labelledField(VidoSheetWriter& s, int frame, int x, int y, int w, int h, int boxTop, int boxHeight)
{
	panel(s, frame, x, y, w, h, Panel, PanelEdge, 6);
	field(s, frame, x + 4, y + boxTop, w - 8, boxHeight);
}

//! The button that closes a box laid over a page: a cross on a button's face
//! in the box's top right corner, where the screens take its touch.
void closeButton(VidoSheetWriter& s, int frame, int boxX, int boxY, int boxW)
{
	const int w = 44, h = 32;
	s.piece(frame, boxX + boxW - w - 6, boxY + 5, w, h, [&](VidoCanvas& c) {
		face(c, 0, 0, w, h, Blue);
		cross(c, w / 2.0, h / 2.0, 26, White);
	});
}

//! A sign alone, in a box of its size at the point the screen gives.
void icon(VidoSheetWriter& s, int frame, int w, int h, Icon draw, uint32_t colour, int x = 0, int y = 0)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) { draw(c, w / 2.0, h / 2.0, std::min(w, h), colour); });
}

void headerBand(VidoSheetWriter& s, int frame, int x, int y, int w, int h)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) {
		c.gradient(0, 0, w, h - 2, 0, 0xFF2A4060u, Header);
		c.rect(0, h - 2, w, 2, HeaderEdge);
	});
}

//! A message box with a title band.
void messageBox(VidoSheetWriter& s, int frame, int x, int y, int w, int h)
{
	s.piece(frame, x, y, w, h, [&](VidoCanvas& c) {
		c.box(0, 0, w, h, 10, BoxFill, BoxEdge, 2);
		c.box(2, 2, w - 4, 38, 8, 0xFF1D2A3Cu);
		c.rect(2, 30, w - 4, 10, 0xFF1D2A3Cu);
		c.rect(2, 40, w - 4, 1, 0xFF5B7494u);
	});
}

void scrollTrack(VidoSheetWriter& s, int frame, int x, int y, int h)
{
	s.piece(frame, x, y, 10, h, [&](VidoCanvas& c) { c.box(0, 0, 10, h, 5, 0xFF0E151Du, 0xFF3C5068u, 1); });
}

//! The person a picture stands for while the user has none.
void defaultAvatar(VidoSheetWriter& s, int frame, int side)
{
	s.piece(frame, 0, 0, side, side, [&](VidoCanvas& c) {
		c.box(0, 0, side, side, side / 8, 0xFF3B4E66u, 0xFF7F98B6u, 2);
		person(c, side / 2.0, side / 2.0, side * 0.72, 0xFFB9C8DAu);
	});
}

//! The separator line between rows, drawn where a screen puts it.
void separator(VidoSheetWriter& s, int frame)
{
	s.piece(frame, 8, 0, 464, 2, [](VidoCanvas& c) { c.rect(0, 0, 464, 2, 0xFF33475Eu); });
}

} // namespace

VidoSheetWriter menuSheet(const VidoTypeface& type)
{
	VidoSheetWriter s(kvtest::kVidoMenuFrames);

	// ---- every page: the background, back and OK, check boxes, boxes, waiting

	// four quarters of one picture
	for (int q = 0; q < 4; ++q)
		s.piece(0, q % 2 * 240, q / 2 * 160, 240, 160, [](VidoCanvas& c) { c.rect(0, 0, 240, 160, Page); });
	// back (an arrow) and OK, at the foot of a page and on the text edit page
	for (int base : {8, 295})
	{
		const int y = base == 8 ? 251 : 90;
		buttonPair(s, base, 12, y, 60, 45, Blue, BluePressed, arrowLeft, 30);
		wordButton(s, type, base == 8 ? 10 : 297, 406, y, 60, 45, Green, "OK", 1);
		wordButton(s, type, base == 8 ? 11 : 298, 406, y, 60, 45, GreenPressed, "OK", 1);
	}
	// the page's own go button where it says what it does (the screen writes its word on it)
	buttonPair(s, 84, 406, 251, 60, 45, Green, GreenPressed);
	// check boxes, drawn at their item's corner: on, off, and the glow of a held one
	s.piece(16, 0, 0, 25, 25, [](VidoCanvas& c) {
		c.box(0, 0, 25, 25, 5, 0xFF2F7F46u, 0xFFAEE3BDu, 2);
		tick(c, 12.5, 12.5, 20, White);
	});
	s.piece(17, 0, 0, 25, 25, [](VidoCanvas& c) { c.box(0, 0, 25, 25, 5, Field, FieldEdge, 2); });
	s.piece(18, 0, 0, 35, 35, [](VidoCanvas& c) { c.box(0, 0, 35, 35, 9, 0x6063A2EAu, 0xFFFFFFFFu, 2); });
	// a notice: its box, with the button that closes it (any release does)
	s.piece(20, 99, 85, 280, 150, [&](VidoCanvas& c) {
		c.box(0, 0, 280, 150, 10, BoxFill, BoxEdge, 2);
		c.box(2, 2, 276, 38, 8, 0xFF1D2A3Cu);
		c.rect(2, 30, 276, 10, 0xFF1D2A3Cu);
		c.rect(2, 40, 276, 1, 0xFF5B7494u);
		face(c, 111, 118, 58, 26, Green);
		const int tw = VidoCanvas::textWidth(type, 3, "OK"), th = type.fonts[3].height;
		c.text(type, 3, "OK", 111 + (58 - tw) / 2, 118 + (26 - th) / 2, White);
	});
	// a question, and its answers: yes at the right, no at the left
	messageBox(s, 132, 99, 75, 280, 165);
	buttonPair(s, 133, 276, 182, 63, 45, Green, GreenPressed);
	buttonPair(s, 135, 141, 182, 63, 45, Red, RedPressed);
	// waiting: a box the screen tints, and twelve steps of a turning ring of dots
	s.piece(195, 190, 110, 100, 100, [](VidoCanvas& c) { c.box(0, 0, 100, 100, 16, 0xFF303030u); });
	for (int k = 0; k < 12; ++k)
	{
		const double a = -M_PI / 2 + k * M_PI / 6;
		const int cx = static_cast<int>(std::lround(240 + 28 * std::cos(a))),
				  cy = static_cast<int>(std::lround(160 + 28 * std::sin(a)));
		s.piece(196 + k, cx - 7, cy - 7, 14, 14, [](VidoCanvas& c) { c.disc(7, 7, 6.5, White); });
	}
	// pictures: none yet (a turning arc), none at all (a person), scroll thumbs and tracks
	defaultAvatar(s, 224, 64);
	for (int k = 0; k < 5; ++k)
		defaultAvatar(s, 225 + k, 97);
	defaultAvatar(s, 293, 97);
	for (int k = 0; k < 8; ++k)
		s.piece(232 + k, 0, 0, 64, 64, [k](VidoCanvas& c) {
			c.box(0, 0, 64, 64, 8, 0xFF2B3A4Cu, 0xFF4A6688u, 2);
			for (int i = 0; i < 8; ++i)
			{
				const double a = (k + i) * M_PI / 4;
				const uint32_t alpha = static_cast<uint32_t>(40 + i * 30) << 24;
				c.disc(32 + 18 * std::cos(a), 32 + 18 * std::sin(a), 4.5, alpha | 0xFFFFFFu);
			}
		});
	s.piece(98, 0, 0, 22, 22, [](VidoCanvas& c) { c.box(0, 0, 22, 22, 6, 0xFF9CB6D2u, White, 2); });
	scrollTrack(s, 95, 5, 0, 165);
	scrollTrack(s, 182, 6, 0, 190);
	scrollTrack(s, 149, 6, 0, 146);
	scrollTrack(s, 282, 439, 164, 120);
	scrollTrack(s, 283, 439, 138, 144);
	separator(s, 94);
	// more rows above or below a list
	s.piece(152, 458, 60, 18, 12, [](VidoCanvas& c) { upTriangle(c, 9, 6, 16, 0xFFB9C8DAu); });
	s.piece(154, 458, 212, 18, 12, [](VidoCanvas& c) { downTriangle(c, 9, 6, 16, 0xFFB9C8DAu); });
	// stars of reputation, trophy cups, online and away
	for (int f : {81, 113})
		icon(s, f, 19, 19, star, Gold);
	icon(s, 82, 19, 19, star, Dim);
	icon(s, 269, 13, 13, star, Gold);
	icon(s, 270, 13, 13, star, Dim);
	for (int f : {79, 112})
		icon(s, f, 20, 20, cup, Gold);
	icon(s, 268, 16, 16, cup, Gold);
	s.piece(90, 0, 0, 16, 16, [](VidoCanvas& c) { c.ring(8, 8, 7, 4, 0xFF9AA6B4u); });
	s.piece(91, 0, 0, 16, 16, [](VidoCanvas& c) {
		c.disc(8, 8, 7, Online);
		c.ring(8, 8, 7, 5.5, 0xFFB8F0C6u);
	});
	// headers: the plain one, the friends list's (drawn 1 right, 1 up), the mailbox's
	headerBand(s, 2, 0, 0, 480, 60);
	headerBand(s, 93, -1, -1, 480, 60);
	headerBand(s, 127, 0, 0, 480, 50);

	// ---- login, registration, forgotten password, conditions

	headerBand(s, 14, 0, 0, 480, 82);
	// the game's name, as a sign; drawn smaller at the top of the conditions page
	s.piece(31, 150, 10, 180, 62, [&](VidoCanvas& c) {
		const int w = VidoCanvas::textWidth(type, 2, "KELVARA");
		c.text(type, 2, "KELVARA", (180 - w) / 2, 4, Gold);
		const int w2 = VidoCanvas::textWidth(type, 4, "community");
		c.text(type, 4, "community", (180 - w2) / 2, 32, 0xFFB9C8DAu);
	});
	// The boxes lie where the screens write what is typed, the whole line of
	// it (ascent to descent) inside them: the login page's name and password
	// 41 below the field's top (font 3, centred), both on one panel; the
	// registration's 35 below.
	panel(s, 108, 58, 92, 366, 114, Panel, PanelEdge, 6);
	for (int y : {92, 149})
		field(s, 108, 62, y + 28, 358, 26);
	for (int i = 0; i < 4; ++i)
		labelledField(s, 15, i % 2 ? 243 : 36 - (i == 2), i < 2 ? 98 : 155, 200, 50, 24, 24);
	// the input box of a labelled field drawn where a screen puts it: the
	// forgotten password's name 15 below the picture's top, the profile's
	// passwords 17 below
	s.piece(83, 0, 2, 366, 30, [](VidoCanvas& c) { c.box(0, 0, 366, 30, 5, Field, FieldEdge, 2); });
	buttonPair(s, 25, 174, 250, 163, 63, Green, GreenPressed, arrowRight, 26, 28, 31.5);
	buttonPair(s, 27, 406, 249, 62, 65, Blue, BluePressed);
	buttonPair(s, 29, 406, 249, 62, 65, Blue, BluePressed);
	// the conditions page: its text in a panel, and its accept button a language
	headerBand(s, 96, 0, 0, 480, 50);
	panel(s, 96, 22, 54, 444, 176);
	for (int lang = 0; lang < 5; ++lang)
	{
		button(s, 209 + 3 * lang, 355, 276, 113, 28, Green);
		button(s, 210 + 3 * lang, 355, 276, 113, 28, GreenPressed);
		button(s, 211 + 3 * lang, 355, 276, 113, 28, Grey);
	}

	// ---- the community menu

	// the user's panel with the frame of the picture, the news panel
	s.piece(114, 8, 8, 240, 164, [](VidoCanvas& c) {
		c.box(0, 0, 240, 164, 10, Panel, PanelEdge, 2);
		c.box(9, 19, 103, 103, 6, 0xFF0E151Du, 0xFF6F8BAAu, 2);
	});
	panel(s, 114, 198, 180, 280, 98);
	// the picture of the news, when there is one, shows inside this frame
	s.piece(292, 0, 0, 196, 146, [](VidoCanvas& c) {
		c.box(0, 0, 196, 146, 10, 0x00000000u, PanelEdge, 2);
		c.rect(2, 2, 192, 142, 0x3023324Au);
	});
	// the six buttons, and the pill of the friends' and the new messages' counts
	static const struct
	{
		int x, y, pressed;
		Icon sign;
		bool danger;
	} menuButtons[] = {{252, 10, 115, person, false}, {326, 10, 116, cup, false}, {400, 10, 117, arrowLeft, true},
		{252, 96, 118, chatBubble, false}, {326, 96, 119, personPlus, false}, {400, 96, 120, envelopeClosed, false}};
	for (const auto& b : menuButtons)
	{
		// the sign in the top corner, the words in the middle
		button(s, 111, b.x, b.y, 69, 71, b.danger ? Red : Blue);
		button(s, b.pressed, b.x, b.y, 69, 71, b.danger ? RedPressed : BluePressed);
		s.piece(111, b.x + 4, b.y + 4, 18, 18, [&](VidoCanvas& c) { b.sign(c, 9, 9, 16, 0xB0FFFFFFu); });
		s.piece(b.pressed, b.x + 4, b.y + 4, 18, 18, [&](VidoCanvas& c) { b.sign(c, 9, 9, 16, 0xB0FFFFFFu); });
	}
	for (int x : {366, 440})
		s.piece(111, x, 145, 34, 20, [](VidoCanvas& c) { c.box(0, 0, 34, 20, 10, 0xFF1D2A3Cu, 0xFF9CC2EEu, 1); });
	buttonPair(s, 230, 285, 281, 244, 28, Blue, BluePressed);
	// the new-message notice: its box, then a letter on it
	messageBox(s, 122, 99, 64, 282, 200);
	closeButton(s, 122, 99, 64, 282);
	s.piece(121, 205, 120, 70, 56, [](VidoCanvas& c) { envelope(c, 35, 32, 60, 0xFFE8EEF5u, false); });
	// the reputation: its box, good at the left, bad at the right
	messageBox(s, 32, 99, 75, 280, 165);
	closeButton(s, 32, 99, 75, 280);
	button(s, 33, 152, 136, 58, 58, Green, plus, 26);
	button(s, 34, 268, 136, 58, 58, Red, minus, 26);

	// ---- friends

	// the add button: a person with a plus (the screen writes the plus where it adds);
	// the mailbox's recipient picker shows the person alone
	buttonPair(s, 128, 406, 33, 62, 62, Blue, BluePressed, person, 30, 24, 30);
	panel(s, 80, 8, 8, 384, 158);
	// delete: a bin over the word
	buttonPair(s, 77, 400, 20, 69, 71, Red, RedPressed, trash, 22, 34.5, 22);
	// the details' four buttons, eight frames a language: play, chat, message,
	// games in common, then the same pressed
	for (int lang = 0; lang < 5; ++lang)
	{
		static const int corners[4][2] = {{105, 175}, {277, 175}, {105, 242}, {277, 242}};
		static const Icon signs[4] = {arrowRight, chatBubble, envelopeClosed, cup};
		for (int k = 0; k < 4; ++k)
		{
			const int f = 37 + 8 * lang + k;
			const Look& look = k == 0 ? Green : Blue;
			const Look& pressed = k == 0 ? GreenPressed : BluePressed;
			button(s, f, corners[k][0], corners[k][1], 165, 64, look);
			button(s, f + 4, corners[k][0], corners[k][1], 165, 64, pressed);
			for (int g : {f, f + 4})
				s.piece(g, corners[k][0] + 6, corners[k][1] + 6, 20, 20,
					[k](VidoCanvas& c) { signs[k](c, 10, 10, 18, 0xB0FFFFFFu); });
		}
	}
	// the match's kind
	messageBox(s, 272, 69, 59, 344, 194);
	closeButton(s, 272, 69, 59, 344);
	buttonPair(s, 273, 78, 187, 158, 37, Green, GreenPressed);
	buttonPair(s, 275, 244, 187, 158, 37, Green, GreenPressed);
	// games in common: the columns' heads and the list, a band every other row
	// (the columns' heads are drawn before it, above it)
	panel(s, 281, 20, 160, 440, 124);
	s.piece(191, 0, 0, 400, 30, [](VidoCanvas& c) { c.rect(0, 0, 400, 30, 0x30FFFFFFu); });
	panel(s, 280, 20, 134, 440, 148);
	s.piece(192, 0, 0, 400, 48, [](VidoCanvas& c) { c.rect(0, 0, 400, 48, 0x30FFFFFFu); });
	icon(s, 193, 36, 36, tick, Online);
	icon(s, 194, 36, 36, cross, 0xFF7E8894u);

	// ---- chat

	s.piece(181, 62, 62, 326, 212, [](VidoCanvas& c) { c.box(0, 0, 326, 212, 8, ChatPanel, 0xFF9FB0C2u, 2); });
	buttonPair(s, 169, 12, 88, 42, 44, Blue, BluePressed);
	buttonPair(s, 171, 12, 135, 42, 44, Blue, BluePressed);
	buttonPair(s, 173, 12, 182, 42, 44, Red, RedPressed);
	buttonPair(s, 175, 12, 228, 42, 44, Red, RedPressed);
	// the colour button shows the colours along its top
	for (int f : {166, 167})
		s.piece(f, 9, 275, 46, 34, [f](VidoCanvas& c) {
			face(c, 0, 0, 46, 34, f == 166 ? Blue : BluePressed, 6);
			for (int i = 0; i < 8; ++i)
				c.rect(5 + i * 36 / 8 + (i > 3), 3, 5, 4, ChatColours[i] | 0xFF000000u);
		});
	field(s, 178, 64, 277, 336, 30);
	s.piece(177, 0, 3, 2, 18, [](VidoCanvas& c) { c.rect(0, 0, 2, 18, White); });
	s.piece(168, 0, 2, 2, 30, [](VidoCanvas& c) { c.rect(0, 0, 2, 30, HeaderEdge); });
	// not a friend yet: a tap on the name asks
	s.piece(241, 0, 0, 14, 14, [](VidoCanvas& c) {
		c.disc(7, 7, 6.5, Gold);
		plus(c, 7, 7, 8, 0xFF23324Au);
	});
	// the bubbles: top, bottom and the middle between them, the user's own and others'
	for (int own = 0; own < 2; ++own)
	{
		const uint32_t fill = own ? OwnBubble : OtherBubble;
		const int x = own ? 80 : 72;
		s.piece(own ? 285 : 286, x, 0, 304, 9, [fill](VidoCanvas& c) {
			c.box(0, 0, 304, 18, 7, fill);
		});
		s.piece(own ? 289 : 290, x, 0, 304, 9, [fill](VidoCanvas& c) { c.rect(0, 0, 304, 9, fill); });
		s.piece(own ? 287 : 288, x, 0, 304, 23, [fill](VidoCanvas& c) { c.box(0, 0, 304, 23, 7, fill); });
	}
	// the colour panel: its cells in the chat's colours, the ring of the chosen one
	messageBox(s, 284, 100, 59, 282, 200);
	closeButton(s, 284, 100, 59, 282);
	s.piece(259, 0, 0, 46, 46, [](VidoCanvas& c) { c.box(0, 0, 46, 46, 8, 0x00000000u, Gold, 3); });
	for (int i = 0; i < 8; ++i)
		s.piece(260 + i, 0, 0, 34, 34, [i](VidoCanvas& c) { c.box(0, 0, 34, 34, 6, ChatColours[i], White, 2); });

	// ---- the invitation: its panel with its picture's frame (nothing goes under it)

	s.piece(103, 99, 75, 282, 200, [](VidoCanvas& c) {
		c.box(0, 0, 282, 200, 10, BoxFill, BoxEdge, 2);
		c.box(17, 16, 49, 49, 5, 0xFF0E151Du, 0xFF6F8BAAu, 2);
	});
	buttonPair(s, 104, 107, 223, 63, 45, Red, RedPressed);
	buttonPair(s, 106, 314, 223, 63, 45, Green, GreenPressed);

	// ---- text edit: the title's panel and the text's box; the keyboard's keys, drawn at each key

	panel(s, 299, 96, 58, 288, 88);
	field(s, 294, 106, 104, 268, 36);
	auto key = [&](int frame, int w, const Look& look) {
		s.piece(frame, 0, 0, w, 36, [&](VidoCanvas& c) { face(c, 0, 0, w, 36, look, 6); });
	};
	key(300, 44, Key);
	key(301, 44, KeyPressed);
	key(303, 68, Key);
	key(302, 68, KeyPressed);
	key(304, 270, Key);
	key(305, 270, KeyPressed);
	key(308, 68, Key);
	key(309, 68, Key);
	key(306, 68, KeyPressed);
	key(307, 68, KeyPressed);
	key(313, 92, Key);
	key(312, 92, KeyPressed);
	key(315, 92, Green);
	key(314, 92, GreenPressed);

	// ---- the mailbox

	s.piece(271, 0, 0, 480, 46, [](VidoCanvas& c) { c.rect(0, 0, 480, 46, 0x504283CCu); });
	s.piece(150, 0, 0, 32, 22, [](VidoCanvas& c) { envelope(c, 16, 13, 30, 0xFF9AA6B4u, true); });
	s.piece(151, 0, 0, 32, 22, [](VidoCanvas& c) { envelope(c, 16, 11, 30, Gold, false); });
	// write, delete, sent, reload; reply and add the sender as a friend
	buttonPair(s, 156, 255, 250, 60, 60, Blue, BluePressed, pencil, 18, 30, 18);
	buttonPair(s, 158, 332, 250, 60, 60, Red, RedPressed, trash, 18, 30, 18);
	buttonPair(s, 160, 408, 250, 60, 60, Blue, BluePressed, envelopeClosed, 22, 30, 18);
	buttonPair(s, 162, 408, 20, 60, 35, Blue, BluePressed, refresh, 24);
	buttonPair(s, 86, 408, 250, 60, 60, Blue, BluePressed, reply, 34);
	buttonPair(s, 88, 408, 180, 60, 60, Blue, BluePressed, personPlus, 34);
	// the recipient's box starts between its label, which ends at 98, and the
	// name, written from 105: the name clear of the box's edge
	field(s, 130, 100, 63, 279, 29);
	field(s, 131, 98, 108, 296, 170);

	// ---- the profile

	for (int lang = 0; lang < 5; ++lang)
	{
		s.piece(137 + lang, 0, 0, 79, 26, [](VidoCanvas& c) { face(c, 0, 0, 79, 26, Blue, 6); });
		s.piece(142 + lang, 0, 0, 93, 40, [](VidoCanvas& c) {
			c.box(0, 0, 93, 40, 12, 0x6063A2EAu);
			face(c, 7, 7, 79, 26, BluePressed, 6);
		});
	}
	buttonPair(s, 99, 368, 277, 113, 38, Green, GreenPressed);
	// an avatar not to be had: locked, or not the user's yet
	s.piece(278, 0, 0, 22, 22, [](VidoCanvas& c) {
		c.disc(11, 11, 10.5, 0xE0303030u);
		lock(c, 11, 11, 16, Gold);
	});
	s.piece(277, 0, 0, 22, 22, [](VidoCanvas& c) {
		c.disc(11, 11, 10.5, 0xE0303030u);
		cross(c, 11, 11, 16, 0xFFF2B5AFu);
	});
	// the pickers: the chosen one's place, the grid's panel, the pages' dots and arrows
	s.piece(1, 22, 12, 66, 66, [](VidoCanvas& c) { c.box(0, 0, 66, 66, 8, 0xFF0E151Du, Gold, 2); });
	panel(s, 1, 48, 88, 384, 166);
	s.piece(12, 0, 0, 10, 10, [](VidoCanvas& c) { c.disc(5, 5, 4, 0xFF5A6878u); });
	s.piece(13, 0, 0, 10, 10, [](VidoCanvas& c) { c.disc(5, 5, 4.5, White); });
	buttonPair(s, 4, 25, 145, 20, 40, Blue, BluePressed);
	buttonPair(s, 6, 433, 145, 20, 40, Blue, BluePressed);
	for (int f : {4, 5})
		s.piece(f, 25, 145, 20, 40, [](VidoCanvas& c) {
			c.polygon({{14, 10}, {5, 20}, {14, 30}}, White);
		});
	for (int f : {6, 7})
		s.piece(f, 433, 145, 20, 40, [](VidoCanvas& c) {
			c.polygon({{6, 10}, {15, 20}, {6, 30}}, White);
		});

	// ---- trophies: a game's cover, the chosen trophy's ring, a trophy not won yet

	s.piece(147, 0, 0, 320, 270, [](VidoCanvas& c) {
		c.box(0, 0, 320, 270, 12, Panel, PanelEdge, 2);
		c.box(6, 8, 61, 61, 6, 0xFF0E151Du, 0xFF6F8BAAu, 2);
		c.rect(2, 108, 316, 1, PanelEdge);
	});
	s.piece(148, 0, 0, 62, 62, [](VidoCanvas& c) { c.box(0, 0, 62, 62, 10, 0x00000000u, Gold, 3); });
	s.piece(258, 0, 0, 54, 48, [](VidoCanvas& c) {
		c.box(3, 0, 48, 48, 8, 0xFF2B3A4Cu, 0xFF4A6688u, 2);
		lock(c, 27, 24, 30, 0xFF7E8894u);
	});
	return s;
}

VidoSheetWriter flagSheet(const VidoTypeface& type)
{
	// the countries of the UI's table, in its order from 1
	static const char* const codes[83] = {"US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO",
		"HR", "CZ", "DK", "DO", "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID",
		"IE", "IT", "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
		"MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS", "SN", "SG",
		"ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};
	static const uint32_t colours[] = {0xFFC8102Eu, 0xFF003DA5u, 0xFF009A44u, 0xFFFFCD00u, 0xFF1F1F1Fu, 0xFFF4F4F4u,
		0xFF0072CEu, 0xFFE35205u};
	VidoSheetWriter s(84);
	s.piece(0, 0, 0, 78, 53, [](VidoCanvas& c) { c.box(0, 0, 78, 53, 4, 0xFF56606Cu, 0xFF9AA6B4u, 2); });
	for (int i = 0; i < 83; ++i)
		s.piece(i + 1, 0, 0, 78, 53, [&](VidoCanvas& c) {
			// three bands of the country's own colours, and its letters in a plate
			const unsigned h = static_cast<unsigned>(codes[i][0]) * 31u + static_cast<unsigned>(codes[i][1]);
			for (int b = 0; b < 3; ++b)
			{
				const uint32_t colour = colours[(h / (b == 0 ? 1 : b == 1 ? 8 : 64) + b * 3) % 8];
				if (h % 2)
					c.rect(b * 26, 0, 26, 53, colour);
				else
					c.rect(0, b * 18, 78, b == 2 ? 17 : 18, colour);
			}
			c.box(0, 0, 78, 53, 4, 0x00000000u, 0xFF1F1F1Fu, 1);
			c.box(19, 13, 40, 27, 5, 0xD0101820u);
			const int w = VidoCanvas::textWidth(type, 1, codes[i]);
			c.text(type, 1, codes[i], 39 - w / 2, 26 - type.fonts[1].height / 2, White);
		});
	return s;
}

} // namespace art
} // namespace community
} // namespace kvcontent
