#ifndef KV_TESTS_SWF_TEXT_TEST_SUPPORT_H_INCLUDED
#define KV_TESTS_SWF_TEXT_TEST_SUPPORT_H_INCLUDED

// Helpers of the text tests: the game's font-file hook over a table of names,
// a bitmap glyph provider reading ".fnt" files, DejaVu Sans as the device
// font, and a render handler that records every call it gets.

#include "swf/render/render_handler.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/types/vqswf_types.h"

#include <map>
#include <string>
#include <vector>

namespace kvtest
{

//! The font file DejaVu Sans.
std::string dejavuSansPath();

//! Registers the font-file hook answering the table's path for a name
//! (bold and italic ignored, as the game does); other names answer false.
void registerFontFiles(const std::map<std::string, std::string>& files);

//! A bitmap glyph provider whose fonts are ".fnt" files.
class FntGlyphProvider : public vqswf::bitmap_glyph_provider
{
public:
	FntGlyphProvider(bool preload, int width, int height)
	    : bitmap_glyph_provider(preload, width, height)
	{
	}
	vqswf::bitmap_font_entity* get_font_entity_impl(const vqswf::vq_string& path) override;
	int Made = 0;
};

//! Every drawing call, with its arguments.
struct RenderCall
{
	std::string op;
	vqswf::matrix m;
	vqswf::rect coords;
	vqswf::rect uv;
	vqswf::rgba color;
	std::vector<float> points;
	float width = 0;
	vqswf::bitmap_info* bitmap = nullptr;
};

class RecordingRenderHandler : public vqswf::render_handler
{
public:
	void set_matrix(const vqswf::matrix& m) override { Matrix = m; }
	void fill_style_color(int side, const vqswf::rgba& color) override;
	void line_style_color(const vqswf::rgba& color) override;
	void line_style_width(float width) override;
	void draw_mesh_strip(const float* coords, int vertex_count) override;
	void draw_triangle_list(const float* coords, int vertex_count) override;
	void draw_line_strip(const float* coords, int vertex_count) override;
	void draw_bitmap(const vqswf::matrix& m, vqswf::bitmap_info* bi, const vqswf::rect& coords,
	                 const vqswf::rect& uv, const vqswf::rgba& color) override;
	void set_render_cache(vqswf::render_cache* cache) override;
	void flush() override { ++Flushes; }

	//! The calls of one kind.
	std::vector<RenderCall> of(const std::string& op) const;

	std::vector<RenderCall> Calls;
	vqswf::matrix Matrix;
	vqswf::rgba Fill;
	vqswf::rgba Line;
	float LineWidth = 0;
	int Flushes = 0;
};

//! Registers a recording handler while it lives.
struct RecordingScope
{
	RecordingScope();
	~RecordingScope();
	RecordingRenderHandler Handler;
};

} // namespace kvtest

#endif
