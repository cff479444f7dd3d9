#ifndef KV_TESTS_VIDORESOURCEWRITER_H_INCLUDED
#define KV_TESTS_VIDORESOURCEWRITER_H_INCLUDED

// Writers of the community UI's data formats for its tests, fuzz seeds,
// benchmarks and the content pack: resource packs (stored or zlib records under
// the name hash), ".gtx" texture data, ".bsprite" sprites and sprite fonts,
// ".off"/".bin" string tables, and the three packs the UI opens at start-up.
// Everything little-endian.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace kvtest
{

//! The pack's record name hash: lower case, "/" as "\", h = h * 31 + signed byte.
uint32_t vidoNameHash(const std::string& name);

//! Overwrites 4 bytes at an offset with a little-endian value.
void setLE32(std::string& s, size_t offset, uint32_t v);

class VidoPackWriter
{
public:
	//! 0 stored, 1 zlib, 2 (or anything else) written stored under that method number.
	explicit VidoPackWriter(int32_t method = 0) : Method(method) {}

	//! A record of a named resource, compressed with zlib under method 1.
	VidoPackWriter& add(const std::string& name, const std::string& data);
	//! A record written as given: hash, the unpacked size word and the payload.
	VidoPackWriter& addRaw(uint32_t hash, uint32_t unpackedSize, const std::string& payload);

	//! Count, method, the table sorted by hash with its closing entry, the records.
	std::string build() const;

	//! Where the table entry of the i-th record (in hash order) starts.
	static size_t tableEntryOffset(int i) { return 8 + 8 * static_cast<size_t>(i); }

private:
	struct Record
	{
		uint32_t hash;
		uint32_t unpackedSize;
		std::string payload;
	};
	int32_t Method;
	std::vector<Record> Records;
};

//! A 12-byte image stream header followed by data.
std::string vidoImageStream(uint16_t format, uint16_t type, uint16_t width, uint16_t height, const std::string& data,
	uint16_t palettes = 0);

//! R5G6B5 colours as little-endian 16-bit words.
std::string vidoPalette(const std::vector<uint16_t>& colours);

//! A ".bsprite" description: modules (pieces of the image), frames of placed
//! modules, animations of timed frames.
class VidoSpriteWriter
{
public:
	struct Module
	{
		int16_t x, y;
		uint16_t w, h;
	};
	struct FModule
	{
		int module; //!< 0 to 1023
		int16_t ox, oy;
		uint8_t flags; //!< transform bits 0-3
	};
	struct Frame
	{
		std::vector<FModule> modules;
		int16_t rect[4]; //!< x, y, width, height
		int8_t collision[4];
		//! A shared frame's first record and count; -1 for a frame of its own records.
		int sharedFirst = -1;
		int sharedCount = 0;
	};
	struct AFrame
	{
		uint8_t frame, duration;
		int16_t ox, oy;
		uint8_t flags;
	};

	//! Flags 0x10 | 0x20 | 0x400: sizes, positions and 6-byte frame-module records.
	explicit VidoSpriteWriter(uint16_t version = 0x03DE, uint32_t flags = 0x430) : Version(version), Flags(flags) {}

	int module(int16_t x, int16_t y, uint16_t w, uint16_t h);
	int frame(const std::vector<FModule>& modules, int16_t rx = 0, int16_t ry = 0, int16_t rw = 0, int16_t rh = 0);
	int animation(const std::vector<AFrame>& frames);
	//! A frame of no records of its own: it draws count (at most 255) of the
	//! frame-module records of the frames before it, from first on.
	int sharedFrame(int first, int count);
	//! An animation of count animation-frame records of the animations before it, from first on.
	int sharedAnimation(int first, int count);
	//! Collision rectangle of a frame (written under flag 0x2000).
	void collision(int frame, int8_t l, int8_t t, int8_t r, int8_t b);
	//! A zero byte before each module record, read and skipped outside version
	//! 0x03DF (where a record's own first byte is zero, it must be there).
	void padModules(bool on) { Pad = on; }

	std::string build() const;

	std::vector<Module> Modules;
	std::vector<Frame> Frames;
	std::vector<std::vector<AFrame>> Animations;
	//! Per animation: its first shared record and count, or -1 for its own records.
	std::vector<std::pair<int, int>> AnimationShares;

private:
	uint16_t Version;
	uint32_t Flags;
	bool Pad = true;
};

//! A description at the format's largest counts for its size: count modules,
//! frame-module records, frames, animation-frame records and animations (count
//! at most 65,535), every frame drawing 255 records and every animation 255
//! frames, shared between them, all indices valid. Drawing every frame and
//! animation costs up to 255 x 255 regions a record.
std::string vidoCrowdedSprite(int count);

//! One glyph of a test font: its width and its colour in the font image.
struct VidoGlyph
{
	int width;
	uint32_t rgba;
};

//! The glyph widths and colours of the test and content fonts: glyph code c
//! (frame module c of frame 0) is 2 + c % 5 pixels wide (the space 3), 8 high,
//! with a colour of its own; the same function for everyone who draws or checks it.
VidoGlyph vidoGlyph(int code);
//! The number of frame modules of a font's frame 0 (glyph codes 0 to 218).
constexpr int kVidoGlyphCount = 219;
constexpr int kVidoGlyphHeight = 8;

//! A font sprite: module g is glyph code g, laid out left to right in rows of
//! the shared font image (see vidoFontImage).
std::string vidoFontSprite();
//! The ".gtx" RGBA image behind vidoFontSprite: every glyph a solid block of its colour.
std::string vidoFontImage();
//! Where glyph g lies in the font image.
void vidoGlyphPlace(int code, int& x, int& y);

//! A string table: the ".off" offsets after a 16-bit count, the ".bin" block of
//! zero-terminated texts.
struct VidoStringTable
{
	std::string off;
	std::string bin;
};
VidoStringTable vidoStringTable(const std::vector<std::string>& strings);
//! The texts of the generated tables: "<slot name> <id>" with "|" and non-ASCII
//! letters in a few of them.
std::string vidoStringText(int slot, int id);

//! The sprites "menu" and "flag" of the tests: frame f of "menu" (0 to
//! kVidoMenuFrames - 1) is a block of its own colour vidoMenuColour(f), at the
//! place vidoMenuFramePlace gives (frames that screens draw at 0, 0 and that
//! carry their place on the page), of the frame size vidoMenuFrameSize gives:
//! 16 x 16, or the size of the box, button or key it draws; frame 0 is the
//! whole 480 x 320 page in its colour. (The content pack draws its own, with
//! a VidoSheetWriter.)
constexpr int kVidoMenuFrames = 320;
std::string vidoMenuSprite();
std::string vidoMenuImage();
uint32_t vidoMenuColour(int frame);
void vidoMenuFrameSize(int frame, int& w, int& h);
//! False (and 0, 0) for a frame drawn where the screen puts it.
bool vidoMenuFramePlace(int frame, int& x, int& y);

//! The community UI's 14 fonts drawn from a TrueType face by FreeType, in the
//! sprite-font format: sprites "font1" to "font14" over one image "font.gtx" of
//! white glyphs whose alpha is their coverage. Frame 0 of a font holds a module
//! a glyph code (the code points of English and French, the font's table of
//! Latin-1 letters, the euro, trade mark and bullet signs), each as high as the
//! font's line and as wide as its advance plus the font's padding, which gives
//! back the character spacing the UI sets for that font (negative for some).
struct VidoTypeface
{
	struct Glyph
	{
		int width = 0;
		//! width x height coverage, rows top down
		std::vector<uint8_t> alpha;
	};
	struct Font
	{
		int height = 0;
		int padding = 0;
		//! by glyph code, 0 to kVidoGlyphCount - 1
		std::vector<Glyph> glyphs;
	};
	std::vector<Font> fonts;
	std::vector<std::string> sprites;
	std::string image;
};
//! The faces, pixel sizes and paddings of the 14 fonts of the pack.
struct VidoFontFace
{
	const char* face;
	int pixels;
	int padding;
};
extern const VidoFontFace kVidoPackFonts[14];
//! Renders the fonts; false (with the reason) when a face cannot be read.
bool vidoTypeface(const VidoFontFace (&faces)[14], VidoTypeface& out, std::string* error = nullptr);
//! An ASCII text as font draws it from pen x 0 with the character spacing the UI
//! sets (-padding for the pack's fonts): coverage per pixel, width x the font's height.
std::vector<uint8_t> vidoTypefaceText(const VidoTypeface& face, int font, const std::string& text, int spacing,
	int& width);

//! The pixels of one picture, 0xAARRGGBB, rows top down, transparent at first,
//! and the shapes a UI picture is made of. Everything is painted over what is
//! there; edges are smoothed (sampled 4 x 4 a pixel).
class VidoCanvas
{
public:
	VidoCanvas(int width, int height);
	int width() const { return W; }
	int height() const { return H; }
	uint32_t at(int x, int y) const { return Pixels[static_cast<size_t>(y * W + x)]; }
	const std::vector<uint32_t>& pixels() const { return Pixels; }

	void rect(int x, int y, int w, int h, uint32_t argb);
	//! A box with rounded corners: its edge of edgeWidth pixels in the edge's
	//! colour, its inside in the fill's.
	void box(int x, int y, int w, int h, int radius, uint32_t fill, uint32_t edge = 0, int edgeWidth = 0);
	//! The fill fading from top to bottom inside the rounded box.
	void gradient(int x, int y, int w, int h, int radius, uint32_t top, uint32_t bottom);
	void polygon(const std::vector<std::pair<double, double>>& points, uint32_t argb);
	void disc(double cx, double cy, double radius, uint32_t argb);
	//! A ring between two radii.
	void ring(double cx, double cy, double outer, double inner, uint32_t argb);
	//! A line of the given thickness with round ends.
	void line(double x1, double y1, double x2, double y2, double thickness, uint32_t argb);
	//! An ASCII text in a font of the typeface as the font draws it, at the
	//! spacing the UI gives that font; its left top at (x, y).
	void text(const VidoTypeface& face, int font, const std::string& text, int x, int y, uint32_t argb);
	//! Its width, as text() draws it.
	static int textWidth(const VidoTypeface& face, int font, const std::string& text);

private:
	//! Paints coverage (0 to 16 samples) of the colour at a pixel.
	void blend(int x, int y, uint32_t argb, int coverage16);
	template <class Inside> void shape(int x0, int y0, int x1, int y1, uint32_t argb, Inside inside);

	int W, H;
	std::vector<uint32_t> Pixels;
};

//! A sprite whose frames are pictures of any size painted into one image: a
//! frame holds pieces, each a picture of its own at its place in the frame
//! (the page's place for a frame the screens draw at 0, 0), and each piece is
//! one module of the image. Pieces of the same pixels share their module. A
//! sprite names a module in 10 bits: a sheet holds at most 1,024 distinct
//! pictures, each at most 1,024 wide.
class VidoSheetWriter
{
public:
	using Paint = std::function<void(VidoCanvas&)>;
	//! A sheet of count frames, all empty at first.
	explicit VidoSheetWriter(int count) : Frames(static_cast<size_t>(count)) {}
	//! A piece of w x h pixels at (x, y) of the frame, drawn by paint; one
	//! taller than kMaxModuleHeight is kept as bands of modules.
	void piece(int frame, int x, int y, int w, int h, const Paint& paint);
	static constexpr int kMaxModuleHeight = 255;
	//! The description and the ".gtx" RGBA image it draws from.
	void build(std::string& sprite, std::string& image) const;

private:
	struct Piece
	{
		int x, y;
		VidoCanvas picture;
	};
	std::vector<std::vector<Piece>> Frames;
};

//! The texts of the string tables by language slot (1 EN, 2 DE, 3 FR, 4 IT, 5 SP).
using VidoSlotTexts = std::map<int, const std::vector<std::string>*>;
//! The three packs of the community UI by file name: "kvo_font.pak" (fonts
//! "font1" to "font14" and the image "font"), "kvo_res.pak" (sprites "menu" and
//! "flag" with their images), "kvo_str.pak" (six string tables). With a
//! typeface, its fonts stand in for the test font of coloured blocks; with
//! texts (245 a slot), they fill the tables in place of vidoStringText's: a
//! slot left out takes slot 1's.
//! Sheets given stand for the sprites "menu" and "flag" with their images.
std::map<std::string, std::string> vidoCommunityPacks(const VidoTypeface* face = nullptr,
	const VidoSlotTexts& texts = VidoSlotTexts(), const VidoSheetWriter* menu = nullptr,
	const VidoSheetWriter* flags = nullptr);

} // namespace kvtest

#endif
