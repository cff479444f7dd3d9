// Glyph preloading, the glyph and font caches, and the movie's textures.
#include "game/hud/DudodeZU.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/utf8.h"
#include "swf/base/vqswf_log.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/effect.h"
#include "swf/render/render_handler.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/glyph_provider.h"
#include "swf/text/html_reader.h"

#include <vector>

namespace
{
vqswf::glyph_texture_cache* deviceCache(vqswf::player_context* context)
{
	return context && context->m_glyph_provider ? context->m_glyph_provider->get_texture_cache() : nullptr;
}

vqswf::bitmap_glyph_texture_cache* bitmapCache(vqswf::player_context* context)
{
	return context && context->m_bitmap_glyph_provider ? context->m_bitmap_glyph_provider->get_texture_cache()
	                                                   : nullptr;
}

vqswf::glyph_texture_cache::filter_info marginsOf(const vqswf::filter* f)
{
	vqswf::glyph_texture_cache::filter_info info;
	if (!f)
		return info;
	const auto byte = [](float v) { return static_cast<uint8_t>(v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f); };
	if (f->m_id == vqswf::filter::GLOW)
		info.glow_radius = byte(f->m_blur_x > f->m_blur_y ? f->m_blur_x : f->m_blur_y);
	else if (f->m_id == vqswf::filter::DROP_SHADOW || f->m_id == vqswf::filter::BLUR)
	{
		info.blur_x = byte(f->m_blur_x);
		info.blur_y = byte(f->m_blur_y);
	}
	return info;
}

// The movie definition of each player of the context that has a root.
template <class F>
void forEachMovie(vqswf::player_context* context, F visit)
{
	if (!context)
		return;
	// a copy: a visit may make or drop players
	vqswf::array<vqswf::player*> players = context->m_players;
	for (int i = 0; i < players.size(); ++i)
	{
		vqswf::root* r = players[i]->get_root();
		if (r && r->get_movie_definition())
			visit(r, r->get_movie_definition());
	}
}
} // namespace

int DudodeZU::PreloadGlyphs(const unsigned short* codes, int count, const char* fontName, int size, bool bold,
                            bool italic, const vqswf::filter* filter)
{
	if (!m_player || !codes || !fontName || count <= 0)
		return 0;
	vqswf::smart_ptr<vqswf::font> f = new (swf::SMH_DEFAULT) vqswf::font(m_player.get_ptr());
	f->set_name(fontName);
	f->set_bold(bold);
	f->set_italic(italic);
	vqswf::player_context* context = m_player->get_context();
	vqswf::glyph_texture_cache* fc = deviceCache(context);
	vqswf::bitmap_glyph_texture_cache* bc = bitmapCache(context);
	const vqswf::glyph_texture_cache::filter_info margins = marginsOf(filter);
	for (int i = 0; i < count; ++i)
	{
		vqswf::glyph g;
		if (!f->get_glyph(&g, codes[i], size) || !g.image)
			continue;
		vqswf::rect region;
		// a glyph goes to the cache whose texture holds it; its font object is that provider's
		if (fc && g.image == fc->get_bitmap_info())
			fc->get_glyph_region(codes[i], static_cast<vqswf::face_entity*>(g.font_entity), size, margins, &region);
		else if (bc && g.image == bc->get_bitmap_info())
			bc->get_glyph_region(codes[i], static_cast<vqswf::bitmap_font_entity*>(g.font_entity), size, &region);
	}
	return count;
}

int DudodeZU::PreloadGlyphs(const char* text, const char* fontName, int size, bool bold, bool italic,
                            const vqswf::filter* filter)
{
	if (!text)
		return 0;
	std::vector<unsigned short> codes;
	for (const char* cursor = text; *cursor;)
	{
		const uint32_t code = vqswf::decode_next_unicode_character(&cursor);
		if (code == 0)
			break;
		codes.push_back(static_cast<unsigned short>(code & 0xFFFF));
	}
	if (codes.empty())
		return 0;
	return PreloadGlyphs(codes.data(), static_cast<int>(codes.size()), fontName, size, bold, italic, filter);
}

bool DudodeZU::PreloadGlyphs(vqswf::character* root)
{
	if (!root)
		root = GetFlashRoot();
	CharacterIterator& all = FindCharacters(root, nullptr, 0);
	for (int i = 0; i < all.size(); ++i)
	{
		if (!all[i]->is(30))
			continue;
		vqswf::edit_text_character* field = static_cast<vqswf::edit_text_character*>(all[i]);
		vqswf::font* f = field->m_font.get_ptr();
		if (!f)
			continue;
		vqswf::vq_string text = field->get_text();
		vqswf::removeHTML(text);
		const int size = static_cast<int>(field->m_text_height / 20.0f);
		if (const vqswf::effect* e = field->get_effect())
			for (int k = 0; k < e->m_filters.size(); ++k)
				PreloadGlyphs(text.c_str(), f->get_name().c_str(), size, f->is_bold(), f->is_italic(),
				              &e->m_filters[k]);
		PreloadGlyphs(text.c_str(), f->get_name().c_str(), size, f->is_bold(), f->is_italic(), nullptr);
	}
	return true;
}

void DudodeZU::InitializeGlyphTextureCache(int, int)
{
	vqswf::log_msg("DudodeZU::InitializeGlyphTextureCache(int width, int height) deprecated. Use "
	               "DudodeZU::Initialize(InitializationParameters& parameters) instead.\n");
}

void DudodeZU::ClearGlyphTextureCaches(vqswf::player_context* context)
{
	if (!context)
		context = s_default_context;
	if (vqswf::glyph_texture_cache* fc = deviceCache(context))
		fc->reset();
	if (vqswf::bitmap_glyph_texture_cache* bc = bitmapCache(context))
		bc->reset();
}

void DudodeZU::ClearFonts(vqswf::player_context* context)
{
	if (!context)
		context = s_default_context;
	if (!context)
		return;
	if (context->m_glyph_provider)
		context->m_glyph_provider->clear_faces();
	if (context->m_bitmap_glyph_provider)
		context->m_bitmap_glyph_provider->clear_fonts();
	ClearGlyphTextureCaches(context);
	vqswf::array<vqswf::player*> players = context->m_players;
	for (int p = 0; p < players.size(); ++p)
	{
		DudodeZU* wrapper = FromPlayer(players[p]);
		if (!wrapper)
			continue;
		CharacterIterator& all = wrapper->FindCharacters(wrapper->GetFlashRoot(), nullptr, 0);
		// setting a text writes its bound variable, which scripts may watch
		vqswf::array<vqswf::smart_ptr<vqswf::character> > fields;
		for (int i = 0; i < all.size(); ++i)
			if (all[i]->is(30))
				fields.push_back(all[i]);
		for (int i = 0; i < fields.size(); ++i)
			SetText(fields[i].get_ptr(), "", false);
	}
}

void DudodeZU::UnloadTextures(vqswf::player_context* context)
{
	forEachMovie(context ? context : s_default_context, [](vqswf::root*, vqswf::movie_def_impl* def) {
		for (int i = 0; i < def->get_bitmap_info_count(); ++i)
			if (vqswf::bitmap_info* bi = def->get_bitmap_info(i))
				bi->unlayout();
	});
}

void DudodeZU::ForceTexturesToVRAM(bool draw, vqswf::player_context* context)
{
	if (!context)
		context = s_default_context;
	vqswf::render_handler* handler = vqswf::get_render_handler();
	ruv::video::IVideoDriver* driver = handler ? handler->get_driver() : nullptr;
	if (vqswf::glyph_texture_cache* fc = deviceCache(context))
		if (fc->get_bitmap_info())
			fc->get_bitmap_info()->layout(driver);
	if (vqswf::bitmap_glyph_texture_cache* bc = bitmapCache(context))
		if (bc->get_bitmap_info())
			bc->get_bitmap_info()->layout(driver);
	forEachMovie(context, [draw, handler, driver](vqswf::root* r, vqswf::movie_def_impl* def) {
		vqswf::smart_ptr<vqswf::root> keep = r;
		// the display's background fill would show: it is left out here
		const vqswf::rgba background = r->get_background_color();
		if (draw)
		{
			vqswf::rgba clear = background;
			clear.a = 0;
			r->set_background_color(clear);
			r->begin_display();
			r->set_background_color(background);
		}
		vqswf::rect none;
		vqswf::rect whole;
		whole.x_max = 1.0f;
		whole.y_max = 1.0f;
		const vqswf::rgba white(255, 255, 255, 255);
		for (int i = 0; i < def->get_bitmap_info_count(); ++i)
		{
			vqswf::bitmap_info* bi = def->get_bitmap_info(i);
			if (!bi)
				continue;
			bi->layout(driver);
			// a quad of no size: the driver transfers the texture, nothing shows
			if (draw && handler)
				handler->draw_bitmap(vqswf::matrix::identity, bi, none, whole, white);
		}
		if (draw)
			r->end_display();
	});
}

void DudodeZU::SetTextBufferingEnabled(bool on)
{
	if (m_root)
		m_root->set_text_buffering(on);
}

void DudodeZU::SetRenderCachingEnabled(bool on)
{
	if (m_player)
		m_player->set_use_render_cache(on);
}
