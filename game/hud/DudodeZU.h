#ifndef GAME_HUD_DUDODEZU_H_INCLUDED
#define GAME_HUD_DUDODEZU_H_INCLUDED

// The game's wrapper around the SWF player: one object owns one player with
// one loaded movie. It sets the player layer up and tears it down, loads,
// advances and draws the movie, finds clips by name and changes them, turns
// touches and directional input into focus changes, button animations and
// typed events, and fills and empties the glyph and texture caches.

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/movie/bitmap_loaders.h"

namespace ruv
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace ruv

namespace vqswf
{
class as_value;
class character;
class player;
class player_context;
class root;
class sprite_instance;
struct filter;
struct point;
} // namespace vqswf

class DudodeZU
{
public:
	struct InitializationParameters
	{
		ruv::video::IVideoDriver* video_driver = nullptr;
		vqswf::texture_loader_callback texture_loader = nullptr;
		int glyph_cache_width = 0;
		int glyph_cache_height = 0;
		int bitmap_glyph_cache_width = 0;
		int bitmap_glyph_cache_height = 0;
		bool load_fonts_in_memory = false;
	};

	enum EventType
	{
		EVENT_FOCUS_IN = 0,
		EVENT_FOCUS_OUT = 1,
		EVENT_CLICKED = 2,
		EVENT_NAVIGATE = 3,
		EVENT_PRESS = 4,
		EVENT_DRAG = 5,
		EVENT_RELEASE = 6,
		EVENT_RELEASE_OUTSIDE = 7,
		EVENT_ROLL_OVER = 8,
		EVENT_ROLL_OUT = 9
	};

	enum InputBehavior
	{
		INPUT_KEEP_FOCUS = 1,
		INPUT_HIT_WHOLE_MOVIE = 4,
		INPUT_FOCUS_ON_PRESS = 8,
		INPUT_LOCK_DURING_CLICK = 16
	};

	enum Navigation
	{
		NAV_UP = 1,
		NAV_DOWN = 2,
		NAV_LEFT = 4,
		NAV_RIGHT = 8,
		NAV_ACTIVATE = 16
	};

	//! Flags of CollectCharacters and FindCharacters.
	enum CollectFlags
	{
		COLLECT_VISIBLE = 1,
		COLLECT_ENABLED = 2,
		COLLECT_NAMED = 4
	};

	static constexpr int kControllerCount = 4;
	//! Display-tree levels any walk of the wrapper descends at most.
	static constexpr int kMaxTreeDepth = 256;
	//! The shared buffer of FormatText and FormatHTML.
	static constexpr int kFormatBufferSize = 8192;

	struct Event
	{
		vqswf::character* target = nullptr;
		const char* name = nullptr;
		int type = 0;
		float x = 0;
		float y = 0;
		int pressed = 0;
		int flags = 0;
		int controller = 0;
		bool handled = false;
	};

	//! Receives the clip events and script commands of a movie.
	class EventListener
	{
	public:
		virtual ~EventListener() {}
		virtual void OnEvent(Event& event) = 0;
		virtual void OnFSCommand(const char* command, const char* argument) = 0;
		//! Asked before focus-in, roll-over, roll-out and release events; false cancels them.
		virtual bool CanHandleEvent(Event& event) { return true; }
	};

	//! Pointer input of one controller: screen pixels, radians, finger down.
	struct Cursor
	{
		float x = 0;
		float y = 0;
		float angle = 0;
		int pressed = 0;
	};

	struct Controller
	{
		float lastX = 0;
		float lastY = 0;
		float lastAngle = 0;
		int lastPressed = 0;
		vqswf::smart_ptr<vqswf::character> focus;
		vqswf::smart_ptr<vqswf::character> hover;
		vqswf::smart_ptr<vqswf::character> cursor;
		//! A button whose click animation runs; its clicked event follows when it stops.
		vqswf::smart_ptr<vqswf::character> clicked;
		vqswf::smart_ptr<vqswf::character> dragged;
		bool enabled = true;
	};

	typedef vqswf::array<vqswf::character*> CharacterIterator;

	struct DepthSearchEntry
	{
		vqswf::character* clip = nullptr;
		//! The part of the searched path still to be matched.
		const char* rest = nullptr;
	};

	struct DepthSearchData
	{
		vqswf::array<int> levelStarts;
		vqswf::array<DepthSearchEntry> entries;
	};

	//! Named characters of the context by instance name, with their dotted paths.
	class SearchIndex
	{
	public:
		static constexpr int kPathSize = 256;
		static constexpr int kMaxPathLevels = 32;
		static constexpr int kMaxComponent = 128;

		struct Entry
		{
			vqswf::character* character = nullptr;
			char path[kPathSize];
		};

		SearchIndex() {}
		~SearchIndex();
		SearchIndex(const SearchIndex&) = delete;
		SearchIndex& operator=(const SearchIndex&) = delete;

		void Init(DudodeZU& wrapper);
		//! The character whose path holds the query's components in order and
		//! ends with its last one; null when none.
		vqswf::character* Find(const char* query) const;
		void Clear();
		int GetNameCount() const { return m_entries.size(); }

	private:
		vqswf::hash<vqswf::vq_string, vqswf::array<Entry>*, vqswf::string_hash_functor<vqswf::vq_string> > m_entries;
	};

	typedef void (*DisplayCallback)(vqswf::character* clip, void* user);

	DudodeZU();
	virtual ~DudodeZU();
	DudodeZU(const DudodeZU&) = delete;
	DudodeZU& operator=(const DudodeZU&) = delete;

	// the process-wide player layer
	static void Initialize(InitializationParameters& parameters);
	static void Initialize(ruv::video::IVideoDriver* videoDriver);
	static vqswf::player_context* CreateContext(InitializationParameters& parameters);
	static void DestroyContext(vqswf::player_context* context);
	static void Finalize();
	static vqswf::player_context* GetDefaultContext() { return s_default_context; }

	virtual void Load(const char* path, vqswf::player_context* context);
	virtual void Unload();
	virtual void Update(int milliseconds, bool catchUp);

	void PreRender();
	void BeginDisplay();
	void Render();
	void EndDisplay();
	void SetViewport(int x, int y, int width, int height);
	void SetBounds(int x, int y, int width, int height);
	void SetOrientation(int mode);
	void SetWireFrame(bool on);

	vqswf::root* GetRoot() const { return m_root.get_ptr(); }
	vqswf::player* GetPlayer() const { return m_player.get_ptr(); }
	//! The main timeline; null without a movie.
	vqswf::character* GetFlashRoot() const;
	void SetContext(vqswf::character* context);
	vqswf::character* GetContext() const;
	const char* GetFileName() const { return m_fileName.c_str(); }

	// clip search
	vqswf::character* Find(const char* path, vqswf::character* start);
	vqswf::character* Find(const char* path);
	vqswf::character* DepthSearch(int level);
	void CollectCharacters(vqswf::character* root, const char* pattern, int flags);
	CharacterIterator& FindCharacters(vqswf::character* root, const char* pattern, int flags);
	SearchIndex& GetSearchIndex();
	void TraceHierarchy(vqswf::character* root, int flags, int depth);
	void DBG_TraceContextInformation(vqswf::character* root);

	// clip operations; a missing clip or one of another kind does nothing
	bool GotoFrame(vqswf::character* clip, const char* label, bool play);
	bool GotoFrame(const char* path, const char* label, bool play);
	void GotoFrame(vqswf::character* clip, int frame, bool play);
	void GotoFrame(const char* path, int frame, bool play);
	bool PlayAnim(vqswf::character* clip, const char* label, int unused);
	bool PlayAnim(const char* path, const char* label, int unused);
	bool IsAnimOver(vqswf::character* clip);
	bool IsAnimOver(const char* path);
	int GetFrameCount(vqswf::character* clip);
	int GetFrameCount(const char* path);
	void SetVisible(const char* path, bool visible);
	void SetEnabled(vqswf::character* clip, bool enabled);
	void SetEnabled(const char* path, bool enabled);
	static float GetAlpha(vqswf::character* clip);
	void SetAlpha(const char* path, float alpha);
	//! Both colours 0xAARRGGBB.
	void SetColorTransform(vqswf::character* clip, unsigned multiply, unsigned add);
	void SetColorTransform(const char* path, unsigned multiply, unsigned add);
	//! The colour's bytes red, green, blue, alpha from the low byte up.
	void SetColorFilter(vqswf::character* clip, int index, unsigned color);
	void SetColorFilter(const char* path, int index, unsigned color);
	void SetPosition(vqswf::character* clip, int x, int y);
	void SetPosition(const char* path, int x, int y);
	static const char* GetText(vqswf::character* clip);
	const char* GetText(const char* path);
	static void SetText(vqswf::character* clip, const char* text, bool html);
	void SetText(const char* path, const char* text, bool html);
	void FormatText(vqswf::character* clip, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatText(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatHTML(vqswf::character* clip, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatHTML(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void SetTexture(const char* path, ruv::video::ITexture* texture);
	void SetMember(const char* path, const char* name, const vqswf::as_value& value);
	void SetMember(const char* path, const char* name, const char* value);
	void SetMember(const char* path, const char* name, int value);
	void SetLocalVariable(const char* path, const char* name, const vqswf::as_value& value);
	static bool InvokeASCallback(vqswf::character* clip, const char* method, const vqswf::as_value* args, int count);
	bool InvokeASCallback(const char* path, const char* method, const vqswf::as_value* args, int count);
	static bool RegisterDisplayCallback(vqswf::character* clip, DisplayCallback callback, void* user);
	bool RegisterDisplayCallback(const char* path, DisplayCallback callback, void* user);
	void FSCommand(const char* command, const char* argument);

	// input, events and focus; controller numbers outside 0..3 are ignored
	void SetEventListener(EventListener* listener) { m_eventListener = listener; }
	EventListener* GetEventListener() const { return m_eventListener; }
	void SendEvent(Event& event);
	//! An empty controller for a number outside 0..3.
	const Controller& GetController(int number) const;
	void SetControllerEnabled(int number, bool enabled);
	void SetInputBehavior(int bits) { m_inputBehavior = bits; }
	int GetInputBehavior() const { return m_inputBehavior; }
	void SetCursor(const char* path, int number);
	void SetFocus(vqswf::character* clip, int number);
	void SetFocus(const char* path, int number);
	void ResetFocus(int number) { SetFocus(static_cast<vqswf::character*>(nullptr), number); }
	void UpdateCursor(Cursor& cursor, int number);
	void UpdateInput(int flags, int number);
	//! Whether the clip takes pointer events: a "btn" sprite while enabled,
	//! another "btn" character always, any other one when a script gave it a
	//! pointer handler.
	static bool CanHandleMouseEvent(vqswf::character* clip);

	// glyphs and textures (a null context is the default one)
	int PreloadGlyphs(const unsigned short* codes, int count, const char* fontName, int size, bool bold, bool italic,
	                  const vqswf::filter* filter);
	int PreloadGlyphs(const char* text, const char* fontName, int size, bool bold, bool italic,
	                  const vqswf::filter* filter);
	bool PreloadGlyphs(vqswf::character* root);
	static void InitializeGlyphTextureCache(int width, int height);
	static void ClearGlyphTextureCaches(vqswf::player_context* context);
	static void ClearFonts(vqswf::player_context* context);
	static void UnloadTextures(vqswf::player_context* context);
	static void ForceTexturesToVRAM(bool draw, vqswf::player_context* context);
	void SetTextBufferingEnabled(bool on);
	void SetRenderCachingEnabled(bool on);

	//! Marks a clip (null: none) as reached at the collector pass in progress.
	static void MarkHeld(vqswf::character* clip);

protected:
	//! The wrapper of a player, from its user-data slot.
	static DudodeZU* FromPlayer(vqswf::player* player);
	void releaseControllerClips();
	//! Marks every clip the wrapper keeps across frames, at each collector pass of its player:
	//! a clip that left the movie is reached through them alone. A subclass adds its own.
	virtual void MarkHeldClips();
	//! The player's host marker: the player's wrapper, while it has one, marks what it holds.
	static void markHostRoots(vqswf::player* owner);
	void collect(vqswf::character* clip, const char* pattern, int flags, int depth);
	void trace(vqswf::character* clip, int flags, int depth);
	void sendTypedEvent(vqswf::character* target, int type, float x, float y, int pressed, int number);
	bool askListener(Event& event);

	CharacterIterator m_results;
	SearchIndex m_searchIndex;
	DepthSearchData m_depthSearch;
	vqswf::smart_ptr<vqswf::player> m_player;
	vqswf::smart_ptr<vqswf::root> m_root;
	// not held: a clip that goes reads as none rather than dangling
	vqswf::weak_ptr<vqswf::character> m_context;
	vqswf::vq_string m_fileName;
	Controller m_controllers[kControllerCount];
	int m_inputBehavior;
	EventListener* m_eventListener;

	static vqswf::player_context* s_default_context;
};

//! Screen pixels (x, y) of the movie in the clip's own twips.
vqswf::point GetLocalPosition(vqswf::character* clip, float x, float y);

//! The rule of CanHandleMouseEvent, as the player asks it of a sprite.
bool sprite_can_handle_mouse_event_callback(vqswf::sprite_instance* sprite);

#endif
