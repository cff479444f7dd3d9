#ifndef KV_TESTS_SWFWRITER_H_INCLUDED
#define KV_TESTS_SWFWRITER_H_INCLUDED

// A small writer of SWF data for the player's tests, fuzz seeds and
// benchmarks: bit fields, the record types, tag headers and whole movies,
// plain or compressed. Every SWF byte a test reads is made here.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvtest
{

//! Bits most significant first, then bytes little-endian. Byte writes first
//! finish the current partial byte with zero bits, as a reader aligns.
class SwfBits
{
public:
	SwfBits& ub(int bits, uint32_t value);
	SwfBits& sb(int bits, int32_t value);
	SwfBits& align();

	SwfBits& u8(unsigned v);
	SwfBits& u16(unsigned v);
	SwfBits& u32(uint32_t v);
	SwfBits& f32(float v);
	SwfBits& f64(double v);
	//! Zero-terminated.
	SwfBits& str(const std::string& s);
	SwfBits& raw(const std::string& bytes);

	//! RECT with the smallest field width that holds the four values.
	SwfBits& rect(int x_min, int x_max, int y_min, int y_max);
	//! MATRIX: scale and rotate in 16.16 fixed point (written when has_*), translation in twips.
	SwfBits& matrix(bool has_scale, int32_t scale_x, int32_t scale_y, bool has_rotate, int32_t skew0, int32_t skew1,
	                int32_t tx, int32_t ty);
	//! CXFORM (with_alpha: the RGBA form); multiplies in 8.8 fixed point.
	SwfBits& cxform(bool with_alpha, bool has_mult, const int32_t mult[4], bool has_add, const int32_t add[4]);

	//! The bytes so far, the partial byte included.
	std::string bytes() const;

private:
	std::string Out;
	uint32_t Partial = 0;
	int PartialBits = 0;
};

//! Bits a signed field needs for value (at least 1).
int signedBits(int32_t value);

//! A tag: short header when the body is under 63 bytes, unless forced long.
std::string swfTag(int type, const std::string& body, bool force_long = false);

//! A movie: the 8-byte header ("FWS", or "CWS" with the rest zlib-compressed),
//! the frame rectangle, rate (8.8), frame count, then the given tag bytes. The
//! length field holds the uncompressed size unless length_override >= 0.
std::string swfMovie(const std::string& tags, bool compressed, int version = 8, int frame_count = 1,
                     unsigned rate_8_8 = 0x1E00, int64_t length_override = -1);
//! The same with a frame rectangle of width x height twips.
std::string swfMovieSized(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                          int width_twips, int height_twips);

//! zlib's compress of data.
std::string zlibCompress(const std::string& data);

//! MATRIX bytes of a plain translation, or of a scale (16.16) and translation.
std::string swfTranslation(int32_t tx, int32_t ty);
std::string swfScaleTranslation(int32_t scale_x, int32_t scale_y, int32_t tx, int32_t ty);
//! CXFORM bytes that only add (with_alpha: the RGBA form).
std::string swfAddCxform(bool with_alpha, int r, int g, int b, int a = 0);

//! One action record: the code, and for codes from 0x80 the length and payload.
std::string swfAction(int code, const std::string& payload = std::string());

//! A clip-event record of PlaceObject2/3: event flags, the record length
//! (the action bytes, plus one for the key code of a key-press event, plus
//! length_adjust) and the actions.
struct SwfClipAction
{
	uint32_t flags = 0;
	uint8_t key_code = 0;
	std::string actions;
	int length_adjust = 0;
};

//! PlaceObject2 (26) or PlaceObject3 (70); each part is written when present
//! (an id or number >= 0, bytes not empty, has_name for the name).
struct SwfPlace
{
	int tag_type = 26;
	int version = 8;
	bool move = false;
	int depth = 1;
	int character_id = -1;
	std::string matrix;
	std::string cxform;
	int ratio = -1;
	bool has_name = false;
	std::string name;
	int clip_depth = -1;
	std::string filters;
	int blend_mode = -1;
	bool has_clip_actions = false;
	std::vector<SwfClipAction> clip_actions;
	//! Leaves out the list's closing zero flags.
	bool unterminated_clip_actions = false;
};
std::string swfPlaceObject2(const SwfPlace& place);
//! PlaceObject (4); the color transform (RGB form) is left out when empty.
std::string swfPlaceObject(int character_id, int depth, const std::string& matrix, const std::string& cxform = "");

//! DefineShape with the given bounds and no edges.
std::string swfDefineShape(int id, int x_min, int x_max, int y_min, int y_max);
//! A shape's styles and records for DefineShape 1 to 4 (2, 22, 32, 83), a
//! glyph or a morph's edges: styles are added first, then the records, whose
//! points are absolute twips (the writer makes them relative).
struct SwfColor
{
	int r = 0, g = 0, b = 0, a = 255;
};
class SwfShape
{
public:
	explicit SwfShape(int tag_type = 32)
	    : TagType(tag_type)
	{
	}
	SwfShape& solidFill(SwfColor c);
	//! type 0x10 linear or 0x12 radial; stops are (ratio, colour).
	SwfShape& gradientFill(int type, const std::string& matrix, const std::vector<std::pair<int, SwfColor> >& stops);
	//! A focal radial gradient (0x13); focal is the focal point's 8.8 fixed-point
	//! place on the gradient circle's x axis, -256 to 256.
	SwfShape& focalGradientFill(const std::string& matrix, const std::vector<std::pair<int, SwfColor> >& stops,
	                            int focal);
	//! type 0x40 to 0x43.
	SwfShape& bitmapFill(int type, int bitmap_id, const std::string& matrix);
	SwfShape& lineStyle(int width, SwfColor c);

	//! A style change: fill0, fill1 and line (-1 leaves one unchanged), moving
	//! the pen when move is set. new_styles appends the styles added after it.
	SwfShape& change(int fill0, int fill1, int line, bool move = false, int x = 0, int y = 0);
	//! Starts a new style table: the styles added next belong to the next change.
	SwfShape& newStyles();
	SwfShape& lineTo(int x, int y);
	SwfShape& curveTo(int cx, int cy, int ax, int ay);
	//! A closed rectangle path from (x0, y0) with the current styles.
	SwfShape& rectangle(int x0, int y0, int x1, int y1);

	//! The style arrays (as the tag type lays them out).
	std::string styleBytes(size_t table = 0) const;
	//! The index sizes, the records and the end record.
	std::string recordBytes() const;
	//! The whole DefineShape tag.
	std::string tag(int id, int x_min, int x_max, int y_min, int y_max) const;

	struct Fill
	{
		int type = 0;
		SwfColor color;
		std::string matrix;
		std::vector<std::pair<int, SwfColor> > stops;
		int focal = 0;
		int bitmap = 0;
	};
	struct Line
	{
		int width = 0;
		SwfColor color;
	};
	struct Record
	{
		int kind = 0; // 0 change, 1 line, 2 curve
		int fill0 = -1, fill1 = -1, line = -1;
		bool move = false;
		int new_table = -1;
		int x = 0, y = 0, cx = 0, cy = 0;
	};
	int TagType;
	std::vector<std::vector<Fill> > Fills = {{}};
	std::vector<std::vector<Line> > Lines = {{}};
	std::vector<Record> Records;
};

//! DefineMorphShape (46) with solid fills and lines going from the start
//! colours to the end colours; the two shapes give the edges.
std::string swfDefineMorphShape(int id, const std::vector<std::pair<SwfColor, SwfColor> >& fills,
                                const std::vector<std::pair<SwfColor, SwfColor> >& lines, int line_width,
                                const SwfShape& start, const SwfShape& end, const int bounds_start[4],
                                const int bounds_end[4]);

//! One picture of a button: state flags (1 up, 2 over, 4 down, 8 hit).
struct SwfButtonRecord
{
	int states = 0;
	int character_id = 0;
	int depth = 1;
	std::string matrix;
};
//! DefineButton2 (34); each condition record is (condition bits, action bytes).
std::string swfDefineButton2(int id, const std::vector<SwfButtonRecord>& records,
                             const std::vector<std::pair<int, std::string> >& conditions = {});

//! ShowFrame, FrameLabel, RemoveObject2, SetBackgroundColor.
std::string swfShowFrame();
std::string swfFrameLabel(const std::string& label);
std::string swfRemoveObject2(int depth);
std::string swfBackground(int r, int g, int b);

//! DefineSprite holding tags (end tag included by the caller).
std::string swfDefineSprite(int id, int frame_count, const std::string& tags);
//! DefineFont2 (48) or DefineFont3 (75) with its flags byte and name, no glyphs.
std::string swfDefineFont2(int tag_type, int id, int flags, const std::string& name);
//! A font tag: DefineFont (10, glyph shapes only), DefineFont2 (48) or
//! DefineFont3 (75) with codes and, when has_layout, metrics and kerning.
//! Glyph shapes are SHAPE records (SwfShape::recordBytes).
struct SwfKerning
{
	int left = 0;
	int right = 0;
	int adjustment = 0;
};
struct SwfFont
{
	int tag_type = 48;
	int id = 1;
	std::string name = "Font";
	bool shift_jis = false;
	bool small_text = false;
	bool ansi = false;
	bool wide_offsets = false;
	bool wide_codes = false;
	bool italic = false;
	bool bold = false;
	std::vector<std::string> glyphs;
	std::vector<int> codes;
	bool has_layout = false;
	int ascent = 0;
	int descent = 0;
	int leading = 0;
	std::vector<int> advances;
	std::vector<SwfKerning> kerning;
	//! Added to the code table offset as written (a damaged font).
	int code_table_offset_adjust = 0;
};
std::string swfDefineFont(const SwfFont& font);
//! The SHAPE records of a glyph: a filled square of size glyph units, its
//! bottom left on the baseline at the pen.
std::string swfSquareGlyph(int size);
//! DefineFontInfo (13) or DefineFontInfo2 (62): name, flags byte, codes.
std::string swfDefineFontInfo(int tag_type, int id, const std::string& name, int flags, const std::vector<int>& codes);
//! DefineFontAlignZones (73): per glyph, (alignment, range) pairs as FLOAT16
//! bit patterns and the x and y masks.
struct SwfZoneRecord
{
	std::vector<std::pair<uint16_t, uint16_t> > zones;
	bool mask_x = false;
	bool mask_y = false;
};
std::string swfDefineFontAlignZones(int id, int hint, const std::vector<SwfZoneRecord>& records);
//! A text record of DefineText: parts are written when present (>= 0, or
//! has_color).
struct SwfTextRecord
{
	int font_id = -1;
	bool has_color = false;
	SwfColor color;
	int x = -1;
	int y = -1;
	bool has_x = false;
	bool has_y = false;
	int height = 0;
	//! (glyph index, advance) pairs.
	std::vector<std::pair<int, int> > glyphs;
	//! The style byte as written, when >= 0 (else computed).
	int style_override = -1;
};
//! DefineText (11) or DefineText2 (33); the records end with a zero byte
//! unless unterminated.
std::string swfDefineText(int tag_type, int id, const std::string& bounds_rect, const std::string& matrix,
                          int glyph_bits, int advance_bits, const std::vector<SwfTextRecord>& records,
                          bool unterminated = false);
//! DefineEditText (37); each optional part is written when its flag is set.
struct SwfEditText
{
	int id = 1;
	int x_min = 0, x_max = 2000, y_min = 0, y_max = 400;
	bool has_text = false;
	bool word_wrap = false, multiline = false, password = false, readonly = false;
	bool has_color = false, has_max_length = false, has_font = false, has_font_class = false;
	bool auto_size = false, has_layout = false, no_select = false, border = false;
	bool was_static = false, html = false, use_outlines = false;
	int font_id = 0;
	int font_height = 240;
	SwfColor color;
	int max_length = 0;
	int align = 0;
	int left_margin = 0, right_margin = 0, indent = 0, leading = 0;
	std::string variable;
	std::string text;
};
std::string swfDefineEditText(const SwfEditText& e);
//! CSMTextSettings (74): the flags, then thickness and sharpness as 16.16.
std::string swfCSMTextSettings(int id, int use_flashtype, int grid_fit, int32_t thickness_16_16,
                               int32_t sharpness_16_16);
std::string swfExportAssets(const std::vector<std::pair<int, std::string> >& entries);
std::string swfImportAssets(const std::string& url, const std::vector<std::pair<int, std::string> >& entries);

//! DefineBitsLossless (20) or DefineBitsLossless2 (36) over the uncompressed
//! data (colour table and rows as the format lays them out); a table size is
//! written for format 3.
std::string swfDefineBitsLossless(int tag_type, int id, int format, int width, int height,
                                  const std::string& uncompressed, int table_size = 0);
//! The system's native image tag (200): the image file raw or zlib-compressed.
//! The length field holds the file's size unless length_override >= 0.
std::string swfNativeImage(int id, int width, int height, bool compressed, const std::string& image_file,
                           int64_t length_override = -1);

//! DefineSound (14) over the given sound data.
std::string swfDefineSound(int id, int format, int rate_index, bool is_16bit, bool stereo, uint32_t sample_count,
                           const std::string& data);
//! ADPCM sound data (the 2-bit code size, then packets of 4096 samples per
//! channel) with codes of 2 to 5 bits; stereo samples interleave left and right.
//! decoded, when given, receives the samples that a decoder of the data gives.
std::string swfAdpcm(const std::vector<int16_t>& samples, bool stereo, int code_bits,
                     std::vector<int16_t>* decoded = nullptr);

//! A minimal ActionScript 3 byte-code block: the strings (pool entries from 1;
//! multiname i names string i), method_count empty methods with a one-byte
//! body each, and class instances whose traits name (string index, kind,
//! method index).
struct SwfAbcTrait
{
	int name = 0;
	int kind = 0;
	int method = 0;
};
struct SwfAbc
{
	std::vector<std::string> strings;
	int method_count = 0;
	std::vector<std::vector<SwfAbcTrait> > instances;
};
std::string swfAbcBlock(const SwfAbc& abc);
//! DoABC (82): flags, name and block.
std::string swfDoAbc(const std::string& name, const std::string& block);

//! An assembler of ActionScript 1/2 action records: pushes of every item
//! type, constant pools, jumps to labels, function definitions and With
//! blocks whose sizes it computes. bytes() resolves the labels.
class SwfAsm
{
public:
	//! A record: codes below 0x80 take no payload.
	SwfAsm& op(int code, const std::string& payload = std::string());
	SwfAsm& raw(const std::string& bytes);

	// one ActionPush record per item
	SwfAsm& pushString(const std::string& s);
	SwfAsm& pushFloat(float v);
	SwfAsm& pushNull();
	SwfAsm& pushUndefined();
	SwfAsm& pushRegister(int r);
	SwfAsm& pushBool(bool b);
	//! A double: high word first, as the format stores it.
	SwfAsm& pushDouble(double v);
	SwfAsm& pushInt(int32_t v);
	//! Dictionary index: type 8 below 256, else 9.
	SwfAsm& pushConst(int index);
	SwfAsm& constantPool(const std::vector<std::string>& strings);

	SwfAsm& label(const std::string& name);
	SwfAsm& jump(const std::string& target);
	SwfAsm& ifTrue(const std::string& target);

	SwfAsm& defineFunction(const std::string& name, const std::vector<std::string>& params, const SwfAsm& body);
	//! params: (register, name) pairs.
	SwfAsm& defineFunction2(const std::string& name, int register_count, int flags,
	                        const std::vector<std::pair<int, std::string> >& params, const SwfAsm& body);
	SwfAsm& with(const SwfAsm& body);

	SwfAsm& getUrl(const std::string& url, const std::string& target);
	SwfAsm& getUrl2() { return op(0x9A, std::string(1, '\0')); }
	SwfAsm& gotoFrame(int frame);
	SwfAsm& gotoLabel(const std::string& label);
	SwfAsm& gotoFrame2(int flags) { return op(0x9F, std::string(1, static_cast<char>(flags))); }
	SwfAsm& setTarget(const std::string& target);
	SwfAsm& storeRegister(int r) { return op(0x87, std::string(1, static_cast<char>(r))); }

	// short actions by name, for readable programs
	SwfAsm& getVariable() { return op(0x1C); }
	SwfAsm& setVariable() { return op(0x1D); }
	SwfAsm& getMember() { return op(0x4E); }
	SwfAsm& setMember() { return op(0x4F); }
	SwfAsm& callFunction() { return op(0x3D); }
	SwfAsm& callMethod() { return op(0x52); }
	SwfAsm& pop() { return op(0x17); }
	SwfAsm& ret() { return op(0x3E); }
	SwfAsm& add2() { return op(0x47); }
	SwfAsm& trace() { return op(0x26); }
	SwfAsm& newObject() { return op(0x40); }
	SwfAsm& newMethod() { return op(0x53); }
	SwfAsm& initArray() { return op(0x42); }
	SwfAsm& initObject() { return op(0x43); }
	SwfAsm& enumerate2() { return op(0x55); }

	//! The records, labels resolved, and an end code unless with_end is false.
	std::string bytes(bool with_end = true) const;
	size_t size() const { return Code.size(); }

private:
	struct Fixup
	{
		size_t at;
		size_t next;
		std::string target;
	};
	std::string Code;
	std::vector<std::pair<std::string, size_t> > Labels;
	std::vector<Fixup> Fixups;
};

//! DoAction (12) of the actions; DoInitAction (59) for a sprite id.
std::string swfDoAction(const std::string& actions);
std::string swfDoInitAction(int sprite_id, const std::string& actions);

// A menu movie as the game's menu layer reads it. Pages are sprites of the main
// timeline whose names hold "menu_", with the labels "show", "hide",
// "focus_in" and "focus_out"; buttons are sprites whose names hold "btn",
// with the labels "focus_in", "focus_out", "pressed", "released", "clicked",
// "activated" and "disabled", each showing the button's body in its colour
// for that look; text fields carry their string key in the script member
// "ID"; a button's script method "on_clicked" sends its script commands
// (fscommand: GetURL "FSCommand:<command>" with the argument as target). Other
// named clips ("SOUNDS", "keyboard", "DIALOG", "ACHIEVEMENTS", "flush_text"
// markers) hold texts, clips and script members. A clip with animations rests
// on its first frame (its second frame goes back there and stops); every
// animation stops on its last frame. Positions and sizes are movie pixels in
// the parent clip.

//! A text field.
struct SwfMenuText
{
	//! Instance name; a field with an id and no name is named "txt<n>".
	std::string name;
	//! The script member "ID": the key of its string in the string tables.
	std::string id;
	std::string text;
	int x = 0, y = 0, width = 100, height = 20;
	int fontHeight = 16;
	SwfColor color{255, 255, 255, 255};
	//! 0 left, 1 right, 2 centre.
	int align = 2;
	bool html = false;
	bool visible = true;
	//! The variable of the parent clip the field shows and sets (none when empty): fields of one
	//! clip bound to one variable show the same text.
	std::string variable;
	//! Its font: 0 the movie's font, n > 0 the movie's further font n - 1.
	int font = 0;
};

//! A script command. With argumentField set, the argument is the current text
//! of the button's text field of that name.
struct SwfMenuCommand
{
	std::string command;
	std::string argument;
	std::string argumentField;
};

//! A named clip's script member: a string, or a number when isNumber.
struct SwfMenuMember
{
	std::string name;
	std::string text;
	double number = 0;
	bool isNumber = false;
};

//! What an animation does to its clip's own visibility: nothing; shows it at
//! full opacity on each of its frames; or fades it out over its frames and
//! leaves it invisible on its last.
enum class SwfMenuVisibility
{
	Kept,
	Shown,
	Hidden
};

//! A frame-label animation of a clip: its frames, the commands sent on its
//! last frame (where it stops), and its end state.
struct SwfMenuLabel
{
	std::string name;
	int frames = 1;
	std::vector<SwfMenuCommand> atEnd;
	SwfMenuVisibility visibility = SwfMenuVisibility::Kept;
};

//! A label of that many frames with no commands at its end.
inline SwfMenuLabel menuLabel(const std::string& name, int frames) { return SwfMenuLabel{name, frames, {}}; }

struct SwfMenuButton
{
	std::string name;
	int x = 0, y = 0, width = 120, height = 40;
	SwfColor up{80, 80, 80, 255}, focus{120, 120, 120, 255}, pressed{200, 200, 200, 255},
	    disabled{40, 40, 40, 255};
	//! The label, over the body; named "label" when its name is empty.
	SwfMenuText label;
	std::vector<SwfMenuText> texts;
	//! What "on_clicked" sends, in order.
	std::vector<SwfMenuCommand> onClicked;
	//! Frames of the "released" and "clicked" animations: the pressed colour,
	//! then the focus colour on the last frame.
	int clickFrames = 4;
	//! Without them the click is reported at the release itself.
	bool clickAnimations = true;
	//! Action records (no end code) of the button's first frame, "this" being
	//! the button: script methods of its own, say.
	std::string actions;
};

//! A picture: the movie's bitmap of that index at (x, y), at its own size.
struct SwfMenuPicture
{
	int bitmap = 0;
	int x = 0, y = 0;
};

//! A named clip that is no page; a body rectangle of its size in its colour
//! unless the colour is transparent. Without labels it has one frame.
struct SwfMenuClip
{
	std::string name;
	int x = 0, y = 0, width = 0, height = 0;
	SwfColor color{0, 0, 0, 0};
	std::vector<SwfMenuPicture> pictures;
	std::vector<SwfMenuText> texts;
	std::vector<SwfMenuClip> clips;
	std::vector<SwfMenuMember> members;
	std::vector<SwfMenuLabel> labels;
	//! Action records (no end code) of the clip's first frame, after its members are set, "this"
	//! being the clip.
	std::string actions;
};

struct SwfMenuPage
{
	std::string name;
	//! Frames of each of "show", "hide", "focus_in" and "focus_out".
	int animationFrames = 4;
	//! A rectangle over the page's area in this colour, unless transparent.
	SwfColor background{0, 0, 0, 0};
	int x = 0, y = 0, width = 480, height = 320;
	std::vector<SwfMenuPicture> pictures;
	std::vector<SwfMenuText> texts;
	std::vector<SwfMenuButton> buttons;
	std::vector<SwfMenuClip> clips;
	//! Sent when "show" or "focus_in" has played to its end.
	std::vector<SwfMenuCommand> afterShow;
	//! Further animations (for example "Show" of a background).
	std::vector<SwfMenuLabel> labels;
	//! Which of the four page animations the page has.
	bool showAnimation = true, hideAnimation = true, focusInAnimation = true, focusOutAnimation = true;
	std::vector<SwfMenuMember> members;
	//! Action records (no end code) of the page's first frame, "this" being the page.
	std::string actions;
};

//! An RGBA picture, top row first.
struct SwfMenuBitmap
{
	int width = 0, height = 0;
	std::vector<uint8_t> rgba;
};

class SwfMenuMovie
{
public:
	int width = 480, height = 320;
	int frameRate = 30;
	SwfColor background{0, 0, 0, 255};
	//! The font of every text field (its id is the builder's).
	SwfFont font;
	//! Fonts a text field chooses by number (SwfMenuText::font), defined after the first.
	std::vector<SwfFont> fonts;
	std::vector<SwfMenuBitmap> bitmaps;
	//! On the main timeline from depth 1 in this order: the pages, then the clips.
	std::vector<SwfMenuPage> pages;
	std::vector<SwfMenuClip> clips;
	bool compressed = true;

	std::string build() const;
};

} // namespace kvtest

#endif
