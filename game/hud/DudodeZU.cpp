#include "game/hud/DudodeZU.h"

#include "game/menu/FontFile.h"
#include "game/menu/SwfFileFunctions.h"
#include "game/menu/default_bitmap_glyph_provider.h"
#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/tag_loaders.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"
#include "swf/script/disasm.h"
#include "swf/script/swf_event.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <cstdio>
#include <cstring>

vqswf::player_context* DudodeZU::s_default_context = nullptr;

namespace
{
void log_callback(bool error, const char* text)
{
	if (!text)
		return;
	if (vqswf::get_verbose_parse())
	{
		std::fputs(text, stdout);
		std::fflush(stdout);
	}
	if (error)
	{
		std::fputs(text, stderr);
		std::fflush(stderr);
	}
}

void fscommand_callback_handler(vqswf::character* movie, const char* command, const char* argument)
{
	if (!movie)
		return;
	vqswf::player* owner = movie->get_player();
	DudodeZU* wrapper = owner ? static_cast<DudodeZU*>(owner->get_userdata()) : nullptr;
	DudodeZU::EventListener* listener = wrapper ? wrapper->GetEventListener() : nullptr;
	if (listener)
		listener->OnFSCommand(command ? command : "", argument ? argument : "");
}
} // namespace

bool sprite_can_handle_mouse_event_callback(vqswf::sprite_instance* sprite)
{
	return DudodeZU::CanHandleMouseEvent(sprite);
}

bool DudodeZU::CanHandleMouseEvent(vqswf::character* clip)
{
	if (!clip)
		return false;
	if (std::strstr(clip->get_name().c_str(), "btn"))
		return clip->is(2) ? static_cast<vqswf::sprite_instance*>(clip)->get_enabled() : true;
	return clip->has_mouse_handler();
}

void DudodeZU::Initialize(InitializationParameters& parameters)
{
	if (s_default_context)
		return;
	RegisterSwfFileFunctions();
	if (vqswf::get_verbose_parse())
		vqswf::register_log_callback(log_callback);
	vqswf::register_fscommand_callback(fscommand_callback_handler);
	vqswf::register_sprite_can_handle_mouse_event_callback(sprite_can_handle_mouse_event_callback);
	vqswf::register_fontfile_callback(get_fontfile);
	// without a driver nothing can be drawn: the movie plays undrawn
	if (parameters.video_driver)
	{
		vqswf::render_handler* handler = vqswf::create_render_handler_vezirari(parameters.video_driver);
		vqswf::set_render_handler(handler);
		if (handler)
		{
			handler->open();
			handler->set_antialiased(true);
		}
	}
	if (parameters.texture_loader)
		vqswf::register_texture_loader_callback(parameters.texture_loader);
	vqswf::standard_method_map_init();
	s_default_context = CreateContext(parameters);
}

void DudodeZU::Initialize(ruv::video::IVideoDriver* videoDriver)
{
	vqswf::log_msg("DudodeZU::Initialize(vqswf::video_driver* videoDriver) deprecated. Use "
	               "DudodeZU::Initialize(InitializationParameters& parameters) instead.\n");
	InitializationParameters parameters;
	parameters.video_driver = videoDriver;
	parameters.load_fonts_in_memory = true;
	Initialize(parameters);
}

vqswf::player_context* DudodeZU::CreateContext(InitializationParameters& parameters)
{
	vqswf::player_context* context = new (swf::SMH_DEFAULT) vqswf::player_context();
	context->m_glyph_provider = new (swf::SMH_DEFAULT) vqswf::glyph_provider(
	    parameters.glyph_cache_width, parameters.glyph_cache_height, parameters.load_fonts_in_memory);
	// the provider makes its cache only when both sizes are above 0
	context->m_bitmap_glyph_provider = new (swf::SMH_DEFAULT) default_bitmap_glyph_provider(
	    parameters.load_fonts_in_memory, parameters.bitmap_glyph_cache_width, parameters.bitmap_glyph_cache_height);
	return context;
}

void DudodeZU::DestroyContext(vqswf::player_context* context) { delete context; }

void DudodeZU::Finalize()
{
	delete s_default_context;
	s_default_context = nullptr;
	vqswf::render_handler* handler = vqswf::get_render_handler();
	vqswf::set_render_handler(nullptr);
	delete handler;
	vqswf::clears_tag_loaders();
	vqswf::clear_shared_libs();
	vqswf::clear_standard_fnames();
	vqswf::clear_standard_method_map();
	vqswf::clear_standard_property_map();
	vqswf::clear_disasm();
}

DudodeZU::DudodeZU() : m_inputBehavior(0), m_eventListener(nullptr) {}

DudodeZU::~DudodeZU()
{
	Unload();
	m_searchIndex.Clear();
}

DudodeZU* DudodeZU::FromPlayer(vqswf::player* player)
{
	return player ? static_cast<DudodeZU*>(player->get_userdata()) : nullptr;
}

void DudodeZU::releaseControllerClips()
{
	for (Controller& c : m_controllers)
	{
		c.focus = nullptr;
		c.hover = nullptr;
		c.cursor = nullptr;
		c.clicked = nullptr;
		c.dragged = nullptr;
	}
}

void DudodeZU::MarkHeld(vqswf::character* clip)
{
	if (clip)
		clip->alive();
}

void DudodeZU::MarkHeldClips()
{
	for (Controller& c : m_controllers)
		for (vqswf::character* clip : {c.focus.get_ptr(), c.hover.get_ptr(), c.cursor.get_ptr(), c.clicked.get_ptr(),
		                               c.dragged.get_ptr()})
			MarkHeld(clip);
}

void DudodeZU::markHostRoots(vqswf::player* owner)
{
	if (DudodeZU* wrapper = FromPlayer(owner))
		wrapper->MarkHeldClips();
}

void DudodeZU::Load(const char* path, vqswf::player_context* context)
{
	if (!path)
		return;
	if (!context)
		context = s_default_context;
	m_fileName = path;
	// the slot of a player this wrapper lets go must not lead back to it
	if (m_player)
		m_player->set_userdata(nullptr);
	// the clips of the movie being replaced go with it
	releaseControllerClips();
	m_searchIndex.Clear();
	m_context = nullptr;
	m_root = nullptr;
	m_player = new (swf::SMH_DEFAULT) vqswf::player(context);
	m_player->set_userdata(this);
	m_player->set_host_roots_callback(markHostRoots);
	const char* slash = std::strrchr(path, '/');
	const char* backslash = std::strrchr(path, '\\');
	const char* last = slash > backslash ? slash : backslash;
	if (last)
	{
		vqswf::vq_string folder(path);
		folder.resize(static_cast<int>(last - path + 1));
		m_player->set_workdir(folder.c_str());
	}
	m_root = m_player->load_file(path);
	// the game draws its movies over its own frame (the level's scene, the HUD): a stage
	// colour would cover it, so the stage is clear, and the movie's background-colour tags
	// keep that alpha
	if (m_root)
	{
		vqswf::rgba stage = m_root->get_background_color();
		stage.a = 0;
		m_root->set_background_color(stage);
	}
	m_context = GetFlashRoot();
}

void DudodeZU::Unload()
{
	if (vqswf::render_handler* handler = vqswf::get_render_handler())
		handler->reset();
	if (m_player)
		m_player->set_userdata(nullptr);
	m_searchIndex.Clear();
	m_root = nullptr;
	m_player = nullptr;
	m_context = nullptr;
	releaseControllerClips();
}

void DudodeZU::Update(int milliseconds, bool catchUp)
{
	if (!m_root)
		return;
	vqswf::smart_ptr<vqswf::root> keep = m_root;
	keep->advance(static_cast<float>(milliseconds) / 1000.0f, catchUp);
	for (int number = 0; number < kControllerCount; ++number)
	{
		vqswf::smart_ptr<vqswf::character> clicked = m_controllers[number].clicked;
		if (!clicked || clicked->get_play_state() != vqswf::STOPPED)
			continue;
		sendTypedEvent(clicked.get_ptr(), EVENT_CLICKED, 0, 0, 0, number);
		// a click the event itself started stays
		if (m_controllers[number].clicked == clicked.get_ptr())
			m_controllers[number].clicked = nullptr;
	}
}

void DudodeZU::PreRender()
{
	// no filter engine exists: filtered clips draw without their images
}

void DudodeZU::BeginDisplay()
{
	vqswf::smart_ptr<vqswf::root> keep = m_root;
	if (keep)
		keep->begin_display();
}

void DudodeZU::Render()
{
	vqswf::smart_ptr<vqswf::root> keep = m_root;
	if (keep)
		keep->display();
}

void DudodeZU::EndDisplay()
{
	vqswf::smart_ptr<vqswf::root> keep = m_root;
	if (keep)
		keep->end_display();
}

void DudodeZU::SetViewport(int x, int y, int width, int height)
{
	if (m_root)
		m_root->set_display_viewport(x, y, width, height);
}

void DudodeZU::SetBounds(int x, int y, int width, int height)
{
	if (m_root)
		m_root->set_display_bounds(x, y, width, height);
}

void DudodeZU::SetOrientation(int mode)
{
	if (vqswf::render_handler* handler = vqswf::get_render_handler())
		handler->set_orientation(mode);
}

void DudodeZU::SetWireFrame(bool on)
{
	if (vqswf::render_handler* handler = vqswf::get_render_handler())
		handler->set_wire_frame(on);
}

vqswf::character* DudodeZU::GetFlashRoot() const { return m_root ? m_root->get_root_movie() : nullptr; }

void DudodeZU::SetContext(vqswf::character* context) { m_context = context; }

vqswf::character* DudodeZU::GetContext() const { return m_context.get_ptr(); }
