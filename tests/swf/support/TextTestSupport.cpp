#include "tests/swf/support/TextTestSupport.h"

#include "swf/base/SwfMemory.h"
#include "swf/text/glyph_provider.h"

#include <cstring>

namespace kvtest
{

namespace
{
std::map<std::string, std::string> s_files;

bool fontFile(const char* name, bool, bool, char* buffer, int size)
{
	auto it = s_files.find(name);
	if (it == s_files.end() || static_cast<int>(it->second.size()) >= size)
		return false;
	std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
	return true;
}
} // namespace

std::string dejavuSansPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

void registerFontFiles(const std::map<std::string, std::string>& files)
{
	s_files = files;
	vqswf::register_fontfile_callback(fontFile);
}

vqswf::bitmap_font_entity* FntGlyphProvider::get_font_entity_impl(const vqswf::vq_string& path)
{
	++Made;
	return new (swf::SMH_DEFAULT) vqswf::default_bitmap_font_entity(this, path);
}

void RecordingRenderHandler::fill_style_color(int side, const vqswf::rgba& color)
{
	Fill = color;
	RenderCall c;
	c.op = "fill";
	c.color = color;
	Calls.push_back(c);
}

void RecordingRenderHandler::line_style_color(const vqswf::rgba& color) { Line = color; }

void RecordingRenderHandler::line_style_width(float width) { LineWidth = width; }

void RecordingRenderHandler::draw_mesh_strip(const float* coords, int vertex_count)
{
	RenderCall c;
	c.op = "mesh";
	c.m = Matrix;
	c.color = Fill;
	c.points.assign(coords, coords + 2 * vertex_count);
	Calls.push_back(c);
}

void RecordingRenderHandler::draw_triangle_list(const float* coords, int vertex_count)
{
	RenderCall c;
	c.op = "triangles";
	c.m = Matrix;
	c.color = Fill;
	c.points.assign(coords, coords + 2 * vertex_count);
	Calls.push_back(c);
}

void RecordingRenderHandler::draw_line_strip(const float* coords, int vertex_count)
{
	RenderCall c;
	c.op = "lines";
	c.m = Matrix;
	c.color = Line;
	c.width = LineWidth;
	c.points.assign(coords, coords + 2 * vertex_count);
	Calls.push_back(c);
}

void RecordingRenderHandler::draw_bitmap(const vqswf::matrix& m, vqswf::bitmap_info* bi, const vqswf::rect& coords,
                                         const vqswf::rect& uv, const vqswf::rgba& color)
{
	RenderCall c;
	c.op = "bitmap";
	c.m = m;
	c.coords = coords;
	c.uv = uv;
	c.color = color;
	c.bitmap = bi;
	Calls.push_back(c);
}

void RecordingRenderHandler::set_render_cache(vqswf::render_cache* cache)
{
	RenderCall c;
	c.op = cache ? "record" : "record-end";
	Calls.push_back(c);
}

std::vector<RenderCall> RecordingRenderHandler::of(const std::string& op) const
{
	std::vector<RenderCall> out;
	for (const RenderCall& c : Calls)
		if (c.op == op)
			out.push_back(c);
	return out;
}

RecordingScope::RecordingScope() { vqswf::set_render_handler(&Handler); }

RecordingScope::~RecordingScope() { vqswf::set_render_handler(nullptr); }

} // namespace kvtest
